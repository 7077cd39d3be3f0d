// SPDX-License-Identifier: MIT
#include "messaging/ui/frmMessaging.h"

#include "common/ui/Twips.h"
#include "info/ui/GridWindowStyle.h"
#include "messaging/MessagingModel.h"
#include "messaging/ui/MessagingControls.h"
#include "messaging/ui/WindowRequests.h"
#include "trading/state/ClientState.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

namespace orb {
namespace {

// Titles of the message log grid; showModel fills each row with the log entry's six texts in this
// same order.
const QStringList logTitles = {QStringLiteral("Trial"), QStringLiteral("Period"), QStringLiteral("Time"),
                               QStringLiteral("From"),  QStringLiteral("Status"), QStringLiteral("Message")};
// Titles of the recipient grid; column 2, "Select", is the one the cell-click handler in wire()
// toggles.
const QStringList nameTitles = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Select")};

}  // namespace

frmMessaging::frmMessaging(ClientState& state, MarketConnection& connection, Prompter& prompter,
                           const classLocale& locale, std::function<void()> openCalculator, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , connection_(connection)
    , prompter_(prompter)
    , locale_(locale)
    , model_(state.messaging)
{
    // The widgets are built, then wired, and then painted once from the model; model_ is the
    // state's own messaging model, so everything shown is shared state.
    setObjectName(QStringLiteral("frmMessaging"));
    setWindowTitle(QStringLiteral("Messaging"));
    // Turned off so that this window does not keep the application running once the other windows
    // have closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildMessages(central);
    buildBottom(central);
    QAction* mnuCalc = addNamedAction(*menuBar(), "mnuCalc", QStringLiteral("&Calculator"));
    connect(mnuCalc, &QAction::triggered, this, std::move(openCalculator));
    // Sizes are in twips: the content takes 9600 by 7700, and the height of the menu bar is added
    // on top because the central widget sits below it.
    setFixedSize(twips(9600), twips(7700) + menuBar()->sizeHint().height());
    wire();
    showModel();
}

void frmMessaging::buildMessages(QWidget* central)
{
    auto* Frame2 = new QGroupBox(QStringLiteral("Messages"), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 60, 9360, 2340));
    Grid1 = makeTextGrid(Frame2);
    Grid1->setGeometry(twipsRect(120, 300, 9120, 1920));

    lblMsgArrived = noticeLabel(central, "lblMsgArrived", twipsRect(120, 2520, 6000, 720));
    btnAcceptMsg = namedButton(central, "btnAcceptMsg", QStringLiteral("Accept"), twipsRect(6240, 2520, 1560, 360));
    btnRejectMSG = namedButton(central, "btnRejectMSG", QStringLiteral("Reject"), twipsRect(7920, 2520, 1560, 360));
    lblMsgUpdate = noticeLabel(central, "lblMsgUpdate", twipsRect(120, 3330, 6000, 540));
    txtForecast = new QLineEdit(central);
    txtForecast->setObjectName(QStringLiteral("txtForecast"));
    txtForecast->setGeometry(twipsRect(6240, 3330, 1560, 360));
    cmdSendForecast =
        namedButton(central, "cmdSendForecast", QStringLiteral("Send Forecast"), twipsRect(7920, 3330, 1560, 360));
}

void frmMessaging::buildBottom(QWidget* central)
{
    frmBottom = new QGroupBox(central);
    frmBottom->setObjectName(QStringLiteral("frmBottom"));
    frmBottom->setGeometry(twipsRect(120, 3960, 9360, 3660));
    GridNames = makeTextGrid(frmBottom);
    GridNames->setObjectName(QStringLiteral("GridNames"));
    GridNames->setGeometry(twipsRect(120, 120, 3840, 3420));
    Label1 = namedLabel(frmBottom, "Label1", twipsRect(4140, 120, 5100, 300), QStringLiteral("Message"));
    Text1 = new QLineEdit(frmBottom);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(4140, 450, 5100, 360));
    // The box accepts no more characters than the model's maxText.
    Text1->setMaxLength(MessagingModel::maxText);
    cmdSend = namedButton(frmBottom, "cmdSend", QStringLiteral("Send to Selected"), twipsRect(4140, 930, 2460, 390));
    cmdClearText =
        namedButton(frmBottom, "cmdClearText", QStringLiteral("Clear Message Text"), twipsRect(6780, 930, 2460, 390));
    cmdRequestList = namedButton(frmBottom, "cmdRequestList", QStringLiteral("Update Razidi List"),
                                 twipsRect(4140, 1440, 2460, 390));
    cmdClearSelected = namedButton(frmBottom, "cmdClearSelected", QStringLiteral("Clear Recipients"),
                                   twipsRect(6780, 1440, 2460, 390));
    lblStatus = noticeLabel(frmBottom, "lblStatus", twipsRect(4140, 1980, 5100, 720));
}

