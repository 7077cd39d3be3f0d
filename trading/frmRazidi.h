// SPDX-License-Identifier: MIT
#pragma once

#include "net/MarketConnection.h"

#include <QMainWindow>

class QFrame;
class QLabel;

namespace orb {

struct ClientState;
class Dispatcher;
class Prompter;

// The trading window: shows the client state and owns no state of its own
// beyond its controls. Messages reach it through the connection's pump;
// it redraws once per drained queue.
class frmRazidi final : public QMainWindow, public MessageSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmRazidi)

public:
    frmRazidi(ClientState& state, MarketConnection& connection, Dispatcher& dispatcher,
              Prompter& prompter, QWidget* parent = nullptr);

    void ProcessMessage(std::string_view payload) override;
    void reDrawRazidis() override;

    // Brings every control in line with the state.
    void syncFromState();

private:
    void buildControls();
    void setSendLimited(bool limited);

    ClientState& state_;
    MarketConnection& connection_;
    Dispatcher& dispatcher_;
    Prompter& prompter_;

    QFrame* Frame1 = nullptr;
    QLabel* lblTradName = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblCaseName = nullptr;
};

}  // namespace orb
