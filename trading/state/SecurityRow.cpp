// SPDX-License-Identifier: MIT
#include "trading/state/SecurityRow.h"

namespace orb {
namespace {

// These are the fixed row colours that builtFrom and showMarginCall apply. The window uses its own
// colour wherever a label's colour is left empty.
constexpr Rgb lightYellow{255, 255, 192};
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
constexpr Rgb darkBlue{0, 0, 128};

// The tag and both colours start empty, so the window's own look applies.
LabelText label(const char* caption, const char* toolTip)
{
    return {QString::fromLatin1(caption), QString::fromLatin1(toolTip), {}, {}, {}};
}

// An image starts enabled with an empty tag, which means not refused.
ImageState image(const char* toolTip)
{
    return {{}, QString::fromLatin1(toolTip), true};
}

}  // namespace

SecurityRow SecurityRow::header()
{
    SecurityRow h;
    h.name = label("Security Name", "Click on the name to trade this security");
    h.bid = label("Bid", "Best bid in the market, Price/Quantity that someone is willing to buy at");
    h.ask = label("Ask", "Best ask in the market, Price/Quantity that someone is willing to sell at");
    h.unit = label("Position", "This is your position in the security");
    h.last = label("Last", "Last Traded Price");
    h.payoff = label("Payoff", "The payoff per unit of the security is shown here");
    h.bidUp = image("Raise Bid (Right Click to Clear Your Existing Bids)");
    h.takeBid = image("Sell to Bid");
    h.askDown = image("Lower Ask (Right Click to Clear Your Existing Asks)");
    h.takeAsk = image("Buy at Ask");
    h.marginBuy = image("Buy on margin");
    h.marginSell = image("Sell on Margin or Short sell");
    return h;
}

// The row is a copy of the header, so it takes the header's tool-tips and image tags as they are
// at that moment. Later changes to the header do not reach rows built earlier.
SecurityRow SecurityRow::builtFrom(const SecurityRow& header)
{
    SecurityRow row = header;
    // All six label captions are cleared, so a new row shows no header text until data arrives.
    for (LabelText* l : {&row.name, &row.bid, &row.ask, &row.unit, &row.payoff, &row.last})
        l->caption.clear();
    row.bid.background = lightYellow;
    row.bid.foreground = red;
    row.ask.background = lightYellow;
    row.ask.foreground = darkBlue;
    row.unit.background = white;
    row.payoff.background = white;
    return row;
}

// Action tip k belongs to handSignals()[k], so both lists must keep the order bid up, take bid,
// ask down, take ask. The two margin images are left alone.
void enableHandSignals(SecurityRow& row, bool on)
{
    static const std::array<QString, 4> actionTips = {QStringLiteral("Raise Bid"), QStringLiteral("Sell to Bid"),
                                                      QStringLiteral("Lower Ask"), QStringLiteral("Buy at Ask")};
    const QString disabledTip = QStringLiteral("Hand signals have been disabled");
    const auto images = row.handSignals();
    for (std::size_t k = 0; k < images.size(); ++k) {
        images[k]->tag = on ? QStringLiteral("yes") : QStringLiteral("no");
        images[k]->toolTip = on ? actionTips[k] : disabledTip;
    }
}

void showMarginCall(SecurityRow& row, const QString& amount, bool called)
{
    LabelText& position = row.unit;
    position.background = called ? red : white;
    // With nullopt the text goes back to the window's own colour rather than a fixed one.
    position.foreground = called ? std::optional<Rgb>(white) : std::nullopt;
    // When there is no call, the tool-tip comes from a freshly made header(). That is the designed
    // text, not whatever the table's header holds now.
    position.toolTip = called ? QStringLiteral("Margin call: ") + amount : SecurityRow::header().unit.toolTip;
}

}  // namespace orb
