// SPDX-License-Identifier: MIT
#include "messaging/ui/frmPrivate.h"

#include "common/ui/Twips.h"
#include "info/ui/GridWindowStyle.h"
#include "messaging/PrivateTradeModel.h"
#include "messaging/ui/MessagingControls.h"
#include "messaging/ui/WindowRequests.h"
#include "trading/state/ClientState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace orb {
namespace {

// Where the counterparty grid sits, in twips; resizeEvent uses gridTop again to work out the
// grid's height.
constexpr int gridLeft = 6240;
constexpr int gridTop = 120;

// A line edit with an object name and a fixed geometry, used for the four proposal boxes.
QLineEdit* namedBox(QWidget* parent, const char* name, QRect geometry)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

}  // namespace

frmPrivate::frmPrivate(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
                       QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , connection_(connection)
    , prompter_(prompter)
    , locale_(locale)
    , model_(state.privateTrade)
{
    // The window is built, wired and painted once from the model; model_ is the state's
    // privateTrade, which MessagingWindows also prepares from the trading window.
    setObjectName(QStringLiteral("frmPrivate"));
    setWindowTitle(QStringLiteral("Private Trade"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildProposal(central);
    buildAnswer(central);
    GridNames = makeTextGrid(central);
    GridNames->setObjectName(QStringLiteral("GridNames"));
    GridNames->setGeometry(twipsRect(gridLeft, gridTop, 3000, 4560));
    QAction* mnuRefreshList = addNamedAction(*menuBar(), "mnuRefreshList", QStringLiteral("&Refresh Razidi List"));
    // The refresh entry goes through act(), so a list request that changes the model is shown at
    // once.
    connect(mnuRefreshList, &QAction::triggered, this,
            [this] { act([this](PrivateTradeModel& m) { m.requestList(connection_); }); });
    // Unlike the messaging window, this one can be resized: it starts at 9420 by 4800 twips plus
    // the menu bar and can shrink to a height of 3000 twips.
    resize(twips(9420), twips(4800) + menuBar()->sizeHint().height());
    setMinimumSize(twips(9420), twips(3000));
    wire();
    showModel();
}

void frmPrivate::buildProposal(QWidget* central)
{
    Frame1 = new QGroupBox(QStringLiteral("Private Trade Initiation"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 60, 6000, 2400));
    // These four arrays run in parallel, and index k picks the caption, label name, box name and
    // member pointer for one field.
    const char* captions[] = {"Counterparty ID", "Security Number", "Price", "Quantity"};
    const char* names[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3"};
    const char* boxes[] = {"txtID", "txtSno", "txtPrice", "txtQty"};
    QLineEdit** targets[] = {&txtID, &txtSno, &txtPrice, &txtQty};
    for (int k = 0; k < 4; ++k) {
        // The fields form a two-by-two grid, with k % 2 giving the column and k / 2 the row. For k
        // = 3 the label lands at left 3060 and top 1050, and its box below it at top 1320.
        const int left = 120 + (k % 2) * 2940;
        const int top = 330 + (k / 2) * 720;
        namedLabel(Frame1, names[k], twipsRect(left, top, 2760, 270), QLatin1String(captions[k]));
        *targets[k] = namedBox(Frame1, boxes[k], twipsRect(left, top + 270, 2760, 360));
    }
    oBuy = new QRadioButton(QStringLiteral("Buy"), Frame1);
    oBuy->setObjectName(QStringLiteral("oBuy"));
    oBuy->setGeometry(twipsRect(120, 1800, 1200, 360));
    // Buy starts out checked; the two radio buttons share a parent, so Qt keeps only one of them
    // checked.
    oBuy->setChecked(true);
    oSell = new QRadioButton(QStringLiteral("Sell"), Frame1);
    oSell->setObjectName(QStringLiteral("oSell"));
    oSell->setGeometry(twipsRect(1380, 1800, 1200, 360));
    cmdSubmit = namedButton(Frame1, "cmdSubmit", QStringLiteral("Submit"), twipsRect(3060, 1800, 1320, 390));
    cmdCancel = namedButton(Frame1, "cmdCancel", QStringLiteral("Cancel"), twipsRect(4500, 1800, 1320, 390));
}

void frmPrivate::buildAnswer(QWidget* central)
{
    Frame2 = new QGroupBox(QStringLiteral("Private Trade Confirmation"), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 2580, 6000, 2100));
    lblTradeMessage = noticeLabel(Frame2, "lblTradeMessage", twipsRect(120, 330, 5760, 1080));
    lblTradeMessage->setText(QStringLiteral("Trade Confirmation Information"));
    cmdAccept = namedButton(Frame2, "cmdAccept", QStringLiteral("Accept"), twipsRect(1500, 1560, 1320, 390));
    cmdReject = namedButton(Frame2, "cmdReject", QStringLiteral("Reject"), twipsRect(3180, 1560, 1320, 390));
}

void frmPrivate::wire()
{
    // Any edit sends all four texts and the direction to the model together. Choosing Sell also
    // fires oBuy's toggled signal, because oBuy becomes unchecked.
    for (QLineEdit* box : {txtID, txtSno, txtPrice, txtQty})
        connect(box, &QLineEdit::textEdited, this, &frmPrivate::boxesEdited);
    connect(oBuy, &QRadioButton::toggled, this, &frmPrivate::boxesEdited);
    connect(cmdSubmit, &QPushButton::clicked, this, [this] {
        // The submit step is given the current market-paused flag along with the prompter and the
        // locale.
        act([this](PrivateTradeModel& m) { m.submit(prompter_, connection_, locale_, state_.flags.marketPaused); });
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { act([](PrivateTradeModel& m) { m.cancel(); }); });
    connect(cmdAccept, &QPushButton::clicked, this,
            [this] { act([this](PrivateTradeModel& m) { m.accept(connection_); }); });
    connect(cmdReject, &QPushButton::clicked, this,
            [this] { act([this](PrivateTradeModel& m) { m.reject(connection_); }); });
    connect(GridNames, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Row 0 holds the titles; clicking a name, in column 1, picks that row's trader as the
        // counterparty.
        if (row >= 1 && column == 1)
            act([row](PrivateTradeModel& m) { m.chooseCounterparty(row); });
    });
}

void frmPrivate::boxesEdited()
{
    model_.setBoxes(txtID->text(), txtSno->text(), txtPrice->text(), txtQty->text(), oBuy->isChecked());
}

void frmPrivate::act(const std::function<void(PrivateTradeModel&)>& action)
{
    action(model_);
    refresh();
}

void frmPrivate::refresh()
{
    showModel();
    applyRequest(*this, model_.takeRequest());
}

void frmPrivate::showModel()
{
    // Skips painting while the model's revision equals the one last shown; the field starts at the
    // largest value, so the first call normally paints.
    if (model_.revision() == shownRevision_)
        return;
    shownRevision_ = model_.revision();
    const PrivateTradeModel& m = model_;
    const PrivateTradeSetup& c = m.controls();
    Frame1->setEnabled(c.frame1Enabled);
    cmdSubmit->setEnabled(c.cmdSubmitEnabled);
    Frame2->setEnabled(c.frame2Enabled);
    cmdAccept->setEnabled(c.cmdAcceptEnabled);
    cmdReject->setEnabled(c.cmdRejectEnabled);
    setFittedText(*lblTradeMessage, c.lblTradeMessage);
    setBackground(*Frame2, m.frame2Background());
    // The security number is taken from the prepared controls, while the other three boxes come
    // from the model's own accessors.
    const std::pair<QLineEdit*, const QString*> boxes[] = {
        {txtID, &m.txtID()}, {txtSno, &c.txtSno}, {txtPrice, &m.txtPrice()}, {txtQty, &m.txtQty()}};
    for (const auto& [box, text] : boxes) {
        // Compared before setting, so a box the trader is typing in keeps its cursor when its text
        // has not changed.
        if (box->text() != *text)
            box->setText(*text);
    }
    (m.buy() ? oBuy : oSell)->setChecked(true);
    std::vector<QStringList> rows;
    for (const TraderListRow& r : m.counterparties())
        rows.push_back({r.id, r.name});
    // There is no separate list revision here, so the grid is rebuilt on every change of the
    // model's revision.
    showTextRows(*GridNames, {QStringLiteral("ID"), QStringLiteral("Name")}, rows);
}

void frmPrivate::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The counterparties are asked for when the window first opens.
    if (!model_.listRequested())
        act([this](PrivateTradeModel& m) { m.requestList(connection_); });
}

void frmPrivate::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The list takes the window's height, never its width.
    const int height = centralWidget()->height() - twips(gridTop) - twips(120);
    // In a very short window the result can be zero or negative, and then the grid keeps its size.
    if (height > 0)
        GridNames->resize(GridNames->width(), height);
}

}  // namespace orb
