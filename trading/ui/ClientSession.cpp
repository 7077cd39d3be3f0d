// SPDX-License-Identifier: MIT
#include "trading/ui/ClientSession.h"

#include "charts/ui/frmMktValue.h"
#include "charts/ui/frmRazidiGraph.h"
#include "automation/WorkerSheetRunner.h"
#include "common/Prompt.h"
#include "excel/ui/ExcelLinkMenu.h"
#include "net/login/ui/CloseGuard.h"
#include "trading/ui/FileMenu.h"
#include "trading/ui/SupportMenu.h"

#include <QMenuBar>

namespace orb {

// Initialisers run in the members' declaration order, so each member here is built after the
// members it is given: state_, reporter_, connection_ and dispatcher_ come before the windows that
// take them.
ClientSession::ClientSession(Prompter& prompter, QuitCallback quit, const QLocale& locale, LoginSettings loginSettings,
                             SheetChooser::Connect spreadsheet)
    : prompter_(prompter)
    , locale_(locale)
    , reporter_(prompter, downloader_)
    , connection_(prompter, locale_)
    , dispatcher_(state_, connection_, prompter, reporter_, locale_)
    , pump_(connection_, dispatcher_)
    , sheetLink_(state_, connection_, prompter, locale_)
    , tradingWindow_(std::make_unique<frmRazidi>(state_, connection_, dispatcher_, prompter, locale_))
    , login_(std::make_unique<LoginController>(state_, connection_, prompter, reporter_, std::move(quit),
                                               std::move(loginSettings)))
    , loginWindow_(std::make_unique<frmRazidiLogin>(*login_))
    , calculators_(prompter, reporter_)
    , graphForms_(
          [this](int security) -> const PriceSeries* {
              // The chart forms get a security's price series through this callback; a number the
              // state does not hold gives null.
              const Security* sec = state_.securities.at(security);
              return sec ? &sec->record.prices : nullptr;
          },
          state_.marketValue, state_.session.tradingName, locale_)
    , chartFeed_(state_, graphForms_)
    , summaryWindows_(locale_, tradingWindow_.get(), reporter_)
    , messagingWindows_(state_, connection_, prompter, locale_,
                        [this] { calculators_.show(CalculatorWindows::Kind::Financial); })
{
    // The trading window redraws once each time the pump empties its queue, however many messages
    // came in.
    QObject::connect(&pump_, &MessagePump::drained, tradingWindow_.get(), &frmRazidi::reDrawRazidis);
    // With a connector supplied, the program trader runs sheets directly on this thread. Without
    // one, sheets go through the spreadsheet link's worker port, and the connector is replaced by
    // one that always returns a refusal.
    if (spreadsheet) {
        programTraderRunner_ = std::make_unique<DirectSheetRunner>();
    } else {
        programTraderRunner_ = std::make_unique<WorkerSheetRunner>(sheetLink_.worker().port());
        spreadsheet = [] {
            return sheet::SheetResult<std::shared_ptr<sheet::SpreadsheetApp>>(
                sheet::Refusal{QStringLiteral("no spreadsheet program can be reached from this client")});
        };
    }
    // This is built in the body because it needs the runner and connector that were just chosen.
    // The runner member is declared before it, so it is destroyed after it.
    programTrader_ =
        std::make_unique<ProgramTraderWindows>(state_, connection_, dispatcher_, pump_, prompter, locale_,
                                               *tradingWindow_, *programTraderRunner_, std::move(spreadsheet));
    wireLogin();
    wireSupportWindows();
    wireSheetLink();
}

void ClientSession::wireSheetLink()
{
    // One block write per drained queue, whatever the burst.
    QObject::connect(&pump_, &MessagePump::drained, &sheetLink_, &SheetLink::flush);
    frmRazidi* trading = tradingWindow_.get();
    // The link entry goes into the shared File menu, which is made here if the bar has none yet.
    QAction* link = installExcelLinkEntry(fileMenu(*trading->menuBar()), sheetLink_, prompter_, trading);
    // The entry's enabled state is reread from the state after every drained queue, since any
    // message can change the flag.
    QObject::connect(&pump_, &MessagePump::drained, link,
                     [this, link] { link->setEnabled(state_.window.excelLinkMenusEnabled); });
}

void ClientSession::linkAtLogin(const QString& workbookFile)
{
    // A helper owned by the login controller is the connection's context. Deleting it after the
    // first signal drops the connection, so the workbook is linked at the first
    // tradingWindowWanted only.
    auto* once = new QObject(login_.get());
    QObject::connect(login_.get(), &LoginController::tradingWindowWanted, once, [this, once, workbookFile] {
        sheetLink_.linkFile(workbookFile);
        once->deleteLater();
    });
}

namespace {

// Shows a modeless window in front, restored if it was minimised.
void bringUp(QWidget& window)
{
    // Only the minimised bit is cleared, so a maximised window stays maximised; show, raise and
    // activate then bring it forward.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

void ClientSession::wireSupportWindows()
{
    frmRazidi* trading = tradingWindow_.get();
    // The trading window's small chart is handed to the chart forms before any redraw can reach
    // them.
    graphForms_.setMainChart(trading->smallChart());
    // The support windows refresh whenever the trading window is about to show new state.
    QObject::connect(trading, &frmRazidi::stateAboutToShow, trading, [this] { reDrawSupportWindows(); });
    QObject::connect(trading, &frmRazidi::chartWindowWanted, trading,
                     [this](int security) { showChartWindow(security); });
    QObject::connect(&dispatcher_, &Dispatcher::showGraphsChanged, trading,
                     [this](bool showGraphs) { graphForms_.applyShowGraphs(showGraphs); });
    // The three window entries of the Support menu are bound to this session; its calculator
    // entries go straight to calculators_.
    installSupportMenu(*trading->menuBar(), calculators_,
                       {[this] { showSupport(); }, [this] { bringUp(graphForms_.mktValue()); },
                        [this] { bringUp(summaryWindows_.summary()); }});
    messagingWindows_.installMenu(*trading->menuBar());
    QObject::connect(trading, &frmRazidi::privateTradeWanted, trading,
                     [this](const PrivateTradeSetup& setup) { messagingWindows_.preparePrivateTrade(setup); });
    QObject::connect(trading, &frmRazidi::infoWindowWanted, trading,
                     [this](int security) { infoWindows_.show(state_, security); });
}

void ClientSession::reDrawSupportWindows()
{
    // The charts go first. Then the summaries get one caption per security, numbered 1 through
    // nSecAlloc, in order.
    chartFeed_.reDrawRazidis();
    QStringList names;
    const int n = state_.securities.nSecAlloc();
    names.reserve(n);
    for (int s = 1; s <= n; ++s)
        names.push_back(state_.securities.at(s)->row.name.caption);
    summaryWindows_.refresh(state_.summaryDisplays, state_.summary, names);
    messagingWindows_.refresh();
    infoWindows_.refresh(state_);
}

void ClientSession::showChartWindow(int security)
{
    const Security* sec = state_.securities.at(security);
    frmRazidiGraph* graph = sec ? graphForms_.form(security) : nullptr;
    // Nothing is shown for a security the state lacks, or when the chart forms give no window.
    if (!graph)
        return;
    // The caption is set on every showing, so it follows the security's current name.
    graph->setWindowTitle(sec->row.name.caption);
    bringUp(*graph);
}

void ClientSession::showSupport()
{
    const int selected = state_.window.curSec;
    // A selection of 0 means no security is selected; a number the state no longer holds gets the
    // same prompt.
    if (selected == 0 || !state_.securities.at(selected)) {
        prompter_.tell(QStringLiteral("Please click on a security name"));
        return;
    }
    showChartWindow(selected);
}

void ClientSession::wireLogin()
{
    frmRazidi* trading = tradingWindow_.get();
    frmRazidiLogin* loginWindow = loginWindow_.get();
    LoginController* login = login_.get();

    // The trading window syncs from the state before it is shown, so it appears with current
    // contents.
    QObject::connect(login, &LoginController::tradingWindowWanted, trading, [trading] {
        trading->syncFromState();
        trading->show();
    });
    // A refused login hides the trading window and brings the login window back; restore is passed
    // on unchanged.
    QObject::connect(&dispatcher_, &Dispatcher::loginRefused, loginWindow, [trading, loginWindow, login](bool restore) {
        login->loginRefused();
        trading->hide();
        loginWindow->showLoginWindow(restore);
    });
    // An exit request from the dispatcher ends the program with code 0 through the login
    // controller.
    QObject::connect(&dispatcher_, &Dispatcher::exitRequested, login, [login] { login->endProgram(0); });
    // A relogin request from the connection acts as a press of the login window's Connect button.
    QObject::connect(&connection_, &MarketConnection::reloginRequested, loginWindow, &frmRazidiLogin::pressConnect);
    // Closing the trading window is routed through leaveTradingWindow(true), whose result the
    // guard is given.
    new CloseGuard(*trading, [login] { return login->leaveTradingWindow(true); });
}

}  // namespace orb