void frmMessaging::wire()
{
    // Every button goes through act(), which runs the action on the model and then calls
    // refresh(), so the result is shown and any window request it left behind is applied.
    connect(btnAcceptMsg, &QPushButton::clicked, this,
            [this] { act([this](MessagingModel& m) { m.accept(connection_, state_.clock); }); });
    connect(btnRejectMSG, &QPushButton::clicked, this,
            [this] { act([this](MessagingModel& m) { m.reject(connection_); }); });
    connect(cmdSendForecast, &QPushButton::clicked, this, [this] {
        act([this](MessagingModel& m) { m.submitForecast(prompter_, connection_, locale_, state_.clock); });
    });
    // Typing goes straight to the model without act(). textEdited fires only for the trader's
    // edits, not for setText, so when showModel writes the text back it does not feed into the
    // model again.
    connect(txtForecast, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setForecastText(text); });
    connect(cmdRequestList, &QPushButton::clicked, this,
            [this] { act([this](MessagingModel& m) { m.requestList(connection_); }); });
    connect(cmdClearSelected, &QPushButton::clicked, this,
            [this] { act([](MessagingModel& m) { m.clearRecipients(); }); });
    connect(cmdClearText, &QPushButton::clicked, this,
            [this] { act([](MessagingModel& m) { m.clearMessageText(); }); });
    connect(cmdSend, &QPushButton::clicked, this,
            [this] { act([this](MessagingModel& m) { m.send(connection_, state_.clock); }); });
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setMessageText(text);
        // Label1 is repainted here directly because its text depends on the message just typed.
        Label1->setText(model_.label1());
    });
    connect(GridNames, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Row 0 holds the titles, so only clicks from row 1 down in the "Select" column toggle a
        // recipient; the grid row is passed on unchanged.
        if (row >= 1 && column == 2)
            act([row](MessagingModel& m) { m.toggleRecipient(row); });
    });
    // Escape empties the message box.
    Text1->installEventFilter(this);
}

bool frmMessaging::eventFilter(QObject* watched, QEvent* event)
{
    // Escape inside Text1 clears the message through the model, and returning true stops the key
    // from going any further.
    if (watched == Text1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        act([](MessagingModel& m) { m.clearMessageText(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMessaging::act(const std::function<void(MessagingModel&)>& action)
{
    // The action has to run before refresh(), or the repaint would show the state from before it.
    action(model_);
    refresh();
}

void frmMessaging::refresh()
{
    showModel();
    // The request is applied after the repaint, so a window that gets shown already holds current
    // content.
    applyRequest(*this, model_.takeRequest());
}

void frmMessaging::mnuMessaging_Click()
{
    // While messaging is off, the menu click does nothing.
    if (state_.display.messagingEnabled)
        applyRequest(*this, WindowRequest::Show);
}

void frmMessaging::showModel()
{
    // The shown-revision fields start at the largest value, so the first call paints unless the
    // model's revision equals that value. For example, if revision 5 is shown and an action moves
    // it to 6, everything is repainted; a refresh with nothing changed stops here.
    if (model_.revision() == shownRevision_)
        return;
    shownRevision_ = model_.revision();
    const MessagingModel& m = model_;
    showNotice(*lblMsgArrived, m.lblMsgArrived());
    showNotice(*lblMsgUpdate, m.lblMsgUpdate());
    showNotice(*lblStatus, m.lblStatus());
    btnAcceptMsg->setEnabled(m.answerEnabled());
    btnRejectMSG->setEnabled(m.answerEnabled());
    cmdSendForecast->setEnabled(m.forecastEnabled());
    txtForecast->setEnabled(m.forecastTextEnabled());
    // Comparing first keeps the cursor and selection where they are when the text has not changed,
    // since setText would move the cursor.
    if (txtForecast->text() != m.txtForecast())
        txtForecast->setText(m.txtForecast());
    frmBottom->setVisible(m.bottomVisible());
    // The grid, the send button, the list request and the message box are all enabled or disabled
    // together by the same sendingEnabled flag.
    for (QWidget* control : {static_cast<QWidget*>(GridNames), static_cast<QWidget*>(cmdSend),
                             static_cast<QWidget*>(cmdRequestList), static_cast<QWidget*>(Text1)})
        control->setEnabled(m.sendingEnabled());
    if (Text1->text() != m.text1())
        Text1->setText(m.text1());
    Label1->setText(m.label1());

    // The log and the recipients carry their own revisions, so a change to a label alone does not
    // rebuild either grid.
    if (m.logRevision() != shownLog_) {
        shownLog_ = m.logRevision();
        std::vector<QStringList> rows;
        for (const MessagingLogRow& r : m.log())
            rows.push_back({r.trial, r.period, r.time, r.from, r.status, r.message});
        showTextRows(*Grid1, logTitles, rows);
        // Scrolled to the end so that the newest message is in view.
        Grid1->scrollToBottom();
    }
    if (m.recipientsRevision() != shownRecipients_) {
        shownRecipients_ = m.recipientsRevision();
        std::vector<QStringList> rows;
        for (const Recipient& r : m.recipients())
            rows.push_back({r.id, r.name, r.selected ? QStringLiteral("Yes") : QString()});
        showTextRows(*GridNames, nameTitles, rows);
    }
}

}  // namespace orb
