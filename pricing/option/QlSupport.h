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
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/settings.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounter.hpp>
#pragma GCC visibility pop

#include "pricing/option/OptionModels.h"
#include "pricing/option/VolatilitySearch.h"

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
    QL::VanillaOption europeanOption(const OptionParams& p) const
    {
        return {QL::ext::make_shared<QL::PlainVanillaPayoff>(qlType(p.type), p.strike),
                QL::ext::make_shared<QL::EuropeanExercise>(maturity)};
    }

    QL::ext::shared_ptr<QL::SimpleQuote> spot;
    QL::ext::shared_ptr<QL::SimpleQuote> vol;
    QL::Date maturity;
    QL::ext::shared_ptr<QL::GeneralizedBlackScholesProcess> process;
};

}  // namespace orb::pricing::qlsupport
