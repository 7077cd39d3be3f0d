// SPDX-License-Identifier: MIT
#include "trading/selection/SelectedBook.h"

#include "trading/state/ClientState.h"

namespace orb {

void showSelectedBook(ClientState& state, BookSide side, const classLocale& locale)
{
    // Curr Sec 0, meaning no selection, and any number beyond the built rows give nullptr here, so
    // the grid is left as it was.
    const Security* sec = state.securities.at(state.window.curSec);
    if (!sec)
        return;
    // The side picks the window's grid and the record's book together, so a bid grid never shows
    // an ask book.
    const bool bid = side == BookSide::Bid;
    showBook(bid ? state.window.grdBid : state.window.grdAsk, bid ? sec->record.bidBook : sec->record.askBook,
             {state.display.currencySign, state.display.showRazidiIDs}, locale);
}

}  // namespace orb
