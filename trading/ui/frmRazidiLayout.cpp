// SPDX-License-Identifier: MIT
// The design of the trading window: every control in its fixed place (twips),
// with its design caption. The order panel's captions and tool-tips, and every
// caption the dispatcher changes, come from the state.
#include "charts/ui/PriceChartView.h"
#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "trading/state/ClientState.h"
#include "trading/ui/RowArrays.h"
#include "trading/ui/frmRazidi.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace orb {
namespace {

// The window size is given in twips, like every other place in this file, and buildControls
// converts it with twips() before resizing.
constexpr int windowWidth = 14400;
constexpr int windowHeight = 8400;
// The security frame's height, which is also used to size VScroll1 inside it.
constexpr int frameRazidiHeight = 3420;
// Every single-line label here shares this height, and every button and entry box shares
// buttonHeight.
constexpr int labelHeight = 255;
constexpr int buttonHeight = 330;

// Creates a label as a child of parent with no design caption unless one is given. The object name
// identifies the control; later code finds some controls by this name.
QLabel* makeLabel(QWidget* parent, const QString& name, QRect geometry, const QString& caption = {})
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

// The caption and tool-tip come from the panel's ButtonState rather than from literals. The object
// name must match the name that wireOrderPanel later looks up with findChild.
QPushButton* makeButton(QWidget* parent, const QString& name, const ButtonState& state, QRect geometry)
{
    auto* b = new QPushButton(state.caption, parent);
    b->setObjectName(name);
    b->setToolTip(state.toolTip);
    b->setGeometry(geometry);
    return b;
}

// Places a grid with fixed column widths that share its width: a live grid
// never sizes itself to its contents.
QTableWidget* place(QTableWidget* g, QRect geometry)
{
    g->setGeometry(geometry);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The scroll bar's width is reserved even when no scroll bar is showing, so the columns never
    // shift. For example, a 180-pixel grid with a 1-pixel frame and a 16-pixel scroll bar has a
    // 162-pixel viewport. Split over three columns, that gives 54 pixels each, and the integer
    // division drops any remainder.
    const int viewport = geometry.width() - 2 * g->frameWidth() - g->verticalScrollBar()->sizeHint().width();
    g->horizontalHeader()->setDefaultSectionSize(viewport / g->columnCount());
    return g;
}

// A label paints its Window colour only when auto-fill is on, so the palette change alone would
// not show.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// The sections are built top to bottom, and lblError is placed last along the window's foot. The
// security table must come before any row is built, because rows are parented to FrameRazidi.
void frmRazidi::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    move(0, 0);
    resize(twips(windowWidth), twips(windowHeight));
    buildInfoStrip(central);
    buildSecurityTable(central);
    buildOrderPanel(central);
    buildBookAndHistory(central);
    buildSmallChart(central);
    // lblError spans almost the full width of the window, just above the bottom edge at 7980
    // twips.
    lblError = makeLabel(central, QStringLiteral("lblError"), twipsRect(120, 7980, 14160, labelHeight));
}

// The labels sit in three rows 300 twips apart (60, 360 and 660) and four columns. Only
// lblTradName has a design caption. The rest stay empty until syncWindow fills them.
void frmRazidi::buildInfoStrip(QWidget* parent)
{
    lblTradName = makeLabel(parent, QStringLiteral("lblTradName"), twipsRect(120, 60, 2800, labelHeight),
                            QStringLiteral("Trading Name"));
    lblCaseName = makeLabel(parent, QStringLiteral("lblCaseName"), twipsRect(3000, 60, 3600, labelHeight));
    lblTrial = makeLabel(parent, QStringLiteral("lblTrial"), twipsRect(6720, 60, 2800, labelHeight));
    lblTime = makeLabel(parent, QStringLiteral("lblTime"), twipsRect(9600, 60, 2400, labelHeight));
    lblCash = makeLabel(parent, QStringLiteral("lblCash"), twipsRect(120, 360, 2800, labelHeight));
    lblRiskFree = makeLabel(parent, QStringLiteral("lblRiskFree"), twipsRect(3000, 360, 3600, labelHeight));
    lblGrade = makeLabel(parent, QStringLiteral("lblGrade"), twipsRect(6720, 360, 2800, labelHeight));
    lblRank = makeLabel(parent, QStringLiteral("lblRank"), twipsRect(9600, 360, 2400, labelHeight));
    lblMktValue = makeLabel(parent, QStringLiteral("lblMktValue"), twipsRect(120, 660, 6480, labelHeight));
}

