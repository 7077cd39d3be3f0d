// SPDX-License-Identifier: MIT
// News, display options and scoring titles from the server, without a
// window: what the information, display and label messages leave in the
// state, and how a security's news is read into its list.
#include "info/NewsArticles.h"
#include "tests/support/CoreClient.h"

#include <QTest>

using namespace orb;

class TestInfoHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newsIsReadIntoRowsAndArticles()
    {
        // Items end with <ORBPB> and their fields are split by <ORBDELIM>. The marks match in
        // either case, the trailing "ignored" has no end mark and is dropped, and the overall
        // headline comes from the first row.
        const NewsArticles two = readNews(QStringLiteral(
            "9:00<ORBDELIM>Rain<ORBDELIM><p>Wet</p><ORBPB>8:00<orbdelim>Sun<orbdelim><p>Dry</p><ORBPB>ignored"));
        QCOMPARE(two.rows.size(), std::size_t{2});
        QCOMPARE(two.rows[0].time, QStringLiteral("9:00"));
        QCOMPARE(two.rows[1].headline, QStringLiteral("Sun"));
        QCOMPARE(two.articles[1], QStringLiteral("<p>Dry</p>"));
        QCOMPARE(two.headline, QStringLiteral("Rain"));

        // Without a closing <ORBPB> no item is read, so one unterminated item gives an empty
        // result.
        QVERIFY(readNews(QStringLiteral("9:00<ORBDELIM>Rain<ORBDELIM><p>Wet</p>")).empty());
        QVERIFY(readNews(QString()).empty());

        // A malformed item keeps its place, with an empty row and its raw text.
        const NewsArticles odd = readNews(QStringLiteral("<ORBPB>just text<ORBPB>t<ORBDELIM>h<ORBDELIM>a<ORBPB>"));
        // The leading <ORBPB> ends an empty first item. "just text" has no field marks, so its row
        // is empty and its article is the raw text. The overall headline stays empty because the
        // first row's is.
        QCOMPARE(odd.rows.size(), std::size_t{3});
        QVERIFY(odd.rows[0].headline.isEmpty());
        QVERIFY(odd.rows[1].time.isEmpty());
        QCOMPARE(odd.articles[1], QStringLiteral("just text"));
        QCOMPARE(odd.rows[2].headline, QStringLiteral("h"));
        QVERIFY(odd.headline.isEmpty());

        QString many;
        // Ten items beyond the limit are dropped, not refused.
        for (int i = 0; i < newsMaxItems + 10; ++i)
            many += QStringLiteral("t<ORBDELIM>h<ORBDELIM>a<ORBPB>");
        QCOMPARE(qsizetype(readNews(many).rows.size()), newsMaxItems);
        QCOMPARE(newsCaption(QStringLiteral("Alpha")), QStringLiteral("Alpha Click on a row to read the news"));
    }

    void htmlInfoSetsTheModeAndTheTableLimit_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("html");
        QTest::addColumn<int>("limit");
        // The third item is the table limit, marked as a number by ^. It stays at 20 when the item
        // is missing, is not a number, or is 40000. "TRUE" in capitals turns the mode off, yet its
        // limit 5 still applies.
        QTest::newRow("on, limit") << "htmlinfo#true#^35" << true << 35;
        QTest::newRow("on") << "htmlinfo#true" << true << 20;
        QTest::newRow("not a number") << "htmlinfo#true#many" << true << 20;
        QTest::newRow("beyond 16 bits") << "htmlinfo#true#^40000" << true << 20;
        QTest::newRow("off") << "htmlinfo#TRUE#^5" << false << 5;
    }

    void htmlInfoSetsTheModeAndTheTableLimit()
    {
        QFETCH(QString, message);
        QFETCH(bool, html);
        QFETCH(int, limit);
        // A fresh client for each row, so the default limit of 20 is what a refused number leaves.
        test::CoreClient c;
        c.feed({message});
        QCOMPARE(c.state.display.htmlInfoMode, html);
        QCOMPARE(int(c.state.display.infoTableLimit), limit);
    }

    void plainInformationMarksTheNameAndFillsTheBoxWhenSelected()
    {
        test::CoreClient c;
        // Security 2 gets the information while security 1, the first named, is the selected one.
        c.feed({"nstock#2", "name#1#Alpha", "name#2#Beta", "start", "time#^30", "info#2#Rain on Beta"});
        const SecurityRow& beta = c.state.securities.at(2)->row;
        QCOMPARE(beta.name.tag, QStringLiteral("Rain on Beta"));
        QVERIFY(beta.name.background.has_value());
        QCOMPARE(beta.name.toolTip,
                 QStringLiteral("Information on this security has arrived.  Click on the security name to see it"));
        // Security 1 is selected: only its news reaches the box.
        QVERIFY(c.state.window.lblInfo.caption.isEmpty());
        c.feed({"info#1#Sun on Alpha"});
        QCOMPARE(c.state.window.lblInfo.caption, QStringLiteral("Sun on Alpha"));
        // Plain information does not go into the HTML news text.
        QVERIFY(c.state.securities.at(1)->record.strHTMLInfo.isEmpty());

        const auto& rows = c.state.history.unshown();
        // The history row records the time 30, the security's name and the kind "info".
        QCOMPARE(rows.back().cells[3], QStringLiteral("Alpha"));
        QCOMPARE(rows.back().cells[4], QStringLiteral("info"));
        QCOMPARE(rows.back().cells[2], QStringLiteral("30"));
    }

    void htmlNewsIsKeptForTheWindowAndShownAtOnceWhenSelected()
    {
        test::CoreClient c;
        // htmlinfo#true makes the next info text be read as news items.
        c.feed({"nstock#2", "name#1#Alpha", "name#2#Beta", "start", "htmlinfo#true",
                "info#2#0:05<ORBDELIM>Beta wins<ORBDELIM><p>Big</p><ORBPB>"});
        const SecurityRecord& beta = c.state.securities.at(2)->record;
        QCOMPARE(beta.strHTMLHeadline, QStringLiteral("Beta wins"));
        // The revision counts news arrivals for the security.
        QCOMPARE(beta.newsRevision, std::uint64_t{1});
        // Beta is not selected, so no showing is requested and the box stays empty.
        QVERIFY(!beta.newsShowRequested);
        QVERIFY(c.state.window.lblInfo.caption.isEmpty());

        // News for the selected security asks to be shown and puts "News: " and its headline in
        // the box.
        c.feed({"info#1#0:06<ORBDELIM>Alpha loses<ORBDELIM><p>Small</p><ORBPB>"});
        QVERIFY(c.state.securities.at(1)->record.newsShowRequested);
        QVERIFY(c.state.window.lblInfo.caption.startsWith(QStringLiteral("News: Alpha loses")));
        c.state.securities.at(1)->record.newsShowRequested = false;
        // With information suppressed, new news for the selected security requests no showing.
        c.state.window.optionSuppressInfo = true;
        c.feed({"info#1#0:07<ORBDELIM>Again<ORBDELIM><p>x</p><ORBPB>"});
        QVERIFY(!c.state.securities.at(1)->record.newsShowRequested);
        // An overlong text keeps its first whole items.
        const QString item =
            QStringLiteral("t<ORBDELIM>h<ORBDELIM>") + QString(1000, QLatin1Char('x')) + QStringLiteral("<ORBPB>");
        // Each item is 22 + 1000 + 7 = 1029 characters, so 400 of them exceed 256 KiB. At most 254
        // whole items (261366 characters) can fit, and the check is that whole items are kept, not
        // cut.
        c.feed({QStringLiteral("info#2#") + item.repeated(400)});
        const QString& kept = c.state.securities.at(2)->record.strHTMLInfo;
        QVERIFY(kept.size() <= 256 * 1024);
        QVERIFY(kept.endsWith(QStringLiteral("<ORBPB>")));
        QCOMPARE(kept.size() % item.size(), 0);
        // A security never built changes nothing.
        c.feed({"info#7#x<ORBDELIM>y<ORBDELIM>z<ORBPB>"});
        // Security 7 was never named, so nothing is asked of the prompter.
        QVERIFY(c.prompter.asked().empty());
    }

    void displayTwoAndTheScoringTitles()
    {
        test::CoreClient c;
        // display2's first item is the IDs flag and the second is high/low. "True" in capitals
        // counts here.
        c.feed({"nstock#1", "name#1#Alpha", "bid#1#^10#^5#ann", "start", "display2#True#False"});
        QVERIFY(c.state.display.showRazidiIDs);
        QVERIFY(!c.state.display.showHiLo);
        // The selected security's book shows the IDs at once.
        QCOMPARE(c.state.window.grdBid.rows.at(0).cells.at(2), QStringLiteral("ann"));
        // ^0 and ^1 read as false and true, and turning the IDs off blanks the ID column at once.
        c.feed({"display2#^0#^1"});
        QVERIFY(!c.state.display.showRazidiIDs);
        QVERIFY(c.state.display.showHiLo);
        QVERIFY(c.state.window.grdBid.rows.at(0).cells.at(2).isEmpty());
        c.feed({"display2#maybe#True"});
        QVERIFY(!c.state.display.showRazidiIDs);  // a bad item changes nothing
        c.prompter.clear();

        // label1 sets the cash, grade and payoff titles and label2 the total's. The captions below
        // are built from these titles rather than fixed words.
        c.feed({"label1#Money#Score#Dividend", "label2#Total", "display1#True#True#True", "cash#^50#^0#^0#^0",
                "grade#^3#^4"});
        const ScoringTitles& t = c.state.window.titles;
        QCOMPARE(t.cash, QStringLiteral("Money"));
        QCOMPARE(t.payoff, QStringLiteral("Dividend"));
        // The payoff title also renames the securities table's payoff column.
        QCOMPARE(c.state.securities.header().payoff.caption, QStringLiteral("Dividend"));
        QCOMPARE(c.state.window.lblCash.caption, QStringLiteral("Money: 50"));
        QCOMPARE(c.state.window.lblGrade.caption, QStringLiteral("Score: 3,Total: 4"));
    }
};

// The test runs without a GUI, which is enough because the client core needs no window.
QTEST_GUILESS_MAIN(TestInfoHandlers)
#include "test_info_handlers.moc"
