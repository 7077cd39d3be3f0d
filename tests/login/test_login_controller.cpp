// SPDX-License-Identifier: MIT
#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/numeric/classLocale.h"
#include "net/MarketConnection.h"
#include "net/login/DemoList.h"
#include "net/login/LoginController.h"
#include "net/login/TradingNameCheck.h"
#include "tests/info/LocalServers.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/NoDownload.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orb;

namespace {

// Compared in full by two tests, so any change to the wording breaks both.
const QString lostQuestion =
    QStringLiteral("The connection to the market has been lost.  Click OK to attempt to reconnect, Cancel to end");

// Timings short enough for tests; the address file in a private directory.
LoginSettings testSettings(const QString& configDir)
{
    // Uses the C locale and default fields except those set below.
    LoginSettings s;
    s.configDir = configDir;
    // noServerMeansUnableToConnect expects at least 250 ms to pass, which relies on this 300 ms
    // timeout.
    s.connectTimeoutMs = 300;
    s.retryPauseMs = 20;
    s.watchdogIntervalMs = 30;
    // A fixed random value of 0.5 makes demo trader numbers predictable: over 90..110 it gives
    // Razidi100.
    s.random = [] { return 0.5; };
    return s;
}

// Members are built in declaration order, so prompter, downloader and locale exist before reporter
// and connection take them; login comes last and is destroyed first.
struct Fixture {
    explicit Fixture(const std::function<void(LoginSettings&)>& adjust = {})
    {
        LoginSettings s = testSettings(configDir.path());
        if (adjust)
            adjust(s);
        // The quit callback records the exit code instead of ending the process, so tests can
        // check the code.
        login = std::make_unique<LoginController>(
            state, connection, prompter, reporter, [this](int code) { quits.push_back(code); }, s);
    }
    // Sets host, port and trading name only; password and real names keep whatever the test set.
    void fill(const QString& name, quint16 port)
    {
        LoginForm& f = login->form();
        f.host = QStringLiteral("127.0.0.1");
        f.port = QString::number(port);
        f.tradingName = name;
    }
    // The spy exists before the click, so an emission during cmdConnect_Click is still caught;
    // returns the first emission's bool, or false after 5 s.
    bool attempt()
    {
        QSignalSpy finished(login.get(), &LoginController::connectAttemptFinished);
        login->cmdConnect_Click();
        return finished.wait(5000) && finished.at(0).at(0).toBool();
    }

    QTemporaryDir configDir;
    test::ScriptedPrompter prompter;
    test::NoDownload downloader;
    classLocale locale{QLocale::c()};
    ClientState state;
    ErrorReporter reporter{prompter, downloader};
    MarketConnection connection{prompter, locale};
    std::vector<int> quits;
    std::unique_ptr<LoginController> login;
};

}  // namespace

