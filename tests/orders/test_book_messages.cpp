// SPDX-License-Identifier: MIT
// Book, trade and price messages through the real road into the offscreen
// trading window: the row labels, the market data, the selected security's
// book grids with their level colours, the record the chart window shows,
// and the trade history.
#include "tests/trading/TradingClient.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace orb;
using orb::test::Client;

namespace {

// Builds an opaque colour from three channels, so the expected backgrounds below read as the same
// triples the window is checked against.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Three securities, this trader is "me", security 1 selected.
void open(Client& c)
{
    // Set before any feed, because the "*" own-order mark in the best-order labels compares each
    // book's trader id with this name.
    c.state().session.tradingName = QStringLiteral("me");
    // Three named securities, each with a "mktmak" entry, then a period, a time of 90 and "start".
    // Every test opens the same way, so security 1 is selected and the history's time column reads
    // 90.
    c.feed({"nstock#3", "name#1#Alpha", "name#2#Beta", "name#3#Gamma", "mktmak#1#0", "mktmak#2#0", "mktmak#3#0",
            "periodtrial#1#1#100", "time#90", "start"});
}

// Reads a grid cell's text. The window may never create an item for a cell.
QString cellText(QTableWidget* grid, int r, int c)
{
    QTableWidgetItem* item = grid->item(r, c);
    // A missing item gives an empty string instead of a null dereference, so unset cells compare
    // as empty text.
    return item ? item->text() : QString();
}

}  // namespace

