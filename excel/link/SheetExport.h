// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

struct ClientState;

// The three routines the dispatcher calls as market data, trades and
// information arrive. They only note what is due in the state's outbox; the
// link writes it once the queue is drained, so a burst of messages costs one
// block write.

// Market data changed: written while a link is in force and updates are automatic.
void writeExcelMktData(ClientState& state);
// The trade in histFields(4..10): the clock goes into fields 1..3, the row
// into the history grid, and while linked into the next history sheet row
// (none past the row cap).
void writeExcelHistory(ClientState& state);
// Information item i: two texts for row n+3+i, columns A and B, while linked.
void writeExcelInfoData(ClientState& state, int i, const QString& strInfo1, const QString& strInfo2);

}  // namespace orb
