// SPDX-License-Identifier: MIT
#include "server/market/SummaryMessages.h"

#include "server/market/WireText.h"

namespace orb::market {
namespace {

// What a security did for the trader over the period.
struct SecurityFigures {
    // Units of the security held at the start of the period, taken from the ledger.
    Qty initialUnits = 0;
    // Units held now: the engine's units plus its marginQuantity, as filled in by securityFigures.
    Qty units = 0;
    Money payoutsOnInitial = 0;
    Money payouts = 0;
    // Points at the Position that engine::Engine::position returned by reference, so the figures
    // are built and sent within the one sendTradingSummary call.
    const engine::Position* position = nullptr;
    // Cash from this security's trades: sale value minus purchase value, returned as a double. For
    // example, selling for 100 and buying for 60 gives 40.
    double tradingCash() const { return position->soldValue - position->boughtValue; }
    // Payouts not earned by the initial units. For example, payouts of 50 with 30 on the initial
    // units leaves 20.
    Money payoutsDueToTrades() const { return addMoney(payouts, -payoutsOnInitial); }
};

// One entry per ledger security, in ledger order. Engine security numbers start at 1, so ledger
// index s reads security s + 1. The ledger and the engine must have the same securities in the
// same order.
std::vector<SecurityFigures> securityFigures(const TraderLedger& ledger, const engine::Engine& market,
                                             engine::TraderId seat)
{
    std::vector<SecurityFigures> figures;
    for (std::size_t s = 0; s < ledger.securities.size(); ++s) {
        const engine::Position& held = market.position(seat, static_cast<engine::SecurityNo>(s + 1));
        const TraderLedger::Security& kept = ledger.securities[s];
        figures.push_back(
            {kept.initialUnits, held.units + held.marginQuantity, kept.payoutsOnInitial, kept.payouts, &held});
    }
    return figures;
}

// The current layout. First a cash cell with initial cash, initial cash with interest, and cash
// now. Then one cell per security, numbered from 1, with eight numbers: initial units, payouts on
// them, units now, payouts, then bought quantity and average, then sold quantity and average. Last
// comes the request to show it.
void sendCurrent(MessageSink& sink, ConnectionId to, const std::string& period, const TraderLedger& ledger, Money cash,
                 const std::vector<SecurityFigures>& figures)
{
    sink.send(to, "support_cash_new",
              {period,
               wireList({wireMoney(ledger.initialCash), wireMoney(ledger.initialCashWithInterest), wireMoney(cash)})});
    for (std::size_t s = 0; s < figures.size(); ++s) {
        const SecurityFigures& f = figures[s];
        sink.send(
            to, "support_security_new",
            {period, wireInt(static_cast<std::int64_t>(s + 1)),
             wireList({wireInt(f.initialUnits), wireMoney(f.payoutsOnInitial), wireInt(f.units), wireMoney(f.payouts),
                       wireInt(f.position->boughtQuantity), wireAverage(f.position->buyAverage()),
                       wireInt(f.position->soldQuantity), wireAverage(f.position->sellAverage())})});
    }
    sink.send(to, "support_show_new", {period});
}

// The extended layout. It totals the securities' figures into one cash cell, sends a four-number
// cell per security, then the request to show it.
void sendExtended(MessageSink& sink, ConnectionId to, const std::string& period, const TraderLedger& ledger, Money cash,
                  const std::vector<SecurityFigures>& figures)
{
    Money dueToTrades = 0;
    Money onInitial = 0;
    double trading = 0;
    for (const SecurityFigures& f : figures) {
        dueToTrades = addMoney(dueToTrades, f.payoutsDueToTrades());
        onInitial = addMoney(onInitial, f.payoutsOnInitial);
        trading += f.tradingCash();
    }
    // For example, 1000 initial cash that grows to 1050 with interest gives 50.
    const Money interest = addMoney(ledger.initialCashWithInterest, -ledger.initialCash);
    // The last number adds the trade-driven payouts to the trading cash, in double. Payouts of 20
    // and trading cash of 40.5 give 60.5.
    sink.send(to, "support_cash_3",
              {period,
               wireList({wireMoney(cash), wireMoney(ledger.initialCash), wireMoney(interest), wireMoney(dueToTrades),
                         wireAverage(trading), wireMoney(onInitial), wireAverage(toDouble(dueToTrades) + trading)})});
    for (std::size_t s = 0; s < figures.size(); ++s) {
        const SecurityFigures& f = figures[s];
        sink.send(to, "support_security_3",
                  {period, wireInt(static_cast<std::int64_t>(s + 1)),
                   wireList({wireInt(f.initialUnits), wireInt(f.units), wireMoney(f.payoutsDueToTrades()),
                             wireAverage(f.tradingCash())})});
    }
    sink.send(to, "support_show_3", {period});
}

}  // namespace

// Figures are read from the engine once and shared by either layout. The period is formatted once
// as the first item of every message.
void sendTradingSummary(MessageSink& sink, ConnectionId to, SummaryLayout layout, int period,
                        const TraderLedger& ledger, const engine::Engine& market, engine::TraderId seat)
{
    const std::vector<SecurityFigures> figures = securityFigures(ledger, market, seat);
    const Money cash = market.account(seat).cash;
    const std::string periodItem = wireInt(period);
    if (layout == SummaryLayout::Extended)
        sendExtended(sink, to, periodItem, ledger, cash, figures);
    else
        sendCurrent(sink, to, periodItem, ledger, cash, figures);
}

// Rows are the title row 0 plus one per line. Columns are the name, one per trial, and the total.
// With 3 trials and 4 traders the announcement is 5 rows by 5 columns, and the titles go in
// columns 0 to 4.
void broadcastExperimentSummary(MessageSink& sink, int trials, std::span<const ExperimentLine> lines)
{
    const int columns = trials + 2;
    sink.broadcast("initexptsummary", {wireInt(static_cast<std::int64_t>(lines.size()) + 1), wireInt(columns)});
    const auto header = [&sink](int column, std::string text) {
        sink.broadcast("exptheader", {wireInt(0), wireInt(column), std::move(text)});
    };
    header(0, "Trader");
    for (int t = 1; t <= trials; ++t)
        header(t, "Trial " + std::to_string(t));
    header(trials + 1, "Total");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string row = wireInt(static_cast<std::int64_t>(i + 1));
        // Captures row by reference, so each cell names the row of the current line.
        const auto cell = [&](int column, std::string text) {
            sink.broadcast("exptsummary", {row, wireInt(column), std::move(text)});
        };
        cell(0, lines[i].name);
        Money total = 0;
        // Stops at whichever is shorter, the grades or the trials, so grades past the case's
        // trials are neither shown nor totalled. A missing grade sends no cell and adds nothing.
        for (std::size_t t = 0; t < lines[i].grades.size() && t < static_cast<std::size_t>(trials); ++t) {
            if (const auto& grade = lines[i].grades[t]) {
                cell(static_cast<int>(t) + 1, wireMoney(*grade));
                total = addMoney(total, *grade);
            }
        }
        // The total is always sent, 0 when the trader has no grade.
        cell(trials + 1, wireMoney(total));
    }
}

}  // namespace orb::market