class TestLoginController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are ordered to show rule precedence: the first rule that matches decides the message.
    void tradingNameChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<PromptIcon>("icon");
        const QString percent = QStringLiteral("The trading name cannot contain characters % or #");
        const QString bars = QStringLiteral("The trading name cannot contain characters like ! | /");
        const QString blanks = QStringLiteral("The trading name cannot contain characters like @ ^ or blanks");
        const QString market = QStringLiteral("The trading name cannot contain be market or orbmarket");
        const QString reserved =
            QStringLiteral("Razidi is a reserved word, you cannot use Razidi as your trading name.  Please enter "
                           "either your assigned trading name or your email address as your trading name.");
        const auto critical = PromptIcon::Critical;
        QTest::newRow("empty") << ""
                               << "Please enter a trading name" << PromptIcon::None;
        // Contains both # and /, and the percent rule is checked first.
        QTest::newRow("hash and slash: the first rule wins") << "a#b/c" << percent << critical;
        QTest::newRow("percent") << "50%" << percent << critical;
        QTest::newRow("slash") << "a/b" << bars << critical;
        QTest::newRow("bar") << "a|b" << bars << critical;
        // Contains ! and ^; the bar rule wins over the blank rule.
        QTest::newRow("bang and caret") << "hi!^" << bars << critical;
        QTest::newRow("caret") << "a^b" << blanks << critical;
        QTest::newRow("inner blank") << "a b" << blanks << critical;
        // A trailing blank is refused, so the check runs on the untrimmed name.
        QTest::newRow("blank at the end, before any trimming") << "ab " << blanks << critical;
        QTest::newRow("at") << "me@school" << blanks << critical;
        QTest::newRow("Market") << "Market" << market << critical;
        QTest::newRow("ORBMARKET") << "ORBMARKET" << market << critical;
        // The character rules run before the reserved-word check.
        QTest::newRow("Razidi after the character checks") << "Razidi#" << percent << critical;
        // The reserved word matches in any case and gets an information icon, not a critical one.
        QTest::newRow("Razidi") << "rAZIDI" << reserved << PromptIcon::Information;
        QTest::newRow("fine") << "market1"
                              << "" << PromptIcon::None;
        // Only the whole word is reserved; a name that merely starts with it passes.
        QTest::newRow("fine too") << "Razidi95"
                                  << "" << PromptIcon::None;
    }
    void tradingNameChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(PromptIcon, icon);
        // checkReservedName runs only after checkTradingName passes, matching the order the rows
        // expect.
        Check check = checkTradingName(name);
        if (check)
            check = checkReservedName(name);
        // A passing check compares as empty text.
        QCOMPARE(check ? QString() : check.refusal().text, text);
        if (!check)
            QCOMPARE(check.refusal().icon, icon);
    }

    // Letters, empty, above 65535 and zero must all be refused.
    void aBadPortPutsTheDefaultBack_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("out of range") << "70000";
        QTest::newRow("zero") << "0";
    }
    void aBadPortPutsTheDefaultBack()
    {
        QFETCH(QString, port);
        Fixture f;
        f.fill(QStringLiteral("trader1"), 1);
        f.login->form().port = port;
        QSignalSpy formChanged(f.login.get(), &LoginController::formChanged);
        f.login->cmdConnect_Click();
        QCOMPARE(f.prompter.texts(),
                 QStringList(QStringLiteral(
                     "Invalid Port Number, please consult your login instructions or leave it at the default value")));
        QCOMPARE(f.prompter.last().icon, PromptIcon::Critical);
        // The bad port is replaced by the default 26888 and formChanged tells the view.
        QCOMPARE(f.login->form().port, QStringLiteral("26888"));
        QVERIFY(formChanged.count() >= 1);
        // A refused port starts neither a connection nor the watchdog.
        QVERIFY(!f.login->connecting());
        QVERIFY(!f.login->Timer1().isActive());
    }

    void noServerMeansUnableToConnect()
    {
        // A distinctive watchdog interval shows that the running timer is the one started after
        // the failure.
        Fixture f([](LoginSettings& s) { s.watchdogIntervalMs = 60000; });
        f.fill(QStringLiteral("trader1"), test::closedLoopbackPort());
        QSignalSpy captions(f.login.get(), &LoginController::captionChanged);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!f.attempt());
        QVERIFY(clock.elapsed() >= 250);  // the timeout, give or take the timer's slack
        QCOMPARE(f.login->caption(), QStringLiteral("Unable to connect, please try again"));
        QStringList seen;
        for (const auto& c : captions)
            seen << c.at(0).toString();
        QVERIFY(seen.contains(QStringLiteral("Connecting")));
        QVERIFY(seen.contains(QStringLiteral("Could not connect.")));
        // The watchdog runs after a failed attempt too.
        QVERIFY(f.login->Timer1().isActive());
        QCOMPARE(f.login->Timer1().interval(), 60000);
        // A failed first attempt only changes the caption; nobody is asked anything.
        QVERIFY(f.prompter.asked().empty());
    }

    void loginSendsNameAndFilledRealNames()
    {
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Fixture f;
        f.fill(QStringLiteral("trader7"), market.port());
        // The surrounding blanks must be gone both in the sent frame and in the form afterwards.
        f.login->form().password = QStringLiteral("  pw ");
        // Empty real-name slots send nothing; the number after ^ is the slot's 1-based position,
        // so Ann is ^ 1 and Dee is ^ 4.
        f.login->form().realNames = {QStringLiteral("Ann"), QString(), QString(), QStringLiteral("Dee")};
        QSignalSpy shown(f.login.get(), &LoginController::tradingWindowWanted);
        QSignalSpy done(f.login.get(), &LoginController::loginWindowDone);
        QVERIFY(f.attempt());
        QVERIFY(market.accept());
        // The counter after each command word rises by one per frame: name is 1, then the real
        // names are 2 and 3.
        QCOMPARE(market.frames(3),
                 QByteArray("!name#1#trader7#pw#v8.5##|!realname#2#Ann#^ 1###|!realname#3#Dee#^ 4###|"));
        QCOMPARE(f.login->form().password, QStringLiteral("pw"));
        QCOMPARE(f.state.session.tradingName, QStringLiteral("trader7"));
        QCOMPARE(f.state.session.lblTradNameCaption, QStringLiteral("Trading Name: trader7"));
        QCOMPARE(f.state.session.serverAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.login->caption(), QStringLiteral("Local IP=127.0.0.1 Version: v8.5"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(done.count(), 1);
        QVERIFY(f.login->Timer1().isActive());

        // Connect while connected: the name is checked, nothing else happens.
        f.login->cmdConnect_Click();
        // Gives any unwanted send time to arrive before checking that nothing came.
        QTest::qWait(50);
        QVERIFY(!f.login->connecting());
        QCOMPARE(market.arrived(), QByteArray());
        QCOMPARE(market.connections(), 1);
    }

    void aLostConnectionAsks_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("OK logs in again") << PromptAnswer::Ok;
        QTest::newRow("Cancel ends the program") << PromptAnswer::Cancel;
    }
    void aLostConnectionAsks()
    {
        QFETCH(PromptAnswer, answer);
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Fixture f;
        f.fill(QStringLiteral("trader7"), market.port());
        QVERIFY(f.attempt());
        QVERIFY(market.accept());
        QCOMPARE(market.frames(1), QByteArray("!name#1#trader7##v8.5##|"));

        // The answer is scripted before the drop because the question is asked as soon as the loss
        // is seen.
        f.prompter.answer(answer);
        QSignalSpy again(f.login.get(), &LoginController::connectAttemptFinished);
        market.dropClient();
        QTRY_COMPARE(f.prompter.asked().size(), std::size_t(1));
        QCOMPARE(f.prompter.last().text, lostQuestion);
        QCOMPARE(f.prompter.last().buttons, PromptButtons::OkCancel);
        QCOMPARE(f.prompter.last().title, QStringLiteral("Orbmarket"));
        // The loss counts toward the reconnect limit even though the user was asked.
        QCOMPARE(f.login->reconnectCount(), 1);
        if (answer == PromptAnswer::Ok) {
            QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, 5000);
            QVERIFY(again.at(0).at(0).toBool());
            QVERIFY(market.accept());
            // The frame counter continues at 2 across the new connection instead of starting again
            // at 1.
            QCOMPARE(market.frames(1), QByteArray("!name#2#trader7##v8.5##|"));
            QVERIFY(f.quits.empty());
        } else {
            // Cancel calls the quit callback with 0 and stops the watchdog.
            QCOMPARE(f.quits, std::vector<int>{0});
            QVERIFY(!f.login->Timer1().isActive());
            QTest::qWait(100);
            // Waits to show that no second question follows the cancel.
            QCOMPARE(f.prompter.asked().size(), std::size_t(1));
        }
    }

    // Each failed attempt against the closed port is expected to count as a lost connection: four
    // reconnect questions, then an OK-only message on the fifth and quit code 0.
    void theFifthLossEndsTheProgram()
    {
        // A 100 ms timeout keeps five attempts well within the 10 s wait.
        Fixture f([](LoginSettings& s) { s.connectTimeoutMs = 100; });
        f.fill(QStringLiteral("trader7"), test::closedLoopbackPort());
        f.login->cmdConnect_Click();
        QTRY_COMPARE_WITH_TIMEOUT(f.quits.size(), std::size_t(1), 10000);
        QCOMPARE(f.quits.front(), 0);
        const QStringList asked = f.prompter.texts();
        QCOMPARE(asked.size(), 5);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(asked[i], lostQuestion);
        QVERIFY(asked[4].startsWith(
            QStringLiteral("The connection to the market has been lost and re-connect attempts have not held the "
                           "connection.  This can happen if multiple networking connections")));
        QVERIFY(asked[4].endsWith(QStringLiteral(
            "The ORB Razidi will now quit. Please re-run the ORB Razidi after checking your network connections")));
        QCOMPARE(f.prompter.last().buttons, PromptButtons::Ok);
        QCOMPARE(f.login->reconnectCount(), 5);
        QVERIFY(!f.login->Timer1().isActive());
    }

    // Worked values: 90 + floor(0.5 × 20) = 100; 90 + floor(0.9999999 × 20) = 109, so hi is
    // reached only when lo equals hi; 86 + floor(0.9999999 × 65) = 150.
    void traderNumbers_data()
    {
        QTest::addColumn<double>("random");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("n");
        QTest::newRow("demo lowest") << 0.0 << 90 << 110 << 90;
        QTest::newRow("demo highest") << 0.9999999 << 90 << 110 << 109;
        QTest::newRow("demo middle") << 0.5 << 90 << 110 << 100;
        QTest::newRow("site lowest") << 0.0 << 86 << 151 << 86;
        QTest::newRow("site highest") << 0.9999999 << 86 << 151 << 150;
        QTest::newRow("one number") << 0.7 << 5 << 5 << 5;
        // Reversed bounds are expected to give 10.
        QTest::newRow("bounds the wrong way round") << 0.5 << 20 << 10 << 10;
        // The span 4 000 000 000 does not fit in an int, yet the row expects the exact midpoint 0.
        QTest::newRow("huge bounds") << 0.5 << -2000000000 << 2000000000 << 0;
    }
    void traderNumbers()
    {
        QFETCH(double, random);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, n);
        QCOMPARE(traderNumber(random, lo, hi), n);
    }

    void theDemoButtonLogsInAsADemoTrader()
    {
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        // The demo button logs in on the loopback host at demoPort.
        Fixture f([&](LoginSettings& s) { s.demoPort = market.port(); });
        // The demo button must clear stale real names.
        f.login->form().realNames[2] = QStringLiteral("left over");
        QSignalSpy finished(f.login.get(), &LoginController::connectAttemptFinished);
        f.login->cmdORBDemo_Click();
        QCOMPARE(f.login->form().host, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.login->form().port, QString::number(market.port()));
        // Comes from the standard demo bounds 90..110 with random 0.5; the password is orb
        // followed by the same number.
        QCOMPARE(f.login->form().tradingName, QStringLiteral("Razidi100"));
        QCOMPARE(f.login->form().password, QStringLiteral("orb100"));
        QVERIFY(f.login->form().realNames[2].isEmpty());
        QVERIFY(finished.wait(5000));
        QVERIFY(market.accept());
        QCOMPARE(market.frames(1), QByteArray("!name#1#Razidi100#orb100#v8.5##|"));
    }

    // The password comparison is case-sensitive, and cancelling the input counts as refusal.
    void theSiteButtonWantsThePassword_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("connects");
        QTest::newRow("right") << std::optional<QString>(QStringLiteral("kqzt")) << true;
        QTest::newRow("wrong") << std::optional<QString>(QStringLiteral("KQZT")) << false;
        QTest::newRow("cancelled") << std::optional<QString>() << false;
    }
    void theSiteButtonWantsThePassword()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, connects);
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Fixture f([&](LoginSettings& s) {
            s.demoPort = market.port();
            // Random 0.0 gives the lowest site number, 86, from the bounds 86..151 seen in
            // traderNumbers.
            s.random = [] { return 0.0; };
        });
        f.prompter.answerInput(answer);
        f.login->cmdSiteConnect_Click();
        if (connects) {
            QCOMPARE(f.prompter.asked().size(), std::size_t(1));
            QCOMPARE(f.login->form().tradingName, QStringLiteral("Razidi86"));
            QVERIFY(f.login->connecting());
        } else {
            QCOMPARE(f.prompter.texts().last(), QStringLiteral("The ORB Lab password is invalid"));
            QVERIFY(f.login->form().tradingName.isEmpty());
            QVERIFY(!f.login->connecting());
        }
    }

    void theDemoList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // The marker matches in any case; lines with three or with seven fields are both listed,
        // by their first field.
        QTest::newRow("marker in any case")
            << "ORBDemoInit\r\nFirst#10.0.0.1#3000#auto#Team#5#6\r\nSecond#10.0.0.2#4000\r\nThird#h#1#AUTO#P#x#y\r\n"
            << QStringList{"First", "Second", "Third"};
        QTest::newRow("bare line feeds") << "orbdemoinit\nOne#h#1\nTwo#h#2\n" << QStringList{"One", "Two"};
        QTest::newRow("no marker gives the standard demo") << "<html>not found</html>\r\n"
                                                           << QStringList{"Standard Demo"};
        // Input this short leaves the list from the previous call, which is why the row expects
        // unchanged.
        QTest::newRow("too short changes nothing") << "x" << QStringList{"unchanged"};
    }
    void theDemoList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        Fixture f;
        // Seeds a known list so the too-short row can see that it was left alone.
        f.login->applyDemoList(QStringLiteral("orbdemoinit\r\nunchanged#h#1"));
        f.login->applyDemoList(text);
        // The first entry is always the instruction line, whatever the input.
        QCOMPARE(f.login->demoEntries().first(),
                 QStringLiteral("To log into a demo, select the demo and click 'Connect to Demo'"));
        QCOMPARE(f.login->demoEntries().mid(1), entries);
        // demoLines runs parallel to demoEntries, so one index picks the same demo in both, with 0
        // the instruction line.
        QCOMPARE(f.login->demoLines().size(), f.login->demoEntries().size());
        if (entries == QStringList{QStringLiteral("Standard Demo")})
            QCOMPARE(f.login->demoLines().at(1), QStringLiteral("Standard Demo#127.0.0.1#26888#auto#Razidi#90#110"));
    }

    void choosingADemo()
    {
        Fixture f;
        f.login->applyDemoList(
            QStringLiteral("orbdemoinit\r\nFirst#10.0.0.1#3000#auto#Team#5#6\r\nSecond#10.0.0.2#4000\r\n"
                           "Third#h#1#AUTO#P#x#y\r\nFourth#h"));
        // Fields are host, port, trading name, then password and real names left empty.
        f.login->form() = LoginForm{QStringLiteral("host0"), QStringLiteral("1"), QStringLiteral("me"), {}, {}};
        const LoginForm before = f.login->form();

        f.login->cmbORBDemo_Click(0);  // the instruction line
        f.login->cmbORBDemo_Click(4);  // too few fields
        // An index past the end is ignored like the two above.
        f.login->cmbORBDemo_Click(99);
        QCOMPARE(f.login->form().host, before.host);
        QCOMPARE(f.login->form().tradingName, before.tradingName);

        // Only host and port are given for Second, so the trading name stays me.
        f.login->cmbORBDemo_Click(2);
        QCOMPARE(f.login->form().host, QStringLiteral("10.0.0.2"));
        QCOMPARE(f.login->form().port, QStringLiteral("4000"));
        QCOMPARE(f.login->form().tradingName, QStringLiteral("me"));

        f.login->cmbORBDemo_Click(1);  // random 0.5 within 5..6
        QCOMPARE(f.login->form().host, QStringLiteral("10.0.0.1"));
        // 5 + floor(0.5 × (6 − 5)) = 5; the password is the prefix, then orb, then the number.
        QCOMPARE(f.login->form().tradingName, QStringLiteral("Team5"));
        QCOMPARE(f.login->form().password, QStringLiteral("Teamorb5"));

        f.login->cmbORBDemo_Click(3);  // bounds that are not numbers: 1..10
        // Non-numeric bounds fall back to 1..10, and 1 + floor(0.5 × 9) = 5.
        QCOMPARE(f.login->form().tradingName, QStringLiteral("P5"));
        // Choosing a demo fills the form but does not connect.
        QVERIFY(!f.login->connecting());
    }

    void theDemoListOverHttp()
    {
        QTemporaryDir served;
        QFile marked(served.filePath(QStringLiteral("demos.txt")));
        QVERIFY(marked.open(QIODevice::WriteOnly));
        marked.write("orbdemoinit\r\nClass A#127.0.0.1#26888#auto#A#1#9\r\n");
        marked.close();
        test::LocalHttpServer http;
        QVERIFY(http.start(served.path()));

        Fixture f;
        f.login->orbDemos(http.url(QStringLiteral("demos.txt")));
        QCOMPARE(f.login->demoEntries().mid(1), QStringList{QStringLiteral("Class A")});
        f.login->orbDemos(http.url(QStringLiteral("missing.txt")));  // an error page, no marker
        QCOMPARE(f.login->demoEntries().mid(1), QStringList{QStringLiteral("Standard Demo")});

        // An unreachable list throws an AppError with the Application number instead of returning
        // quietly.
        try {
            f.login->orbDemos(QStringLiteral("http://127.0.0.1:%1/demos.txt").arg(test::closedLoopbackPort()));
            QFAIL("an unreachable list must fail");
        } catch (const AppError& e) {
            QCOMPARE(e.number, int(AppError::Application));
            QCOMPARE(e.description, QStringLiteral("An error occurred calling InternetOpenUrl function"));
        }
        // An empty URL throws as well.
        QVERIFY_THROWS_EXCEPTION(AppError, f.login->orbDemos(QString()));
    }

    void theAddressFile_data()
    {
        QTest::addColumn<QString>("setup");  // "file", "none", "nodir", "directory"
        QTest::addColumn<bool>("click");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("message");
        // Expected parsing: quotes removed, commas split only outside quotes, blanks trimmed and
        // empty lines skipped.
        const QStringList values{"10.0.0.1", "10.0.0.2", "market.example.org", "a, b", "10.0.0.9"};
        QTest::newRow("values") << "file" << true << values << "";
        QTest::newRow("missing, asked") << "none" << true << QStringList()
                                        << "The file orbIP.txt in the Windows System directory was not found";
        QTest::newRow("missing, silent") << "none" << false << QStringList() << "";
        QTest::newRow("no directory, asked")
            << "nodir" << true << QStringList() << "Unable to locate the Windows System folder";
        QTest::newRow("unreadable, asked") << "directory" << true << QStringList()
                                           << "An error has occurred. If the program does not continue normally";
        QTest::newRow("unreadable, silent") << "directory" << false << QStringList() << "";
    }
    void theAddressFile()
    {
        QFETCH(QString, setup);
        QFETCH(bool, click);
        QFETCH(QStringList, list);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("orbIP.txt"));
        if (setup == QLatin1String("file")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\"10.0.0.1\", 10.0.0.2\r\n market.example.org \n\"a, b\"\n\n10.0.0.9");
        } else if (setup == QLatin1String("directory")) {
            // Makes a directory where the file should be, so the path exists but cannot be read as
            // a file.
            QVERIFY(QDir().mkpath(file));
        }
        // The nodir rows clear configDir so no folder can be located.
        Fixture f([&](LoginSettings& s) { s.configDir = setup == QLatin1String("nodir") ? QString() : dir.path(); });
        QSignalSpy changed(f.login.get(), &LoginController::ipListChanged);
        // true shows failures as prompts; false stays silent.
        f.login->readIPFile(click);
        QCOMPARE(f.login->ipList(), list);
        // ipListChanged is emitted only when some address was read.
        QCOMPARE(changed.count(), list.isEmpty() ? 0 : 1);
        if (message.isEmpty()) {
            QVERIFY(f.prompter.asked().empty());
        } else {
            QCOMPARE(f.prompter.asked().size(), std::size_t(1));
            // Only the start is compared because the full messages run longer.
            QVERIFY2(f.prompter.last().text.startsWith(message), qPrintable(f.prompter.last().text));
        }
    }
};

QTEST_GUILESS_MAIN(TestLoginController)
#include "test_login_controller.moc"
