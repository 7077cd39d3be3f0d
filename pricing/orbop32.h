// SPDX-License-Identifier: MIT
// orbop32: the option pricing library's C interface. The option calculator loads the library by
// name ("orbop32", the file liborbop32.so) on first use and resolves these names; the C++ aliases
// at the end give the function-pointer types to resolve them into.
//
// Arguments: cp 1 call, 2 put; S asset price, K strike, r interest rate, sigma volatility and q
// dividend yield (or its substitute: foreign rate, cost of carry) as annual fractions, T years,
// V a market option price. pr is the caller's array of ORBOP_PR_SIZE doubles (only elements 0 to 5
// are read), res its result array of ORBOP_RES_SIZE doubles; both are passed as a pointer to
// element 0.
//
// Refusals: the library never opens a window and never throws across this interface. A call whose
// inputs are impossible, or whose method cannot produce a value, returns
//   - a price:              -1 (prices are never negative);
//   - a greek:              NaN;
//   - an implied volatility: -1 (for impvol: negative; for the others: 0 or less);
// and orbopLastMessage() then returns the reason as a sentence for the trader. Every search stops
// at its evaluation limit; nothing loops on any input.
//
// Calls are serialised inside the library (QuantLib's settings are process-wide), so calling from
// several threads is safe but not parallel.
#pragma once

#include <stdint.h>

#if defined(ORBOP32_BUILDING) && defined(__GNUC__)
#define ORBOP32_API __attribute__((visibility("default")))
#else
#define ORBOP32_API
#endif

// `gamma` is also glibc's legacy gamma(double) from <math.h>; the C++ name is bsGamma and the
// exported (and resolved) name is "gamma", bound by an assembler label. `name` is a string literal
// joined to the prefix, which parentheses around it would break.
#define ORBOP32_STR_(x) #x
#define ORBOP32_STR(x) ORBOP32_STR_(x)
#define ORBOP32_SYMBOL(name) __asm__(ORBOP32_STR(__USER_LABEL_PREFIX__) name)  // NOLINT(bugprone-macro-parentheses)

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ORBOP_CALL = 1,
    ORBOP_PUT = 2,

    // pr: the calculator's parameter array.
    ORBOP_PR_SPOT = 0,
    ORBOP_PR_VOL = 1,
    ORBOP_PR_RATE = 2,
    ORBOP_PR_YEARS = 3,
    ORBOP_PR_STRIKE = 4,
    ORBOP_PR_YIELD = 5,
    ORBOP_PR_SIZE = 11,

    // res: the calculator's result array.
    ORBOP_RES_PRICE = 0,
    ORBOP_RES_DELTA = 1,
    ORBOP_RES_GAMMA = 2,
    ORBOP_RES_VEGA = 3,
    ORBOP_RES_THETA = 4,
    ORBOP_RES_IMPLIED_VOL = 5,
    ORBOP_RES_SIZE = 11,

    // CallTrino modes.
    ORBOP_TRINO_PRICE = 1001,   // price and greeks into res 0 to 4 (V is ignored)
    ORBOP_TRINO_IMPLIED = 2001  // implied volatility matching V into res 5, 0 or less = failed
};

// Checks pr 0 to 5 (finite; S, K, sigma, T above zero; sigma at most 10, T at most 100 years;
// r and q between -1 and 1). Returns 0 when accepted, negative when refused; the reason is then
// in orbopLastMessage(). window is the caller's window handle, unused (may be null).
ORBOP32_API int16_t CheckOpPar(void* window, const double* pr);

// The reason of the last refusal on the calling thread, or "" when the last call (cleanit aside)
// succeeded. Owned by the library; valid until the calling thread's next call into it.
ORBOP32_API const char* orbopLastMessage(void);

// European (Black-Scholes with a continuous yield). vega per unit of sigma, theta per year.
ORBOP32_API double bsop(int16_t cp, double r, double T, double K, double S, double sigma, double q);
ORBOP32_API double delta(int16_t cp, double r, double T, double K, double S, double sigma, double q);
ORBOP32_API double theta(int16_t cp, double r, double T, double K, double S, double sigma, double q);
ORBOP32_API double bsGamma(double r, double T, double K, double S, double sigma, double q) ORBOP32_SYMBOL("gamma");
ORBOP32_API double vega(double r, double T, double K, double S, double sigma, double q);
// Implied volatility from the European price V, starting at sigma, to the given accuracy in
// sigma within maxit iterations (the calculator passes 1E-05 and 100). Negative: no convergence.
ORBOP32_API double impvol(int16_t cp, double r, double T, double K, double S, double sigma, double accuracy, double V,
                          double q, int16_t maxit);

// American, Barone-Adesi-Whaley approximation. The greeks are central differences of the
// approximation's price. bawvol: implied sigma (start sigma), -1 when none is found. Where early
// exercise never pays (a call with q at most 0 and r, a put with r at most 0 and q) the value is the
// European one. With a negative r only such options and calls with a positive q are valued; the
// others can be exercised inside a band of asset prices, which the approximation does not model,
// and are refused with that reason.
ORBOP32_API double baw(int16_t cp, double S, double r, double T, double K, double sigma, double q);
ORBOP32_API double bawvol(int16_t cp, double S, double r, double T, double K, double sigma, double q, double V);
ORBOP32_API double bawdel(int16_t cp, double S, double r, double T, double K, double sigma, double q);
ORBOP32_API double bawgam(int16_t cp, double S, double r, double T, double K, double sigma, double q);
ORBOP32_API double bawvega(int16_t cp, double S, double r, double T, double K, double sigma, double q);
ORBOP32_API double bawtheta(int16_t cp, double S, double r, double T, double K, double sigma, double q);

