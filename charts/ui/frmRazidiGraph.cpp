// SPDX-License-Identifier: MIT
#include "charts/ui/frmRazidiGraph.h"

#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "trading/selection/BookView.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

// Object name, visible text and tool tip of one information label. A label's InfoLabel value is
// its index in infoLabelTexts and in infoLabels_.
struct InfoLabelText {
    const char* name;
    const char* caption;
    const char* toolTip;
};

// The margin-called label starts with no text, so its red style stays invisible until a text is
// set.
constexpr std::array<InfoLabelText, 8> infoLabelTexts = {{
    {"lblBuyVWAP", "My Buy VWAP", "Volume Weighted Average price at which you have bought"},
    {"lblSellVWAP", "My Sell VWAP", "Volume Weighted Average price at which you have sold"},
    {"lblMktVWAP", "Market VWAP", "Volume Weighted Average Price of the entire market"},
    {"lblMarginCash", "Margin Cash", "Cash set aside in margin account"},
    {"lblMarginLoan", "Margin Loan", "Margin Loan"},
    {"lblMarginQty", "Margin Quantity", "Quantity bought or sold on margin"},
    {"lblFutObligation", "Futures Obligation", "Future Obligation"},
    {"lblMarginCalled", "", "Amount called on your margin account"},
}};

// Legend texts, one per Label1_ box, in the colour order of chartColours::windowLegend.
constexpr std::array<const char*, 6> legendCaptions = {"Bid", "Ask", "Last", "b-VWAP", "s-VWAP", "VWAP"};

// Setting a box's text lays it out again even when the text is the same,
// and every book message redraws its security's chart.
void setTextIfChanged(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

std::vector<SeriesId> seriesOf(frmRazidiGraph::PlotMode mode)
{
    // Series per plot mode, in drawing order, so later lines paint over earlier ones. Spread alone
    // is drawn in the ask colour.
    switch (mode) {
    case frmRazidiGraph::PlotMode::BidAskLast: return {SeriesId::Bid, SeriesId::Ask, SeriesId::Last};
    case frmRazidiGraph::PlotMode::VWAPs: return {SeriesId::BuyVWAP, SeriesId::SellVWAP, SeriesId::MktVWAP};
    case frmRazidiGraph::PlotMode::All:
        return {SeriesId::Bid, SeriesId::Ask, SeriesId::Last, SeriesId::BuyVWAP, SeriesId::SellVWAP, SeriesId::MktVWAP};
    case frmRazidiGraph::PlotMode::Spread: return {SeriesId::Spread};
    }
    return {};
}

float lastPlotted(std::span<const float> values)
{
    // The search runs back from the end and stops before index 0, so slot 0 is never returned.
    // With no plotted value the result is 0, which caption turns into an empty text.
    for (std::size_t i = values.size(); i-- > 1;)
        if (isPlotted(values[i]))
            return values[i];
    return 0;
}

}  // namespace

// The series source is asked at every draw, so the window always uses the series wherever it now
// lives.
frmRazidiGraph::frmRazidiGraph(SeriesSource series, const QString& tradingName, const classLocale& locale,
                               QWidget* parent)
    : QMainWindow(parent)
    , series_(std::move(series))
    , tradingName_(tradingName)
    , locale_(locale)
{
    setObjectName(QStringLiteral("frmRazidiGraph"));
    // Closing hides the window, which keeps its data, and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Security Information"));
    buildControls();
    buildMenus();
    // resizeEvent lays out the controls, so they must exist before this resize.
    resize(twips(10000), twips(7200));
}

