// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace orb {

struct ClientState;

// Routines of the trading window that only change state; the window shows
// the result on its next redraw.

// Builds the securities up to n (rows are only ever added), sizes the
// market-data table, starts a new trade history and enables the spreadsheet
// menus. n above SecurityTable::maxSecurities throws AppError, changing nothing.
void LoadControls(ClientState& state, int n);

// Column titles, phase flags and market-order captions for a market type:
// "preopening", "callmarket", "posttrade", "doubleauction" or "quotedriven".
void setMarketType(ClientState& state, const QString& marketType);

// A new period for the charts: the market-value series and every
// security's price series start empty for periodTime points, the securities'
// series holding no more than chartPointBudget points in all (28 MB: ten
// securities keep a day of points each; a very long period over very many
// securities keeps its first points), so that the period length a server
// sends cannot claim gigabytes or seconds of work.
inline constexpr std::int64_t chartPointBudget = 1'000'000;
void resetCharts(ClientState& state);

// A short notice on the error line, in the red of a refusal; it fades after
// a few clock ticks.
void showErrorLine(ClientState& state, const QString& text);

}  // namespace orb
