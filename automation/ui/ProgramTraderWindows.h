// SPDX-License-Identifier: MIT
#pragma once

#include "automation/ConnectionSender.h"
#include "automation/MarketDemon.h"
#include "automation/SheetChooser.h"
#include "automation/SheetRunner.h"

#include <memory>

namespace orb {

struct ClientState;
class Dispatcher;
class MessagePump;
class Prompter;
class classLocale;
class frmDemon;

// The program trader in the running client: its core from the start, so
// the dispatcher's calls always reach it, and its window on first use. The
// trading window's File menu opens it (its entries show once the server has
// said "pRazidi").
class ProgramTraderWindows final {
    Q_DISABLE_COPY_MOVE(ProgramTraderWindows)

public:
    // runner makes the sheet calls where the spreadsheet lives; connect
    // reaches the running spreadsheet program for the window's "Find Excel
    // Sheets" (it runs through runner). runner must outlive this.
    ProgramTraderWindows(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher, MessagePump& pump,
                         Prompter& prompter, const classLocale& locale, SheetRunner& runner,
                         SheetChooser::Connect connect);
    ~ProgramTraderWindows();

    MarketDemon& demon() { return demon_; }
    // Where "Find Excel Sheets" looks from now on (the program gives Calc).
    void setSpreadsheet(SheetChooser::Connect connect);
    // Created on first use.
    frmDemon& window();

    // "&Program Razidi Link": the window, in front.
    void showWindow();
    // The trader confirmed twice to send the payoffs from here: the
    // window's dividend box is checked.
    void sendPayoffsFromHere();
    // "&Test" with its access code: the window's test frame.
    void showTestFrame();

private:
    Dispatcher& dispatcher_;
    Prompter& prompter_;
    SheetChooser::Connect connect_;
    ConnectionSender sender_;
    SheetRunner& runner_;
    MarketDemon demon_;
    std::unique_ptr<frmDemon> window_;
};

}  // namespace orb
