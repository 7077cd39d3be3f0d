// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

struct ClientState;
class classLocale;

// Selects security i: it becomes current, its name is highlighted in its
// colour, its information, book and VWAPs are shown, and exactly the order
// buttons its trade permission, the market's phase and a halt allow are
// enabled, with texts that say what is possible. Nothing for 0 or for a
// security never built.
void ClickedIt(ClientState& state, const classLocale& locale, int i);

// A click on a security's name: every name loses its highlight, the
// security is selected and its name's tool-tip is back to the design one.
void lblName_Click(ClientState& state, const classLocale& locale, int i);

}  // namespace orb
