// SPDX-License-Identifier: MIT
#include "common/numeric/classLocale.h"
#include "net/MarketConnection.h"
#include "tests/support/ScriptedPrompter.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace orb;

namespace {

// Records payloads; can feed more data from inside a handler, as a handler
// that yields to the event loop while data arrives would.
class RecordingSink final : public MessageSink {
public:
    explicit RecordingSink(MarketConnection& c)
        : connection(c)
    {
    }
    void ProcessMessage(std::string_view payload) override
    {
        handled.emplace_back(payload);
        if (payload == "a#1#yield")
            connection.wsRazidi_DataArrival("!b#2#x|!c#3#y|");
        if (payload == "flood#1") {
            // A flood while the handler waits on the trader: what is held stays bounded.
            const std::string frame = "!f#2#" + std::string(1024 * 1024, 'x') + "|";
            for (int i = 0; i < 80; ++i)
                connection.wsRazidi_DataArrival(frame);
            heldDuringFlood = connection.queuedBytes();
        }
    }
    void queueDrained() override { ++redraws; }

    MarketConnection& connection;
    std::vector<std::string> handled;
    int redraws = 0;
    std::size_t heldDuringFlood = 0;
};

// A connected pair on loopback.
struct Loopback {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    bool open(MarketConnection& c)
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        c.wsRazidi().connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!server.waitForNewConnection(3000))
            return false;
        peer = server.nextPendingConnection();
        return c.wsRazidi().waitForConnected(3000);
    }
    QByteArray readAll()
    {
        QByteArray all;
        while (peer->waitForReadyRead(200))
            all += peer->readAll();
        return all;
    }
};

}  // namespace

class TestConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pumpNeverNestsAndKeepsOrder()
    {
        test::ScriptedPrompter prompter;
        classLocale locale(QLocale::c());
        MarketConnection c(prompter, locale);
        RecordingSink sink(c);
        c.setSink(&sink);
        c.wsRazidi_DataArrival("!a#1#yield|!d#4#z|");
        const std::vector<std::string> expected = {"a#1#yield", "d#4#z", "b#2#x", "c#3#y"};
        QCOMPARE(sink.handled, expected);
        QCOMPARE(sink.redraws, 1);
        QVERIFY(!c.processingQueue());
        QCOMPARE(c.queuedMessages(), std::size_t(0));
    }

    void aFloodDuringAHandlerIsBounded()
    {
        test::ScriptedPrompter prompter;
        classLocale locale(QLocale::c());
        MarketConnection c(prompter, locale);
        RecordingSink sink(c);
        c.setSink(&sink);
        c.wsRazidi_DataArrival("!flood#1|");
        QVERIFY(sink.heldDuringFlood <= MarketConnection::queueCap);
        QVERIFY(sink.heldDuringFlood > MarketConnection::queueCap / 2);
        QCOMPARE(c.queuedBytes(), std::size_t(0));
        c.wsRazidi_DataArrival("!after#3#ok|");
        QCOMPARE(sink.handled.back(), std::string("after#3#ok"));
    }

    void nineSendsThenTheLimit()
    {
        test::ScriptedPrompter prompter;
        classLocale locale(QLocale::c());
        MarketConnection c(prompter, locale);
        Loopback link;
        QVERIFY(link.open(c));
        QSignalSpy limited(&c, &MarketConnection::sendLimitChanged);
        for (int i = 1; i <= 12; ++i)
            c.sendRazidiMessage(QStringLiteral("testGet"), MarketConnection::leadingBlank(i));
        QCOMPARE(c.msgNumber(), 9);
        QCOMPARE(limited.count(), 1);
        QCOMPARE(limited.at(0).at(0).toBool(), true);
        const QByteArray sent = link.readAll();
        QCOMPARE(sent.count('!'), 9);
        QVERIFY(sent.startsWith("!testGet#1#^ 1####|!testGet#2#^ 2####|"));
        c.resetSendCount();
        QCOMPARE(limited.count(), 2);
        QCOMPARE(limited.at(1).at(0).toBool(), false);
        c.sendRazidiMessage(QStringLiteral("logout"), QStringLiteral("dummy"));
        QCOMPARE(link.readAll(), QByteArray("!logout#10#dummy####|"));
        QVERIFY(prompter.asked().empty());
    }

    void itemsAreEncodedInTheUsersLocale()
    {
        test::ScriptedPrompter prompter;
        classLocale locale(QLocale(QLocale::German, QLocale::Germany));
        MarketConnection c(prompter, locale);
        Loopback link;
        QVERIFY(link.open(c));
        c.sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"), QStringLiteral("0,5"), QStringLiteral("0.5"),
                            QStringLiteral("False"));
        QCOMPARE(link.readAll(), QByteArray("!bid#1#^1#^0'5#0.5#False#|"));
    }

    void sendWithoutConnectionOffersANewLogin_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void sendWithoutConnectionOffersANewLogin()
    {
        QFETCH(bool, yes);
        test::ScriptedPrompter prompter;
        prompter.answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
        classLocale locale(QLocale::c());
        MarketConnection c(prompter, locale);
        QSignalSpy relogin(&c, &MarketConnection::reloginRequested);
        c.sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"));
        QCOMPARE(prompter.asked().size(), std::size_t(1));
        QCOMPARE(prompter.last().text,
                 QStringLiteral("There has been a network interruption.  You need to log in again.  "
                                "Do you want to attempt to login automatically?"));
        QCOMPARE(prompter.last().buttons, PromptButtons::YesNo);
        QCOMPARE(relogin.count(), yes ? 1 : 0);
        QCOMPARE(c.msgNumber(), 1);
    }

    void localeConversions_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        const QString en = QStringLiteral("en_US"), de = QStringLiteral("de_DE");
        QTest::newRow("from empty") << en << "from"
                                    << ""
                                    << "";
        QTest::newRow("from True") << en << "from"
                                   << "True"
                                   << "True";
        QTest::newRow("from 100") << en << "from"
                                  << "100"
                                  << "^100";
        QTest::newRow("from -0.5") << en << "from"
                                   << "-0.5"
                                   << "^-0'5";
        QTest::newRow("from 0.5 comma") << de << "from"
                                        << "0.5"
                                        << "0.5";
        QTest::newRow("from 0,5 comma") << de << "from"
                                        << "0,5"
                                        << "^0'5";
        QTest::newRow("to no caret") << en << "to"
                                     << "it's"
                                     << "it's";
        QTest::newRow("to caret alone") << en << "to"
                                        << "^"
                                        << "";
        QTest::newRow("to comma") << de << "to"
                                  << "^3'75"
                                  << "3,75";
        QTest::newRow("int grouped") << en << "int"
                                     << "^1234'9"
                                     << "1,234";
        QTest::newRow("int floor negative") << en << "int"
                                            << "^-2'5"
                                            << "-3";
        QTest::newRow("int text") << en << "int"
                                  << "abc"
                                  << "abc";
        QTest::newRow("dec en") << en << "dec"
                                << "^1234'5"
                                << "1,234.50";
        QTest::newRow("dec de") << de << "dec"
                                << "^1234'5"
                                << "1.234,50";
        QTest::newRow("dec text") << de << "dec"
                                  << "N/A"
                                  << "N/A";
    }
    void localeConversions()
    {
        QFETCH(QString, locale);
        QFETCH(QString, op);
        QFETCH(QString, in);
        QFETCH(QString, out);
        classLocale l{QLocale(locale)};
        QString got;
        if (op == QLatin1String("from"))
            got = l.convertFromDecimal(in);
        else if (op == QLatin1String("to"))
            got = l.convertToDecimal(in);
        else if (op == QLatin1String("int"))
            got = l.formatInteger(in);
        else
            got = l.formatDecimal(in);
        QCOMPARE(got, out);
        if (op == QLatin1String("from"))
            QCOMPARE(l.convertToDecimal(got), in);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
