// SPDX-License-Identifier: MIT
#include "messaging/ui/MessagingWindows.h"

#include "trading/state/ClientState.h"

#include <QMenuBar>

namespace orb {

// Both windows are built here over the same state, connection, prompter and locale; only the
// messaging window takes openCalculator, for its "&Calculator" menu entry.
MessagingWindows::MessagingWindows(ClientState& state, MarketConnection& connection, Prompter& prompter,
                                   const classLocale& locale, std::function<void()> openCalculator)
    : state_(state)
    , messaging_(state, connection, prompter, locale, std::move(openCalculator))
    , private_(state, connection, prompter, locale)
{
}

void MessagingWindows::installMenu(QMenuBar& bar)
{
    // The action sits on the bar itself, not in a menu; its enabled state is read now and read
    // again on each refresh().
    mnuMessaging_ = bar.addAction(QStringLiteral("&Messaging"));
    mnuMessaging_->setObjectName(QStringLiteral("mnuMessaging"));
    mnuMessaging_->setEnabled(state_.mnuMessagingEnabled);
    QObject::connect(mnuMessaging_, &QAction::triggered, &messaging_, &frmMessaging::mnuMessaging_Click);
}

void MessagingWindows::preparePrivateTrade(const PrivateTradeSetup& setup)
{
    state_.privateTrade.prepare(setup);
    private_.refresh();
}

void MessagingWindows::refresh()
{
    // Null until installMenu has run, so a refresh before that leaves the menu alone.
    if (mnuMessaging_)
        mnuMessaging_->setEnabled(state_.mnuMessagingEnabled);
    messaging_.refresh();
    private_.refresh();
}

}  // namespace orb
