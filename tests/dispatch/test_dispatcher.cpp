// SPDX-License-Identifier: MIT
#include "tests/support/CoreClient.h"

#include <QSignalSpy>
#include <QTest>

#include <set>

using namespace orb;
using Fixture = orb::test::CoreClient;

class TestDispatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTableHasEveryHeaderOnce()
    {
        const auto headers = Dispatcher::headers();
        // The table holds exactly 91 headers. Its first and last entries are pinned, and the set
        // check proves that no header appears twice.
        QCOMPARE(headers.size(), std::size_t(91));
        QCOMPARE(headers.front(), std::string_view("tradeconfirm"));
        QCOMPARE(headers.back(), std::string_view("support_show_3"));
        std::set<std::string_view> distinct(headers.begin(), headers.end());
        QCOMPARE(distinct.size(), headers.size());
    }

    void blankRepeatedAndUnknownMessagesDoNothing()
    {
        Fixture f;
        f.dispatcher.ProcessMessage("   ");
        f.dispatcher.ProcessMessage("");
        // Empty and blank messages are ignored completely and set no message number.
        QVERIFY(f.dispatcher.lastMsgNumber().isEmpty());
        f.dispatcher.ProcessMessage("error#5#first");
        // A message that repeats the last number is dropped. The unknown header still records
        // number 6, so the later number 5 counts as new and its text is shown.
        f.dispatcher.ProcessMessage("error#5#repeat");
        f.dispatcher.ProcessMessage("nosuchheader#6#x");
        f.dispatcher.ProcessMessage("error#5#again after another number");
        QCOMPARE(f.prompter.texts(), QStringList({"first", "again after another number"}));
        QCOMPARE(f.prompter.last().title, QStringLiteral("Orbmarket"));
    }

    void numberFieldsAreConvertedHeaderIncluded()
    {
        Fixture f;
        f.state.session.serverAddress = QStringLiteral("127.0.0.1");
        // Fields starting with "^" are converted to numbers, and so is the message-number field
        // after the header. The caption combines the number, the time and the server address.
        f.dispatcher.ProcessMessage("id#^7#10:31:05#^12");
        QCOMPARE(f.state.session.razidiNumber, QStringLiteral("12"));
        QCOMPARE(f.state.session.windowCaption,
                 QStringLiteral("ORB Razidi Number: 12, connected on: 10:31:05 Version: v8.5 Market IP: 127.0.0.1"));
        QCOMPARE(f.dispatcher.lastMsgNumber(), QStringLiteral("7"));
    }

    void aFailingHandlerIsReportedAndTheNextMessageRuns()
    {
        Fixture f;
        // "error" with no text makes its handler fail. The failure is reported as a generic
        // critical box, and the next message is still handled.
        f.dispatcher.ProcessMessage("error#1");
        QCOMPARE(f.prompter.asked().size(), std::size_t(1));
        QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("An error has occurred. If the program")));
        QCOMPARE(f.prompter.last().icon, PromptIcon::Critical);
        f.dispatcher.ProcessMessage("error#2#fine");
        QCOMPARE(f.prompter.last().text, QStringLiteral("fine"));
    }

    void loginRepliesAndExit()
    {
        Fixture f;
        QSignalSpy refused(&f.dispatcher, &Dispatcher::loginRefused);
        QSignalSpy exited(&f.dispatcher, &Dispatcher::exitRequested);
        // badpassword emits loginRefused(false) and logout emits loginRefused(true), each with its
        // own box. exit shows nothing and emits exitRequested once.
        f.dispatcher.ProcessMessage("badpassword#1");
        f.dispatcher.ProcessMessage("logout#2");
        f.dispatcher.ProcessMessage("exit#3");
        QCOMPARE(f.prompter.texts(),
                 QStringList(
                     {"Invalid password.  Please re-enter the password and connect",
                      "Unable to log in.  If trading ID's are restricted, please enter a valid ID and/or password"}));
        QCOMPARE(refused.count(), 2);
        QCOMPARE(refused.at(0).at(0).toBool(), false);
        QCOMPARE(refused.at(1).at(0).toBool(), true);
        QCOMPARE(exited.count(), 1);
    }

    void msgboxIsSilentDuringAReplay()
    {
        Fixture f;
        // While a replay runs, msgbox shows nothing. Clearing the flag brings boxes back.
        f.state.flags.replayRunning = true;
        f.dispatcher.ProcessMessage("msgbox#1#hidden");
        f.state.flags.replayRunning = false;
        f.dispatcher.ProcessMessage("msgbox#2#shown");
        QCOMPARE(f.prompter.texts(), QStringList({"shown"}));
    }

    // A box shows at most 2000 characters and 30 lines of a server's text,
    // then says that the rest was cut; shorter texts are shown whole.
    void largeBoxTextsAreCutWithANote_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("shown");
        QTest::newRow("15 MB error") << "error" << QByteArray(15 * 1024 * 1024, 'x') << 2000;
        QTest::newRow("4 MB msgbox") << "msgbox" << QByteArray(4 * 1024 * 1024, 'y') << 2000;
        QTest::newRow("exactly 2000") << "error" << QByteArray(2000, 'z') << 2000;
        QByteArray lines;
        for (int i = 0; i < 100; ++i)
            lines += "line\n";
        // Each line is 5 characters. The 30 lines kept come to 150 characters, less the 30th
        // line's newline, which gives 149.
        QTest::newRow("100 short lines") << "msgbox" << lines << 30 * 5 - 1;
    }
    void largeBoxTextsAreCutWithANote()
    {
        QFETCH(QString, header);
        QFETCH(QByteArray, text);
        QFETCH(int, shown);
        Fixture f;
        const QByteArray payload = header.toLatin1() + "#1#" + text;
        // The message is passed as a pointer with an explicit size, so all of the multi-megabyte
        // text is read.
        f.dispatcher.ProcessMessage({payload.constData(), std::size_t(payload.size())});
        QCOMPARE(f.prompter.asked().size(), std::size_t(1));
        const QString boxed = f.prompter.last().text;
        QCOMPARE(boxed.left(shown), QString::fromLatin1(text.left(shown)));
        // When the cut point equals the whole length, the box holds the text unchanged. Otherwise
        // the note counts what was dropped, for example 4 MiB minus 2000 for the msgbox case.
        if (shown == text.size()) {
            QCOMPARE(boxed.size(), text.size());
        } else {
            QCOMPARE(boxed.mid(shown),
                     QStringLiteral("\n\n[The message was cut: %1 more characters are not shown.]")
                         .arg(text.size() - shown));
        }
    }

    void windows1252BytesBecomeText()
    {
        Fixture f;
        // Bytes 0x80 and 0xE9 are read as Windows-1252, giving € and é.
        f.dispatcher.ProcessMessage("error#1#\x80 5 caf\xe9");
        QCOMPARE(f.prompter.last().text, QString::fromUtf8("€ 5 café"));
    }
};

QTEST_GUILESS_MAIN(TestDispatcher)
#include "test_dispatcher.moc"
