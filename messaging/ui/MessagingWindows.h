// SPDX-License-Identifier: MIT
#pragma once

#include "messaging/ui/frmMessaging.h"
#include "messaging/ui/frmPrivate.h"

class QAction;
class QMenuBar;

namespace orb {

struct PrivateTradeSetup;

// The messaging and private-trade windows of the run and the trading
// window's messaging menu entry. Owned by the session.
class MessagingWindows final {
public:
    MessagingWindows(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
                     std::function<void()> openCalculator);
    MessagingWindows(const MessagingWindows&) = delete;
    MessagingWindows& operator=(const MessagingWindows&) = delete;

    // "&Messaging" on the menu bar, disabled until the server allows it.
    void installMenu(QMenuBar& bar);
    // The trading window's "Private Trade": the window, ready to propose.
    void preparePrivateTrade(const PrivateTradeSetup& setup);
    // After a batch of messages.
    void refresh();

    frmMessaging& messaging() { return messaging_; }
    frmPrivate& privateTrade() { return private_; }

private:
    ClientState& state_;
    frmMessaging messaging_;
    frmPrivate private_;
    QAction* mnuMessaging_ = nullptr;
};

}  // namespace orb
