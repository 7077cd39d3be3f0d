// SPDX-License-Identifier: MIT
#include "common/Cp1252.h"
#include "common/numeric/classLocale.h"
#include "net/MarketConnection.h"
#include "tests/support/CoreClient.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ScriptedPrompter.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace orb;

namespace {

// Records payloads; can feed more data from inside a handler, as a handler
// that yields to the event loop while data arrives would, and can hold a
// "box" open (run boxOpen) while handling the payload "box#1".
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
        if (payload == "box#1" && boxOpen)
            boxOpen();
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
    std::function<void()> boxOpen;
    int redraws = 0;
    std::size_t heldDuringFlood = 0;
};

// A connection linked to a market peer on loopback.
struct Linked {
    explicit Linked(const QLocale& userLocale = QLocale::c(),
                    const MarketConnection::Limits& limits = MarketConnection::Limits{})
        : locale(userLocale)
        , c(prompter, locale, nullptr, limits)
    {
        linked = market.connect(c.wsRazidi());
    }
    test::ScriptedPrompter prompter;
    classLocale locale;
    MarketConnection c;
    test::LoopbackPeer market;
    bool linked = false;
};

// A connection without a socket whose payloads go to a recording sink.
struct Pumped {
    Pumped() { c.setSink(&sink); }
    test::ScriptedPrompter prompter;
    classLocale locale{QLocale::c()};
    MarketConnection c{prompter, locale};
    RecordingSink sink{c};
};

