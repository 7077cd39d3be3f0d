// SPDX-License-Identifier: MIT
// The real orbmarket binary, driven over loopback as a client would.
#include "net/wire/FrameCutter.h"
#include "tests/support/MarketServerProcess.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using orb::test::MarketServerProcess;

namespace {

// A raw protocol client: sends frames, collects payloads.
class WireClient {
public:
    explicit WireClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = socket.readAll();
            cutter.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        [this](std::string_view payload) { received.push_back(withoutNumber(payload)); });
        });
    }
    bool login(const QByteArray& name, const QByteArray& password)
    {
        if (!socket.waitForConnected(5000))
            return false;
        socket.write("!name#1#" + name + "#" + password + "#v8.5##|");
        return socket.flush() || socket.bytesToWrite() == 0;
    }
    // Waits for a payload starting with prefix; true when it came.
    bool waitFor(const std::string& prefix, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return find(prefix) != nullptr; }, timeoutMs);
    }
    // The first payload that, without its message number, starts with
    // prefix ("id#^1" matches "id#7#^1"); null when none came.
    const std::string* find(const std::string& prefix) const
    {
        for (const std::string& p : received) {
            if (p.starts_with(prefix))
                return &p;
        }
        return nullptr;
    }

    QTcpSocket socket;
    orb::wire::FrameCutter cutter;
    std::vector<std::string> received;  // payloads without their message numbers

private:
    static std::string withoutNumber(std::string_view payload)
    {
        const auto first = payload.find('#');
        const auto second = payload.find('#', first + 1);
        std::string text(payload.substr(0, first));
        if (second != std::string_view::npos)
            text += payload.substr(second);
        return text;
    }
};

// Two periods of three seconds, one security paying 1 a period.
constexpr char kQuickCase[] = R"({
  "name": "Quick case", "trials": 1, "periods": 2, "periodSeconds": 3,
  "roster": {"traders": [{"name": "ann", "password": "secret"}]},
  "securities": [{"name": "Widget", "finalValue": 2, "dividends": [1]}],
  "endowments": {"cash": 100, "units": {"Widget": 3}}
})";

}  // namespace

class TestOrbmarketEndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString writeCase(const char* name, const QByteArray& json)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(json);
        return path;
    }

private Q_SLOTS:
    void playsACaseAndSaysExitWhenStopped()
    {
        MarketServerProcess server;
        QVERIFY2(server.start(writeCase("quick.json", kQuickCase), 50), qPrintable(server.errorString()));
        QVERIFY(server.port() != 0);

        WireClient ann(server.port());
        QVERIFY(ann.login("ann", "secret"));
        QVERIFY(ann.waitFor("id#"));
        QVERIFY(ann.find("id#")->ends_with("#^1"));
        QVERIFY(ann.find("casename#Quick case"));
        QVERIFY(ann.waitFor("time#"));

        WireClient intruder(server.port());
        QVERIFY(intruder.login("ann", "guess"));
        QVERIFY(intruder.waitFor("badpassword"));

        // The first period ends: dividend, cash 100 + 3 × 1, grade 103 + 3 × 2.
        QVERIFY(ann.waitFor("grade#"));
        QVERIFY(ann.find("cash#^103#^0#^0#^0"));
        QCOMPARE(*ann.find("grade#"), std::string("grade#^109#^109"));
        QVERIFY(ann.waitFor("periodtrial#^1#^2#^3"));

        QVERIFY(server.stop());
        QVERIFY(ann.waitFor("exit"));
        QVERIFY(QTest::qWaitFor([&] { return ann.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    }

    void servesTheShippedCases()
    {
        for (const char* name : {"demo.json", "five.json"}) {
            MarketServerProcess server;
            QVERIFY2(server.start(MarketServerProcess::casePath(QLatin1String(name)), 1000),
                     qPrintable(server.errorString()));
            WireClient client(server.port());
            QVERIFY(client.login("student1", ""));
            QVERIFY(client.waitFor("id#"));
            QVERIFY(client.waitFor("cash#"));
            QVERIFY(client.find("nstock#"));
            QVERIFY(server.stop());
        }
    }

    void badCaseFileStopsWithAClearMessage()
    {
        MarketServerProcess server;
        QVERIFY(!server.start(writeCase("bad.json", R"({"name": "x", "periodSeconds": 5, "securities": [{}]})")));
        QCOMPARE(server.exitCode(), 2);
        QVERIFY2(server.standardError().contains("securities[0]: the member \"name\" is missing"),
                 server.standardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestOrbmarketEndToEnd)
#include "test_orbmarket_e2e.moc"
