// SPDX-License-Identifier: MIT
#pragma once

#include "common/ClientState.h"
#include "common/ErrorReport.h"
#include "net/Dispatcher.h"
#include "net/MarketConnection.h"
#include "net/classLocale.h"
#include "trading/frmRazidi.h"

#include <memory>

namespace orb {

class Prompter;

// The composition root of the trading client: builds the state, the
// connection, the dispatcher and the windows, and wires them. The program
// and the end-to-end tests build the same session; tests pass a scripted
// prompter and downloader.
class ClientSession final {
    Q_DISABLE_COPY_MOVE(ClientSession)

public:
    ClientSession(Prompter& prompter, RequiredFileDownloader& downloader,
                  const QLocale& locale = QLocale());

    ClientState& state() { return state_; }
    MarketConnection& connection() { return connection_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    ErrorReporter& reporter() { return reporter_; }
    frmRazidi& tradingWindow() { return *tradingWindow_; }
    Prompter& prompter() { return prompter_; }

private:
    Prompter& prompter_;
    classLocale locale_;
    ClientState state_;
    ErrorReporter reporter_;
    MarketConnection connection_;
    Dispatcher dispatcher_;
    std::unique_ptr<frmRazidi> tradingWindow_;
};

}  // namespace orb
