// SPDX-License-Identifier: MIT
#include "tests/info/LocalServers.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orb;

namespace {

// One session with its windows, a scripted prompter and a recorded end.
struct Session {
    // Members are built in declaration order, so configDir and prompter already exist here. The
    // 300 ms connect timeout keeps a failing connect short. The 60000 ms watchdog interval is
    // longer than any wait in these tests, the longest of which is 5 s.
    Session()
    {
        LoginSettings s;
        s.configDir = configDir.path();
        s.connectTimeoutMs = 300;
        s.watchdogIntervalMs = 60000;
        // The quit callback records each exit code in quits instead of ending the process. Tests
        // then compare quits with {0}, or check that it is empty.
        session = std::make_unique<ClientSession>(
            prompter, [this](int code) { quits.push_back(code); }, QLocale::c(), s);
    }
    frmRazidiLogin& window() { return session->loginWindow(); }
    template<typename T = QWidget>
    T* control(const QString& name)
    {
        // The lookup is by object name, searching every descendant of the login window.
        auto* w = window().findChild<T*>(name);
        // When the name is not found, the result is null and the log gets a warning naming the
        // control. controlsCarryTheirCaptionsAndTips turns that null into a failure with QVERIFY.
        if (!w)
            qWarning() << "no control" << name;
        return w;
    }
    void type(const QString& box, const QString& text)
    {
        QLineEdit* edit = control<QLineEdit>(box);
        // Clearing first makes the typed text replace the box's contents. Without it, a port would
        // be appended to the default 26888.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The click lands at the button's centre, so it triggers the button's clicked handling as a
    // real click would.
    void click(const QString& button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Logs in to market through the window.
    bool logIn(test::LoopbackPeer& market, const QString& name = QStringLiteral("trader7"))
    {
        // The host, port and name are filled in before the spy is made. The spy must exist before
        // the click, because the attempt may finish while the click is still being handled.
        control<QComboBox>(QStringLiteral("cmbIP"))->setEditText(QStringLiteral("127.0.0.1"));
        type(QStringLiteral("txtPortNum"), QString::number(market.port()));
        type(QStringLiteral("txtTradingName"), name);
        QSignalSpy finished(&session->login(), &LoginController::connectAttemptFinished);
        click(QStringLiteral("cmdConnect"));
        // Because of short-circuiting, market.accept() runs only after the controller reports a
        // successful attempt within 5 s. Its first signal argument must be true. The result is
        // true only when all three hold.
        return finished.wait(5000) && finished.at(0).at(0).toBool() && market.accept();
    }

    // The temporary directory is declared before session, so it outlives the session. Members are
    // destroyed in reverse order, so the session is gone before the directory is removed.
    QTemporaryDir configDir;
    test::ScriptedPrompter prompter;
    std::vector<int> quits;
    std::unique_ptr<ClientSession> session;
};

}  // namespace

// QTest runs each private slot as a test. A name_data slot feeds its rows to the slot of the same
// name, and each test builds its own Session.
class TestLoginWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a control name, its expected caption and its expected tool tip. An empty tool
    // tip means the control must have none.
    void controlsCarryTheirCaptionsAndTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Frame3") << "Frame3"
                                << "Connect to ORB Market"
                                << "";
        QTest::newRow("txtPortNum") << "txtPortNum"
                                    << "26888"
                                    << "";
        QTest::newRow("txtTradingName") << "txtTradingName"
                                        << ""
                                        << "This is your trading name; it is how your trades are recorded.";
        QTest::newRow("txtPassword") << "txtPassword"
                                     << ""
                                     << "Enter a password if you have been assigned one";
        // This produces txtRazidiName_0 to _2, whose tips number the traders from 1. For example,
        // i = 0 expects "trader 1".
        for (int i = 0; i < 3; ++i)
            QTest::addRow("txtRazidiName_%d", i)
                << QStringLiteral("txtRazidiName_%1").arg(i) << ""
                << QStringLiteral("This is the real name of trader %1.  It is used when trading is conducted "
                                  "in teams.")
                       .arg(i + 1);
        // The fourth name box has no tip, so it needs its own row outside the loop.
        QTest::newRow("txtRazidiName_3") << "txtRazidiName_3"
                                         << ""
                                         << "";
        QTest::newRow("cmdConnect") << "cmdConnect"
                                    << "&Connect"
                                    << "Click to connect after you have entered all the information above";
        QTest::newRow("cmdExit") << "cmdExit"
                                 << "Cancel"
                                 << "Click to cancel and quit the application";
        QTest::newRow("cmdORBDemo") << "cmdORBDemo"
                                    << "Connect to Demo"
                                    << "Click to connect to our demonstration server";
        QTest::newRow("cmdSiteConnect") << "cmdSiteConnect"
                                        << "Connect to ORB Lab"
                                        << "";
        QTest::newRow("cmbORBDemo") << "cmbORBDemo"
                                    << ""
                                    << "";
        QTest::newRow("cmbIP") << "cmbIP"
                               << ""
                               << "";
    }
    void controlsCarryTheirCaptionsAndTips()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        Session s;
        // Any widget type will do here. The caption check below depends on the actual type.
        QWidget* w = s.control(name);
        QVERIFY(w);
        QCOMPARE(w->toolTip(), toolTip);
        // Only line edits, push buttons and group boxes have their caption compared. The two combo
        // boxes are checked for their tool tip alone.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->text(), text);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), text);
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            QCOMPARE(frame->title(), text);
    }

    void theWindowStartsWithTheLocalAddress()
    {
        Session s;
        // The combo box starts filled in, and the title and the login form both take the same
        // text.
        const QString ip = s.control<QComboBox>(QStringLiteral("cmbIP"))->currentText();
        QVERIFY(!ip.isEmpty());
        QCOMPARE(s.window().windowTitle(), QStringLiteral("Local IP=") + ip + QStringLiteral(" Version: v8.5"));
        QCOMPARE(s.session->login().form().host, ip);
        // Before any connect attempt, the controller's Timer1 is not running.
        QVERIFY(!s.session->login().Timer1().isActive());
    }

    void enterMovesDownTheBoxesThenConnects()
    {
        Session s;
        // The window must be shown and active, or keyboard focus and key clicks would not move
        // between the boxes.
        s.window().show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window()));
        QLineEdit* name = s.control<QLineEdit>(QStringLiteral("txtTradingName"));
        name->setFocus();
        // Return on the trading-name box moves focus to the first real-name box. The loop then
        // checks that the keypad Enter key advances just as Return does.
        QTest::keyClick(name, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QApplication::focusWidget(), s.control(QStringLiteral("txtRazidiName_%1").arg(i)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        QCOMPARE(QApplication::focusWidget(), s.control(QStringLiteral("txtRazidiName_3")));
        // Moving through the boxes raised no prompt. Only the Return on the last box starts a
        // connect, which refuses the empty trading name.
        QVERIFY(s.prompter.asked().empty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.prompter.texts(), QStringList{QStringLiteral("Please enter a trading name")});
    }

    void refusalsTouchNoSocket_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Each row pairs a refused trading name with the exact text the trader is shown, wording
        // included.
        QTest::newRow("slash") << "a/b"
                               << "The trading name cannot contain characters like ! | /";
        QTest::newRow("market") << "Market"
                                << "The trading name cannot contain be market or orbmarket";
        QTest::newRow("reserved") << "razidi"
                                  << "Razidi is a reserved word, you cannot use Razidi as your trading name.  "
                                     "Please enter either your assigned trading name or your email address as "
                                     "your trading name.";
    }
    void refusalsTouchNoSocket()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Session s;
        s.type(QStringLiteral("txtTradingName"), name);
        s.click(QStringLiteral("cmdConnect"));
        // A refused name gives one prompt, titled Orbmarket. No attempt starts and the market
        // socket stays unconnected.
        QCOMPARE(s.prompter.texts(), QStringList{text});
        QCOMPARE(s.prompter.last().title, QStringLiteral("Orbmarket"));
        QVERIFY(!s.session->login().connecting());
        QCOMPARE(s.session->connection().wsRazidi().state(), QAbstractSocket::UnconnectedState);
    }

    void aBadPortResetsTheBox()
    {
        Session s;
        s.type(QStringLiteral("txtTradingName"), QStringLiteral("trader1"));
        // The port box takes "abc" as the port. The name is valid, so the port check is the one
        // that fails.
        s.type(QStringLiteral("txtPortNum"), QStringLiteral("abc"));
        s.click(QStringLiteral("cmdConnect"));
        QCOMPARE(s.prompter.texts(),
                 QStringList{QStringLiteral(
                     "Invalid Port Number, please consult your login instructions or leave it at the default value")});
        // After the refusal the port box goes back to its default of 26888.
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtPortNum"))->text(), QStringLiteral("26888"));
    }

    void loggingInSwapsTheWindows()
    {
        // The peer is created before the session and listens on the loopback port that logIn types
        // in.
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Session s;
        s.window().show();
        QVERIFY(s.logIn(market));
        QVERIFY(s.session->tradingWindow().isVisible());
        QVERIFY(!s.window().isVisible());
        // The trading window shows the name the trader logged in with.
        auto* lblTradName = s.session->tradingWindow().findChild<QLabel*>(QStringLiteral("lblTradName"));
        QVERIFY(lblTradName);
        QCOMPARE(lblTradName->text(), QStringLiteral("Trading Name: trader7"));

        // A refused login brings the login window back over the trading window.
        s.session->dispatcher().ProcessMessage("logout#1");
        QVERIFY(!s.session->tradingWindow().isVisible());
        QVERIFY(s.window().isVisible());
        // The login window keeps the name that was used, so the trader can try again without
        // retyping it.
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtTradingName"))->text(), QStringLiteral("trader7"));
    }

    void closingTheTradingWindowLogsOut_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("yes") << PromptAnswer::Yes;
        QTest::newRow("no") << PromptAnswer::No;
    }
    // Each row answers the exit question with Yes or with No.
    void closingTheTradingWindowLogsOut()
    {
        QFETCH(PromptAnswer, answer);
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Session s;
        QVERIFY(s.logIn(market));
        // The login frame carries sequence number 1, the trading name and the version.
        QCOMPARE(market.frames(1), QByteArray("!name#1#trader7##v8.5##|"));
        // The answer is scripted before close(), because closing asks the question while close()
        // is still running.
        s.prompter.answer(answer);
        // close() returns whether the close was accepted, which here follows the scripted answer.
        const bool closed = s.session->tradingWindow().close();
        QCOMPARE(s.prompter.texts(),
                 QStringList{QStringLiteral("Are you sure you want to exit?  The market is running.")});
        QCOMPARE(s.prompter.last().buttons, PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes) {
            QVERIFY(closed);
            // With Yes, a logout frame with the next sequence number, 2, goes out and the program
            // quits with code 0.
            QCOMPARE(market.frames(1), QByteArray("!logout#2#dummy####|"));
            QCOMPARE(s.quits, std::vector<int>{0});
        } else {
            QVERIFY(!closed);
            QVERIFY(s.session->tradingWindow().isVisible());
            // With No, nothing reaches the peer, the window stays open and no quit is recorded.
            QCOMPARE(market.arrived(), QByteArray());
            QVERIFY(s.quits.empty());
        }
    }

    void theServerEndsTheProgram()
    {
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Session s;
        QVERIFY(s.logIn(market));
        // The server's exit message quits with code 0 without asking the trader, and it stops
        // Timer1.
        s.session->dispatcher().ProcessMessage("exit#1");
        QCOMPARE(s.quits, std::vector<int>{0});
        QVERIFY(s.prompter.asked().empty());
        QVERIFY(!s.session->login().Timer1().isActive());
    }

    void aFailedSendLogsInAgain()
    {
        test::LoopbackPeer market;
        QVERIFY(market.listening());
        Session s;
        QVERIFY(s.logIn(market));
        // The peer drops the connection. QTRY waits for the client to notice, because that happens
        // through the event loop.
        market.dropClient();
        QTRY_VERIFY(!s.session->connection().isConnected());
        // The spy is made before the send, because the failed send starts a new connect attempt.
        QSignalSpy finished(&s.session->login(), &LoginController::connectAttemptFinished);
        s.session->connection().sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"));
        // Sending on the dead connection tells the trader about the interruption and then logs in
        // again.
        QVERIFY(s.prompter.last().text.startsWith(QStringLiteral("There has been a network interruption.")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(market.accept());
        // The name frame on the new connection carries 3, not 1, so the sequence numbers continue
        // across the reconnect.
        QCOMPARE(market.frames(1), QByteArray("!name#3#trader7##v8.5##|"));
    }

    void cancelEndsTheProgram()
    {
        Session s;
        s.click(QStringLiteral("cmdExit"));
        // Cancel on the login window quits with code 0, without any connection.
        QCOMPARE(s.quits, std::vector<int>{0});
    }
};

// QTEST_MAIN creates the application object that widgets need and runs every test slot. The moc
// include is required because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestLoginWindow)
#include "test_login_window.moc"
