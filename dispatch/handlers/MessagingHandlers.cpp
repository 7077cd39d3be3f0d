// SPDX-License-Identifier: MIT
// Messages between traders, forecast questions and private trades: the
// handlers hand their items to the messaging and private-trade models,
// whose windows show them after the batch.
#include "dispatch/handlers/Handlers.h"

#include "trading/state/ClientState.h"

namespace orb::handlers {

void onTradeconfirm(DispatchContext& ctx, const Message& m)
{
    // Items 2 to 5 go to the private-trade model as one brace-initialised group, together with the
    // dispatch locale.
    ctx.state.privateTrade.tradeConfirm({m.item(2), m.item(3), m.item(4), m.item(5)}, ctx.locale);
}

void onPvttradelist(DispatchContext& ctx, const Message& m)
{
    ctx.state.privateTrade.gotRazidiList(m.item(2));
}

void onSmstoyou(DispatchContext& ctx, const Message& m)
{
    // Items 2 to 5 are passed on in message order; the messaging model gives each its meaning.
    ctx.state.messaging.gotSMS(m.item(2), m.item(3), m.item(4), m.item(5));
}

void onSmsaccepted(DispatchContext& ctx, const Message& m)
{
    ctx.state.messaging.smsAccepted(m.item(2));
}

void onSmsrejected(DispatchContext& ctx, const Message& m)
{
    ctx.state.messaging.smsRejected(m.item(2));
}

void onMessagingmsg(DispatchContext& ctx, const Message& m)
{
    ctx.state.messaging.msgMsg(m.item(2));
}

void onEndmessaging(DispatchContext& ctx, const Message&)
{
    ctx.state.messaging.endMsg();
}

void onSmslist(DispatchContext& ctx, const Message& m)
{
    ctx.state.messaging.gotRazidiList(m.item(2));
}

void onForecast(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    // The messaging menu is enabled by any forecast, whatever the display setting; the model gets
    // all the fields, the current display flag and the clock.
    state.mnuMessagingEnabled = true;
    state.messaging.forecastMessage(m.fields(), state.display.messagingEnabled, state.clock);
}

void onMessaging(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    const QString& type = m.item(2);
    // Only "no" or "No" switch messaging off; any other text, empty included, switches it on and
    // becomes the mode given to setMessaging.
    const bool on = type != QLatin1String("no") && type != QLatin1String("No");
    state.display.messagingEnabled = on;
    state.mnuMessagingEnabled = on;
    if (on)
        state.messaging.setMessaging(type);
    // The window is asked to change in both cases, so a "no" also hides a window left open.
    state.messaging.requestWindow(on ? WindowRequest::Show : WindowRequest::Hide);
}

}  // namespace orb::handlers
