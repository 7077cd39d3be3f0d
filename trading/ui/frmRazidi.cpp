// SPDX-License-Identifier: MIT
#include "trading/ui/frmRazidi.h"

#include "common/ui/Twips.h"
#include "dispatch/Dispatcher.h"
#include "trading/state/ClientState.h"

#include <QFrame>

namespace orb {

frmRazidi::frmRazidi(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher, Prompter& prompter,
                     const classLocale& locale, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , connection_(connection)
    , dispatcher_(dispatcher)
    , prompter_(prompter)
    , locale_(locale)
    , orders_(state, connection, prompter, locale)
{
    // The object name is set before any control is built.
    setObjectName(QStringLiteral("frmRazidi"));
    // The controls must exist before the wiring below, which connects to and filters events on
    // them (the book grids, the information box's viewport).
    buildControls();
    wireOrderPanel();
    wireBookGrids();
    watchInfoClicks();
    installShortcuts();
    connect(&connection_, &MarketConnection::sendLimitChanged, this, &frmRazidi::setSendLimited);
    connect(&dispatcher_, &Dispatcher::showGraphsChanged, this, &frmRazidi::applyShowGraphs);
    // The caption goes into the state and is marked changed, so the sync below shows it like any
    // other change.
    state_.session.windowCaption = QStringLiteral("ORB Razidi.  Version: v8.5");
    state_.dirty.markWindow();
    syncFromState();
}

frmRazidi::~frmRazidi() = default;

void frmRazidi::setSendLimited(bool limited)
{
    QPalette p = Frame1->palette();
    // When sending is limited the frame takes palette colour 12; otherwise it goes back to the
    // window's own button colour.
    p.setColor(QPalette::Window, limited ? paletteColour(12) : palette().color(QPalette::Button));
    Frame1->setPalette(p);
}

void frmRazidi::reDrawRazidis()
{
    // A redraw is simply a sync from the state; the parts not marked as changed are skipped.
    syncFromState();
}

}  // namespace orb
