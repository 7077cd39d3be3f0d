// SPDX-License-Identifier: MIT
#pragma once

#include "automation/ui/ProgramTraderWindows.h"
#include "calc/ui/CalculatorWindows.h"
#include "charts/ui/GraphForms.h"
#include "common/ErrorReport.h"
#include "common/numeric/classLocale.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/MessagePump.h"
#include "excel/link/SheetLink.h"
#include "info/LibraryDownloader.h"
#include "info/ui/InfoWindows.h"
#include "info/ui/SummaryWindows.h"
#include "messaging/ui/MessagingWindows.h"
#include "net/MarketConnection.h"
#include "net/login/LoginController.h"
#include "net/login/ui/frmRazidiLogin.h"
#include "trading/state/ClientState.h"
#include "trading/ui/ChartFeed.h"
#include "trading/ui/frmRazidi.h"

#include <memory>

namespace orb {

class Prompter;

// The composition root of the trading client: builds the state, the
// connection, the dispatcher and the windows, and wires them. The program
// and the end-to-end tests build the same session; tests pass a scripted
// prompter, a quit callback that records the end of the program instead of
// ending it, and login settings of their own.
class ClientSession final {
    Q_DISABLE_COPY_MOVE(ClientSession)

public:
    using QuitCallback = LoginController::QuitCallback;

    // quit ends the program (empty: leave the application's event loop).
    // spreadsheet, for tests, is an in-memory spreadsheet the program
    // trader reaches on this thread; empty: Calc, through the spreadsheet
    // link's worker, once the program gives it (setUpSpreadsheet).
    explicit ClientSession(Prompter& prompter, QuitCallback quit = {}, const QLocale& locale = QLocale(),
                           LoginSettings loginSettings = {}, SheetChooser::Connect spreadsheet = {});

    ClientState& state() { return state_; }
    MarketConnection& connection() { return connection_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    ErrorReporter& reporter() { return reporter_; }
    frmRazidi& tradingWindow() { return *tradingWindow_; }
    LoginController& login() { return *login_; }
    frmRazidiLogin& loginWindow() { return *loginWindow_; }
    CalculatorWindows& calculators() { return calculators_; }
    Prompter& prompter() { return prompter_; }
    GraphForms& graphForms() { return graphForms_; }
    SummaryWindows& summaryWindows() { return summaryWindows_; }
    MessagingWindows& messagingWindows() { return messagingWindows_; }
    InfoWindows& infoWindows() { return infoWindows_; }
    SheetLink& sheetLink() { return sheetLink_; }

    // Once the trader is logged in, links the sheets "Market Data" and
    // "History" of this workbook (opened or created in Calc), as if chosen
    // in the link dialog.
    void linkAtLogin(const QString& workbookFile);
    ProgramTraderWindows& programTrader() { return *programTrader_; }

    // The chart window of security i, captioned with its name and shown
    // modeless; nothing for a security that does not exist.
    void showChartWindow(int security);

private:
    void wireLogin();
    void wireSupportWindows();
    // Once per change of the state: the charts, summaries, messaging and
    // information windows take it up.
    void reDrawSupportWindows();
    // "Show Support": the selected security's chart window.
    void showSupport();
    void wireSheetLink();

    Prompter& prompter_;
    classLocale locale_;
    ClientState state_;
    LibraryDownloader downloader_;
    ErrorReporter reporter_;
    MarketConnection connection_;
    Dispatcher dispatcher_;
    MessagePump pump_;
    SheetLink sheetLink_;
    std::unique_ptr<frmRazidi> tradingWindow_;
    std::unique_ptr<LoginController> login_;
    std::unique_ptr<frmRazidiLogin> loginWindow_;
    CalculatorWindows calculators_;
    GraphForms graphForms_;
    ChartFeed chartFeed_;
    SummaryWindows summaryWindows_;
    MessagingWindows messagingWindows_;
    InfoWindows infoWindows_;
    std::unique_ptr<SheetRunner> programTraderRunner_;  // outlives the program trader
    std::unique_ptr<ProgramTraderWindows> programTrader_;
};

}  // namespace orb
