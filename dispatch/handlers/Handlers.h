// SPDX-License-Identifier: MIT
#pragma once

#include "dispatch/Dispatcher.h"

// One handler per incoming header (a few headers share one). Each group
// lives in its own file.
namespace orb::handlers {

// Headers whose windows are not built yet are recognised and ignored.
void recognised(DispatchContext& ctx, const Message& m);

// LoginHandlers.cpp
void onMsgbox(DispatchContext& ctx, const Message& m);
// A refused password and a refused login both show a critical prompt and emit loginRefused, with
// false here and true from onLogout, so a receiver can tell the two cases apart.
void onBadpassword(DispatchContext& ctx, const Message& m);
void onLogout(DispatchContext& ctx, const Message& m);
// Aborts the connection's wsRazidi socket first and only then emits exitRequested; nothing is read
// from the message.
void onExit(DispatchContext& ctx, const Message& m);
// Item 3 becomes the razidi number. Together with item 2, the built-in version string and the
// server address, it also forms the window caption, and the window is then marked dirty.
void onId(DispatchContext& ctx, const Message& m);
// Shows item 2 trimmed for a box, as onMsgbox does, but also while a replay runs, when onMsgbox
// shows nothing.
void onError(DispatchContext& ctx, const Message& m);

// MarketStateHandlers.cpp
void onSuspend(DispatchContext& ctx, const Message& m);
// onSuspend and onUnsuspend differ only in the marketSuspended value they store before ClickedIt
// is called for the current security.
void onUnsuspend(DispatchContext& ctx, const Message& m);
void onPRazidi(DispatchContext& ctx, const Message& m);
// Item 2 is stored as timeRemText before requireLong reads it. A non-numeric or out-of-range item
// 2 therefore changes that text but not the caption, the demon hooks, the error line or the sheet
// export.
void onTime(DispatchContext& ctx, const Message& m);
void onCasename(DispatchContext& ctx, const Message& m);
void onMarketType(DispatchContext& ctx, const Message& m);
// Item 4 passes through requireLong only after trial, period, captions and the demon reset are
// updated. A non-numeric item 4 keeps those changes but skips resetCharts and the sheet export.
void onPeriodtrial(DispatchContext& ctx, const Message& m);
// Must run before onIntRate. It sizes the rate list from item 3, throws above
// InterestRates::maxRates, and empties the arrival order.
void onRiskfree(DispatchContext& ctx, const Message& m);
void onIntRate(DispatchContext& ctx, const Message& m);
// onResume only reopens the market. onStart also clears every market data column except Units for
// each allocated security, and selects security 1 when none is selected.
void onResume(DispatchContext& ctx, const Message& m);
void onStart(DispatchContext& ctx, const Message& m);
void onStop(DispatchContext& ctx, const Message& m);
// A "start" item resets testCount to 0; onTestGet later overwrites the count with its own item 2.
void onTestSend(DispatchContext& ctx, const Message& m);
void onTestGet(DispatchContext& ctx, const Message& m);
void onNperiod(DispatchContext& ctx, const Message& m);

// SecurityHandlers.cpp
void onNstock(DispatchContext& ctx, const Message& m);
void onName(DispatchContext& ctx, const Message& m);
void onMaxq(DispatchContext& ctx, const Message& m);
void onMktmak(DispatchContext& ctx, const Message& m);
void onMaxspread(DispatchContext& ctx, const Message& m);
void onAllowprivate(DispatchContext& ctx, const Message& m);
void onOptionStyle(DispatchContext& ctx, const Message& m);
void onTransfer(DispatchContext& ctx, const Message& m);
void onManualentry(DispatchContext& ctx, const Message& m);
void onHandsignals(DispatchContext& ctx, const Message& m);
void onCashout(DispatchContext& ctx, const Message& m);
void onMargin(DispatchContext& ctx, const Message& m);

// AccountHandlers.cpp
void onCash(DispatchContext& ctx, const Message& m);
void onNumeraire(DispatchContext& ctx, const Message& m);
void onMvrank(DispatchContext& ctx, const Message& m);
void onMktval(DispatchContext& ctx, const Message& m);
void onHilo(DispatchContext& ctx, const Message& m);
void onEndow(DispatchContext& ctx, const Message& m);
void onGrade(DispatchContext& ctx, const Message& m);
void onRank(DispatchContext& ctx, const Message& m);
void onMargincall(DispatchContext& ctx, const Message& m);

// BookHandlers.cpp
void onBid(DispatchContext& ctx, const Message& m);
void onAsk(DispatchContext& ctx, const Message& m);
void onCallbid(DispatchContext& ctx, const Message& m);  // "prebid" too
void onCallask(DispatchContext& ctx, const Message& m);  // "preask" too
void onLast(DispatchContext& ctx, const Message& m);
void onDiv(DispatchContext& ctx, const Message& m);
void onBuyvwap(DispatchContext& ctx, const Message& m);
void onSellvwap(DispatchContext& ctx, const Message& m);
void onActionbuy(DispatchContext& ctx, const Message& m);
void onActionsell(DispatchContext& ctx, const Message& m);
void onClear(DispatchContext& ctx, const Message& m);

// DisplayHandlers.cpp
void onDisplay1(DispatchContext& ctx, const Message& m);
// After the trader-ID and high/low flags are stored, both sides of the selected security's book
// are redrawn.
void onDisplay2(DispatchContext& ctx, const Message& m);
void onLabel1(DispatchContext& ctx, const Message& m);
void onLabel2(DispatchContext& ctx, const Message& m);

// InfoHandlers.cpp
void onHtmlinfo(DispatchContext& ctx, const Message& m);
// The text is cut to 256 KiB at a news-item boundary before the security is looked up, and an
// unknown security number makes the handler return without changing anything.
void onInfo(DispatchContext& ctx, const Message& m);

// MessagingHandlers.cpp
void onTradeconfirm(DispatchContext& ctx, const Message& m);
void onPvttradelist(DispatchContext& ctx, const Message& m);
void onSmstoyou(DispatchContext& ctx, const Message& m);
void onSmsaccepted(DispatchContext& ctx, const Message& m);
void onSmsrejected(DispatchContext& ctx, const Message& m);
void onMessagingmsg(DispatchContext& ctx, const Message& m);
void onEndmessaging(DispatchContext& ctx, const Message& m);
void onSmslist(DispatchContext& ctx, const Message& m);
void onForecast(DispatchContext& ctx, const Message& m);  // the six "frc_" headers
void onMessaging(DispatchContext& ctx, const Message& m);

// SheetHandlers.cpp
void onExlInfo(DispatchContext& ctx, const Message& m);

// SummaryHandlers.cpp
void onSupportCash(DispatchContext& ctx, const Message& m);      // "_new" and "_3"
void onSupportSecurity(DispatchContext& ctx, const Message& m);  // "_new" and "_3"
void onSupportShow(DispatchContext& ctx, const Message& m);      // "_new" and "_3"
void onInitexptsummary(DispatchContext& ctx, const Message& m);
void onExptCell(DispatchContext& ctx, const Message& m);  // "exptheader", "exptsummary"

}  // namespace orb::handlers
