// SPDX-License-Identifier: MIT
// A trader's order message read from its items, and every unreadable item
// refused with its reason.
#include "EngineFixture.h"

#include "server/engine/OrderReader.h"

namespace orb::engine::test {
namespace {

struct ReaderCase {
    const char* name;
    TraderId trader;
    const char* header;
    std::vector<std::string_view> items;
    std::optional<Refusal> refusal;  // after the engine has seen it; else the command below
    Command command;
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reading : public ::testing::TestWithParam<ReaderCase> { };

TEST_P(Reading, GivesTheCommandOrTheReason)
{
    const auto& c = GetParam();
    Market m(securities(3), 2);
    const auto read = readOrderMessage(m.engine, c.trader, c.header, c.items);
    ASSERT_TRUE(read.has_value());
    if (!c.refusal) {
        EXPECT_FALSE(read->problem.has_value());
        EXPECT_EQ(read->command.kind, c.command.kind);
        EXPECT_EQ(read->command.trader, c.command.trader);
        EXPECT_EQ(read->command.security, c.command.security);
        EXPECT_EQ(read->command.price, c.command.price);
        EXPECT_EQ(read->command.quantity, c.command.quantity);
        return;
    }
    const auto events =
        read->problem ? m.engine.refuse(read->command, *read->problem) : m.engine.execute(read->command);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].refusal, *c.refusal) << refusalText(events[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Reading,
    ::testing::Values(
        ReaderCase{
            "BidInWireForm", 1, "bid", {"^2", "^10'5", "^100", "False"}, {}, order(CommandKind::Bid, 1, 2, 10.5, 100)},
        ReaderCase{
            "AskAlreadyDecoded", 0, "ask", {"3", "0.00001", "7", ""}, {}, order(CommandKind::Ask, 0, 3, 0.00001, 7)},
        ReaderCase{
            "MarginSell", 0, "marginsell", {"^1", "^9", "^2", "False"}, {}, order(CommandKind::MarginSell, 0, 1, 9, 2)},
        ReaderCase{
            "CashoutWithLeadingBlank", 0, "cashout", {"^ 3", "^7"}, {}, Command{CommandKind::Cashout, 0, 3, 0, 7, 0}},
        ReaderCase{"Exercise", 0, "exercise", {"^1", "^5", "", ""}, {}, Command{CommandKind::Exercise, 0, 1, 0, 5, 0}},
        ReaderCase{"ClearBids", 1, "clearbid", {"^2", "", "", ""}, {}, Command{CommandKind::ClearBids, 1, 2, 0, 0, 0}},
        ReaderCase{"UnknownTrader", 5, "bid", {"^1", "^1", "^1"}, Refusal::UnknownTrader, {}},
        ReaderCase{"SecurityNotANumber", 0, "bid", {"abc", "^1", "^1"}, Refusal::NoSuchSecurity, {}},
        ReaderCase{"SecurityBeyondTheCase", 0, "bid", {"^4", "nonsense", "^1"}, Refusal::NoSuchSecurity, {}},
        ReaderCase{"SecurityFraction", 0, "clearask", {"^1'5"}, Refusal::NoSuchSecurity, {}},
        ReaderCase{"SecurityMissing", 0, "sell", {}, Refusal::NoSuchSecurity, {}},
        ReaderCase{"PriceNotANumber", 0, "bid", {"^1", "ten", "^5"}, Refusal::PriceNotNumber, {}},
        ReaderCase{"PriceOnlyTheNumberMark", 0, "bid", {"^1", "^", "^5"}, Refusal::PriceNotNumber, {}},
        ReaderCase{"PriceMissing", 0, "buy", {"^1"}, Refusal::PriceNotNumber, {}},
        ReaderCase{"PriceNegative", 0, "sell", {"^1", "^-3", "^2"}, Refusal::PriceNotPositive, {}},
        ReaderCase{"PriceHuge", 0, "buy", {"^1", "^1e300", "^1"}, Refusal::PriceTooHigh, {}},
        ReaderCase{"QuantityNotANumber", 0, "bid", {"^1", "^10", "x"}, Refusal::QuantityNotNumber, {}},
        ReaderCase{"QuantityFraction", 0, "bid", {"^1", "^10", "^2'5"}, Refusal::QuantityNotWhole, {}},
        ReaderCase{"QuantityZero", 0, "transfer", {"^ 1", "^0"}, Refusal::QuantityNotPositive, {}},
        ReaderCase{"QuantityHuge", 0, "bid", {"^1", "^1", "^1e300"}, Refusal::QuantityTooHigh, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reading, OtherHeadersAreNotOrders)
{
    Market m(securities(1));
    const std::vector<std::string_view> items = {"^1", "^1", "^1", ""};
    for (const char* header : {"time", "name", "setcash", "addtrader", "Bid", ""})
        EXPECT_FALSE(readOrderMessage(m.engine, 0, header, items).has_value()) << header;
}

}  // namespace
}  // namespace orb::engine::test