void frmRazidi::buildSecurityTable(QWidget* parent)
{
    // The frame's inner width, used to keep the scroll bar inside its right edge.
    constexpr int frameWidth = 11880;
    constexpr int scrollWidth = 255;
    FrameRazidi = new QFrame(parent);
    FrameRazidi->setObjectName(QStringLiteral("FrameRazidi"));
    FrameRazidi->setFrameShape(QFrame::Box);
    FrameRazidi->setGeometry(twipsRect(120, 960, frameWidth, frameRazidiHeight));

    // Steps are twips, as the rows' places are.
    constexpr int scrollTop = rowarrays::headerTop;
    VScroll1 = new QScrollBar(Qt::Vertical, FrameRazidi);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The bar sits 60 twips in from the frame's right edge. It starts at the header row's top and
    // stops 50 twips above the frame's bottom, making it frameRazidiHeight - headerTop - 50 twips
    // tall.
    VScroll1->setGeometry(
        twipsRect(frameWidth - scrollWidth - 60, scrollTop, scrollWidth, frameRazidiHeight - scrollTop - 50));
    // One step is 10 pixels and one page is 100 pixels, both converted to twips. The bar's value
    // is subtracted from twips row tops when rows are placed.
    VScroll1->setSingleStep(pixelsToTwips(10));
    VScroll1->setPageStep(pixelsToTwips(10 * 10));
    // rows_ may still be empty here, which leaves the design range. buildMissingRows widens the
    // range again as rows are added.
    updateScrollRange();
    // Every change of value moves all the data rows through scrollRows.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmRazidi::scrollRows);

    lblSecNameRight = makeLabel(parent, QStringLiteral("lblSecNameRight"), twipsRect(12120, 960, 2160, labelHeight));
    // This read-only box lets long info text scroll. syncWindow writes into it with setPlainText.
    lblInfo = new QPlainTextEdit(parent);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setReadOnly(true);
    lblInfo->setGeometry(twipsRect(12120, 1260, 2160, 3120));
}

void frmRazidi::buildOrderPanel(QWidget* parent)
{
    // Frame1 is the parent of every order control, so disabling it in syncWindow disables the
    // whole panel at once.
    Frame1 = new QFrame(parent);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(twipsRect(120, 4500, 5400, 3300));
    Frame1->setAutoFillBackground(true);

    // These two labels are not stored, so their captions never change after design.
    makeLabel(Frame1, QStringLiteral("Label2"), twipsRect(120, 270, 1000, labelHeight), QStringLiteral("Price"));
    makeLabel(Frame1, QStringLiteral("lblQtyOf"), twipsRect(120, 630, 1000, labelHeight), QStringLiteral("Quantity"));
    // txtPrice and txtQty are locals here. wireOrderPanel finds them again by these object names.
    auto* txtPrice = new QLineEdit(Frame1);
    txtPrice->setObjectName(QStringLiteral("txtPrice"));
    txtPrice->setToolTip(QStringLiteral("Enter the price here as a decimal"));
    txtPrice->setGeometry(twipsRect(1200, 240, 1200, buttonHeight));
    auto* txtQty = new QLineEdit(Frame1);
    txtQty->setObjectName(QStringLiteral("txtQty"));
    txtQty->setToolTip(QStringLiteral("Enter the quantity here as an integer"));
    txtQty->setGeometry(twipsRect(1200, 600, 1200, buttonHeight));

    // Captions and tool-tips come from the panel's state, their one home.
    const OrderPanel& panel = state_.window.panel;
    // cmdBid and cmdAsk are not stored here. wireOrderPanel finds them by name, while cmdBuy and
    // cmdSell are kept directly for syncWindow's caption updates.
    makeButton(Frame1, QStringLiteral("cmdBid"), panel.cmdBid, twipsRect(2520, 240, 1320, buttonHeight));
    makeButton(Frame1, QStringLiteral("cmdAsk"), panel.cmdAsk, twipsRect(3960, 240, 1320, buttonHeight));
    cmdBuy = makeButton(Frame1, QStringLiteral("cmdBuy"), panel.cmdBuy, twipsRect(2520, 600, 1320, buttonHeight));
    cmdSell = makeButton(Frame1, QStringLiteral("cmdSell"), panel.cmdSell, twipsRect(3960, 600, 1320, buttonHeight));
    // The three buttons of each row sit 1060 twips apart. At k = 2, for example, a button starts
    // at 2240 and ends at 3240, just left of the clear buttons at 3300.
    for (int k = 0; k < 3; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        makeButton(Frame1, QStringLiteral("cmdRaiseBid_%1").arg(k), panel.cmdRaiseBid[uk],
                   twipsRect(120 + k * 1060, 1020, 1000, buttonHeight));
        makeButton(Frame1, QStringLiteral("cmdLowerAsk_%1").arg(k), panel.cmdLowerAsk[uk],
                   twipsRect(120 + k * 1060, 1400, 1000, buttonHeight));
    }
    makeButton(Frame1, QStringLiteral("cmdClearBid"), panel.cmdClearBid, twipsRect(3300, 1020, 1000, buttonHeight));
    makeButton(Frame1, QStringLiteral("cmdClearAsk"), panel.cmdClearAsk, twipsRect(3300, 1400, 1000, buttonHeight));
    // cmdClearAll is 710 twips tall, so it spans both rows from 1020 to 1730, the bottom of the
    // lower row (1400 + 330).
    makeButton(Frame1, QStringLiteral("cmdClearAll"), panel.cmdClearAll, twipsRect(4360, 1020, 920, 710));
    makeButton(Frame1, QStringLiteral("cmdExercise"), panel.cmdExercise, twipsRect(120, 1860, 1600, buttonHeight));
    makeButton(Frame1, QStringLiteral("cmdCashout"), panel.cmdCashout, twipsRect(1840, 1860, 1100, buttonHeight));
    makeButton(Frame1, QStringLiteral("cmdTransfer"), panel.cmdTransfer, twipsRect(3060, 1860, 1100, buttonHeight));
    makeButton(Frame1, QStringLiteral("cmdPrivateTrade"), panel.cmdPrivateTrade,
               twipsRect(120, 2280, 2000, buttonHeight));
}

