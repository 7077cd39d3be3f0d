// SPDX-License-Identifier: MIT
// Books, trades and prices: where each value of these messages goes (the
// market-data table, the security's row and record, the trading window's
// book of the selected security, the chart series and the trade history).
#include "common/numeric/NumberFormat.h"
#include "automation/DemonHooks.h"
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"
#include "trading/selection/SelectedBook.h"
#include "trading/state/ClientState.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orb::handlers {

namespace {

// What differs between the bid and the ask side of the book messages.
struct SideRules {
    // Which side of the book the selected-book redraw updates.
    BookSide side;
    // The record's level list for this side.
    std::vector<BookLevel> SecurityRecord::*book;
    // Incremented whenever this side's list is read from a message or cleared.
    std::uint64_t SecurityRecord::*bookRevision;
    // The security row's label that shows this side's best level.
    LabelText SecurityRow::*label;
    // Market-data columns that take the best level's price and its quantity.
    int bestColumn;
    int bestQtyColumn;
    // The series method that charts the best price at a chart point.
    void (PriceSeries::*addBest)(float, std::int32_t);
};

// There are exactly two instances; onClear tells them apart by address.
const SideRules bidRules{BookSide::Bid,       &SecurityRecord::bidBook, &SecurityRecord::bidBookRevision,
                         &SecurityRow::bid,   MarketData::Bid,          MarketData::BidQty,
                         &PriceSeries::addBid};
const SideRules askRules{BookSide::Ask,       &SecurityRecord::askBook, &SecurityRecord::askBookRevision,
                         &SecurityRow::ask,   MarketData::Ask,          MarketData::AskQty,
                         &PriceSeries::addAsk};

// Chart points count the clock ticks elapsed in the period.
std::int32_t chartPoint(const ClientState& state)
{
    // A period of 300 ticks with 120 remaining gives point 180.
    return state.clock.periodTime - state.clock.timeRem;
}

bool isSelected(const ClientState& state, int s)
{
    return s == state.window.curSec;
}

// Price/quantity, with "*" when the order is this trader's own.
QString bestCaption(const BookLevel& level, const QString& tradingName)
{
    // A level at price 10.5 with quantity 20, posted under the trader's own ID, gives "10.5/20*".
    QString caption = level.price + QLatin1Char('/') + level.quantity;
    if (level.traderId == tradingName)
        caption += QLatin1Char('*');
    return caption;
}

// Levels from the lists of items 3, 4 and (with IDs) 5, in order, written
// over the levels already there so that their texts keep their storage.
// Returns false when a quantity (or ID) list is shorter than the prices:
// the levels before the first missing element are kept.
bool readLevels(std::vector<BookLevel>& out, const Message& m, bool withIds, const classLocale& locale)
{
    // One message cannot build a book of millions.
    constexpr std::size_t maxLevels = 10000;
    // Item 5 is read only when IDs are wanted; otherwise its reader gets an empty list.
    ListReader prices(m.bytes(3)), quantities(m.bytes(4)), ids(withIds ? m.bytes(5) : std::string_view());
    std::string_view price, quantity, id;
    std::size_t k = 0;
    bool complete = true;
    // At most maxLevels levels are read. Further prices are ignored, and the book still counts as
    // complete.
    for (; k < maxLevels && prices.next(price); ++k) {
        if (!quantities.next(quantity) || (withIds && !ids.next(id))) {
            complete = false;
            break;
        }
        // The list grows one level at a time, while existing levels are overwritten in place.
        if (k == out.size())
            out.emplace_back();
        BookLevel& level = out[k];
        assignElement(level.price, price, locale);
        assignElement(level.quantity, quantity, locale);
        if (withIds)
            assignElement(level.traderId, id, locale);
        else
            level.traderId = QString();
        // Every level read starts visible. Only the marks applied afterwards can hide it again.
        level.hidden = false;
    }
    // k is the number of complete levels. A previous book of 5 levels followed by 3 new ones keeps
    // 3. Prices "a,b,c" with quantities "x,y" keep 2.
    out.resize(k);
    return complete;
}

AppError shortList(const Message& m)
{
    return AppError(AppError::SubscriptOutOfRange,
                    QStringLiteral("Subscript out of range: \"%1\" has fewer quantities or trader IDs than prices")
                        .arg(m.header()));
}

// Mark k (k >= 1; element 0 is not used) belongs to book row k.
const QString marketMakerMark = QStringLiteral("101");

// A market maker's own quotes (mark "101") are kept out of sight.
void hideMarketMakerRows(std::vector<BookLevel>& book, const QStringList& marks)
{
    // marks[0] is skipped, so at most marks.size()-1 levels are checked, and never more than the
    // book holds. Levels beyond the marks stay visible.
    const qsizetype rows = std::min<qsizetype>(marks.size() - 1, static_cast<qsizetype>(book.size()));
    for (qsizetype k = 1; k <= rows; ++k)
        book[static_cast<std::size_t>(k - 1)].hidden = marks[k] == marketMakerMark;
}

// The row label of a market-maker security shows the first market maker's quote.
QString marketMakerCaption(const std::vector<BookLevel>& book, const QStringList& marks, const QString& tradingName)
{
    // The first level marked 101 supplies the caption. If no level carries that mark, the caption
    // is empty.
    const qsizetype rows = std::min<qsizetype>(marks.size() - 1, static_cast<qsizetype>(book.size()));
    for (qsizetype k = 1; k <= rows; ++k)
        if (marks[k] == marketMakerMark)
            return bestCaption(book[static_cast<std::size_t>(k - 1)], tradingName);
    return {};
}

void onBook(DispatchContext& ctx, const Message& m, const SideRules& rules)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    Security* sec = state.editSecurity(s);
    if (!sec)
        return;
    MarketData& data = state.securities.mktData();
    // The best price and quantity are cleared, and the sheet written, before the book is read. An
    // empty or short book therefore leaves both cells empty. A complete book stores its new best
    // in the table below without writing the sheet again.
    data.cell(s, rules.bestColumn).clear();
    data.cell(s, rules.bestQtyColumn).clear();
    writeExcelMktData(state);
    LabelText& label = sec->row.*rules.label;
    const bool callPhase = state.flags.isCallMarket;
    // During a call market this label keeps its caption, which onCallVolumes sets.
    if (!callPhase)
        label.caption.clear();

