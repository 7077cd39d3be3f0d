// SPDX-License-Identifier: MIT
#include "net/handlers/Handlers.h"

namespace orb::handlers {

// Account handlers that take the dispatch context and a message and leave both untouched, so each
// of these message kinds is received without any effect on the client.
void onCash(DispatchContext&, const Message&) {}
void onNumeraire(DispatchContext&, const Message&) {}
void onMvrank(DispatchContext&, const Message&) {}
void onMktval(DispatchContext&, const Message&) {}
void onHilo(DispatchContext&, const Message&) {}
void onEndow(DispatchContext&, const Message&) {}
void onGrade(DispatchContext&, const Message&) {}
void onRank(DispatchContext&, const Message&) {}
void onMargincall(DispatchContext&, const Message&) {}

}  // namespace orb::handlers
