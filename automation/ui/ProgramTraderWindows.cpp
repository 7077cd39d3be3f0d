// SPDX-License-Identifier: MIT
#include "automation/ui/ProgramTraderWindows.h"

#include "automation/ui/frmDemon.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/MessagePump.h"
#include "trading/state/ClientState.h"

namespace orb {

ProgramTraderWindows::ProgramTraderWindows(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher,
                                           MessagePump& pump, Prompter& prompter, const classLocale& locale,
                                           SheetRunner& runner, SheetChooser::Connect connect)
    : dispatcher_(dispatcher)
    , prompter_(prompter)
    , connect_(std::move(connect))
    , sender_(connection)
    , runner_(runner)
    , demon_(state, sender_, runner_, locale)
{
    dispatcher_.setDemon(&demon_);
    // Once per drained queue the log goes to the sheet.
    QObject::connect(&pump, &MessagePump::drained, &demon_, [this] { demon_.queueDrained(); });
}

ProgramTraderWindows::~ProgramTraderWindows()
{
    dispatcher_.setDemon(nullptr);
}

void ProgramTraderWindows::setSpreadsheet(SheetChooser::Connect connect)
{
    connect_ = std::move(connect);
    if (window_)
        window_->setSpreadsheet(connect_);
}

frmDemon& ProgramTraderWindows::window()
{
    if (!window_)
        window_ = std::make_unique<frmDemon>(demon_, runner_, connect_, prompter_);
    return *window_;
}

void ProgramTraderWindows::showWindow()
{
    frmDemon& demonWindow = window();
    demonWindow.show();
    demonWindow.raise();
}

void ProgramTraderWindows::sendPayoffsFromHere()
{
    window().checkPayoffsAtTimeZero();
}

void ProgramTraderWindows::showTestFrame()
{
    window().showTestFrame();
}

}  // namespace orb