void frmRazidiGraph::buildControls()
{
    central_ = new QWidget(this);
    setCentralWidget(central_);

    pbox_ = new PriceChartView(chartColours::windowBackground, central_);
    pbox_->setObjectName(QStringLiteral("pbox"));
    // The window watches the plot's mouse events to show the point under the cursor (see
    // eventFilter).
    pbox_->installEventFilter(this);

    // Boxes 0 and 1 hold the top and bottom of the range and stay editable, because with manual
    // scale drawRange reads the bounds typed there.
    for (std::size_t i = 0; i < Text1_.size(); ++i) {
        Text1_[i] = new QLineEdit(central_);
        Text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    }
    // The x-axis boxes only show the ends of the period.
    Text1_[2]->setReadOnly(true);
    Text1_[3]->setReadOnly(true);
    Text1_[3]->setAlignment(Qt::AlignRight);

    for (std::size_t i = 0; i < Label1_.size(); ++i) {
        QLabel* label = new QLabel(QString::fromLatin1(legendCaptions[i]), central_);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, chartColours::windowLegend[i]);
        // The last three legend colours get white text, the first three black.
        palette.setColor(QPalette::WindowText, i >= 3 ? Qt::white : Qt::black);
        label->setPalette(palette);
        Label1_[i] = label;
    }

    lblPoint_ = new QLabel(central_);
    lblPoint_->setObjectName(QStringLiteral("lblPoint"));
    lblPoint_->setAlignment(Qt::AlignCenter);

    // Each entry gives the member to fill, then the grid's object name and its three column
    // titles.
    const std::array<std::pair<QTableWidget**, QStringList>, 4> grids = {{
        {&grdBid_, {"grdBid", "Bid", "Qty", "ID"}},
        {&grdAsk_, {"grdAsk", "Ask", "Qty", "ID"}},
        {&grdMyBid_, {"grdMyBid", "Bid", "Qty", "ID=Me"}},
        {&grdMyAsk_, {"grdMyAsk", "Ask", "Qty", "ID=Me"}},
    }};
    for (const auto& [grid, texts] : grids) {
        *grid = makeBookGrid(central_, texts.front(), texts.mid(1), 0);
        (*grid)->setSelectionMode(QAbstractItemView::NoSelection);
        // Price and quantity as wide as their texts, the trader IDs the rest.
        (*grid)->horizontalHeader()->setStretchLastSection(true);
        (*grid)->resizeColumnsToContents();
    }
    // The own-order grids start hidden; the Book menu switches between them and the full book.
    grdMyBid_->hide();
    grdMyAsk_->hide();

    for (std::size_t i = 0; i < infoLabels_.size(); ++i) {
        const InfoLabelText& text = infoLabelTexts[i];
        QLabel* label = new QLabel(QString::fromLatin1(text.caption), central_);
        label->setObjectName(QString::fromLatin1(text.name));
        label->setToolTip(QString::fromLatin1(text.toolTip));
        infoLabels_[i] = label;
    }
    // A margin call must not be missed: bold white on red whenever it says anything.
    infoLabels_[static_cast<std::size_t>(InfoLabel::MarginCalled)]->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgb(255, 0, 0); font-weight: bold; }"
                       "QLabel[text=\"\"] { background: transparent; }"));
}

