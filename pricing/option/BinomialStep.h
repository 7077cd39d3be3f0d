// SPDX-License-Identifier: MIT
// One step of the binomial (Cox-Ross-Rubinstein) lattice: u = e^(sigma sqrt(dt)), d = 1/u, growth
// R = e^((r - q) dt) and the risk-neutral probability of an uptick p = (R - d) / (u - d). The option
// library prices on this lattice and the option calculator checks p before calling it, both through
// this header, so the two accept and refuse exactly the same parameters. Plain C++, header only.
#pragma once

#include <cmath>

namespace orb::pricing {

struct BinomialStep {
    double dt = 0.0;
    double up = 0.0;
    double down = 0.0;
    double growth = 0.0;
    double upProbability = 0.0;

    // False also when p is not a number (no volatility, say).
    bool priceable() const { return upProbability >= 0.0 && upProbability <= 1.0; }
};

inline BinomialStep binomialStep(double years, int steps, double vol, double rate, double yield)
{
    BinomialStep s;
    s.dt = years / steps;
    s.up = std::exp(vol * std::sqrt(s.dt));
    s.down = 1.0 / s.up;
    s.growth = std::exp((rate - yield) * s.dt);
    s.upProbability = (s.growth - s.down) / (s.up - s.down);
    return s;
}

}  // namespace orb::pricing
