// SPDX-License-Identifier: MIT
#include "net/handlers/Handlers.h"

namespace orb::handlers {

// Per-security settings handlers, all with empty bodies: each accepts the dispatch context and the
// message and returns without reading or changing either.
void onNstock(DispatchContext&, const Message&) {}
void onName(DispatchContext&, const Message&) {}
void onMaxq(DispatchContext&, const Message&) {}
void onMktmak(DispatchContext&, const Message&) {}
void onMaxspread(DispatchContext&, const Message&) {}
void onAllowprivate(DispatchContext&, const Message&) {}
void onOptionStyle(DispatchContext&, const Message&) {}
void onTransfer(DispatchContext&, const Message&) {}
void onManualentry(DispatchContext&, const Message&) {}
void onHandsignals(DispatchContext&, const Message&) {}
void onCashout(DispatchContext&, const Message&) {}
void onMargin(DispatchContext&, const Message&) {}

}  // namespace orb::handlers