void frmRazidiGraph::buildMenus()
{
    // Adds a named item to a menu. The checkable items carry the plot and scale choices.
    const auto addItem = [this](QMenu* menu, const char* name, const QString& caption, bool checkable) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };

    QMenu* mnuPlot = menuBar()->addMenu(QStringLiteral("&Plot"));
    mnuPlot->setObjectName(QStringLiteral("mnuPlot"));
    mnuPlotBidAskLast_ = addItem(mnuPlot, "mnuPlotBidAskLast", QStringLiteral("&Bid, Ask, Last"), true);
    mnuPlotVWAPs_ = addItem(mnuPlot, "mnuPlotVWAPs", QStringLiteral("My Buy, My Sell, and Market &VWAP"), true);
    mnuPlotAll_ = addItem(mnuPlot, "mnuPlotAll", QStringLiteral("&Plot All"), true);
    mnuPlotSpread_ = addItem(mnuPlot, "mnuPlotSpread", QStringLiteral("Bid-Ask &Spread"), true);
    // Bid, ask and last is the plot checked at start.
    mnuPlotBidAskLast_->setChecked(true);
    // Qt toggles a checkable item when it is triggered, so triggering the checked one would
    // uncheck it. choosePlot sets all four again, so exactly one stays checked.
    connect(mnuPlotBidAskLast_, &QAction::triggered, this, [this] { choosePlot(PlotMode::BidAskLast); });
    connect(mnuPlotVWAPs_, &QAction::triggered, this, [this] { choosePlot(PlotMode::VWAPs); });
    connect(mnuPlotAll_, &QAction::triggered, this, [this] { choosePlot(PlotMode::All); });
    connect(mnuPlotSpread_, &QAction::triggered, this, [this] {
        // A second choice of the spread goes back to bid, ask and last.
        choosePlot(plotMode_ == PlotMode::Spread ? PlotMode::BidAskLast : PlotMode::Spread);
    });

    QAction* mnuRedraw = menuBar()->addAction(QStringLiteral("&Redraw"));
    mnuRedraw->setObjectName(QStringLiteral("mnuRedraw"));
    connect(mnuRedraw, &QAction::triggered, this, [this] {
        // The flag makes drawFlag true even without new data, so this redraw is not skipped.
        menuRedraw_ = true;
        Draw(false, false);
    });

    QMenu* mnuScale = menuBar()->addMenu(QStringLiteral("&Scale"));
    mnuScale->setObjectName(QStringLiteral("mnuScale"));
    mnuScaleAutomatic_ = addItem(mnuScale, "mnuScaleAutomatic", QStringLiteral("&Automatic"), true);
    mnuScaleManual_ = addItem(mnuScale, "mnuScaleManual", QStringLiteral("&Manual"), true);
    mnuScaleAutomatic_->setChecked(true);
    // As with the plot items, chooseScale sets both items again, so exactly one stays checked.
    connect(mnuScaleAutomatic_, &QAction::triggered, this, [this] { chooseScale(true); });
    connect(mnuScaleManual_, &QAction::triggered, this, [this] { chooseScale(false); });

    QMenu* mnuBook = menuBar()->addMenu(QStringLiteral("&Book"));
    mnuBook->setObjectName(QStringLiteral("mnuBook"));
    QAction* mnuBookMyBook = addItem(mnuBook, "mnuBookMyBook", QStringLiteral("My Book"), false);
    QAction* mnuBookEntireBook = addItem(mnuBook, "mnuBookEntireBook", QStringLiteral("Entire Book"), false);
    // My Book shows only the trader's own orders. Entire Book brings back the full grids as far as
    // the show-graphs option allows.
    connect(mnuBookMyBook, &QAction::triggered, this, [this] { showEntireBook(false); });
    connect(mnuBookEntireBook, &QAction::triggered, this, [this] { showEntireBook(true); });
}

void frmRazidiGraph::choosePlot(PlotMode mode)
{
    plotMode_ = mode;
    mnuPlotBidAskLast_->setChecked(mode == PlotMode::BidAskLast);
    mnuPlotVWAPs_->setChecked(mode == PlotMode::VWAPs);
    mnuPlotAll_->setChecked(mode == PlotMode::All);
    mnuPlotSpread_->setChecked(mode == PlotMode::Spread);
    // A new plot mode must be drawn even when the series has not changed.
    menuRedraw_ = true;
    Draw(false, false);
}

void frmRazidiGraph::chooseScale(bool automatic)
{
    // The typed bounds take effect at the next draw.
    mnuScaleAutomatic_->setChecked(automatic);
    mnuScaleManual_->setChecked(!automatic);
}

bool frmRazidiGraph::automaticScale() const
{
    // The scale choice is kept only in the menu's check state.
    return mnuScaleAutomatic_->isChecked();
}

void frmRazidiGraph::showEntireBook(bool entire)
{
    // Applying the stored option again brings back the full grids only when graphs are shown.
    if (entire)
        applyShowGraphs(showGraphs_);
    else
        hideBook();
    // The own-order grids are visible exactly when the full book is not chosen.
    grdMyBid_->setVisible(!entire);
    grdMyAsk_->setVisible(!entire);
}

bool frmRazidiGraph::drawFlag() const
{
    // The window needs a draw when the menu asked for one or when the series changed since its
    // last draw. With no series there is nothing to draw.
    const PriceSeries* series = series_();
    return series && (menuRedraw_ || series->revision() != drawnRevision_);
}

bool frmRazidiGraph::drawMainFlag() const
{
    const PriceSeries* series = series_();
    // The small chart keeps its own revision, so drawing one target does not mark the other as
    // done. A menu redraw does not affect it.
    return series && series->revision() != mainDrawnRevision_;
}

void frmRazidiGraph::clear()
{
    pbox_->clearPicture();
}

