// SPDX-License-Identifier: MIT
#include "trading/frmRazidi.h"

#include "common/ClientState.h"
#include "common/ui/Twips.h"
#include "net/Dispatcher.h"

#include <QFrame>
#include <QLabel>

namespace orb {

// The controls are built before connecting setSendLimited, because that slot paints Frame1. The
// caption is written to the state and then shown by syncFromState.
frmRazidi::frmRazidi(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher,
                     Prompter& prompter, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , connection_(connection)
    , dispatcher_(dispatcher)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmRazidi"));
    buildControls();
    connect(&connection_, &MarketConnection::sendLimitChanged, this, &frmRazidi::setSendLimited);
    // Registers the window as the connection's message sink: payloads come back through
    // ProcessMessage, and reDrawRazidis is called for the redraw.
    connection_.setSink(this);
    state_.session.windowCaption = QStringLiteral("ORB Razidi.  Version: v8.5");
    syncFromState();
}

// Every geometry is given in twips and converted to pixels. The labels and the frame are parented
// to the central widget, which owns them.
void frmRazidi::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(twips(12000), twips(8000));

    auto label = [central](const char* name, const QString& caption, QRect geometry) {
        auto* l = new QLabel(caption, central);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        return l;
    };
    lblTradName = label("lblTradName", QStringLiteral("Trading Name"), twipsRect(120, 60, 3000, 255));
    lblCaseName = label("lblCaseName", QStringLiteral("Trading Case"), twipsRect(3240, 60, 3000, 255));
    lblTime = label("lblTime", QStringLiteral("Time Left:"), twipsRect(6360, 60, 2000, 255));

    Frame1 = new QFrame(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 4200, 5400, 3000));
    Frame1->setAutoFillBackground(true);
}

void frmRazidi::setSendLimited(bool limited)
{
    QPalette p = Frame1->palette();
    // While sending is limited the frame takes paletteColour(12). Otherwise it takes the window's
    // own Button colour.
    p.setColor(QPalette::Window, limited ? paletteColour(12) : palette().color(QPalette::Button));
    Frame1->setPalette(p);
}

// The window only forwards each payload to the dispatcher, which applies it to the state.
void frmRazidi::ProcessMessage(std::string_view payload)
{
    dispatcher_.ProcessMessage(payload);
}

void frmRazidi::reDrawRazidis()
{
    syncFromState();
}

void frmRazidi::syncFromState()
{
    const auto& session = state_.session;
    setWindowTitle(session.windowCaption);
    // An empty caption leaves the label's initial "Trading Name" in place.
    if (!session.lblTradNameCaption.isEmpty())
        lblTradName->setText(session.lblTradNameCaption);
    // The dirty record is cleared once the controls match the state.
    state_.dirty.clear();
}

}  // namespace orb
