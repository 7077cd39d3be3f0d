// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

struct ClientState;
class classLocale;

enum class BookSide { Bid, Ask };

// The trading window's grid of one side shows the selected security's book
// from its record (nothing when no security is selected).
void showSelectedBook(ClientState& state, BookSide side, const classLocale& locale);

}  // namespace orb