    std::vector<BookLevel>& book = sec->record.*rules.book;
    // The revision is bumped before reading, so even a message whose lists are short counts as a
    // change.
    ++(sec->record.*rules.bookRevision);
    const bool complete = readLevels(book, m, true, ctx.locale);
    const QString& code = sec->record.permission;
    // Marks are read only from a complete message that has item 6.
    const QStringList marks = complete && m.has(6) ? decodedList(m.item(6), ctx.locale) : QStringList();
    if (!marks.isEmpty() && code == marketMakerMark)
        hideMarketMakerRows(book, marks);
    // The selected book is redrawn even for a short list, before the error is thrown, so the
    // window shows the levels that were kept.
    if (isSelected(state, s))
        showSelectedBook(state, rules.side, ctx.locale);
    if (!complete)
        throw shortList(m);
    if (book.empty())
        return;

    const BookLevel& best = book.front();
    data.cell(s, rules.bestColumn) = best.price;
    data.cell(s, rules.bestQtyColumn) = best.quantity;
    // The program trader gets all four best-quote cells. The other side's cells hold whatever was
    // last stored there.
    if (ctx.demon) {
        const MarketClock& clock = state.clock;
        ctx.demon->writeBBO(clock.trial, clock.period, clock.timeRem, s, data.cell(s, MarketData::Bid),
                            data.cell(s, MarketData::BidQty), data.cell(s, MarketData::Ask),
                            data.cell(s, MarketData::AskQty));
    }
    // A best price is charted only while time remains in the period.
    if (state.clock.timeRem > 0)
        (sec->record.prices.*rules.addBest)(safeSingle(best.price, ctx.locale), chartPoint(state));
    if (callPhase)
        return;
    const QString& tradingName = state.session.tradingName;
    label.caption = bestCaption(best, tradingName);
    // For permission codes 101 and 102, the first market maker's quote replaces the best level, or
    // an empty caption when no level is marked 101.
    if (!marks.isEmpty() && (code == marketMakerMark || code == QLatin1String("102")))
        label.caption = marketMakerCaption(book, marks, tradingName);
}

// The indicative uncrossing of a call market: the price traded on both
// lists where the smaller of its buy and sell volumes is largest (ties: the
// smaller imbalance, then the earlier buy price). Nothing when no volume
// would trade.
struct Indication {
    QString price;
    QString volume;
};

Indication indicativePrice(const SecurityRecord& record, const classLocale& locale)
{
    // Sell levels are keyed by parsed price. If a price repeats, emplace keeps its first level.
    std::map<float, const BookLevel*> sells;
    for (const BookLevel& level : record.callSellVolumes)
        sells.emplace(safeSingle(level.price, locale), &level);
    Indication best;
    float bestVolume = 0;
    float bestImbalance = 0;
    for (const BookLevel& buy : record.callBuyVolumes) {
        const auto match = sells.find(safeSingle(buy.price, locale));
        if (match == sells.end())
            continue;
        const BookLevel& sell = *match->second;
        const float buyVolume = safeSingle(buy.quantity, locale);
        const float sellVolume = safeSingle(sell.quantity, locale);
        const float volume = std::min(buyVolume, sellVolume);
        const float imbalance = std::abs(buyVolume - sellVolume);
        // The volume > 0 test stops a zero-volume match from ever winning, so with no tradable
        // volume both texts stay empty. Example: a match at 10 with buy 50 and sell 30 gives
        // volume 30. A match at 11 with buy 40 and sell 40 gives volume 40 and replaces it.
        if (volume > bestVolume || (volume == bestVolume && volume > 0 && imbalance < bestImbalance)) {
            bestVolume = volume;
            bestImbalance = imbalance;
            // The volume text comes from the smaller side, and from the buy side when the two are
            // equal.
            best = {buy.price, buyVolume <= sellVolume ? buy.quantity : sell.quantity};
        }
    }
    return best;
}