// Lattices take 1 to 5000 steps, grids 5000 points a side at most (the calculator stays within
// 1000); larger ones are refused rather than left to run for minutes.

// American, Cox-Ross-Rubinstein binomial lattice of n steps on pr: u = e^(sigma sqrt(T/n)), d = 1/u,
// up probability (R - d)/(u - d) with R = e^((r - q) T/n), discount e^(-r T/n) per step
// (pricing/option/BinomialStep.h, which the calculator checks too). Returns the price and fills
// res 0 to 4: delta and gamma from the nodes one and two steps in; theta per year as the option
// value's time decay, (value two steps on at the same asset price - value now) / (2 T/n), with one
// step (payoff at maturity at S - value now) / T, so 0 for an option worth exercising now; vega by
// a forward bump of sigma of 1E-05. Refused when the up probability leaves 0 to 1. On refusal
// res 0 is -1, res 1 to 4 NaN.
ORBOP32_API double amcall(int16_t n, const double* pr, double* res);
ORBOP32_API double amput(int16_t n, const double* pr, double* res);
// Binomial implied volatility (start sigma). 0 or less: not found.
ORBOP32_API double binvol(int16_t cp, int16_t n, double S, double K, double sigma, double r, double T, double q,
                          double V);

// Up factor u of an n-step American lattice (d = 1/u, up probability (R - d)/(u - d), discount
// 1/R per step) whose price matches V, searched from the given u by Newton steps with a
// difference step of h (the calculator passes 0.001) and bisection when a step leaves the bracket,
// until the price is within tol of V or after maxit prices. Negative: no convergence, its magnitude
// the last u tried. T is not used by the lattice (u and R already carry it); it must be positive.
ORBOP32_API double cbinud(int16_t n, double S, double K, double u, double R, double T, double V, double h,
                          int16_t maxit, double tol);
ORBOP32_API double pbinud(int16_t n, double S, double K, double u, double R, double T, double V, double h,
                          int16_t maxit, double tol);

// American, finite differences (QuantLib's Douglas scheme in ln S) on assetGrid x timeGrid points,
// the asset grid ending exactly at maxPrice, which must lie above S. assetGrid at least 3,
// timeGrid at least 1.
// setdif checks a grid's size and top before a run: 0 accepted, -2 refused (never -1, "no memory":
// QuantLib's solver allocates its arrays within each call and frees them before returning, so
// cleanit has nothing left to free and leaves orbopLastMessage() as it was; both are kept for
// the calculator's calling sequence).
ORBOP32_API int16_t setdif(int16_t assetGrid, double maxPrice);
ORBOP32_API double findif(int16_t cp, double r, double T, double K, double S, double sigma, double q, int16_t assetGrid,
                          int16_t timeGrid, double maxPrice);
// Implied volatility (start sigma) to tol in sigma within maxit prices. 0 or less: failed.
ORBOP32_API double difvol(int16_t cp, double r, double T, double K, double S, double sigma, double q, int16_t assetGrid,
                          int16_t timeGrid, double maxPrice, double V, int16_t maxit, double tol);
ORBOP32_API void cleanit(void);

// American, trinomial lattice of n steps on pr (own lattice: moment-matched in ln S, the node
// spacing widened when needed so that no branch probability is negative). mode: ORBOP_TRINO_*.
// Returns 0, or negative when refused (then res 0 is -1 and res 1 to 4 NaN for ORBOP_TRINO_PRICE,
// res 5 is -1 for ORBOP_TRINO_IMPLIED).
ORBOP32_API int16_t CallTrino(int16_t cp, const double* pr, int16_t mode, double V, int16_t n, double* res);

#ifdef __cplusplus
}  // extern "C"

// Function-pointer types for resolving the library at run time (resolve "gamma" into GammaFn).
using CheckOpParFn = decltype(&CheckOpPar);
using OrbopLastMessageFn = decltype(&orbopLastMessage);
using BsopFn = decltype(&bsop);
using DeltaFn = decltype(&delta);
using ThetaFn = decltype(&theta);
using GammaFn = decltype(&bsGamma);
using VegaFn = decltype(&vega);
using ImpvolFn = decltype(&impvol);
using BawFn = decltype(&baw);
using BawvolFn = decltype(&bawvol);
using BawdelFn = decltype(&bawdel);
using BawgamFn = decltype(&bawgam);
using BawvegaFn = decltype(&bawvega);
using BawthetaFn = decltype(&bawtheta);
using AmcallFn = decltype(&amcall);
using AmputFn = decltype(&amput);
using BinvolFn = decltype(&binvol);
using CbinudFn = decltype(&cbinud);
using PbinudFn = decltype(&pbinud);
using SetdifFn = decltype(&setdif);
using FindifFn = decltype(&findif);
using DifvolFn = decltype(&difvol);
using CleanitFn = decltype(&cleanit);
using CallTrinoFn = decltype(&CallTrino);
#endif
