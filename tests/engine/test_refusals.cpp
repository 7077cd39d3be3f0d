// SPDX-License-Identifier: MIT
// Every way a command is refused: the reason is given and nothing changes.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

constexpr auto Bid = CommandKind::Bid;
constexpr auto Ask = CommandKind::Ask;
constexpr auto Buy = CommandKind::Buy;
constexpr auto Sell = CommandKind::Sell;
constexpr auto MarginBuy = CommandKind::MarginBuy;

// Security 1 plain; 2 with margin, cash-out at 9 and transfer to 1;
// 3 an American call on 1 at 8; 4 a European put on 1 at 12.
MarketConfig caseConfig()
{
    MarketConfig config = securities(4);
    config.maxRestingOrdersPerTrader = 3;
    config.securities[1].margin = MarginTerms{5000};
    config.securities[1].cashoutPrice = px(9);
    config.securities[1].transferTarget = 1;
    config.securities[2].option = OptionTerms{1, px(8), true, true};
    config.securities[3].option = OptionTerms{1, px(12), false, false};
    return config;
}

void setPhase(Market& m, Phase phase)
{
    m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(phase)));
}
void setPermission(Market& m, int code)
{
    m.ok(admin(CommandKind::SetPermission, 0, 1, code));
}

struct RefusalCase {
    const char* name;
    void (*setup)(Market&);
    Command command;
    Refusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

void nothing(Market&) { }

// What a refusal must leave untouched.
struct Snapshot {
    std::vector<std::vector<BookRow>> books;
    std::vector<Money> cash;
    std::vector<Money> reserved;
    std::vector<Qty> units;
    std::vector<Qty> reservedUnits;
    Phase phase;
    bool suspended;
    bool operator==(const Snapshot&) const = default;

