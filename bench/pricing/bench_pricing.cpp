// SPDX-License-Identifier: MIT
// Time per call of each pricing method of orbop32 and orbbdt at the option calculator's default
// settings: S 50, sigma 0.25, r 0.1, T 1 year, K 50, q 0; 100 lattice steps, a 50 x 50 grid topped
// at 100, implied-volatility tolerance 0.001 and 100 iterations where the calculator passes them.
// American methods price the put (early exercise matters); the implied-volatility searches look
// for the volatility that gives each method's own price at sigma 0.3.
#include "pricing/orbbdt.h"
#include "pricing/orbop32.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double S = 50, K = 50, r = 0.1, T = 1.0, sigma = 0.25, q = 0.0, top = 100.0;
// Targets are priced at 0.3 while the searches start from sigma 0.25, so each search has to move.
constexpr double kTargetVol = 0.3;
// Slot order S, sigma, r, T, K, q; priceOfPutAt fills the same order with its own volatility
// second.
const double pr[ORBOP_PR_SIZE] = {S, sigma, r, T, K, q};

// Gives the binomial targets, priced with the same step count as the search so the target lies on
// that lattice's own price curve.
double priceOfPutAt(double vol, int steps)
{
    double at[ORBOP_PR_SIZE] = {S, vol, r, T, K, q}, res[ORBOP_RES_SIZE];
    return amput(int16_t(steps), at, res);
}

void BlackScholesPrice(benchmark::State& state)
{
    // DoNotOptimize keeps each result alive so the call cannot be dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(bsop(ORBOP_CALL, r, T, K, S, sigma, q));
}

void BlackScholesFourGreeks(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(delta(ORBOP_CALL, r, T, K, S, sigma, q));
        benchmark::DoNotOptimize(bsGamma(r, T, K, S, sigma, q));
        benchmark::DoNotOptimize(vega(r, T, K, S, sigma, q));
        benchmark::DoNotOptimize(theta(ORBOP_CALL, r, T, K, S, sigma, q));
    }
}

void BlackScholesImpliedVol(benchmark::State& state)
{
    // Computed once outside the loop so only the search is timed.
    const double V = bsop(ORBOP_CALL, r, T, K, S, kTargetVol, q);
    for (auto _ : state)
        benchmark::DoNotOptimize(impvol(ORBOP_CALL, r, T, K, S, sigma, 1e-5, V, q, 100));
}

void BaroneAdesiWhaley(benchmark::State& state)
{
    // baw takes S first, unlike bsop, which takes r first and S fourth.
    for (auto _ : state)
        benchmark::DoNotOptimize(baw(ORBOP_PUT, S, r, T, K, sigma, q));
}

void BaroneAdesiWhaleyFourGreeks(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bawdel(ORBOP_PUT, S, r, T, K, sigma, q));
        benchmark::DoNotOptimize(bawgam(ORBOP_PUT, S, r, T, K, sigma, q));
        benchmark::DoNotOptimize(bawvega(ORBOP_PUT, S, r, T, K, sigma, q));
        benchmark::DoNotOptimize(bawtheta(ORBOP_PUT, S, r, T, K, sigma, q));
    }
}

void BaroneAdesiWhaleyImpliedVol(benchmark::State& state)
{
    const double V = baw(ORBOP_PUT, S, r, T, K, kTargetVol, q);
    for (auto _ : state)
        benchmark::DoNotOptimize(bawvol(ORBOP_PUT, S, r, T, K, sigma, q, V));
}

// amput: price, delta, gamma, theta and a vega bump (two lattices).
void BinomialWithGreeks(benchmark::State& state)
{
    // state.range(0) is the value given to Arg: 100 or 1000 steps.
    const int16_t steps = int16_t(state.range(0));
    double res[ORBOP_RES_SIZE];
    for (auto _ : state)
        benchmark::DoNotOptimize(amput(steps, pr, res));
}

void BinomialImpliedVol(benchmark::State& state)
{
    const int16_t steps = int16_t(state.range(0));
    const double V = priceOfPutAt(kTargetVol, steps);
    for (auto _ : state)
        benchmark::DoNotOptimize(binvol(ORBOP_PUT, steps, S, K, sigma, r, T, q, V));
}

