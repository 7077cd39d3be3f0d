// SPDX-License-Identifier: MIT
#include "net/handlers/Handlers.h"

namespace orb::handlers {

// Market-state handlers with empty bodies: each receives the dispatch context and the message and
// changes neither, so dispatching to any of them returns at once and leaves client state as it
// was.
void onSuspend(DispatchContext&, const Message&) {}
void onUnsuspend(DispatchContext&, const Message&) {}
void onPRazidi(DispatchContext&, const Message&) {}
void onTime(DispatchContext&, const Message&) {}
void onCasename(DispatchContext&, const Message&) {}
void onMarketType(DispatchContext&, const Message&) {}
void onPeriodtrial(DispatchContext&, const Message&) {}
void onRiskfree(DispatchContext&, const Message&) {}
void onIntRate(DispatchContext&, const Message&) {}
void onResume(DispatchContext&, const Message&) {}
void onStart(DispatchContext&, const Message&) {}
void onStop(DispatchContext&, const Message&) {}
// The test messages are handled the same way, with nothing echoed back and nothing recorded.
void onTestSend(DispatchContext&, const Message&) {}
void onTestGet(DispatchContext&, const Message&) {}
void onNperiod(DispatchContext&, const Message&) {}

}  // namespace orb::handlers