    explicit Snapshot(const Market& m)
        : phase(m.engine.phase())
        , suspended(m.engine.suspended())
    {
        for (SecurityNo s = 1; s <= m.engine.securityCount(); ++s) {
            books.push_back(m.book(s, Side::Bid));
            books.push_back(m.book(s, Side::Ask));
        }
        for (TraderId t = 0; t < m.engine.traderCount(); ++t) {
            cash.push_back(m.engine.account(t).cash);
            reserved.push_back(m.engine.account(t).reservedCash);
            for (SecurityNo s = 1; s <= m.engine.securityCount(); ++s) {
                units.push_back(m.engine.position(t, s).units);
                reservedUnits.push_back(m.engine.position(t, s).reservedUnits);
            }
        }
    }
};

class Refusals : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(Refusals, GiveTheReasonAndChangeNothing)
{
    const auto& c = GetParam();
    Market m(caseConfig(), 2, 100, 10);
    m.ok(order(Ask, 1, 1, 12, 2));  // something in the book to protect
    m.ok(order(Bid, 1, 1, 5, 2));
    c.setup(m);
    const Snapshot before(m);
    const auto events = m.engine.execute(c.command);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Refused);
    EXPECT_EQ(events[0].refusal, c.refusal) << refusalText(events[0]);
    EXPECT_EQ(events[0].trader, c.command.trader);
    EXPECT_TRUE(Snapshot(m) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Refusals,
    ::testing::Values(
        RefusalCase{"UnknownTrader", nothing, order(Bid, 7, 1, 10, 1), Refusal::UnknownTrader},
        RefusalCase{"SecurityZero", nothing, order(Bid, 0, 0, 10, 1), Refusal::NoSuchSecurity},
        RefusalCase{"SecurityBeyondTheCase", nothing, order(Bid, 0, 5, 10, 1), Refusal::NoSuchSecurity},
        RefusalCase{"ClearOnMissingSecurity", nothing, Command{CommandKind::ClearBids, 0, 9}, Refusal::NoSuchSecurity},
        RefusalCase{"PriceZero", nothing, order(Buy, 0, 1, 0, 1), Refusal::PriceNotPositive},
        RefusalCase{"PriceNegative", nothing, order(Ask, 0, 1, -1, 1), Refusal::PriceNotPositive},
        RefusalCase{"PriceAboveMaximum", nothing, order(Bid, 0, 1, 25000.00001, 1), Refusal::PriceTooHigh},
        RefusalCase{"QuantityZero", nothing, order(Bid, 0, 1, 1, 0), Refusal::QuantityNotPositive},
        RefusalCase{"QuantityNegative", nothing, order(Sell, 0, 1, 1, -3), Refusal::QuantityNotPositive},
        RefusalCase{"QuantityAboveMaximum", nothing, order(Bid, 0, 1, 0.001, 25001), Refusal::QuantityTooHigh},
        RefusalCase{"MarketStopped", [](Market& m) { setPhase(m, Phase::Closed); }, order(Bid, 0, 1, 1, 1),
                    Refusal::MarketStopped},
        RefusalCase{"ClearWhileStopped", [](Market& m) { m.ok(order(Bid, 0, 1, 1, 1)); setPhase(m, Phase::Closed); },
                    Command{CommandKind::ClearBids, 0, 1}, Refusal::MarketStopped},
        RefusalCase{"Suspended", [](Market& m) { m.ok(admin(CommandKind::SetSuspended, 0, 0, 1)); },
                    order(Sell, 0, 1, 5, 1), Refusal::TradingHalted},
        RefusalCase{"BuyInCallMarket", [](Market& m) { setPhase(m, Phase::Call); }, order(Buy, 0, 1, 12, 1),
                    Refusal::CallMarketQuotesOnly},
        RefusalCase{"MarginAfterTheClose", [](Market& m) { setPhase(m, Phase::PostTrade); },
                    order(MarginBuy, 0, 2, 1, 1), Refusal::WrongPhase},
        RefusalCase{"CashoutInCallMarket", [](Market& m) { setPhase(m, Phase::Call); },
                    Command{CommandKind::Cashout, 0, 2, 0, 1}, Refusal::WrongPhase},
        RefusalCase{"AskWithBidOnly", [](Market& m) { setPermission(m, 4); }, order(Ask, 0, 1, 20, 1),
                    Refusal::NotPermitted},
        RefusalCase{"BidWithBuySell", [](Market& m) { setPermission(m, 12); }, order(Bid, 0, 1, 1, 1),
                    Refusal::NotPermitted},
        RefusalCase{"BuyWithNone", [](Market& m) { setPermission(m, 3); }, order(Buy, 0, 1, 12, 1),
                    Refusal::NotPermitted},
        RefusalCase{"SellWithBuyOnly", [](Market& m) { setPermission(m, 6); }, order(Sell, 0, 1, 5, 1),
                    Refusal::NotPermitted},
        RefusalCase{"BuyAsMarketMaker", [](Market& m) { setPermission(m, 101); }, order(Buy, 0, 1, 12, 1),
                    Refusal::NotPermitted},
        RefusalCase{"SellAsMarketMakerClient", [](Market& m) { setPermission(m, 102); }, order(Sell, 0, 1, 5, 1),
                    Refusal::NotPermitted},
        RefusalCase{"CashoutWithNone", [](Market& m) { m.ok(admin(CommandKind::SetPermission, 0, 2, 3)); },
                    Command{CommandKind::Cashout, 0, 2, 0, 1}, Refusal::NotPermitted},
        RefusalCase{"MarginWithoutTerms", nothing, order(MarginBuy, 0, 1, 12, 1), Refusal::NoMargin},
        RefusalCase{"BidBeyondCash", nothing, order(Bid, 0, 1, 10, 11), Refusal::InsufficientCash},
        RefusalCase{"BidOneCentBeyondCash", nothing, order(Bid, 0, 1, 100.01, 1), Refusal::InsufficientCash},
        RefusalCase{"BidBeyondCashLeftByRestingBids", [](Market& m) { m.ok(order(Bid, 0, 1, 10, 6)); },
                    order(Bid, 0, 3, 10, 5), Refusal::InsufficientCash},
        RefusalCase{"BuyBeyondCashAtItsLimit", nothing, order(Buy, 0, 1, 60, 2), Refusal::InsufficientCash},
        RefusalCase{"AskBeyondUnits", nothing, order(Ask, 0, 1, 20, 11), Refusal::InsufficientUnits},
        RefusalCase{"SellBeyondUnitsLeftByRestingAsks", [](Market& m) { m.ok(order(Ask, 0, 1, 20, 8)); },
                    order(Sell, 0, 1, 5, 3), Refusal::InsufficientUnits},
        RefusalCase{"MarginBuyBeyondDeposit", nothing, order(MarginBuy, 0, 2, 10, 21), Refusal::InsufficientCash},
        RefusalCase{"ClearWithNothingToCancel", nothing, Command{CommandKind::ClearAsks, 0, 1},
                    Refusal::NothingToCancel},
        RefusalCase{"TooManyRestingOrders",
                    [](Market& m) { for (int i = 0; i < 3; ++i) m.ok(order(Bid, 0, 1, 1, 1)); },
                    order(Bid, 0, 1, 1, 1), Refusal::TooManyOrders},
        RefusalCase{"ExerciseAStock", nothing, Command{CommandKind::Exercise, 0, 1, 0, 1}, Refusal::NotAmericanOption},
        RefusalCase{"ExerciseAEuropeanOption", nothing, Command{CommandKind::Exercise, 0, 4, 0, 1},
                    Refusal::NotAmericanOption},
        RefusalCase{"ExerciseMoreThanHeld", nothing, Command{CommandKind::Exercise, 0, 3, 0, 11},
                    Refusal::InsufficientUnits},
        RefusalCase{"ExerciseWithoutCashForTheStrike", [](Market& m) { m.ok(order(Bid, 0, 1, 10, 6)); },
                    Command{CommandKind::Exercise, 0, 3, 0, 6},
                    Refusal::InsufficientCash},
        RefusalCase{"CashoutNotOffered", nothing, Command{CommandKind::Cashout, 0, 1, 0, 1}, Refusal::NoCashout},
        RefusalCase{"CashoutMoreThanHeld", nothing, Command{CommandKind::Cashout, 0, 2, 0, 11},
                    Refusal::InsufficientUnits},
        RefusalCase{"TransferNotOffered", nothing, Command{CommandKind::Transfer, 0, 1, 0, 1}, Refusal::NoTransfer},
        RefusalCase{"TransferUnitsOfferedInTheBook", [](Market& m) { m.ok(order(Ask, 0, 2, 20, 10)); },
                    Command{CommandKind::Transfer, 0, 2, 0, 1}, Refusal::InsufficientUnits},
        RefusalCase{"PermissionCodeOutsideTheTable", nothing, admin(CommandKind::SetPermission, 0, 1, 13),
                    Refusal::InvalidValue},
        RefusalCase{"PhaseOutOfRange", nothing, admin(CommandKind::SetPhase, 0, 0, 9), Refusal::InvalidValue},
        RefusalCase{"NegativeCash", nothing, admin(CommandKind::SetCash, 0, 0, -1), Refusal::InvalidValue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusalText, NamesTheLimitAndTheAction)
{
    Market m(securities(1));
    auto text = [&](const Command& c) { return refusalText(m.engine.execute(c)[0]); };
    EXPECT_EQ(text(order(Bid, 0, 1, 25001, 1)), "The maximum price you can enter is 25000");
    EXPECT_EQ(text(order(Bid, 0, 1, 1, 25001)), "The maximum quantity you can enter is 25000");
    EXPECT_EQ(text(order(Buy, 0, 1, 1, 25001)), "The maximum quantity you can transact at one time is 25000");
    EXPECT_EQ(text(Command{CommandKind::ClearBids, 0, 1}), "You have no bids to cancel");
    m.ok(admin(CommandKind::SetPermission, 0, 1, 5));
    EXPECT_EQ(text(order(Bid, 0, 1, 1, 1)), "You are not permitted to bid for this security");
    m.ok(admin(CommandKind::SetSuspended, 0, 0, 1));
    EXPECT_EQ(text(order(Ask, 0, 1, 1, 1)), "Trading is halted");
}

}  // namespace
}  // namespace orb::engine::test
