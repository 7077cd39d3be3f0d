// SPDX-License-Identifier: MIT
// Every text shows whole: the trading, chart, market-value and summary
// windows filled with long realistic values (five-digit prices with five
// decimals, long security and trader names, the "$" sign on), at zoom
// levels from 80% to 200%. A label, box, button, header cell or grid cell
// whose text is wider (or taller) than its room fails the test.
#include "charts/ui/GraphForms.h"
#include "charts/ui/frmMktValue.h"
#include "charts/ui/frmRazidiGraph.h"
#include "info/ui/SummaryWindows.h"
#include "info/ui/frmSummary.h"
#include "tests/trading/TradingClient.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>

using namespace orb;
using orb::test::Client;

namespace {

const QString trader = QStringLiteral("Whitfield_Team7");

// What a market in its tenth period sends a trader holding long positions
// in three securities with long names.
void fill(Client& c)
{
    ClientState& state = c.state();
    state.session.tradingName = trader;
    state.session.lblTradNameCaption = QStringLiteral("Trading Name: ") + trader;
    state.display.showRazidiIDs = true;
    c.feed({"display1#True#True#True", "casename#Bond Market Experiment 3", "nstock#3", "name#1#Consolidated Widgets",
            "name#2#Northern Railways Co", "name#3#Treasury Bond 2031", "mktmak#1#0", "mktmak#2#0", "mktmak#3#0",
            "periodtrial#12#10#^1800", "time#^1795"});
    // The mnuOptionsDSign action is triggered before the account and price messages below, so
    // every value fed after it is shown under that option.
    c.session.menus().action(QStringLiteral("mnuOptionsDSign"))->trigger();
    QTest::mouseClick(c.control(QStringLiteral("lblName_1")), Qt::LeftButton);
    // Account-level values are made as long as the fields allow, so the cash, grade, rank and
    // market-value labels get their widest realistic text.
    c.feed({"time#^1200", "riskfree#^0'05#^0", "cash#^1234567'89#^1#^98765'43#^87654'32", "grade#^85'25#^170'5",
            "rank#^12#^15#^40#^27", "mvrank#^1234567'89%x%^1100000%^1500000%^900000",
            "endow#1#^-25000#^25000#^12345'75"});
    // Each of the three securities gets the same bid, ask, last, VWAP, dividend and action lines.
    // Each round ends with its own time message: for s = 1, 2, 3 these are 1199, 1198 and 1197.
    for (int s = 1; s <= 3; ++s) {
        const QString n = QString::number(s);
        // The bid and ask lists repeat the session's own trading name next to another trader's, so
        // grids that list traders show the longest names in use.
        c.feed({"bid#" + n + "#^12345'75%^12345'5%^12340#^25000%^9000%^100#" + trader + "%Kowalczyk_Team12%" + trader,
                "ask#" + n + "#^12346'25%^12350#^25000%^7500#Kowalczyk_Team12%" + trader,
                "last#" + n + "#^12345'75+#^25000#^12345'66667#^99999", "buyvwap#" + n + "#^12345'66667",
                "sellvwap#" + n + "#^12346'33333", "div#" + n + "#^12345'75",
                "actionbuy#" + n + "#^12345'75#^25000#^12345'66667#^12345'66667",
                "actionsell#" + n + "#^12346'25#^25000#^12346'33333#^12345'66667",
                "time#^" + QString::number(1200 - s)});
    }
    // Market value, the period count and the cash history arrive only after every security is
    // filled.
    c.feed(
        {"mktval#^1234567'89#^1234567'89", "nperiod#^10", "support_cash_new#^10#^1234567'89%^1240000'5%^1300000'25"});
    // The %1 in the template is replaced by the security number, so securities 1 to 3 each get
    // their own support history row.
    for (int s = 1; s <= 3; ++s)
        c.feed({QStringLiteral("support_security_new#^10#^%1#^25000%^12345'75%x%^30864375%^25000%^12345'66%^25000%^"
                               "12346'33")
                    .arg(s)});
    // Comes last, after the cash and security histories it presents are in place.
    c.feed({"support_show_new#^10"});
}

// Yields the text a button shows, without its mnemonic marks. Each "&&" is first parked as U+0001,
// then every single '&' is dropped, then the parked ones come back as one literal '&'. So "Sa&ve
// && Exit" becomes "Save & Exit". Removing '&' first would delete both halves of "&&".
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Measures the text of each visible label, line edit, push button and table under one top-level
// window against the room its widget gives it. It collects a readable line for each text that does
// not fit.
class Walk {
public:
    explicit Walk(QWidget& window)
        : window_(window)
    {
    }

