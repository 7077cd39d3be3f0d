// SPDX-License-Identifier: MIT
// QuantLib set-up shared by the option library's two QuantLib translation units (QlAnalytic.cpp,
// QlNumeric.cpp); include it nowhere else. <ql/quantlib.hpp> does not compile as C++20, so only the
// headers used are included.
#pragma once

// This library is built with hidden visibility. QuantLib's declarations keep default visibility
// so that its types and exceptions stay the ones libQuantLib has.
#pragma GCC visibility push(default)
#include <ql/patterns/singleton.hpp>
namespace QuantLib {
class Settings;
class ObservableSettings;
}  // namespace QuantLib
#pragma GCC visibility pop

// Settings::instance() must be libQuantLib's own: an instantiation inside this library would hold a
// private evaluation date that libQuantLib's engines never see, and the library's linker script
// keeps every symbol but the C interface local, so nothing would merge the two (options would then
// price at 0 or as expired). Declaring the instantiations extern sends every call to the one
// libQuantLib exports.
extern template class QuantLib::Singleton<QuantLib::Settings>;
extern template class QuantLib::Singleton<QuantLib::ObservableSettings>;

#pragma GCC visibility push(default)
#include <ql/exercise.hpp>
#include <ql/instruments/vanillaoption.hpp>
#include <ql/math/solvers1d/brent.hpp>
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/settings.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounter.hpp>
#pragma GCC visibility pop

#include "pricing/option/OptionModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace orb::pricing::qlsupport {

namespace QL = QuantLib;

// QuantLib's evaluation date is process-wide: one call at a time sets it, prices, and puts back
// whatever the host had (SavedSettings), so a host that uses QuantLib itself is not disturbed.
class Session {
public:
    Session()
        : lock_(mutex())
    {
        QL::Settings::instance().evaluationDate() = today();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static QL::Date today() { return {3, QL::January, 2000}; }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
    QL::SavedSettings saved_;
};

// Maturities come in as years, not dates. Every term structure measures time with this day
// counter, which makes the fixed span of kSpanDays from today exactly `years` long (bit for bit),
// so T is used as given instead of being rounded to whole days; rates, volatilities and QuantLib's
// greeks keep their usual per-year units.
class SpanDayCounter : public QL::DayCounter {
public:
    static constexpr int kSpanDays = 3650;
    explicit SpanDayCounter(double years)
        : QL::DayCounter(QL::ext::shared_ptr<QL::DayCounter::Impl>(new Impl(years)))
    {
    }

private:
    class Impl final : public QL::DayCounter::Impl {
    public:
        explicit Impl(double years)
            : years_(years)
        {
        }
        std::string name() const override
        {
            char text[48];
            std::snprintf(text, sizeof text, "span of %a years", years_);
            return text;
        }
        QL::Time yearFraction(const QL::Date& d1, const QL::Date& d2, const QL::Date&, const QL::Date&) const override
        {
            return static_cast<double>(d2 - d1) / kSpanDays * years_;
        }

    private:
        double years_;
    };
};

inline QL::Option::Type qlType(OptionType type)
{
    return type == OptionType::Call ? QL::Option::Call : QL::Option::Put;
}

// A flat market for one option: spot and volatility are quotes, so a bump reprices lazily.
struct FlatMarket {
    explicit FlatMarket(const OptionParams& p)
        : spot(QL::ext::make_shared<QL::SimpleQuote>(p.spot))
        , vol(QL::ext::make_shared<QL::SimpleQuote>(p.vol))
        , maturity(Session::today() + SpanDayCounter::kSpanDays)
    {
        const QL::Date today = Session::today();
        const SpanDayCounter dc(p.years);
        QL::Handle<QL::YieldTermStructure> rates(QL::ext::make_shared<QL::FlatForward>(today, p.rate, dc));
        QL::Handle<QL::YieldTermStructure> yields(QL::ext::make_shared<QL::FlatForward>(today, p.yield, dc));
        QL::Handle<QL::BlackVolTermStructure> vols(
            QL::ext::make_shared<QL::BlackConstantVol>(today, QL::NullCalendar(), QL::Handle<QL::Quote>(vol), dc));
        process = QL::ext::make_shared<QL::BlackScholesMertonProcess>(QL::Handle<QL::Quote>(spot), yields, rates, vols);
    }

    QL::VanillaOption americanOption(const OptionParams& p) const
    {
        return {QL::ext::make_shared<QL::PlainVanillaPayoff>(qlType(p.type), p.strike),
                QL::ext::make_shared<QL::AmericanExercise>(Session::today(), maturity)};
    }

    QL::ext::shared_ptr<QL::SimpleQuote> spot;
    QL::ext::shared_ptr<QL::SimpleQuote> vol;
    QL::Date maturity;
    QL::ext::shared_ptr<QL::GeneralizedBlackScholesProcess> process;
};

// Implied volatility of a model priced by priceAt(vol), by QuantLib's Brent solver on a bracket.
// The bracket's ends move inwards while the model cannot price there (a lattice's probabilities
// leaving 0 to 1 at tiny volatilities, say), so the search itself never meets an exception; it
// then stops within search.maxEvaluations prices.
template<class PriceAt>
double searchVolatility(PriceAt&& priceAt, double target, double guess, const VolSearch& search)
{
    if (!std::isfinite(target) || target <= 0.0)
        throw PricingError("The option price must be above zero.");
    if (!std::isfinite(search.accuracy) || search.accuracy <= 0.0 || search.maxEvaluations < 1)
        throw PricingError("The implied volatility search needs a tolerance above zero and at "
                           "least one iteration.");

    constexpr double kLowVol = 1e-3, kHighVol = 5.0;
    constexpr int kMoves = 8;
    auto valueAt = [&](double v, double& out) {
        try {
            out = priceAt(v) - target;
            return std::isfinite(out);
        } catch (const std::exception&) {
            return false;
        }
    };
    double lo = kLowVol, hi = kHighVol, fLo = 0.0, fHi = 0.0;
    int moves = 0;
    while (!valueAt(lo, fLo)) {
        if (++moves > kMoves)
            throw PricingError("The method cannot price this option at low volatilities.");
        lo *= 2.5;
    }
    moves = 0;
    while (!valueAt(hi, fHi)) {
        if (++moves > kMoves || hi / 1.5 <= lo)
            throw PricingError("The method cannot price this option at high volatilities.");
        hi /= 1.5;
    }
    if (fLo > 0.0)
        throw PricingError("The option price is below what the method gives at any volatility "
                           "(below its early-exercise or intrinsic value).");
    if (fHi < 0.0)
        throw PricingError("The option price is above what the method gives at any volatility.");
    if (fLo == 0.0)
        return lo;
    if (fHi == 0.0)
        return hi;

    QL::Brent solver;
    solver.setMaxEvaluations(static_cast<QL::Size>(search.maxEvaluations));
    const double start = std::isfinite(guess) && guess > lo && guess < hi ? guess : 0.5 * (lo + hi);
    try {
        return solver.solve(
            [&](double v) {
                double f = 0.0;
                if (!valueAt(v, f))
                    throw PricingError("unpriceable volatility");
                return f;
            },
            search.accuracy, start, lo, hi);
    } catch (const std::exception&) {
        throw PricingError("No volatility matches the option price within " + std::to_string(search.maxEvaluations)
                           + " iterations.");
    }
}

}  // namespace orb::pricing::qlsupport
