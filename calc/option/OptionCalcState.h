// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <array>

namespace orb {

// The option calculator's window state. The codes are the ones the window has
// always stored (1 call, 2 put; 1 American, 2 European; 1 on, 2 off).
struct OptionCalcState {
    enum CallPut : qint16 { Call = 1, Put = 2 };
    enum Style : qint16 { American = 1, European = 2 };
    enum Implied : qint16 { On = 1, Off = 2 };
    enum Method : qint16 { Binomial = 1, FiniteDifference = 2, AnalyticApprox = 3, Trinomial = 4 };
    enum Underlying : qint16 { Generic = 0, StockOption, StockIndex, Currency, Futures };

    static constexpr int prSize = 11;

    qint16 callPut = Call;
    qint16 exerciseStyle = European;
    qint16 impliedMode = Off;
    qint16 calcMethod = Binomial;
    double nSteps = 100;
    qint16 timeGrid = 50;
    qint16 assetGrid = 50;
    double maxPrice = 100;
    qint16 maxIter = 50;
    double tolerance = 0.001;
    double optionPrice = 7;
    // 0 asset price, 1 volatility, 2 interest rate, 3 maturity in years, 4 strike, 5 dividend yield.
    std::array<double, prSize> pr{50, 0.25, 0.1, 1, 50, 0};
    // 0 price, 1 delta, 2 gamma, 3 vega, 4 theta, 5 trinomial implied volatility.
    std::array<double, prSize> res{};
    // The last results of any method; never reset, so a copy gives the last value.
    double calcPrice = 0;
    double impliedVol = 0;
    qint16 underlying = Generic;

    bool european() const { return exerciseStyle == European; }
    bool implied() const { return impliedMode == On; }
};

}  // namespace orb