YRange frmRazidiGraph::drawRange(const PriceSeries& series, bool boolMainDisplay) const
{
    // With manual scale the typed bounds are used, box 1 as low and box 0 as high, converted by
    // safeSingle with the user's locale.
    if (!automaticScale())
        return {safeSingle(Text1_[1]->text(), locale_), safeSingle(Text1_[0]->text(), locale_)};
    // With automatic scale, the small chart follows mainSpread_ and the window its own plot mode.
    // Every mode except spread, VWAPs and All included, scales to the bid/ask range.
    const bool spread = boolMainDisplay ? mainSpread_ : plotMode_ == PlotMode::Spread;
    return spread ? spreadRange(series) : bidAskRange(series);
}

void frmRazidiGraph::Draw(bool boolMainDisplay, bool boolForce)
{
    const PriceSeries* series = series_();
    if (!series)
        return;
    if (boolMainDisplay) {
        // The small chart draws only when one is set and, unless forced, only when the series
        // changed since it was last drawn.
        if (!mainChart_ || (!boolForce && !drawMainFlag()))
            return;
        mainDrawnRevision_ = series->revision();
        drawMain(*series);
    } else {
        if (!drawFlag())
            return;
        // The menu request and the revision are recorded before drawing, so a following Draw
        // without changes is skipped.
        menuRedraw_ = false;
        drawnRevision_ = series->revision();
        drawWindow(*series);
    }
}

QString frmRazidiGraph::caption(const PriceSeries& series, SeriesId id, const QString& name) const
{
    // For example, a Bid series whose last plotted value is 12.5 gives "Bid: 12.5" with a point as
    // separator. A series with no plotted value gives "Bid: " with no number.
    const float value = lastPlotted(series.values(id));
    const QString text = value != 0 ? formatGeneral(value, locale_.decimalSeparator()) : QString();
    return name + QStringLiteral(": ") + text;
}

void frmRazidiGraph::drawMain(const PriceSeries& series)
{
    const QChar separator = locale_.decimalSeparator();
    const YRange range = drawRange(series, true);
    // Captions of the small chart: the range ends with two decimals, and x from 1 to the point
    // count.
    mainChart_->setAxisCaptions(formatFixed(range.high, 2, separator), formatFixed(range.low, 2, separator),
                                QStringLiteral("1"), QString::number(series.points()));
    ChartFrame frame{range, {}};
    // The spread is drawn in the ask colour, and its caption goes to legend slot 1; the other
    // slots keep their texts.
    if (mainSpread_) {
        frame.lines.push_back({SeriesId::Spread, chartColours::mainLegend[1]});
        mainChart_->setLegendCaption(1, caption(series, SeriesId::Spread, QStringLiteral("Spread")));
    } else {
        const std::array<const char*, 3> names = {"Bid", "Ask", "Last"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The loop index doubles as the SeriesId, so Bid, Ask and Last are taken as ids 0, 1
            // and 2, in the order of names and mainLegend.
            const auto id = static_cast<SeriesId>(i);
            frame.lines.push_back({id, chartColours::mainLegend[i]});
            mainChart_->setLegendCaption(static_cast<int>(i), caption(series, id, QString::fromLatin1(names[i])));
        }
    }
    // The view gets the source, not the series, and finds the series again at each paint.
    mainChart_->present(series_, std::move(frame));
}

void frmRazidiGraph::drawWindow(const PriceSeries& series)
{
    const QChar separator = locale_.decimalSeparator();
    const YRange range = drawRange(series, false);
    // The boxes show the range actually used, so in manual scale the typed bounds come back
    // reformatted.
    setTextIfChanged(Text1_[0], formatUpToFiveDecimals(range.high, separator));
    setTextIfChanged(Text1_[1], formatUpToFiveDecimals(range.low, separator));
    setTextIfChanged(Text1_[2], QStringLiteral("1"));
    setTextIfChanged(Text1_[3], QString::number(series.points()));
    // Legend slot 1 names the spread while the spread is plotted.
    const QString askCaption = plotMode_ == PlotMode::Spread ? QStringLiteral("Sprd") : QStringLiteral("Ask");
    if (Label1_[1]->text() != askCaption)
        Label1_[1]->setText(askCaption);
    ChartFrame frame{range, {}};
    for (const SeriesId id : seriesOf(plotMode_)) {
        // Each series takes the legend colour at its own id, except spread, which shares slot 1
        // with ask.
        const auto legend = id == SeriesId::Spread ? 1 : static_cast<std::size_t>(id);
        frame.lines.push_back({id, chartColours::windowLegend[legend]});
    }
    pbox_->present(series_, std::move(frame));
}

