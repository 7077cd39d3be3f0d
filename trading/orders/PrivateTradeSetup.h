// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// How the private-trade window opens from the trading window: ready to
// propose a trade (its proposal frame and Submit on, the answer frame and
// Accept/Reject off, no message), for the selected security.
struct PrivateTradeSetup {
    bool frame1Enabled = true;
    bool cmdSubmitEnabled = true;
    bool frame2Enabled = false;
    bool cmdAcceptEnabled = false;
    bool cmdRejectEnabled = false;
    QString lblTradeMessage;
    QString txtSno;  // the selected security's number, empty with none
};

}  // namespace orb
