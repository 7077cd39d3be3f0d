// SPDX-License-Identifier: MIT
// The hand signals of the security rows: each selects its security first.
#include "trading/orders/OrderSides.h"
#include "trading/selection/ClickedIt.h"
#include "trading/state/ClientState.h"

namespace orb {

// The thresholds lie between the allowed ticks, so float rounding cannot move a tick into the
// wrong step: 0.01 gives 0, 0.1 gives 1 and 1 gives 2.
int stepForTick(float tickSize)
{
    if (tickSize < 0.05f)
        return 0;
    return tickSize < 0.5f ? 1 : 2;
}

void OrderEntry::takeAsk(int i)
{
    hitBest(orderside::takeAsk, i);
}
void OrderEntry::takeBid(int i)
{
    hitBest(orderside::takeBid, i);
}
void OrderEntry::marginBuy(int i)
{
    hitOnMargin(orderside::marginBuy, i);
}
void OrderEntry::marginSell(int i)
{
    hitOnMargin(orderside::marginSell, i);
}
void OrderEntry::bidUp(int i, bool rightButton)
{
    stepBySignal(orderside::bid, i, rightButton);
}
void OrderEntry::askDown(int i, bool rightButton)
{
    stepBySignal(orderside::ask, i, rightButton);
}

// Returns null when the security is missing, or when phaseMatters and the market is in call market
// or post trade. It also returns null when frame1 is disabled, under manual entry, or when the
// given image's tag is "no". Passing a null image skips the tag check.
Security* OrderEntry::signalTarget(int i, bool phaseMatters, ImageState SecurityRow::*image)
{
    Security* sec = state_.securities.at(i);
    const Flags& f = state_.flags;
    if (!sec || (phaseMatters && (f.isCallMarket || f.isPostTrade)) || !state_.window.frame1Enabled || f.manualEntry)
        return nullptr;
    if (image && (sec->row.*image).tag == QLatin1String("no"))
        return nullptr;
    return sec;
}

void OrderEntry::hitBest(const Signal& signal, int i)
{
    if (!signalTarget(i, true, signal.image))
        return;
    // The typed price is saved here and put back after submitting, whatever the selection and the
    // emptied box leave in it.
    const QString typedPrice = state_.window.panel.txtPrice;
    ClickedIt(state_, locale_, i);
    OrderPanel& p = window().panel;
    if (!(p.*signal.button).enabled) {
        prompter_.tell(QString::fromLatin1(signal.notPermitted), PromptIcon::Information);
        return;
    }
    // The price box is emptied before submitting, so submitOrder sees no typed price.
    p.txtPrice.clear();
    fillEmptyQuantity();
    showRefusal(submitOrder(false, QString::fromLatin1(signal.header)));
    p.txtPrice = typedPrice;
}

// The margin image's tag is read after the selection: a refused click
// still selects the security.
void OrderEntry::hitOnMargin(const Signal& signal, int i)
{
    // Unlike hitBest, this does not put the typed price back after submitting.
    Security* sec = signalTarget(i, true, nullptr);
    if (!sec)
        return;
    ClickedIt(state_, locale_, i);
    if ((sec->row.*signal.image).tag == QLatin1String("no"))
        return;
    OrderPanel& p = window().panel;
    if (!(p.*signal.button).enabled) {
        prompter_.tell(QString::fromLatin1(signal.notPermitted), PromptIcon::Information);
        return;
    }
    p.txtPrice.clear();
    fillEmptyQuantity();
    showRefusal(submitOrder(false, QString::fromLatin1(signal.header)));
}

// phaseMatters is false here, so price steps still work in call market and post trade.
// frame1Enabled is checked again after ClickedIt, because the selection can change it.
void OrderEntry::stepBySignal(const Side& side, int i, bool rightButton)
{
    if (!signalTarget(i, false, side.image))
        return;
    const QString typedPrice = state_.window.panel.txtPrice;
    ClickedIt(state_, locale_, i);
    WindowState& w = window();
    if (!w.frame1Enabled)
        return;
    // The first step control's enabled flag decides whether this side may step at all.
    if (!(w.panel.*side.steps)[0].enabled) {
        prompter_.tell(QString::fromLatin1(side.notPermitted), PromptIcon::Information);
        return;
    }
    fillEmptyQuantity();
    if (rightButton)
        clear(side);
    stepQuote(side, stepForTick(w.tickSize));
    w.panel.txtPrice = typedPrice;
}

}  // namespace orb