void onCallVolumes(DispatchContext& ctx, const Message& m, std::vector<BookLevel> SecurityRecord::*volumes)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    Security* sec = state.editSecurity(s);
    if (!sec)
        return;
    // Each message for either side recomputes the indication, using the other side's list as last
    // received.
    const bool complete = readLevels(sec->record.*volumes, m, false, ctx.locale);
    const Indication shown = indicativePrice(sec->record, ctx.locale);
    // During a call market, the bid label shows the indicative price and the ask label its volume.
    sec->row.bid.caption = shown.price;
    sec->row.ask.caption = shown.volume;
    MarketData& data = state.securities.mktData();
    data.cell(s, MarketData::Last) = shown.price;
    data.cell(s, MarketData::LastQty) = shown.volume;
    // The indication is shown from the kept levels before a short list is reported.
    if (!complete)
        throw shortList(m);
}

// The window's three VWAP labels show the chart's legends of the selected security.
void showVWAPs(ClientState& state, const SecurityRecord& record)
{
    WindowState& w = state.editWindow();
    w.lblMktVWAP.caption = record.mktVWAPLegend;
    w.lblBuyVWAP.caption = record.buyVWAPLegend;
    w.lblSellVWAP.caption = record.sellVWAPLegend;
}

// A VWAP message and an execution of one side share these rules. legend prefixes the record's
// text, column and label serve onVWAP, and trade names the side in the history.
struct VWAPRules {
    const char* legend;
    QString SecurityRecord::*legendText;
    int column;
    LabelText WindowState::*label;
    const char* trade;
    void (PriceSeries::*addPoint)(float, float, std::int32_t);
};

const VWAPRules buyRules{
    "My Buy VWAP: ", &SecurityRecord::buyVWAPLegend, MarketData::MyBuyVwap, &WindowState::lblBuyVWAP,
    "Buy",           &PriceSeries::addBuyVWAP};
const VWAPRules sellRules{
    "My Sell VWAP: ", &SecurityRecord::sellVWAPLegend, MarketData::MySellVwap, &WindowState::lblSellVWAP,
    "Sell",           &PriceSeries::addSellVWAP};

void onVWAP(DispatchContext& ctx, const Message& m, const VWAPRules& rules)
{
    const int s = securityNumber(ctx, m);
    Security* sec = ctx.state.securities.at(s);
    if (!sec)
        return;
    const QString& vwap = m.item(3);
    QString& legend = sec->record.*rules.legendText;
    legend = QLatin1String(rules.legend) + vwap;
    ctx.state.securities.mktData().cell(s, rules.column) = vwap;
    // Only the selected security's label changes here. Any other security keeps the new legend in
    // its record.
    if (isSelected(ctx.state, s))
        (ctx.state.editWindow().*rules.label).caption = legend;
}

// One row of the trader's trade history: the clock, then the execution.
void onExecution(DispatchContext& ctx, const Message& m, const VWAPRules& rules)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    Security* sec = state.securities.at(s);
    if (!sec)
        return;
    SecurityRecord& record = sec->record;
    // Item 5 is the new VWAP for the legend. Items 5 and 6 are both charted at the current point.
    record.*rules.legendText = QLatin1String(rules.legend) + m.item(5);
    if (isSelected(state, s))
        showVWAPs(state, record);
    PriceSeries& prices = record.prices;
    (prices.*rules.addPoint)(safeSingle(m.item(5), ctx.locale), safeSingle(m.item(6), ctx.locale), chartPoint(state));

    const auto number = [&ctx](const QString& text) { return priceFormat(safeDouble(text, ctx.locale), ctx.locale); };
    const auto value = [&ctx](float v) { return priceFormat(static_cast<double>(v), ctx.locale); };
    // Only history fields 4 to 10 are written here; the fields before them keep whatever they
    // held.
    auto& f = state.history.histFields;
    // A security whose name caption is empty is listed by its number.
    f[4] = sec->row.name.caption.isEmpty() ? QString::number(s) : sec->row.name.caption;
    f[5] = QLatin1String(rules.trade);
    f[6] = number(m.item(3));
    f[7] = number(m.item(4));
    // The three VWAPs are read from the series after this execution's point is added.
    f[8] = value(prices.myBuyVWAP());
    f[9] = value(prices.mySellVWAP());
    f[10] = value(prices.mktVWAP());
    writeExcelHistory(state);
}

}  // namespace