// Each slot builds its own Client and calls open, so no window or market state carries from one
// test to the next.
class TestBookMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row feeds one book message and names the label and caption it should leave. The caption
    // is best price/quantity, with "*" only when the best level's id is "me". For example, ^10'5
    // reads as 10.5 and ^5 as 5, giving "10.5/5*". Swapping the ids to bob%me drops the star.
    void bestOrderMark_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("own best bid") << "bid#2#^10'5%^10#^5%^3#me%bob"
                                      << "lblBid_2"
                                      << "10.5/5*";
        QTest::newRow("someone else's best bid") << "bid#2#^10'5%^10#^5%^3#bob%me"
                                                 << "lblBid_2"
                                                 << "10.5/5";
        QTest::newRow("own best ask") << "ask#3#^11#^2#me"
                                      << "lblAsk_3"
                                      << "11/2*";
        // An empty book must blank the label, not leave the earlier ^9/^1 bid showing.
        QTest::newRow("empty book") << "bid#2###"
                                    << "lblBid_2"
                                    << "";
    }
    void bestOrderMark()
    {
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        Client c;
        open(c);
        // The first bid fills the label, so every row's message has to overwrite it.
        c.feed({"bid#2#^9#^1#x", message});
        QCOMPARE(c.shown(label, "text"), caption);
    }

    void bookFillsTheMarketDataAndTheRecord()
    {
        Client c;
        open(c);
        // Each side has two levels. Only the first level fills the market data cells, while the
        // record keeps the whole list with its ids.
        c.feed({"bid#2#^10'5%^10#^5%^3#me%bob", "ask#2#^11%^12#^4%^1#cat%dan"});
        const MarketData& data = c.state().securities.mktData();
        QCOMPARE(data.cell(2, MarketData::Bid), QStringLiteral("10.5"));
        QCOMPARE(data.cell(2, MarketData::BidQty), QStringLiteral("5"));
        QCOMPARE(data.cell(2, MarketData::Ask), QStringLiteral("11"));
        QCOMPARE(data.cell(2, MarketData::AskQty), QStringLiteral("4"));
        const SecurityRecord& record = c.state().securities.at(2)->record;
        QCOMPARE(record.bidBook.size(), std::size_t(2));
        // ^10 is stored as the plain text "10"; no decimals are added to the stored level.
        QCOMPARE(record.bidBook[1].price, QStringLiteral("10"));
        QCOMPARE(record.bidBook[1].traderId, QStringLiteral("bob"));
        // The chart got the best prices at the tick the period has reached.
        QCOMPARE(record.prices.values(SeriesId::Bid)[10], 10.5f);
        QCOMPARE(record.prices.values(SeriesId::Ask)[10], 11.0f);

        // An empty bid list clears the Bid cell and the stored book, so a stale best price does
        // not linger.
        c.feed({"bid#2###"});
        QCOMPARE(data.cell(2, MarketData::Bid), QString());
        QVERIFY(c.state().securities.at(2)->record.bidBook.empty());
    }

    void onlyTheSelectedSecurityReachesTheWindowsGrids()
    {
        Client c;
        open(c);
        // Set before the feed, because the grid is filled when a book arrives; ids then go into
        // column 2.
        c.state().display.showRazidiIDs = true;
        auto* grid = c.control<QTableWidget>("grdBid");
        c.feed({"bid#1#^10'5%^1234#^5%^3000#me%bob"});
        QCOMPARE(grid->rowCount(), 2);
        // The grid formats with two decimals and group separators: ^10'5 shows as 10.50, ^1234 as
        // 1,234.00 and the quantity ^3000 as 3,000.
        QCOMPARE(cellText(grid, 0, 0), QStringLiteral("10.50"));
        QCOMPARE(cellText(grid, 1, 0), QStringLiteral("1,234.00"));
        QCOMPARE(cellText(grid, 1, 1), QStringLiteral("3,000"));
        QCOMPARE(cellText(grid, 1, 2), QStringLiteral("bob"));
        // Security 2 is not selected, so its three-level book must leave security 1's two rows in
        // the grid.
        c.feed({"bid#2#^9%^8%^7#^1%^1%^1#a%b%c"});
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(cellText(grid, 0, 0), QStringLiteral("10.50"));
        c.state().display.showRazidiIDs = false;
        c.state().display.currencySign = QStringLiteral("$");
        // Only a new book repaints the grid. After the options change, the price gains the "$"
        // prefix and the id column is blank.
        c.feed({"bid#1#^10#^5#me"});
        QCOMPARE(cellText(grid, 0, 0), QStringLiteral("$10.00"));
        QCOMPARE(cellText(grid, 0, 2), QString());
    }

    void callPhaseLeavesTheRowLabels()
    {
        Client c;
        open(c);
        // After "callmarket", new books still reach the market data (Bid becomes 12), but the row
        // labels keep 10/5 and 11/4 from before the call phase.
        c.feed({"bid#1#^10#^5#bob", "ask#1#^11#^4#cat", "callmarket", "bid#1#^12#^1#me", "ask#1#^13#^2#me"});
        QCOMPARE(c.shown("lblBid_1", "text"), QStringLiteral("10/5"));
        QCOMPARE(c.shown("lblAsk_1", "text"), QStringLiteral("11/4"));
        // Row 0 holds the header labels, and the books leave them alone.
        QCOMPARE(c.shown("lblBid_0", "text"), QStringLiteral("Price"));
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::Bid), QStringLiteral("12"));
    }

    void callVolumesShowTheIndicativePrice()
    {
        Client c;
        open(c);
        // At price 10 the bid volume is 20 and the ask volume is 15. The test expects the bid
        // label to show the price 10 and the ask label the quantity 15, and the same pair fills
        // Last and LastQty. The record keeps all three sell volumes.
        c.feed({"callmarket", "prebid#1#^9%^10%^11#^30%^20%^5", "preask#1#^9%^10%^11#^5%^15%^40"});
        QCOMPARE(c.shown("lblBid_1", "text"), QStringLiteral("10"));
        QCOMPARE(c.shown("lblAsk_1", "text"), QStringLiteral("15"));
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::Last), QStringLiteral("10"));
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::LastQty), QStringLiteral("15"));
        QCOMPARE(c.state().securities.at(1)->record.callSellVolumes.size(), std::size_t(3));
        // No price where both sides would trade: no indication.
        c.feed({"callask#1#^12#^5"});
        QCOMPARE(c.shown("lblBid_1", "text"), QString());
        QCOMPARE(c.shown("lblAsk_1", "text"), QString());
    }

    void lastColoursByDirection_data()
    {
        // The price text's trailing "+", "-" or "=" picks a green, red or cyan background. An
        // empty text gets the same cyan as "=", and the market data stores the price without the
        // sign.
        QTest::addColumn<QString>("item3");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("price");
        QTest::newRow("up") << "10.5+" << rgb(0, 255, 0) << "10.5";
        QTest::newRow("down") << "9-" << rgb(255, 0, 0) << "9";
        QTest::newRow("same") << "9=" << rgb(0, 255, 255) << "9";
        QTest::newRow("empty") << "" << rgb(0, 255, 255) << "";
    }
    void lastColoursByDirection()
    {
        QFETCH(QString, item3);
        QFETCH(QColor, colour);
        QFETCH(QString, price);
        Client c;
        open(c);
        // After the price come the quantity ^7, the VWAP ^10'1 (read as 10.1) and the total volume
        // ^70.
        c.feed({"last#2#" + item3 + "#^7#^10'1#^70"});
        auto* label = c.control<QLabel>("lblLast_2");
        // The label shows the text as sent, sign included; only the Last cell drops the sign.
        QCOMPARE(label->text(), item3);
        // Without autoFillBackground, Qt would not paint the palette's Window colour, so the
        // colour check below would pass on a label that never shows it.
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), colour);
        const MarketData& data = c.state().securities.mktData();
        QCOMPARE(data.cell(2, MarketData::Last), price);
        QCOMPARE(data.cell(2, MarketData::LastQty), QStringLiteral("7"));
        QCOMPARE(data.cell(2, MarketData::Vwap), QStringLiteral("10.1"));
        QCOMPARE(data.cell(2, MarketData::TotVolume), QStringLiteral("70"));
        QCOMPARE(c.state().securities.at(2)->record.mktVWAPLegend, QStringLiteral("Mkt VWAP: 10.1"));
    }

    void vwapsReachTheWindowForTheSelectedSecurity()
    {
        Client c;
        open(c);
        // The buyvwap for security 2 reaches the market data but must not change the labels, which
        // follow the selected security 1.
        c.feed({"buyvwap#1#^10'2", "sellvwap#1#^11", "last#1#^10'5+#^1#^10'4#^3", "buyvwap#2#^99"});
        QCOMPARE(c.shown("lblBuyVWAP", "text"), QStringLiteral("My Buy VWAP: 10.2"));
        QCOMPARE(c.shown("lblSellVWAP", "text"), QStringLiteral("My Sell VWAP: 11"));
        QCOMPARE(c.shown("lblMktVWAP", "text"), QStringLiteral("Mkt VWAP: 10.4"));
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::MyBuyVwap), QStringLiteral("10.2"));
        QCOMPARE(c.state().securities.mktData().cell(2, MarketData::MyBuyVwap), QStringLiteral("99"));
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::MySellVwap), QStringLiteral("11"));
        // Clicking the name selects security 2. The labels then show its buy VWAP of 99, and its
        // market VWAP legend stays bare because no "last" came for it.
        QTest::mouseClick(c.control("lblName_2"), Qt::LeftButton);
        QCOMPARE(c.shown("lblBuyVWAP", "text"), QStringLiteral("My Buy VWAP: 99"));
        QCOMPARE(c.shown("lblMktVWAP", "text"), QStringLiteral("Mkt VWAP"));
    }

    void executionsWriteTheTradeHistory()
    {
        Client c;
        open(c);
        // Both messages carry security, price, quantity, a fourth item and a fifth item. In the
        // rows expected below, the fourth item lands in column 8 for a sell and column 7 for a
        // buy, with 0 in the other, and the fifth item goes to column 9.
        c.feed({"actionsell#1#^10'5#^2#^10'5#^10'25", "actionbuy#2#^9'75#^3#^9'75#^10'1"});
        auto* grid = c.control<QTableWidget>("grdHistory");
        const QStringList sell = {"1", "1", "90", "Alpha", "Sell", "10.5", "2", "0", "10.5", "10.25"};
        const QStringList buy = {"1", "1", "90", "Beta", "Buy", "9.75", "3", "9.75", "0", "10.1"};
        for (int col = 0; col < 10; ++col) {
            QCOMPARE(cellText(grid, 0, col), sell[col]);
            QCOMPARE(cellText(grid, 1, col), buy[col]);
        }
        // The counter starts at 1 (see badSecurityNumbersChangeNothing) and rises by one per row
        // written, so two executions leave it at 3.
        QCOMPARE(c.state().history.rowCounter(), 3);
        QCOMPARE(c.shown("lblSellVWAP", "text"), QStringLiteral("My Sell VWAP: 10.5"));
        const PriceSeries& series = c.state().securities.at(2)->record.prices;
        QCOMPARE(series.values(SeriesId::BuyVWAP)[10], 9.75f);
        QCOMPARE(series.values(SeriesId::MktVWAP)[10], 10.1f);
    }

    void dividendsShowOnlyWithThePayoffOption()
    {
        Client c;
        open(c);
        // With showPayoff off, the label stays empty, yet the market data still stores the
        // dividend as 2.5.
        c.feed({"div#1#^2'5"});
        QCOMPARE(c.shown("lblPayoff_1", "text"), QString());
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::Payoff), QStringLiteral("2.5"));
        c.state().display.showPayoff = true;
        c.state().display.currencySign = QStringLiteral("$");
        // The option and currency sign take effect only on the next "div", and ^3 shows as "$3"
        // with no decimals added.
        c.feed({"div#1#^3"});
        QCOMPARE(c.shown("lblPayoff_1", "text"), QStringLiteral("$3"));
    }

    void clearEmptiesTheSides_data()
    {
        // "all" clears both sides and also the payoff label. An unrecognised word such as "none"
        // changes nothing.
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("bidCleared");
        QTest::addColumn<bool>("askCleared");
        QTest::newRow("bid") << "bid" << true << false;
        QTest::newRow("ask") << "ask" << false << true;
        QTest::newRow("all") << "all" << true << true;
        QTest::newRow("other") << "none" << false << false;
    }
    void clearEmptiesTheSides()
    {
        QFETCH(QString, which);
        QFETCH(bool, bidCleared);
        QFETCH(bool, askCleared);
        Client c;
        open(c);
        c.state().display.showPayoff = true;
        // Both sides hold one level and a dividend is shown, so each check can see whether the
        // clear emptied that side.
        c.feed({"bid#1#^10#^5#bob", "ask#1#^11#^4#cat", "div#1#^1", "clear#1#" + which});
        QCOMPARE(c.shown("lblBid_1", "text").isEmpty(), bidCleared);
        QCOMPARE(c.shown("lblAsk_1", "text").isEmpty(), askCleared);
        QCOMPARE(c.control<QTableWidget>("grdBid")->rowCount(), bidCleared ? 0 : 1);
        QCOMPARE(c.control<QTableWidget>("grdAsk")->rowCount(), askCleared ? 0 : 1);
        QCOMPARE(c.state().securities.at(1)->record.bidBook.empty(), bidCleared);
        QCOMPARE(c.state().securities.mktData().cell(1, MarketData::Ask).isEmpty(), askCleared);
        QCOMPARE(c.shown("lblPayoff_1", "text").isEmpty(), which == QLatin1String("all"));
    }

    void levelsColourTheRows()
    {
        Client c;
        open(c);
        // Five bids at prices 10, 10, 9.5, 9, 9. Levels count distinct prices, so equal prices
        // share one: rows 0 and 1 are level 1, row 2 is level 2, and rows 3 and 4 are level 3.
        c.feed({"bid#1#^10%^10%^9'5%^9%^9#^1%^2%^3%^4%^5#a%b%c%d%e"});
        auto* grid = c.control<QTableWidget>("grdBid");
        const std::array<int, 5> levels = {1, 1, 2, 3, 3};
        const std::array<QColor, 3> colours = {rgb(255, 255, 192), rgb(192, 255, 192), rgb(192, 255, 255)};
        for (int r = 0; r < 5; ++r) {
            const int level = levels[static_cast<std::size_t>(r)];
            for (int col = 0; col < 3; ++col) {
                QTableWidgetItem* item = grid->item(r, col);
                QCOMPARE(item->background().color(), colours[static_cast<std::size_t>(level - 1)]);
                // Every cell of the row also carries its level in its accessible text, so the
                // level does not rest on colour alone.
                QVERIFY2(
                    item->data(Qt::AccessibleTextRole).toString().endsWith(QStringLiteral("price level %1").arg(level)),
                    qPrintable(item->data(Qt::AccessibleTextRole).toString()));
            }
        }
    }

    void levelsStopAtTheLastColour()
    {
        Client c;
        open(c);
        QStringList prices, quantities, ids;
        // Ten asks at the distinct prices 20 down to 11 make ten levels, more than the colours
        // available.
        for (int k = 0; k < 10; ++k) {
            prices << QStringLiteral("^%1").arg(20 - k);
            quantities << QStringLiteral("^1");
            ids << QStringLiteral("t%1").arg(k);
        }
        c.feed({"ask#1#" + prices.join('%') + '#' + quantities.join('%') + '#' + ids.join('%')});
        auto* grid = c.control<QTableWidget>("grdAsk");
        // From row 7 (level 8) on, every row takes the last colour. Row 9 still reports level 8,
        // so counting stops there as well.
        QCOMPARE(grid->item(7, 0)->background().color(), rgb(0, 128, 128));
        QCOMPARE(grid->item(9, 0)->background().color(), rgb(0, 128, 128));
        QVERIFY(grid->item(9, 0)->data(Qt::AccessibleTextRole).toString().endsWith(QLatin1String("level 8")));
    }

    // Every element of a list travels number-encoded on its own; the book
    // reads the same whatever the user's decimal mark.
    void booksReadTheSameUnderAnyDecimalMark_data()
    {
        // The stored and shown price follows the user's decimal mark: the encoded ^10'25 becomes
        // 10.25 or 10,25.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("secondPrice");
        QTest::addColumn<QString>("shownSecond");
        QTest::addColumn<QString>("label");
        QTest::newRow("point") << QLocale::c() << "10.25"
                               << "10.25"
                               << "10.5/5";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "10,25"
                               << "10,25"
                               << "10,5/5";
    }
    void booksReadTheSameUnderAnyDecimalMark()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, secondPrice);
        QFETCH(QString, shownSecond);
        QFETCH(QString, label);
        Client c(locale);
        open(c);
        // Each %-separated element carries its own ^ and ' encoding, including the quantity ^25'5
        // and ^1000.
        c.feed({"bid#1#^10'5%^10'25%^10#^5%^25'5%^1000#a%b%c"});
        const auto& book = c.state().securities.at(1)->record.bidBook;
        QCOMPARE(book.size(), std::size_t(3));
        QCOMPARE(book[1].price, secondPrice);
        QCOMPARE(c.shown("lblBid_1", "text"), label);
        auto* grid = c.control<QTableWidget>("grdBid");
        QCOMPARE(cellText(grid, 1, 0), shownSecond);
        // Three prices, three levels.
        QCOMPARE(grid->item(2, 0)->background().color(), rgb(192, 255, 255));
        // The chart reads the best bid as a number in either locale.
        QCOMPARE(c.state().securities.at(1)->record.prices.values(SeriesId::Bid)[10], 10.5f);
    }

    // A book is read over the levels already held, into their own texts;
    // a copy taken of them (the window's grid, the market data) keeps its
    // texts, and a longer, shorter or accented text reads as sent.
    void aNewBookLeavesCopiesOfTheOldOneAlone()
    {
        Client c(QLocale(QLocale::German, QLocale::Germany));
        open(c);
        // The third id ^42 is number-encoded in the id list, and it is stored as "42".
        c.feed({"bid#2#^10'5%^9%^8'25#^5%^30%^7#me%bob%^42"});
        const SecurityRecord& record = c.state().securities.at(2)->record;
        // A copy taken before the next book. The checks below show it keeps its texts while the
        // record's levels are rewritten.
        const std::vector<BookLevel> before = record.bidBook;
        QCOMPARE(before[2].traderId, QStringLiteral("42"));
        // Built as bytes so the message can carry a byte beyond ASCII. fromLatin1 then maps that
        // byte to one character on the way into the feed.
        QByteArray accented = "bid#2#^1000'125%^9'5#^12%^4#carl%d";
        accented += '\xe9';  // "dé" in Windows-1252
        c.feed({QString::fromLatin1(accented)});
        QCOMPARE(record.bidBook.size(), std::size_t(2));
        QCOMPARE(record.bidBook[0].price, QStringLiteral("1000,125"));
        QCOMPARE(record.bidBook[1].price, QStringLiteral("9,5"));
        QCOMPARE(record.bidBook[1].quantity, QStringLiteral("4"));
        QCOMPARE(record.bidBook[1].traderId, QString::fromUtf8("dé"));
        QCOMPARE(before[0].price, QStringLiteral("10,5"));
        QCOMPARE(before[1].quantity, QStringLiteral("30"));
        QCOMPARE(before[2].price, QStringLiteral("8,25"));
        QCOMPARE(c.state().securities.mktData().cell(2, MarketData::Bid), QStringLiteral("1000,125"));
        // A one-level book shrinks the stored list from two levels to one, and BidQty follows the
        // new best level.
        c.feed({"bid#2#^7#^1#x"});
        QCOMPARE(record.bidBook.size(), std::size_t(1));
        QCOMPARE(record.bidBook[0].price, QStringLiteral("7"));
        QCOMPARE(c.state().securities.mktData().cell(2, MarketData::BidQty), QStringLiteral("1"));
    }

    void marketMakerMarks()
    {
        Client c;
        open(c);
        // Security 1's market maker is set to 101, and a fifth field of %-separated marks follows
        // the ids. Here row 0 ends up hidden in the grid and flagged hidden in the record, while
        // the label still shows that level as 10/5.
        c.feed({"mktmak#1#101", "bid#1#^10%^9'5%^9#^5%^3%^1#mm%me%bob#%101%x"});
        auto* grid = c.control<QTableWidget>("grdBid");
        QTest::mouseClick(c.control("lblName_1"), Qt::LeftButton);
        QVERIFY(grid->isRowHidden(0));
        QVERIFY(!grid->isRowHidden(1));
        QVERIFY(!grid->isRowHidden(2));
        QCOMPARE(c.shown("lblBid_1", "text"), QStringLiteral("10/5"));
        QVERIFY(c.state().securities.at(1)->record.bidBook[0].hidden);
        // The first market maker's quote, with "*" when it is this trader's.
        c.feed({"bid#1#^10%^9'5%^9#^5%^3%^1#bob%me%mm#%x%101%101"});
        QCOMPARE(c.shown("lblBid_1", "text"), QStringLiteral("9.5/3*"));
        QVERIFY(!grid->isRowHidden(0));
        QVERIFY(grid->isRowHidden(1));
        // No market maker in the book: no label.
        c.feed({"bid#1#^10#^5#bob#%x"});
        QCOMPARE(c.shown("lblBid_1", "text"), QString());
        // Without marks the book shows as any other.
        c.feed({"bid#1#^10%^9#^5%^3#bob%mm"});
        QCOMPARE(c.shown("lblBid_1", "text"), QStringLiteral("10/5"));
        QVERIFY(!grid->isRowHidden(0) && !grid->isRowHidden(1));
        // Orders to market makers: labels from the marks, nothing hidden.
        c.feed({"mktmak#2#102", "ask#2#^11%^12#^1%^2#bob%mm#%x%101"});
        QCOMPARE(c.shown("lblAsk_2", "text"), QStringLiteral("12/2"));
        QVERIFY(!c.state().securities.at(2)->record.askBook[0].hidden);
    }

    void shortListsEndTheHandlerWithTheLevelsRead()
    {
        Client c;
        open(c);
        // Three prices but only two quantities: the handler reports the mismatch and keeps the two
        // levels it read. The bid label is blank, and the next message is still handled normally.
        c.feed({"bid#1#^10%^9%^8#^5%^3#a%b%c", "ask#1#^11#^4#cat"});
        QVERIFY(c.reported());
        QCOMPARE(c.state().securities.at(1)->record.bidBook.size(), std::size_t(2));
        QCOMPARE(c.shown("lblBid_1", "text"), QString());
        QCOMPARE(c.shown("lblAsk_1", "text"), QStringLiteral("11/4"));
    }

    void badSecurityNumbersChangeNothing()
    {
        Client c;
        open(c);
        // The security numbers are out of range (9), not numeric (x), zero, number-encoded (^4)
        // and negative (-1). None of these messages may report or add a history row, so the
        // counter stays at its starting 1.
        c.feed({"bid#9#^10#^5#a", "last#x#^1+#^1#^1#^1", "clear#0#all", "actionbuy#^4#^1#^1#^1#^1", "div#-1#^2"});
        QVERIFY(!c.reported());
        QCOMPARE(c.state().history.rowCounter(), 1);
    }
};

// QTEST_MAIN runs a full application, which the widget grids and the mouse clicks on name labels
// need.
QTEST_MAIN(TestBookMessages)
#include "test_book_messages.moc"