// Lets the event loop run, as an open message box does, until done holds.
bool whileTheBoxIsOpen(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

class TestConnection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pumpNeverNestsAndKeepsOrder()
    {
        Pumped pumped;
        MarketConnection& c = pumped.c;
        RecordingSink& sink = pumped.sink;
        c.wsRazidi_DataArrival("!a#1#yield|!d#4#z|");
        const std::vector<std::string> expected = {"a#1#yield", "d#4#z", "b#2#x", "c#3#y"};
        QCOMPARE(sink.handled, expected);
        QCOMPARE(sink.redraws, 1);
        QVERIFY(!c.processingQueue());
        QCOMPARE(c.queuedMessages(), std::size_t(0));
    }

    // The storage of handled payloads holds later ones: each comes through
    // whole, longer or shorter than those before, one an arrival or many.
    void everyPayloadComesThroughWholeInReusedStorage()
    {
        Pumped pumped;
        MarketConnection& c = pumped.c;
        RecordingSink& sink = pumped.sink;
        std::vector<std::string> expected;
        std::string burst;
        for (const std::size_t length : {40, 3, 5000, 17, 0, 64, 16, 100}) {
            expected.push_back("m#" + std::string(length, char('a' + expected.size())));
            c.wsRazidi_DataArrival('!' + expected.back() + '|');
            burst += '!' + expected.back() + '|';
        }
        const std::vector<std::string> oneByOne = expected;
        expected.insert(expected.end(), oneByOne.begin(), oneByOne.end());
        c.wsRazidi_DataArrival(burst);
        QCOMPARE(sink.handled, expected);
    }

    void aFloodDuringAHandlerIsBounded()
    {
        Pumped pumped;
        MarketConnection& c = pumped.c;
        RecordingSink& sink = pumped.sink;
        c.wsRazidi_DataArrival("!flood#1|");
        QVERIFY(sink.heldDuringFlood <= MarketConnection::Limits{}.queue);
        QVERIFY(sink.heldDuringFlood > MarketConnection::Limits{}.queue / 2);
        QCOMPARE(c.queuedBytes(), std::size_t(0));
        c.wsRazidi_DataArrival("!after#3#ok|");
        QCOMPARE(sink.handled.back(), std::string("after#3#ok"));
    }

    void nineSendsThenTheLimit()
    {
        Linked link;
        QVERIFY(link.linked);
        MarketConnection& c = link.c;
        test::LoopbackPeer& market = link.market;
        QSignalSpy limited(&c, &MarketConnection::sendLimitChanged);
        for (int i = 1; i <= 12; ++i)
            c.sendRazidiMessage(QStringLiteral("testGet"), MarketConnection::leadingBlank(i));
        QCOMPARE(c.msgNumber(), 9);
        QCOMPARE(limited.count(), 1);
        QCOMPARE(limited.at(0).at(0).toBool(), true);
        const QByteArray sent = market.frames(9);
        QCOMPARE(sent.count('!'), 9);
        QVERIFY(sent.startsWith("!testGet#1#^ 1####|!testGet#2#^ 2####|"));
        c.resetSendCount();
        QCOMPARE(limited.count(), 2);
        QCOMPARE(limited.at(1).at(0).toBool(), false);
        c.sendRazidiMessage(QStringLiteral("logout"), QStringLiteral("dummy"));
        QCOMPARE(market.frames(1), QByteArray("!logout#10#dummy####|"));
        QCOMPARE(market.arrived(), QByteArray());
        QVERIFY(link.prompter.asked().empty());
    }

    void itemsAreEncodedInTheUsersLocale()
    {
        Linked link(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(link.linked);
        MarketConnection& c = link.c;
        test::LoopbackPeer& market = link.market;
        c.sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"), QStringLiteral("0,5"), QStringLiteral("0.5"),
                            QStringLiteral("False"));
        QCOMPARE(market.frames(1), QByteArray("!bid#1#^1#^0'5#0.5#False#|"));
    }

    // Text goes out in the Windows code page: the characters it keeps at 0x80
    // to 0x9F ("€" and the like) travel as those bytes, not as "?".
    void windowsCharactersKeepTheirBytesOnTheWire()
    {
        Linked link;
        QVERIFY(link.linked);
        MarketConnection& c = link.c;
        test::LoopbackPeer& market = link.market;
        const QString text = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
        c.sendRazidiMessage(QStringLiteral("smstext"), text, QString::fromUtf8("café ÿ"));
        QByteArray expected("!smstext#1#");
        for (int b = 0x80; b <= 0x9F; ++b)
            if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
                expected += char(b);
        expected += "#caf\xe9 \xff###|";
        QCOMPARE(market.frames(1), expected);
    }

    // Every byte comes in as one character, the same in a short text (a
    // price, a name) as in a long one; the bytes the code page leaves
    // undefined come through unchanged.
    void everyWindowsByteReadsAlikeInShortAndLongText()
    {
        for (int b = 0; b < 256; ++b) {
            const QString shortText = fromCp1252(std::string(3, char(b)));
            const QString longText = fromCp1252(std::string(40, char(b)));
            QCOMPARE(shortText, longText.left(3));
            if (b == 0x80)
                QCOMPARE(shortText.front(), QChar(0x20AC));
            else if (b == 0x81 || b < 0x80 || b > 0x9F)
                QCOMPARE(shortText.front(), QChar(b));
        }
    }

    // A message box opened by a handler runs the event loop; what the server
    // sends meanwhile (here "exit", then it closes the connection) is handled
    // once the box closes, not left in the socket until a next packet that
    // never comes.
    void dataArrivingWhileABoxIsOpenIsHandledAfterIt()
    {
        test::CoreClient c;
        test::LoopbackPeer market;
        QVERIFY(market.connect(c.connection.wsRazidi()));
        QSignalSpy exited(&c.dispatcher, &Dispatcher::exitRequested);
        bool arrived = false;
        c.prompter.onAsk([&](const PromptRequest&) {
            market.send("!exit#2|");
            market.latest().disconnectFromHost();
            arrived = whileTheBoxIsOpen(
                [&] { return c.connection.queuedMessages() > 0 || c.connection.wsRazidi().bytesAvailable() > 0; });
        });
        market.send("!error#1#Not enough cash|");
        QTRY_COMPARE(c.prompter.asked().size(), std::size_t(1));
        QVERIFY(arrived);
        QTRY_COMPARE(exited.count(), 1);
        QCOMPARE(c.prompter.texts(), QStringList{QStringLiteral("Not enough cash")});
    }

    // A flood while a box is open: the socket is read on into the capped queue,
    // so neither it nor the queue grows past its limit; the oldest waiting
    // messages are dropped first, the newest are handled once the box closes,
    // and the trader is told once.
    void aFloodWhileABoxIsOpenIsBoundedAndKeepsTheNewest()
    {
        const MarketConnection::Limits limits{16 * 1024, 64 * 1024, 256 * 1024};
        Linked link(QLocale::c(), limits);
        QVERIFY(link.linked);
        MarketConnection& c = link.c;
        test::LoopbackPeer& market = link.market;
        RecordingSink sink(c);
        c.setSink(&sink);
        QSignalSpy dropped(&c, &MarketConnection::messagesDropped);

        constexpr int flood = 4000;  // about 1 MB
        const QByteArray padding(240, 'p');
        qint64 mostInSocket = 0;
        std::size_t mostQueued = 0;
        sink.boxOpen = [&] {
            QByteArray bytes;
            for (int k = 1; k <= flood; ++k)
                bytes += "!f#" + QByteArray::number(k + 1) + '#' + padding + '|';
            market.send(bytes);
            market.latest().disconnectFromHost();
            // Open until the client has read everything, the end of the connection included.
            QVERIFY(whileTheBoxIsOpen([&] {
                mostInSocket = std::max(mostInSocket, c.wsRazidi().bytesAvailable());
                mostQueued = std::max(mostQueued, c.queuedBytes());
                return c.wsRazidi().state() == QAbstractSocket::UnconnectedState && c.wsRazidi().bytesAvailable() == 0;
            }));
        };
        market.send("!box#1|");
        QTRY_VERIFY(sink.handled.size() > 1 && sink.redraws > 0);

        QVERIFY2(mostInSocket <= qint64(limits.socketBuffer), qPrintable(QString::number(mostInSocket)));
        QVERIFY(mostQueued <= limits.queue);
        QCOMPARE(sink.handled.front(), std::string("box#1"));
        // What is handled after the box is the newest, in order, up to the last one sent.
        const std::size_t kept = sink.handled.size() - 1;
        QVERIFY(kept < std::size_t(flood));
        QVERIFY(kept * (padding.size() + MarketConnection::queueEntryCost) > limits.queue / 2);
        for (std::size_t i = 1; i < sink.handled.size(); ++i) {
            const int k = flood - int(kept) + int(i);
            QCOMPARE(sink.handled[i], "f#" + std::to_string(k + 1) + "#" + padding.toStdString());
        }
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.at(0).at(0).toString(),
                 QStringLiteral("Messages arrived faster than handled: the oldest waiting were dropped"));
        QCOMPARE(c.queuedBytes(), std::size_t(0));
    }

    // What was dropped reaches the trader's error line, once.
    void aDropIsShownOnTheErrorLine()
    {
        test::CoreClient c(QLocale::c(), {16 * 1024, 1024, 64 * 1024});
        c.connection.wsRazidi_DataArrival("!casename#1#" + std::string(2000, 'x'));  // no end in sight
        const QString notice = QStringLiteral("Incoming data without the end of its message was dropped");
        QCOMPARE(c.state.window.lblError.caption, notice);
        QCOMPARE(c.state.window.lblError.background, std::optional<Rgb>(paletteRgb(12)));
        c.feed({QStringLiteral("time#^100")});
        QCOMPARE(c.state.window.lblError.caption, notice);
    }

    // Half a frame left by a dropped connection must not swallow the first
    // frame of the next one (its "id" here).
    void aNewConnectionForgetsTheHalfFrameOfTheOldOne()
    {
        test::CoreClient c;
        QTcpSocket& socket = c.connection.wsRazidi();
        test::LoopbackPeer market;
        QVERIFY(market.connect(socket));
        market.send("!bid#1#^1#^5'5#^10");
        QTRY_VERIFY(!c.connection.recvBuffer().empty());
        market.latest().disconnectFromHost();
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);

        socket.close();
        QVERIFY(market.connect(socket));
        market.send("!id#1#2026-01-05 10:00:00#^7|");
        QTRY_COMPARE(c.state.session.razidiNumber, QStringLiteral("7"));
        QVERIFY(c.prompter.asked().empty());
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
