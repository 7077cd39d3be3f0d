// SPDX-License-Identifier: MIT
#include "messaging/ui/MessagingWindows.h"

#include "trading/state/ClientState.h"

namespace orb {

MessagingWindows::MessagingWindows(ClientState& state, MarketConnection& connection, Prompter& prompter,
                                   const classLocale& locale, std::function<void()> openCalculator)
    : state_(state)
    , messaging_(state, connection, prompter, locale, std::move(openCalculator))
    , private_(state, connection, prompter, locale)
{
}

void MessagingWindows::preparePrivateTrade(const PrivateTradeSetup& setup)
{
    state_.privateTrade.prepare(setup);
    private_.refresh();
}

void MessagingWindows::refresh()
{
    messaging_.refresh();
    private_.refresh();
}

}  // namespace orb