void frmRazidi::buildBookAndHistory(QWidget* parent)
{
    // Nine rows below the title row until the first book arrives.
    grdBid = place(makeBookGrid(parent, QStringLiteral("grdBid"), {"Bid", "Bid Qty", "Bid ID"}, 9),
                   twipsRect(5640, 4500, 2700, 1800));
    // The ask grid has the same size as the bid grid and sits 2820 twips to its right.
    grdAsk = place(makeBookGrid(parent, QStringLiteral("grdAsk"), {"Ask", "Ask Qty", "Ask ID"}, 9),
                   twipsRect(8460, 4500, 2700, 1800));
    // The VWAP labels sit 120 twips below the 1800-twip grids.
    lblMktVWAP = makeLabel(parent, QStringLiteral("lblMktVWAP"), twipsRect(5640, 6420, 2700, labelHeight));
    lblBuyVWAP = makeLabel(parent, QStringLiteral("lblBuyVWAP"), twipsRect(8460, 6420, 2700, labelHeight));
    lblSellVWAP = makeLabel(parent, QStringLiteral("lblSellVWAP"), twipsRect(11280, 6420, 3000, labelHeight));
    // The history grid has ten untitled columns and 199 rows. place() gives each column a tenth of
    // the viewport.
    grdHistory = place(makeGrid(parent, QStringLiteral("grdHistory"), QStringList(10, QString()), 199),
                       twipsRect(5640, 6780, 8640, 1080));
    grdHistory->setToolTip(QStringLiteral("Trading History"));
}

void frmRazidi::buildSmallChart(QWidget* parent)
{
    pbox = new PriceChartView(chartColours::mainBackground, parent);
    pbox->setObjectName(QStringLiteral("pbox"));
    pbox->setGeometry(twipsRect(11280, 4500, 3000, 1320));
    // The four axis captions sit 750 twips apart below the chart. Their order, high, low, first,
    // last, must match the lambda below.
    for (int k = 0; k < 4; ++k)
        gphLabel[static_cast<std::size_t>(k)] =
            makeLabel(parent, QStringLiteral("gphLabel_%1").arg(k), twipsRect(11280 + k * 750, 5850, 720, labelHeight));
    // Each legend label takes the mainLegend colour at the same index.
    const std::array<const char*, 3> legend = {"Bid", "Ask", "Last"};
    for (int k = 0; k < 3; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        Label1[uk] = makeLabel(parent, QStringLiteral("Label1_%1").arg(k),
                               twipsRect(11280 + k * 1000, 6120, 960, labelHeight), QString::fromLatin1(legend[uk]));
        setBackground(Label1[uk], chartColours::mainLegend[uk]);
    }
    // A draw of the selected security's chart writes the captions round it.
    connect(pbox, &PriceChartView::axisCaptionsChanged, this,
            [this](const QString& high, const QString& low, const QString& first, const QString& last) {
                // captions[k] feeds gphLabel[k], so the signal's argument order fixes which label
                // shows which value. Each label is written only when its text differs.
                const std::array<const QString*, 4> captions = {&high, &low, &first, &last};
                for (std::size_t k = 0; k < gphLabel.size(); ++k)
                    if (gphLabel[k]->text() != *captions[k])
                        gphLabel[k]->setText(*captions[k]);
            });
    // An out-of-range index is ignored. For example, index 3 or -1 changes no label.
    connect(pbox, &PriceChartView::legendCaptionChanged, this, [this](int index, const QString& caption) {
        if (index >= 0 && static_cast<std::size_t>(index) < Label1.size())
            Label1[static_cast<std::size_t>(index)]->setText(caption);
    });
}

// This shows or hides the book grids, the chart, and the chart's seven labels together. The VWAP
// labels and the history grid stay as they are.
void frmRazidi::applyShowGraphs(bool showGraphs)
{
    for (QWidget* control : {static_cast<QWidget*>(grdBid), static_cast<QWidget*>(grdAsk), static_cast<QWidget*>(pbox)})
        control->setVisible(showGraphs);
    for (QLabel* label : gphLabel)
        label->setVisible(showGraphs);
    for (QLabel* label : Label1)
        label->setVisible(showGraphs);
}

}  // namespace orb