void frmRazidiGraph::showBook(BookSide side, const BookView& book)
{
    const bool bid = side == BookSide::Bid;
    // The side's full grid shows every level; its own grid shows only the rows ownRows picks for
    // this trader.
    drawBookRows(*(bid ? grdBid_ : grdAsk_), book);
    drawBookRows(*(bid ? grdMyBid_ : grdMyAsk_), book, ownRows(book, tradingName_));
    // Measuring texts costs more than drawing them: a hidden window fits its
    // columns when it is shown.
    columnsToFit_ = true;
    if (isVisible())
        fitBookColumns();
}

void frmRazidiGraph::fitBookColumns()
{
    // The flag is cleared first, so showEvent does not fit the columns a second time.
    columnsToFit_ = false;
    for (QTableWidget* grid : {grdBid_, grdAsk_, grdMyBid_, grdMyAsk_})
        grid->resizeColumnsToContents();
    // Wider texts need wider grids: the grids and what stands beside them move.
    layoutControls();
}

int frmRazidiGraph::bookGridWidth(const QTableWidget& grid) const
{
    const QHeaderView& header = *grid.horizontalHeader();
    const QAbstractItemView& view = grid;
    // The width that shows every column unclipped: both frame edges, room for a vertical scroll
    // bar, and each column at the wider of its contents and its header title.
    int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid.columnCount(); ++c)
        width += std::max(view.sizeHintForColumn(c), header.sectionSizeHint(c));
    return width;
}

void frmRazidiGraph::hideBook()
{
    // Only the full grids are hidden here; showEntireBook shows or hides the own-order grids.
    grdBid_->hide();
    grdAsk_->hide();
}

void frmRazidiGraph::applyShowGraphs(bool showGraphs)
{
    // Stored so a later Entire Book choice can apply it again. The own-order grids are left as
    // they are.
    showGraphs_ = showGraphs;
    grdBid_->setVisible(showGraphs);
    grdAsk_->setVisible(showGraphs);
    pbox_->setVisible(showGraphs);
    lblPoint_->setVisible(showGraphs);
    for (QLineEdit* box : Text1_)
        box->setVisible(showGraphs);
    for (QLabel* label : Label1_)
        label->setVisible(showGraphs);
}

void frmRazidiGraph::setInfoText(InfoLabel label, const QString& text)
{
    // The InfoLabel value indexes infoLabels_, which was built in the order of infoLabelTexts.
    infoLabels_[static_cast<std::size_t>(label)]->setText(text);
}

QString frmRazidiGraph::infoText(InfoLabel label) const
{
    return infoLabels_[static_cast<std::size_t>(label)]->text();
}

void frmRazidiGraph::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Column fitting put off while the window was hidden (see showBook) is done when it is shown.
    if (columnsToFit_)
        fitBookColumns();
}

void frmRazidiGraph::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every resize lays the controls out again to the new size.
    layoutControls();
}

bool frmRazidiGraph::eventFilter(QObject* watched, QEvent* event)
{
    // Only plot events are looked at, and all of them are passed on, so the plot still receives
    // them.
    if (watched == pbox_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Moves without a button held are ignored, so the point only shows at a press or while
            // dragging.
            if (mouse->buttons() != Qt::NoButton)
                showPointUnderMouse(mouse->position().toPoint());
            break;
        }
        // Releasing the button clears the readout.
        case QEvent::MouseButtonRelease: lblPoint_->clear(); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmRazidiGraph::showPointUnderMouse(const QPoint& position)
{
    const PlotMapping mapping = pbox_->mapping();
    // Nothing is shown while no picture is drawn.
    if (!mapping.valid())
        return;
    const QChar separator = locale_.decimalSeparator();
    // Point number rounded to a whole number, then the value with two decimals. For example, x at
    // point 12.4 and y at 3.456 give "12,3.46" with a point as separator.
    lblPoint_->setText(formatFixed(std::round(mapping.pointAt(position.x())), 0, separator) + QLatin1Char(',')
                       + formatFixed(mapping.valueAt(position.y()), 2, separator));
}

}  // namespace orb