    // Columns whose width this test does not judge, by grid.
    void skipColumn(const QString& grid, int column) { skipped_.push_back({grid, column}); }

    // Widgets that belong to another top-level window, or that are hidden relative to this one,
    // are passed over. The casts are tried in order, so each widget is judged by one rule at most.
    // faults_ is never cleared, so a second call appends to what the first found.
    QStringList faults()
    {
        for (QWidget* w : window_.findChildren<QWidget*>()) {
            if (w->window() != &window_ || !w->isVisibleTo(&window_))
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                label_(*label);
            else if (auto* box = qobject_cast<QLineEdit*>(w))
                box_(*box);
            else if (auto* button = qobject_cast<QPushButton*>(w))
                button_(*button);
            else if (auto* grid = qobject_cast<QTableView*>(w))
                grid_(*grid);
        }
        return faults_;
    }

private:
    // Equal sizes pass; exceeding the room in either direction records a line. An example line is
    // "frmSummary grdX[col 1][row 0] "12345.75" needs 60x15 px, has 52x15". Here part is empty for
    // widgets that are not grids.
    void check(const QWidget& w, const QString& part, const QString& text, QSize needed, QSize room)
    {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return;
        faults_ << QStringLiteral("%1 %2%3 \"%4\" needs %5x%6 px, has %7x%8")
                       .arg(window_.objectName(), w.objectName(), part, text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
    }

    // Word-wrapped labels are skipped, since their text may legitimately span lines. Other labels
    // must fit on one line: the whole text's advance and one font height must fit inside the
    // contents rect, shrunk by margin() on all four sides.
    void label_(const QLabel& l)
    {
        if (l.text().isEmpty() || l.wordWrap())
            return;
        const QFontMetrics fm = l.fontMetrics();
        const QRect room = l.contentsRect().marginsRemoved(QMargins(l.margin(), l.margin(), l.margin(), l.margin()));
        check(l, {}, l.text(), {fm.horizontalAdvance(l.text()), fm.height()}, room.size());
    }

    // The frame option is built the way a line edit draws itself, so the style reports the same
    // contents rect it paints into. The widget's textMargins are then taken off that rect.
    void box_(const QLineEdit& e)
    {
        if (e.text().isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(&e);
        option.rect = e.rect();
        option.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &e) : 0;
        const QRect contents =
            e.style()->subElementRect(QStyle::SE_LineEditContents, &option, &e).marginsRemoved(e.textMargins());
        constexpr int sideMargin = 2;  // the box's own margin each side of the text
        const QFontMetrics fm = e.fontMetrics();
        // One more pixel for the cursor.
        check(e, {}, e.text(), {fm.horizontalAdvance(e.text()) + 1, fm.height()},
              {contents.width() - 2 * sideMargin, contents.height()});
    }

    // The mnemonic-free text is what gets measured, but the option keeps the raw text so the style
    // computes the contents rect for the button as it really is. A button whose text is only
    // mnemonic marks counts as empty.
    void button_(const QPushButton& b)
    {
        const QString text = withoutMnemonic(b.text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(&b);
        option.text = b.text();
        const QRect contents = b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
        const QFontMetrics fm = b.fontMetrics();
        check(b, {}, text, {fm.horizontalAdvance(text), fm.height()}, contents.size());
    }

    // Matches by grid object name and column index; a linear scan is enough for the handful of
    // entries added per window.
    bool skipped(const QTableView& grid, int column) const
    {
        for (const auto& [name, c] : skipped_)
            if (name == grid.objectName() && c == column)
                return true;
        return false;
    }

    // Header titles need their text plus PM_HeaderMargin on both sides, within the section width
    // and header height; a hidden header is not judged. Cells need their text within the column
    // width minus the focus-frame margin plus one pixel on each side.
    void grid_(const QTableView& grid)
    {
        const QAbstractItemModel* model = grid.model();
        const QHeaderView* header = grid.horizontalHeader();
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int textMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        const QFontMetrics headerFm = header->fontMetrics();
        const QFontMetrics fm = grid.fontMetrics();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid.isColumnHidden(c) || skipped(grid, c))
                continue;
            const QString where = QStringLiteral("[col %1]").arg(c);
            if (!header->isHidden()) {
                const QString title = model->headerData(c, Qt::Horizontal).toString();
                check(grid, where, title, {headerFm.horizontalAdvance(title) + 2 * headerMargin, headerFm.height()},
                      {header->sectionSize(c), header->height()});
            }
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString text = model->index(r, c).data().toString();
                if (text.isEmpty() || grid.isRowHidden(r))
                    continue;
                // For example, a focus-frame margin of 2 makes textMargin 3, so an 80-pixel column
                // leaves 74 pixels for text.
                const int room = grid.columnWidth(c) - 2 * textMargin;
                // With word wrap on, the width is fixed to the room and the height is left nearly
                // unbounded, so the returned height is that of all wrapped lines. That height is
                // then compared with the row height. Without wrap, one line must fit across.
                const QRect wrapped = grid.wordWrap()
                    ? fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text)
                    : QRect(0, 0, fm.horizontalAdvance(text), fm.height());
                check(grid, where + QStringLiteral("[row %1]").arg(r), text, wrapped.size(), {room, grid.rowHeight(r)});
            }
        }
    }

    QWidget& window_;
    QStringList faults_;
    // Pairs of grid object name and column index whose cells and header are not checked.
    std::vector<std::pair<QString, int>> skipped_;
};

}  // namespace

