// SPDX-License-Identifier: MIT
// The real client against the real orbmarket on a loopback port.
#include "tests/e2e/LogIn.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace orb;

namespace {

// The exact prompt shown on a dropped connection, double space included; tests compare prompts
// against it and the restart hook matches on it.
const QString lostConnection =
    QStringLiteral("The connection to the market has been lost.  Click OK to attempt to reconnect, Cancel to end");

// A client session logged in (or trying to) to a test server.
struct LiveClient {
    test::ScriptedPrompter prompter;
    // Stays -1 until the session calls its quit callback; tests assert -1 at the end to show the
    // client never quit.
    int quitCode = -1;
    // Declared after prompter and quitCode because it takes the prompter by reference and its
    // callback writes quitCode through this.
    ClientSession session{prompter, [this](int code) { quitCode = code; }, QLocale::c()};

    void logIn(const test::MarketServerProcess& server, const QString& name, const QString& password = {})
    {
        test::logIn(session, server, name, password);
    }
    QString text(const QString& name)
    {
        auto* label = session.tradingWindow().findChild<QLabel*>(name);
        // A missing label yields "<no name>" rather than an empty string, so a failed comparison
        // names the absent label.
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }
    bool loggedIn()
    {
        // Visibility alone is not enough. The reconnect tests blank this title before dropping the
        // connection, so loggedIn() stays false until a new login writes the title again.
        return session.tradingWindow().isVisible()
            && session.tradingWindow().windowTitle().startsWith(QStringLiteral("ORB Razidi Number: "));
    }
};

}  // namespace

class TestClientEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void logsInAndTheClockTicks()
    {
        test::MarketServerProcess server;
        QVERIFY2(server.start(test::MarketServerProcess::casePath(QStringLiteral("demo.json")), 100),
                 qPrintable(server.errorString()));
        LiveClient client;
        client.logIn(server, QStringLiteral("student1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        QVERIFY(!client.session.loginWindow().isVisible());
        QCOMPARE(client.text(QStringLiteral("lblTradName")), QStringLiteral("Trading Name: student1"));
        // First waits for the "Time Left: " form. Only then is a value recorded and a different
        // one awaited, so the first fill of the label is not taken for a tick.
        QTRY_VERIFY_WITH_TIMEOUT(client.text(QStringLiteral("lblTime")).startsWith(QStringLiteral("Time Left: ")),
                                 5000);
        const QString first = client.text(QStringLiteral("lblTime"));
        QTRY_VERIFY_WITH_TIMEOUT(client.text(QStringLiteral("lblTime")) != first, 5000);
        // An empty prompt list means login and ticking raised no dialog at all.
        QVERIFY(client.prompter.asked().empty());
    }

    // A refused login brings the login window back, and Connect with the
    // corrected form then logs in (the server keeps a refused connection, so
    // the client must not take it for a live one).
    void aRefusedLoginCanBeCorrected_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        // The name is on the roster and only the password is wrong.
        QTest::newRow("wrong password") << "alice"
                                        << "wrong"
                                        << "Invalid password.  Please re-enter the password and connect";
        // The password is alice's, so only the unknown name causes the refusal on this restricted
        // roster.
        QTest::newRow("name not on the roster")
            << "stranger"
            << "alice1"
            << "Unable to log in.  If trading ID's are restricted, please enter a valid ID and/or password";
    }
    void aRefusedLoginCanBeCorrected()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString caseFile = dir.filePath(QStringLiteral("roster.json"));
        QFile file(caseFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A restricted roster holding just alice; any other name is refused.
        file.write(R"({"name": "Roster", "periodSeconds": 60, "securities": [{"name": "Alpha"}],
                      "roster": {"restricted": true, "traders": [{"name": "alice", "password": "alice1"}]}})");
        file.close();
        test::MarketServerProcess server;
        QVERIFY2(server.start(caseFile, 100), qPrintable(server.errorString()));

        LiveClient client;
        client.logIn(server, name, password);
        // The refusal arrives as a prompt, so the test waits for the first question rather than
        // for a window change.
        QTRY_VERIFY_WITH_TIMEOUT(!client.prompter.asked().empty(), 10000);
        QCOMPARE(client.prompter.last().text, refusal);
        QTRY_VERIFY(client.session.loginWindow().isVisible());
        QVERIFY(!client.session.tradingWindow().isVisible());
        // The form keeps what was typed, so the trader corrects it rather than starting from empty
        // fields.
        QCOMPARE(client.session.login().form().password, password);

        // The same session and the same server process are used. Success here shows the refused
        // attempt left nothing that blocks a second Connect.
        client.logIn(server, QStringLiteral("alice"), QStringLiteral("alice1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        QCOMPARE(client.text(QStringLiteral("lblTradName")), QStringLiteral("Trading Name: alice"));
        // One question in all: the refusal. The successful login asked nothing.
        QCOMPARE(client.prompter.asked().size(), std::size_t(1));
        QCOMPARE(client.quitCode, -1);
    }

    void aLostServerIsOfferedAgainAndOkLogsInAgain()
    {
        test::MarketServerProcess server;
        const QString demo = test::MarketServerProcess::casePath(QStringLiteral("demo.json"));
        QVERIFY2(server.start(demo, 100), qPrintable(server.errorString()));
        // Saved so the restart listens on the port the client will reconnect to.
        const quint16 port = server.port();
        LiveClient client;
        client.logIn(server, QStringLiteral("student1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);

        bool restarted = false;
        // Runs while the client is asking, so the server is back before the scripted OK starts the
        // reconnect; restarted limits it to one restart even if the question comes again.
        client.prompter.onAsk([&](const PromptRequest& request) {
            if (request.text == lostConnection && !restarted)
                restarted = server.start(demo, 100, port);
        });
        client.prompter.answer(PromptAnswer::Ok);
        const auto questionsBefore = client.prompter.asked().size();
        // Blanked so loggedIn() is false until the re-login sets the title again.
        client.session.tradingWindow().setWindowTitle({});
        server.kill();
        QTRY_VERIFY_WITH_TIMEOUT(client.prompter.asked().size() > questionsBefore, 10000);
        QCOMPARE(client.prompter.last().text, lostConnection);
        QCOMPARE(client.prompter.last().buttons, PromptButtons::OkCancel);
        // False means the restart inside the hook failed; errorString tells why.
        QVERIFY2(restarted, qPrintable(server.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        QCOMPARE(client.quitCode, -1);
    }

    void fiveSecuritiesShowAndAPeriodEndsWithScores()
    {
        test::MarketServerProcess server;
        QVERIFY2(server.start(test::MarketServerProcess::casePath(QStringLiteral("five.json")), 20),
                 qPrintable(server.errorString()));
        LiveClient client;
        client.logIn(server, QStringLiteral("alice"), QStringLiteral("alice1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        const QStringList names = {"Alpha", "Beta", "Gamma", "Delta", "Alpha Call"};
        // Waits on the fifth name to arrive, then checks all five in order.
        QTRY_COMPARE_WITH_TIMEOUT(client.text(QStringLiteral("lblName_5")), names[4], 5000);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(client.text(QStringLiteral("lblName_%1").arg(i + 1)), names[i]);
        QCOMPARE(client.text(QStringLiteral("lblUnit_1")), QStringLiteral("10"));
        QCOMPARE(client.text(QStringLiteral("lblUnit_3")), QStringLiteral("20"));
        // Only requires a 6 somewhere in the cash text, without pinning its format.
        QVERIFY2(client.text(QStringLiteral("lblCash")).contains(QStringLiteral("6")),
                 qPrintable(client.text(QStringLiteral("lblCash"))));

        // Preopening, then period 1; at its end the scores and period 2 arrive.
        QTRY_VERIFY_WITH_TIMEOUT(client.text(QStringLiteral("lblTrial")) == QStringLiteral("Trial: 1 Period: 2"),
                                 20000);
        // Rank appears with the scores at the period's end, after the period label has moved to 2.
        QTRY_VERIFY_WITH_TIMEOUT(client.text(QStringLiteral("lblRank")).startsWith(QStringLiteral("Rank")), 5000);
        QVERIFY(!client.text(QStringLiteral("lblGrade")).isEmpty());
        QVERIFY(client.prompter.asked().empty());
    }

    void aReconnectMidPeriodShowsTheSameState()
    {
        test::MarketServerProcess server;
        QVERIFY2(server.start(test::MarketServerProcess::casePath(QStringLiteral("five.json")), 200),
                 qPrintable(server.errorString()));
        LiveClient client;
        client.logIn(server, QStringLiteral("bob"), QStringLiteral("bob1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(client.text(QStringLiteral("lblName_5")), QStringLiteral("Alpha Call"), 5000);
        // Names and units of all five rows plus cash, case name and trial, as one list so any
        // changed label shows in the comparison.
        auto snapshot = [&client] {
            QStringList s;
            for (int i = 1; i <= 5; ++i)
                s << client.text(QStringLiteral("lblName_%1").arg(i))
                  << client.text(QStringLiteral("lblUnit_%1").arg(i));
            s << client.text(QStringLiteral("lblCash")) << client.text(QStringLiteral("lblCaseName"))
              << client.text(QStringLiteral("lblTrial"));
            return s;
        };
        const QStringList before = snapshot();

        // The connection drops; the trader answers OK and is logged in again.
        client.prompter.answer(PromptAnswer::Ok);
        client.session.tradingWindow().setWindowTitle({});
        // Drops only the client's socket while the server keeps running, so the state shown after
        // reconnecting must come from the same market.
        client.session.connection().wsRazidi().abort();
        QTRY_VERIFY_WITH_TIMEOUT(client.loggedIn(), 10000);
        // Exactly one prompt: the lost connection, answered OK.
        QCOMPARE(client.prompter.texts(), QStringList{lostConnection});
        // Retried because the labels are refilled after the new login; comparing at once could
        // catch them mid-update.
        QTRY_COMPARE_WITH_TIMEOUT(snapshot(), before, 5000);
    }
};

// Runs each private slot in declaration order, and the data-driven test once per data row.
QTEST_MAIN(TestClientEndToEnd)
#include "test_client_e2e.moc"