// The calculator's fall-back search for the up factor: u and R of its lattice set-up.
void UpFactorSearch(benchmark::State& state)
{
    const int16_t steps = int16_t(state.range(0));
    // For 100 steps dt is 0.01, u is exp(0.25·0.1) ≈ 1.0253 and R is exp(0.1·0.01) ≈ 1.0010.
    const double dt = T / steps, u = std::exp(sigma * std::sqrt(dt)), R = std::exp((r - q) * dt);
    const double V = priceOfPutAt(kTargetVol, steps);
    for (auto _ : state)
        benchmark::DoNotOptimize(pbinud(steps, S, K, u, R, T, V, 0.001, 100, 1e-4));
}

void FiniteDifferences(benchmark::State& state)
{
    // The one argument sets both grid dimensions: 50 x 50 or 200 x 200, each topped at 100.
    const int16_t grid = int16_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(findif(ORBOP_PUT, r, T, K, S, sigma, q, grid, grid, top));
}

void FiniteDifferenceImpliedVol(benchmark::State& state)
{
    const int16_t grid = int16_t(state.range(0));
    // Target from the same grid, so the search can match it exactly.
    const double V = findif(ORBOP_PUT, r, T, K, S, kTargetVol, q, grid, grid, top);
    for (auto _ : state)
        benchmark::DoNotOptimize(difvol(ORBOP_PUT, r, T, K, S, sigma, q, grid, grid, top, V, 100, 0.001));
}

// CallTrino 1001: price, delta, gamma, theta and vega (three lattices).
void TrinomialWithGreeks(benchmark::State& state)
{
    const int16_t steps = int16_t(state.range(0));
    double res[ORBOP_RES_SIZE];
    // Price mode takes 0.0 as its target since nothing is searched for.
    for (auto _ : state)
        benchmark::DoNotOptimize(CallTrino(ORBOP_PUT, pr, ORBOP_TRINO_PRICE, 0.0, steps, res));
}

void TrinomialImpliedVol(benchmark::State& state)
{
    const int16_t steps = int16_t(state.range(0));
    const double at[ORBOP_PR_SIZE] = {S, kTargetVol, r, T, K, q};
    double res[ORBOP_RES_SIZE];
    // One priced call at 0.3 whose res[ORBOP_RES_PRICE] becomes the target for the implied mode in
    // the loop.
    CallTrino(ORBOP_PUT, at, ORBOP_TRINO_PRICE, 0.0, steps, res);
    const double V = res[ORBOP_RES_PRICE];
    for (auto _ : state)
        benchmark::DoNotOptimize(CallTrino(ORBOP_PUT, pr, ORBOP_TRINO_IMPLIED, V, steps, res));
}

void TreasuryBill(benchmark::State& state)
{
    // Value-initialised, so every field not set below is zero.
    OrbTreasuryRecord record{};
    record.kind = ORBBDT_KIND_BILL;
    record.faceHundreds = 1.0f;
    for (auto _ : state) {
        // Reset on every pass so each call starts from the same inputs even if the call writes
        // into the record through its pointer.
        record.discount = 4.1f;
        record.daysToMaturity = 91.0f;
        benchmark::DoNotOptimize(cCalcTBill(&record, 365.0));
    }
}

void TreasuryBond(benchmark::State& state)
{
    OrbTreasuryRecord record{};
    record.kind = ORBBDT_KIND_BOND;
    record.faceValue = 100.0f;
    record.couponRate = 0.03475f;
    record.couponsPerYear = 2.0f;
    // Years are day counts over 365: 1182 days is about 3.24 years, 94 about 0.258 and 87 about
    // 0.238.
    record.yearsToMaturity = 1182.0f / 365.0f;
    record.yearsSinceLastCoupon = 94.0f / 365.0f;
    record.yearsToNextCoupon = 87.0f / 365.0f;
    // These three fields are what the ORBBDT_BOND_FROM_QUOTE mode below is given to start from.
    record.tickSize = 32.0f;
    record.wholePoints = 100.0f;
    record.ticks = 23.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(cCalcTBnd(&record, ORBBDT_BOND_FROM_QUOTE, 365.0));
}

}  // namespace

// Reports every benchmark in microseconds per iteration.
BENCHMARK(BlackScholesPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlackScholesFourGreeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlackScholesImpliedVol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaroneAdesiWhaley)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaroneAdesiWhaleyFourGreeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaroneAdesiWhaleyImpliedVol)->Unit(benchmark::kMicrosecond);
// Each Arg registers the benchmark once more with that value as state.range(0).
BENCHMARK(BinomialWithGreeks)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BinomialImpliedVol)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpFactorSearch)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiniteDifferences)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiniteDifferenceImpliedVol)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrinomialWithGreeks)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrinomialImpliedVol)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreasuryBill)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreasuryBond)->Unit(benchmark::kMicrosecond);

// Supplies main(), which parses the library's command-line flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
