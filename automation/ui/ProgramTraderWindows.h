// SPDX-License-Identifier: MIT
#pragma once

#include "automation/ConnectionSender.h"
#include "automation/MarketDemon.h"
#include "automation/SheetChooser.h"
#include "automation/SheetRunner.h"

#include <memory>

class QAction;
class QMainWindow;

namespace orb {

struct ClientState;
class Dispatcher;
class MessagePump;
class Prompter;
class classLocale;
class frmDemon;

// The program trader in the running client: its core from the start, so
// the dispatcher's calls always reach it; its window on first use; and the
// trading window's File menu entries that open it, shown once the server
// has said "pRazidi".
class ProgramTraderWindows final {
    Q_DISABLE_COPY_MOVE(ProgramTraderWindows)

public:
    // runner makes the sheet calls where the spreadsheet lives; connect
    // reaches the running spreadsheet program for the window's "Find Excel
    // Sheets" (it runs through runner). runner must outlive this.
    ProgramTraderWindows(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher, MessagePump& pump,
                         Prompter& prompter, const classLocale& locale, QMainWindow& tradingWindow, SheetRunner& runner,
                         SheetChooser::Connect connect);
    ~ProgramTraderWindows();

    MarketDemon& demon() { return demon_; }
    // Where "Find Excel Sheets" looks from now on (the program gives Calc).
    void setSpreadsheet(SheetChooser::Connect connect);
    // Created on first use.
    frmDemon& window();

    // "&Program Razidi Link": the window, then the two questions about
    // sending payoffs from here.
    void mnuFileDemon_Click();
    // "&Test": the test frame, behind its password.
    void mnuFileTest_Click();

private:
    ClientState& state_;
    Dispatcher& dispatcher_;
    Prompter& prompter_;
    SheetChooser::Connect connect_;
    ConnectionSender sender_;
    SheetRunner& runner_;
    MarketDemon demon_;
    std::unique_ptr<frmDemon> window_;
    QAction* mnuFileDemon_ = nullptr;
    QAction* mnuFileTest_ = nullptr;
};

}  // namespace orb