void onBid(DispatchContext& ctx, const Message& m)
{
    onBook(ctx, m, bidRules);
}
void onAsk(DispatchContext& ctx, const Message& m)
{
    onBook(ctx, m, askRules);
}

void onCallbid(DispatchContext& ctx, const Message& m)
{
    onCallVolumes(ctx, m, &SecurityRecord::callBuyVolumes);
}
void onCallask(DispatchContext& ctx, const Message& m)
{
    onCallVolumes(ctx, m, &SecurityRecord::callSellVolumes);
}

void onLast(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    Security* sec = state.editSecurity(s);
    if (!sec)
        return;
    const QString& shown = m.item(3);
    // The last character of item 3 picks the background: palette 10 for '+', 12 for '-', 11
    // otherwise.
    const QChar direction = shown.isEmpty() ? QChar() : shown.back();
    LabelText& last = sec->row.last;
    last.background = paletteRgb(direction == QLatin1Char('+') ? 10 : direction == QLatin1Char('-') ? 12 : 11);
    sec->record.mktVWAPLegend = QStringLiteral("Mkt VWAP: ") + m.item(5);
    if (isSelected(state, s))
        showVWAPs(state, sec->record);
    last.caption = state.display.currencySign + shown;
    // The last character is dropped whatever it is: "12.5+" gives "12.5", while "12.5" gives
    // "12.". The empty check stops chopped from being asked for more characters than the text
    // holds.
    const QString price = shown.chopped(shown.isEmpty() ? 0 : 1);
    MarketData& data = state.securities.mktData();
    data.cell(s, MarketData::Last) = price;
    data.cell(s, MarketData::LastQty) = m.item(4);
    data.cell(s, MarketData::Vwap) = m.item(5);
    // Item 6 is optional. When it is missing, the total volume is empty.
    data.cell(s, MarketData::TotVolume) = m.itemOr(6);
    writeExcelMktData(state);
    if (ctx.demon)
        ctx.demon->writeLast(state.clock.trial, state.clock.period, state.clock.timeRem, s, price, m.item(4));
    // The last price is charted whatever time remains, unlike the best prices in onBook.
    sec->record.prices.addLast(safeSingle(price, ctx.locale), chartPoint(state));
}

void onDiv(DispatchContext& ctx, const Message& m)
{
    const int s = securityNumber(ctx, m);
    Security* sec = ctx.state.editSecurity(s);
    if (!sec)
        return;
    // The market data always gets the payoff; the row shows it only when the payoff display is on.
    if (ctx.state.display.showPayoff)
        sec->row.payoff.caption = ctx.state.display.currencySign + m.item(3);
    ctx.state.securities.mktData().cell(s, MarketData::Payoff) = m.item(3);
    writeExcelMktData(ctx.state);
}

void onBuyvwap(DispatchContext& ctx, const Message& m)
{
    onVWAP(ctx, m, buyRules);
}
void onSellvwap(DispatchContext& ctx, const Message& m)
{
    onVWAP(ctx, m, sellRules);
}
void onActionbuy(DispatchContext& ctx, const Message& m)
{
    onExecution(ctx, m, buyRules);
}
void onActionsell(DispatchContext& ctx, const Message& m)
{
    onExecution(ctx, m, sellRules);
}

// The server empties a side (or both, with the payoff): the best price in
// the market data goes too, so the sheet never shows a cleared order.
void onClear(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    const int s = securityNumber(ctx, m);
    Security* sec = state.editSecurity(s);
    if (!sec)
        return;
    const QString& which = m.item(3);
    // "all" clears both sides and the payoff. "bid" or "ask" clears one side. Any other text
    // clears nothing, though the sheet is still written.
    const bool all = which == QLatin1String("all");
    for (const SideRules* rules : {&bidRules, &askRules}) {
        const bool bid = rules == &bidRules;
        if (!all && which != (bid ? QLatin1String("bid") : QLatin1String("ask")))
            continue;
        (sec->record.*rules->book).clear();
        ++(sec->record.*rules->bookRevision);
        (sec->row.*rules->label).caption.clear();
        state.securities.mktData().cell(s, rules->bestColumn).clear();
        state.securities.mktData().cell(s, rules->bestQtyColumn).clear();
        if (isSelected(state, s))
            cutBook(bid ? state.window.grdBid : state.window.grdAsk);
    }
    if (all)
        sec->row.payoff.caption.clear();
    writeExcelMktData(state);
}

}  // namespace orb::handlers