class TestTextFits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a zoom percentage with a desktop font size. A size of 0.0 keeps the
    // application font unchanged.
    void everyTextFits_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("desktopPoints");
        for (const int zoom : {80, 100, 150, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1%").arg(zoom))) << zoom << 0.0;
        // A desktop set to larger fonts scales the layout with them.
        QTest::newRow("12-point desktop font") << 100 << 12.0;
        QTest::newRow("12-point desktop font at 80%") << 80 << 12.0;
    }
    // The application font is set before the client is built, and the desktop scale it reports is
    // checked right after. The scope guard restores the design font even when a QVERIFY or
    // QCOMPARE returns early.
    void everyTextFits()
    {
        QFETCH(int, zoom);
        QFETCH(double, desktopPoints);
        const QFont designFont = QApplication::font();
        QFont desktopFont = designFont;
        if (desktopPoints > 0)
            desktopFont.setPointSizeF(desktopPoints);
        QApplication::setFont(desktopFont);
        const auto restore = qScopeGuard([&] { QApplication::setFont(designFont); });
        Client c;
        // The scale is the desktop point size over 9: a 12-point desktop gives 12 / 9 ≈ 1.333, and
        // no desktop size gives 1.0.
        QCOMPARE(c.session.zoom().desktopScale(), desktopPoints > 0 ? desktopPoints / 9 : 1.0);
        fill(c);
        frmRazidi& trading = c.session.tradingWindow();
        trading.show();
        c.session.showChartWindow(1);
        frmRazidiGraph& chart = *c.session.graphForms().form(1);
        frmMktValue& marketValue = c.session.graphForms().mktValue();
        marketValue.show();
        frmSummary& summary = c.session.summaryWindows().summary();
        // No show() call comes first, so the summary must already have been opened by the messages
        // fed in fill.
        QVERIFY(summary.isVisible());
        // The zoom is applied only after every window is shown and filled. processEvents lets
        // layouts settle before anything is measured.
        c.session.zoom().setPercent(zoom);
        QApplication::processEvents();

        QStringList faults;
        for (QWidget* window : {static_cast<QWidget*>(&trading), static_cast<QWidget*>(&chart),
                                static_cast<QWidget*>(&marketValue), static_cast<QWidget*>(&summary)}) {
            QVERIFY(window->isVisible());
            Walk walk(*window);
            // On the chart window, column 2 of its four order grids is exempt from the check.
            if (window == &chart)
                for (const char* grid : {"grdBid", "grdAsk", "grdMyBid", "grdMyAsk"})
                    walk.skipColumn(QLatin1String(grid), 2);
            faults << walk.faults();
        }
        // Each cut text is logged on its own line, and then one verification reports how many
        // there were.
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts cut (listed above)").arg(faults.size())));
    }
};

QTEST_MAIN(TestTextFits)
#include "test_text_fits.moc"
