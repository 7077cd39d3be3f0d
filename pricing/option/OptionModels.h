// SPDX-License-Identifier: MIT
// The option library's pricing methods behind its C interface, in plain C++ types. Every function
// expects parameters that checkOptionParams() accepted and throws PricingError, with a sentence
// for the trader, when its method cannot produce a value; implied-volatility searches throw when
// they find no volatility within their limits.
#pragma once

#include <stdexcept>
#include <string>

namespace orb::pricing {

enum class OptionType { Call = 1, Put = 2 };

struct OptionParams {
    OptionType type = OptionType::Call;
    double spot = 0.0;
    double strike = 0.0;
    double rate = 0.0;   // continuously compounded, annual fraction
    double yield = 0.0;  // continuous dividend yield (or foreign rate, cost of carry)
    double vol = 0.0;
    double years = 0.0;
};

struct Valuation {
    double price = 0.0;
    double delta = 0.0;
    double gamma = 0.0;
    double vega = 0.0;   // per unit of volatility
    double theta = 0.0;  // per year
};

class PricingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "" when the parameters can be priced, else the reason.
std::string checkOptionParams(const OptionParams& p);

// Limits of the implied-volatility searches.
struct VolSearch {
    double accuracy = 1e-6;  // in volatility
    int maxEvaluations = 100;
};

// --- QuantLib: Black-Scholes (QlAnalytic.cpp) ---
Valuation blackScholes(const OptionParams& p);
// p.vol is the starting value.
double blackScholesImpliedVol(const OptionParams& p, double price, const VolSearch& search);

// --- QuantLib: Barone-Adesi-Whaley (QlAnalytic.cpp); greeks by central differences ---
double bawPrice(const OptionParams& p);
double bawDelta(const OptionParams& p);
double bawGamma(const OptionParams& p);
double bawVega(const OptionParams& p);
double bawTheta(const OptionParams& p);
double bawImpliedVol(const OptionParams& p, double price, const VolSearch& search);

// Largest lattices and grids priced (the calculator stays at 1000): beyond them one price takes
// seconds and a search of a hundred prices minutes.
inline constexpr int kMaxSteps = 5000;
inline constexpr int kMaxGrid = 5000;

// --- QuantLib: finite differences (QlNumeric.cpp) ---
inline constexpr int kMinAssetGrid = 3;
// American, QuantLib's finite-difference solver in ln S with the grid's top at exactly maxPrice
// (above the spot). maxPrice 0 keeps QuantLib's own top (as its vanilla engine chooses it).
double finiteDifferenceAmerican(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice);
double finiteDifferenceImpliedVol(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice, double price,
                                  const VolSearch& search);

// --- Own lattices (Lattices.cpp) ---
// American binomial lattice of BinomialStep.h (the calculator's). delta and gamma from the nodes one
// and two steps in, theta per year from the value at the same spot two steps on (the option's own
// time decay: 0 where exercising now is best), vega by a forward bump of kVegaBump. One step has no
// gamma (0) and takes theta from the payoff at maturity. Refused where p leaves 0 to 1.
inline constexpr double kVegaBump = 1e-5;
Valuation binomialAmerican(const OptionParams& p, int steps);
double binomialImpliedVol(const OptionParams& p, int steps, double price, const VolSearch& search);

// Trinomial lattice in ln S, moment-matched; american false gives the European value (for checks).
Valuation trinomial(const OptionParams& p, int steps, bool american = true);
double trinomialImpliedVol(const OptionParams& p, int steps, double price, const VolSearch& search);

// American lattice with up factor u, d = 1/u, up probability pu and discount per step.
double americanLattice(OptionType type, int steps, double spot, double strike, double u, double pu, double discount);

struct UpFactorSearch {
    double step = 0.001;  // difference step of the Newton slope
    int maxEvaluations = 50;
    double tolerance = 1e-4;  // on the price
};
// Up factor matching price with the growth-and-discount factor R per step (see cbinud). Returns u
// when converged, else -(last u tried).
double searchUpFactor(OptionType type, int steps, double spot, double strike, double startU, double growth,
                      double price, const UpFactorSearch& search);

}  // namespace orb::pricing
