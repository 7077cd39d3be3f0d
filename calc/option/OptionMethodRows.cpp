// SPDX-License-Identifier: MIT
#include "calc/option/OptionMethodRows.h"

#include "common/numeric/NumberFormat.h"

namespace orb {

std::vector<MethodField> methodRows(const OptionCalcState& state)
{
    using F = MethodField;
    const bool implied = state.implied();
    // European style and the analytic approximation take no method inputs; only their implied
    // search needs the target price.
    if (state.european() || state.calcMethod == OptionCalcState::AnalyticApprox)
        return implied ? std::vector{F::OptionPrice} : std::vector<F>{};
    if (state.calcMethod == OptionCalcState::FiniteDifference) {
        // Implied mode appends the tolerance and price, so the price lands in box 10 here but in
        // box 7 for the lattices and box 6 for European style.
        std::vector rows{F::TimeGrid, F::AssetGrid, F::MaxPrice};
        if (implied)
            rows.insert(rows.end(), {F::Tolerance, F::OptionPrice});
        return rows;
    }
    // Binomial, trinomial and any other method code show the steps row, plus the price in implied
    // mode.
    return implied ? std::vector{F::Steps, F::OptionPrice} : std::vector{F::Steps};
}

QString methodFieldCaption(MethodField field)
{
    switch (field) {
    case MethodField::Steps: return QStringLiteral("Number of Steps");
    case MethodField::OptionPrice: return QStringLiteral("Option Price");
    case MethodField::TimeGrid: return QStringLiteral("Time Grid");
    case MethodField::AssetGrid: return QStringLiteral("Asset Grid");
    case MethodField::MaxPrice: return QStringLiteral("Maximum Price");
    case MethodField::Tolerance: return QStringLiteral("Step Size");
    }
    // Reached only for a value outside the enum, which gets an empty caption.
    return {};
}

QString methodFieldText(const OptionCalcState& state, MethodField field)
{
    switch (field) {
    // Up to five decimals, since the stored count is a double that the lattices truncate or round
    // themselves.
    case MethodField::Steps: return formatNumber(state.nSteps, u"#########0.#####");
    case MethodField::OptionPrice: return formatNumber(state.optionPrice, u"#####0.00###");
    case MethodField::TimeGrid: return QString::number(state.timeGrid);
    case MethodField::AssetGrid: return QString::number(state.assetGrid);
    // Always two decimals, so 100 reads back as 100.00.
    case MethodField::MaxPrice: return formatNumber(state.maxPrice, u"##0.00");
    case MethodField::Tolerance:
        // More places than the usual 0.### so that the 0.0001 the binomial search
        // leaves behind does not read back as 0.
        return formatNumber(state.tolerance, u"0.######");
    }
    return {};
}

}  // namespace orb
