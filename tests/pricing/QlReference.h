// SPDX-License-Identifier: MIT
// QuantLib reference values for the option library's tests, computed the ordinary QuantLib way
// (dates, Actual/360, the stock engines), independently of the library's own set-up.
#pragma once

#include <ql/exercise.hpp>
#include <ql/instruments/vanillaoption.hpp>
#include <ql/methods/lattices/binomialtree.hpp>
#include <ql/pricingengines/vanilla/analyticeuropeanengine.hpp>
#include <ql/pricingengines/vanilla/baroneadesiwhaleyengine.hpp>
#include <ql/pricingengines/vanilla/binomialengine.hpp>
#include <ql/pricingengines/vanilla/fdblackscholesvanillaengine.hpp>
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/settings.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounters/actual360.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace orbtest {

namespace QL = QuantLib;

// One option's inputs; cp() maps Call to 1 and Put to 2, the codes passed to the library's C
// functions, and name() labels the gtest case, e.g. a put at spot 120, 90 days, yield 0.04 gives
// "put_S120_d90_yield".
struct OptionCase {
    QL::Option::Type type;
    double spot, strike, rate, yield, vol;
    int days;  // Actual/360, so T = days / 360 exactly

    // For example, 90 days gives 0.25 and 720 days gives 2.
    double years() const { return days / 360.0; }
    int16_t cp() const { return type == QL::Option::Call ? 1 : 2; }
    std::string name() const
    {
        std::string s = type == QL::Option::Call ? "call" : "put";
        // int(spot) truncates, but the grid spots are whole, and the name covers type, spot, days
        // and yield, the only fields the grid varies, so the 36 names are distinct.
        s += "_S" + std::to_string(int(spot)) + "_d" + std::to_string(days);
        s += yield > 0.0 ? "_yield" : "_noyield";
        return s;
    }
};

// Calls and puts, in, at and out of the money, short and long maturities, with and without yield.
inline std::vector<OptionCase> optionGrid()
{
    // Strike 100, rate 0.06 and volatility 0.25 are fixed; 2 types x 3 spots x 3 maturities x 2
    // yields give 36 cases.
    std::vector<OptionCase> cases;
    for (QL::Option::Type type : {QL::Option::Call, QL::Option::Put})
        for (double spot : {80.0, 100.0, 120.0})
            for (int days : {30, 90, 720})
                for (double yield : {0.0, 0.04})
                    cases.push_back({type, spot, 100.0, 0.06, yield, 0.25, days});
    return cases;
}

inline double intrinsic(const OptionCase& c)
{
    // Exercise value now, e.g. a put at spot 80 and strike 100 gives 20, and a call at the same
    // spot gives 0.
    return std::max(c.type == QL::Option::Call ? c.spot - c.strike : c.strike - c.spot, 0.0);
}

// gtest calls this to print a parameter in failure messages instead of raw bytes.
inline void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name();
}

// Name generator for INSTANTIATE_TEST_SUITE_P; gtest needs each name unique and made of letters,
// digits and underscores, which name() gives.
inline std::string caseName(const ::testing::TestParamInfo<OptionCase>& info)
{
    return info.param.name();
}

// One option on a flat market, evaluation date set; spot and volatility are quotes.
class QlMarket {
public:
    static QL::Date today() { return {15, QL::May, 2001}; }

    // Spot and volatility are quotes observed through the process, so setting market.spot or
    // market.vol makes an instrument priced with this process recompute on its next NPV().
    explicit QlMarket(const OptionCase& c)
        : case_(c)
        , spot(QL::ext::make_shared<QL::SimpleQuote>(c.spot))
        , vol(QL::ext::make_shared<QL::SimpleQuote>(c.vol))
    {
        // The global evaluation date stays set after this object is gone and applies to every
        // later QuantLib call in the process.
        QL::Settings::instance().evaluationDate() = today();
        const QL::DayCounter dc = QL::Actual360();
        // Both curves are flat Actual/360 from today, so discounting to maturity uses T = days /
        // 360, the same as OptionCase::years.
        QL::Handle<QL::YieldTermStructure> rates(QL::ext::make_shared<QL::FlatForward>(today(), c.rate, dc));
        QL::Handle<QL::YieldTermStructure> yields(QL::ext::make_shared<QL::FlatForward>(today(), c.yield, dc));
        QL::Handle<QL::BlackVolTermStructure> vols(
            QL::ext::make_shared<QL::BlackConstantVol>(today(), QL::NullCalendar(), QL::Handle<QL::Quote>(vol), dc));
        // The yields curve is the process's dividend curve and rates its risk-free curve.
        process = QL::ext::make_shared<QL::BlackScholesMertonProcess>(QL::Handle<QL::Quote>(spot), yields, rates, vols);
    }

    // Plain calendar days with no holiday adjustment, so 720 days gives T = 2 exactly.
    QL::Date maturity() const { return today() + case_.days; }

    QL::VanillaOption european() const
    {
        QL::VanillaOption o(payoff(), QL::ext::make_shared<QL::EuropeanExercise>(maturity()));
        o.setPricingEngine(QL::ext::make_shared<QL::AnalyticEuropeanEngine>(process));
        return o;
    }
    // Every American variant shares american()'s exercise window, from today to maturity, and
    // differs only in its engine.
    QL::VanillaOption baw() const
    {
        QL::VanillaOption o = american();
        o.setPricingEngine(QL::ext::make_shared<QL::BaroneAdesiWhaleyApproximationEngine>(process));
        return o;
    }
    QL::VanillaOption crr(int steps) const
    {
        QL::VanillaOption o = american();
        o.setPricingEngine(QL::ext::make_shared<QL::BinomialVanillaEngine<QL::CoxRossRubinstein>>(
            process, static_cast<QL::Size>(steps)));
        return o;
    }
    // Leisen-Reimer: smooth and fast convergence, the reference for the library's own lattices.
    QL::VanillaOption leisenReimer(int steps) const
    {
        QL::VanillaOption o = american();
        o.setPricingEngine(
            QL::ext::make_shared<QL::BinomialVanillaEngine<QL::LeisenReimer>>(process, static_cast<QL::Size>(steps)));
        return o;
    }
    QL::VanillaOption finiteDifferences(int timeGrid, int assetGrid) const
    {
        QL::VanillaOption o = american();
        o.setPricingEngine(QL::ext::make_shared<QL::FdBlackScholesVanillaEngine>(
            process, static_cast<QL::Size>(timeGrid), static_cast<QL::Size>(assetGrid)));
        return o;
    }

private:
    QL::ext::shared_ptr<QL::StrikedTypePayoff> payoff() const
    {
        return QL::ext::make_shared<QL::PlainVanillaPayoff>(case_.type, case_.strike);
    }
    QL::VanillaOption american() const
    {
        return {payoff(), QL::ext::make_shared<QL::AmericanExercise>(today(), maturity())};
    }

    OptionCase case_;

public:
    QL::ext::shared_ptr<QL::SimpleQuote> spot;
    QL::ext::shared_ptr<QL::SimpleQuote> vol;
    QL::ext::shared_ptr<QL::GeneralizedBlackScholesProcess> process;
};

// |actual - expected| within rel x |expected|, or absFloor for values near 0.
inline void expectClose(double actual, double expected, double rel, double absFloor = 1e-10)
{
    // Tolerance is the larger of rel x |expected| and absFloor: with rel 1e-6 and expected 3.0 it
    // is 3e-6, and with expected 0 it falls back to absFloor.
    EXPECT_NEAR(actual, expected, std::max(rel * std::fabs(expected), absFloor));
}

}  // namespace orbtest
