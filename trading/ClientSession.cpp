// SPDX-License-Identifier: MIT
#include "trading/ClientSession.h"

#include "net/login/CloseGuard.h"
#include "trading/SupportMenu.h"

#include <QMenuBar>

namespace orb {

// C++ builds members in their declaration order, whatever the order of this list. A member handed
// to another here must therefore be declared earlier if the receiver uses it while being built;
// loginWindow_, for one, dereferences login_.
ClientSession::ClientSession(Prompter& prompter, QuitCallback quit, const QLocale& locale,
                             LoginSettings loginSettings)
    : prompter_(prompter)
    , locale_(locale)
    , reporter_(prompter, downloader_)
    , connection_(prompter, locale_)
    , dispatcher_(state_, connection_, prompter, reporter_, locale_)
    , tradingWindow_(std::make_unique<frmRazidi>(state_, connection_, dispatcher_, prompter, locale_))
    , login_(std::make_unique<LoginController>(state_, connection_, prompter, reporter_, std::move(quit),
                                               std::move(loginSettings)))
    , loginWindow_(std::make_unique<frmRazidiLogin>(*login_))
    , calculators_(prompter, reporter_)
{
    // Wiring runs only after every member has been built, because the connections take pointers to
    // them.
    wireLogin();
    installSupportMenu(*tradingWindow_->menuBar(), calculators_);
}

void ClientSession::wireLogin()
{
    frmRazidi* trading = tradingWindow_.get();
    frmRazidiLogin* loginWindow = loginWindow_.get();
    LoginController* login = login_.get();

    // The window copies the state into its controls before it appears, so it never shows stale
    // values.
    QObject::connect(login, &LoginController::tradingWindowWanted, trading, [trading] {
        trading->syncFromState();
        trading->show();
    });
    // Each connection is tied to a context object, and Qt ends the connection when that object is
    // destroyed.
    QObject::connect(&dispatcher_, &Dispatcher::loginRefused, loginWindow,
                     [trading, loginWindow](bool restore) {
                         trading->hide();
                         loginWindow->showLoginWindow(restore);
                     });
    QObject::connect(&dispatcher_, &Dispatcher::exitRequested, login, [login] { login->endProgram(0); });
    QObject::connect(&connection_, &MarketConnection::reloginRequested, loginWindow,
                     &frmRazidiLogin::pressConnect);
    // Closing the trading window is first checked by leaveTradingWindow(true).
    new CloseGuard(*trading, [login] { return login->leaveTradingWindow(true); });
}

}  // namespace orb
