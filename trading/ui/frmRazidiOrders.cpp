// SPDX-License-Identifier: MIT
// The order panel: each button runs its order routine on the state, the
// two boxes write what the trader types into the state, and the redraw
// shows the panel's captions, tool-tips and enabled states.
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace orb {
namespace {

// An empty caption leaves the button's current text in place. The tool-tip is written only when it
// differs, but the enabled flag is applied on every call.
void showButton(QPushButton* button, const ButtonState& state)
{
    // The market-order captions follow the market type, not the panel.
    if (!state.caption.isEmpty() && button->text() != state.caption)
        button->setText(state.caption);
    if (button->toolTip() != state.toolTip)
        button->setToolTip(state.toolTip);
    button->setEnabled(state.enabled);
}

// Writing only on a difference keeps the cursor where the trader left it while typing. setText
// does not emit textEdited, so this never writes back into the state.
void showBox(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

}  // namespace

// Every panel action goes through here, so the window redraws from the state right after each
// click.
void frmRazidi::act(const std::function<void()>& action)
{
    action();
    syncFromState();
}

// This must run after buildOrderPanel: it finds the controls by the object names given there, and
// it connects cmdBuy and cmdSell, which that method stored.
void frmRazidi::wireOrderPanel()
{
    auto button = [this](const QString& name) { return Frame1->findChild<QPushButton*>(name); };
    txtPrice = Frame1->findChild<QLineEdit*>(QStringLiteral("txtPrice"));
    txtQty = Frame1->findChild<QLineEdit*>(QStringLiteral("txtQty"));
    cmdBid = button(QStringLiteral("cmdBid"));
    cmdAsk = button(QStringLiteral("cmdAsk"));
    for (int k = 0; k < 3; ++k) {
        cmdRaiseBid[static_cast<std::size_t>(k)] = button(QStringLiteral("cmdRaiseBid_%1").arg(k));
        cmdLowerAsk[static_cast<std::size_t>(k)] = button(QStringLiteral("cmdLowerAsk_%1").arg(k));
    }
    cmdClearBid = button(QStringLiteral("cmdClearBid"));
    cmdClearAsk = button(QStringLiteral("cmdClearAsk"));
    cmdClearAll = button(QStringLiteral("cmdClearAll"));
    cmdExercise = button(QStringLiteral("cmdExercise"));
    cmdCashout = button(QStringLiteral("cmdCashout"));
    cmdTransfer = button(QStringLiteral("cmdTransfer"));
    cmdPrivateTrade = button(QStringLiteral("cmdPrivateTrade"));

    // The slots hold a reference into state_, so the panel must stay at this address while the
    // window lives.
    OrderPanel& panel = state_.window.panel;
    // textEdited fires only on the trader's edits, so the state receives the typed text but not
    // the redraw's own writes.
    connect(txtPrice, &QLineEdit::textEdited, this, [&panel](const QString& text) { panel.txtPrice = text; });
    connect(txtQty, &QLineEdit::textEdited, this, [&panel](const QString& text) { panel.txtQty = text; });
    txtPrice->installEventFilter(this);
    txtQty->installEventFilter(this);

    // The action is copied into each slot, and every click runs it through act.
    auto onClick = [this](QPushButton* b, auto action) {
        connect(b, &QPushButton::clicked, this, [this, action] { act(action); });
    };
    onClick(cmdBid, [this] { orders_.placeQuote(QStringLiteral("bid")); });
    onClick(cmdAsk, [this] { orders_.placeQuote(QStringLiteral("ask")); });
    onClick(cmdBuy, [this] { orders_.placeOrder(QStringLiteral("buy")); });
    onClick(cmdSell, [this] { orders_.placeOrder(QStringLiteral("sell")); });
    for (int k = 0; k < 3; ++k) {
        // k is captured by value, so each button passes its own index from 0 to 2.
        onClick(cmdRaiseBid[static_cast<std::size_t>(k)], [this, k] { orders_.raiseBid(k); });
        onClick(cmdLowerAsk[static_cast<std::size_t>(k)], [this, k] { orders_.lowerAsk(k); });
    }
    onClick(cmdClearBid, [this] { orders_.clearBids(); });
    onClick(cmdClearAsk, [this] { orders_.clearAsks(); });
    onClick(cmdClearAll, [this] { orders_.clearAll(); });
    onClick(cmdExercise, [this] { orders_.exercise(); });
    onClick(cmdCashout, [this] { orders_.cashout(); });
    onClick(cmdTransfer, [this] { orders_.transfer(); });
    // The private-trade setup is handed out by signal. act still redraws the panel afterwards.
    onClick(cmdPrivateTrade, [this] { Q_EMIT privateTradeWanted(orders_.privateTradeSetup()); });
}

// syncFromState calls this only when the window is marked dirty.
void frmRazidi::syncOrderPanel()
{
    const OrderPanel& p = state_.window.panel;
    showBox(txtPrice, p.txtPrice);
    showBox(txtQty, p.txtQty);
    // Only the price box has an enabled flag in the state. The quantity box is never disabled
    // here.
    txtPrice->setEnabled(p.txtPriceEnabled);
    // The eleven singly named buttons are handled here, and the six arrayed ones follow in the
    // loop below.
    const std::array<std::pair<QPushButton*, const ButtonState*>, 11> buttons = {{
        {cmdBid, &p.cmdBid},
        {cmdAsk, &p.cmdAsk},
        {cmdBuy, &p.cmdBuy},
        {cmdSell, &p.cmdSell},
        {cmdClearBid, &p.cmdClearBid},
        {cmdClearAsk, &p.cmdClearAsk},
        {cmdClearAll, &p.cmdClearAll},
        {cmdExercise, &p.cmdExercise},
        {cmdCashout, &p.cmdCashout},
        {cmdTransfer, &p.cmdTransfer},
        {cmdPrivateTrade, &p.cmdPrivateTrade},
    }};
    for (const auto& [control, shown] : buttons)
        showButton(control, *shown);
    for (std::size_t k = 0; k < 3; ++k) {
        showButton(cmdRaiseBid[k], p.cmdRaiseBid[k]);
        showButton(cmdLowerAsk[k], p.cmdLowerAsk[k]);
    }
}

}  // namespace orb
