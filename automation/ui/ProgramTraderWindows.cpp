// SPDX-License-Identifier: MIT
#include "automation/ui/ProgramTraderWindows.h"

#include "automation/ui/frmDemon.h"
#include "common/Prompt.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/MessagePump.h"
#include "trading/state/ClientState.h"
#include "trading/ui/FileMenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace orb {
namespace {

// The object name lets the entry be found by name. It starts hidden until the drain handler shows
// it.
QAction* hiddenEntry(QMenu& menu, const char* name, const QString& caption)
{
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setVisible(false);
    return action;
}

constexpr auto kTestPassword = "kqzrw";

}  // namespace

ProgramTraderWindows::ProgramTraderWindows(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher,
                                           MessagePump& pump, Prompter& prompter, const classLocale& locale,
                                           QMainWindow& tradingWindow, SheetRunner& runner,
                                           SheetChooser::Connect connect)
    : state_(state)
    , dispatcher_(dispatcher)
    , prompter_(prompter)
    , connect_(std::move(connect))
    , sender_(connection)
    , runner_(runner)
    , demon_(state, sender_, runner_, locale)
{
    // Registered before the menus are built, so the dispatcher reaches demon_ whether or not the
    // window is ever opened; the destructor clears it.
    dispatcher_.setDemon(&demon_);
    QMenu& file = fileMenu(*tradingWindow.menuBar());
    mnuFileDemon_ = hiddenEntry(file, "mnuFileDemon", QStringLiteral("&Program Razidi Link"));
    mnuFileTest_ = hiddenEntry(file, "mnuFileTest", QStringLiteral("&Test"));
    // demon_ is the context object, so these connections end with demon_.
    QObject::connect(mnuFileDemon_, &QAction::triggered, &demon_, [this] { mnuFileDemon_Click(); });
    QObject::connect(mnuFileTest_, &QAction::triggered, &demon_, [this] { mnuFileTest_Click(); });
    // Once per drained queue: the log goes to the sheet, and the entries
    // appear once the server has made this client the controller.
    QObject::connect(&pump, &MessagePump::drained, &demon_, [this] {
        demon_.queueDrained();
        // Visibility follows the flag at each drain, so the entries hide again if the flag is
        // cleared.
        mnuFileDemon_->setVisible(state_.flags.isPRazidi);
        mnuFileTest_->setVisible(state_.flags.isPRazidi);
    });
}

ProgramTraderWindows::~ProgramTraderWindows()
{
    // Cleared in the body because demon_ is destroyed only after the body runs.
    dispatcher_.setDemon(nullptr);
}

void ProgramTraderWindows::setSpreadsheet(SheetChooser::Connect connect)
{
    connect_ = std::move(connect);
    // An open window's choosers switch too; a window made later gets connect_ through window().
    if (window_)
        window_->setSpreadsheet(connect_);
}

frmDemon& ProgramTraderWindows::window()
{
    // Built once and kept for this object's life; hiding the window does not destroy it.
    if (!window_)
        window_ = std::make_unique<frmDemon>(demon_, runner_, connect_, prompter_);
    return *window_;
}

void ProgramTraderWindows::mnuFileDemon_Click()
{
    frmDemon& demonWindow = window();
    demonWindow.show();
    demonWindow.raise();
    // The second question comes only after a yes to the first, and two yeses tick the window's
    // payoff box.
    if (prompter_.confirm(
            QStringLiteral("Do you want to send dividends from here and override those in the case spreadsheet?"))
        && prompter_.confirm(QStringLiteral("Are you sure?")))
        demonWindow.checkPayoffsAtTimeZero();
}

void ProgramTraderWindows::mnuFileTest_Click()
{
    const auto typed = prompter_.input(QStringLiteral("Enter test password"), QStringLiteral("Orbmarket"));
    // A cancelled prompt has no value and opens nothing; the typed text must match exactly.
    if (typed && *typed == QLatin1String(kTestPassword))
        window().showTestFrame();
}

}  // namespace orb
