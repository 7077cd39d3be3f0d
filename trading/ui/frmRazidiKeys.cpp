// SPDX-License-Identifier: MIT
// Every order action from the keyboard: Enter in the quantity box submits,
// window shortcuts press the order buttons (so a disabled button refuses
// the key as it refuses the mouse) and step through the securities. Help
// lists them all.
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QActionEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace orb {

void frmRazidi::installShortcuts()
{
    shortcuts_ = {
        {QStringLiteral("Enter (in Quantity)"), QStringLiteral("Submit Bid (Buy Order for orders to market makers)")},
        {QStringLiteral("Shift+Enter (in Quantity)"),
         QStringLiteral("Submit Ask (Sell Order for orders to market makers)")},
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Buy at Ask"), &frmRazidi::pressBuy);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Sell to Bid"), &frmRazidi::pressSell);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), QStringLiteral("Buy on margin"),
                &frmRazidi::marginBuyKey);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QStringLiteral("Sell on margin or short sell"),
                &frmRazidi::marginSellKey);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), QStringLiteral("Raise Bid by the tick (Options menu)"),
                &frmRazidi::raiseBidByTick);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), QStringLiteral("Lower Ask by the tick (Options menu)"),
                &frmRazidi::lowerAskByTick);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), QStringLiteral("Clear All your bids and asks"),
                &frmRazidi::pressClearAll);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), QStringLiteral("Next security"), &frmRazidi::nextSecurity);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), QStringLiteral("Previous security"),
                &frmRazidi::previousSecurity);

    mnuHelp = menuBar()->findChild<QMenu*>(QStringLiteral("mnuHelp"));
    if (!mnuHelp) {
        mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
        mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
        // The menu bar takes its room above the design layout.
        resize(width(), height() + menuBar()->sizeHint().height());
    }
    menuBar()->installEventFilter(this);
    QAction* sheet = mnuHelp->addAction(QStringLiteral("&Keyboard Shortcuts"));
    sheet->setObjectName(QStringLiteral("mnuHelpShortcuts"));
    connect(sheet, &QAction::triggered, this, &frmRazidi::showShortcutSheet);
}

// Menus added later go before Help, which stays last.
void frmRazidi::keepHelpLast(QEvent* event)
{
    if (event->type() != QEvent::ActionAdded)
        return;
    QAction* help = mnuHelp->menuAction();
    const QList<QAction*> actions = menuBar()->actions();
    if (static_cast<QActionEvent*>(event)->action() != help && !actions.isEmpty() && actions.back() != help) {
        menuBar()->removeAction(help);
        menuBar()->addAction(help);
    }
}

void frmRazidi::addShortcut(const QKeySequence& keys, const QString& action, void (frmRazidi::*slot)())
{
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, slot);
    shortcuts_.push_back({keys.toString(QKeySequence::NativeText), action});
}

// The order shortcuts win over the text boxes' own keys (Ctrl+Delete would
// delete a word); Enter in the quantity box presses Submit Bid, Shift+Enter
// Submit Ask.
bool frmRazidi::orderBoxKey(QObject* box, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const auto ours = findChildren<QShortcut*>();
        return std::any_of(ours.cbegin(), ours.cend(), [&](const QShortcut* s) { return s->key() == pressed; });
    }
    if (box != txtQty || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    (key->modifiers() & Qt::ShiftModifier ? cmdAsk : cmdBid)->click();
    return true;
}

void frmRazidi::pressBuy()
{
    cmdBuy->click();
}
void frmRazidi::pressSell()
{
    cmdSell->click();
}
void frmRazidi::pressClearAll()
{
    cmdClearAll->click();
}

// The margin images of the selected security's row.
void frmRazidi::marginBuyKey()
{
    act([this] { orders_.marginBuy(state_.window.curSec); });
}

void frmRazidi::marginSellKey()
{
    act([this] { orders_.marginSell(state_.window.curSec); });
}

void frmRazidi::raiseBidByTick()
{
    cmdRaiseBid[static_cast<std::size_t>(stepForTick(state_.window.tickSize))]->click();
}

void frmRazidi::lowerAskByTick()
{
    cmdLowerAsk[static_cast<std::size_t>(stepForTick(state_.window.tickSize))]->click();
}

void frmRazidi::nextSecurity()
{
    selectNeighbour(1);
}
void frmRazidi::previousSecurity()
{
    selectNeighbour(-1);
}

// Steps the selection within 1..n; with none selected, the first or last.
void frmRazidi::selectNeighbour(int step)
{
    const int n = state_.securities.nSecAlloc();
    if (n == 0)
        return;
    const int current = state_.window.curSec;
    const int target = current == 0 ? (step > 0 ? 1 : n) : std::clamp(current + step, 1, n);
    if (target != current)
        lblName_Click(target);
}

void frmRazidi::showShortcutSheet()
{
    if (!shortcutSheet_)
        shortcutSheet_ = std::make_unique<frmShortcuts>(shortcuts_, this);
    shortcutSheet_->show();
    shortcutSheet_->raise();
}

}  // namespace orb
