// SPDX-License-Identifier: MIT
// orbop32's C interface: unpacks the arguments, checks them and turns every failure into the
// interface's refusal values with a message; the pricing itself is in OptionModels.
#include "pricing/orbop32.h"

#include "pricing/option/OptionModels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

using namespace orb::pricing;

namespace {

// Each thread keeps its own reason, so a call on one thread never overwrites another thread's
// message. The pointer that orbopLastMessage hands out stays valid only until the next entry point
// on the same thread clears or reassigns this string.
thread_local std::string lastMessage;

// Greek entry points start from this value and keep it when their attempt fails. writeRefusal also
// puts it in every Greek slot of a result array.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A price entry point returns this when it refuses. Finished prices pass through price(), which
// clamps them to at least 0, so -1 can never be mistaken for a real result.
constexpr double kRefusedPrice = -1.0;
// The implied volatility entry points return this when the search is refused or fails. CallTrino's
// implied mode also writes it to the result slot.
constexpr double kRefusedVol = -1.0;
// Starting volatility of a search when the caller's is unusable (0, say).
constexpr double kDefaultStartVol = 0.25;

// Runs body; any failure is caught here (nothing crosses the C interface), its reason kept for
// orbopLastMessage(). Returns whether body completed.
template<class Body>
bool attempt(Body&& body)
{
    // Cleared before the body runs, so a call that succeeds leaves an empty message rather than
    // the previous call's reason.
    lastMessage.clear();
    try {
        body();
        return true;
    } catch (const PricingError& e) {
        // The reason a check or a model gives is already a full sentence for the user, so it is
        // kept word for word.
        lastMessage = e.what();
    } catch (const std::bad_alloc&) {
        lastMessage = "There is not enough memory for this calculation.";
    } catch (const std::exception& e) {
        lastMessage = std::string("The calculation failed: ") + e.what();
    } catch (...) {
        lastMessage = "The calculation failed.";
    }
    // Reached only through one of the handlers above.
    return false;
}

// Results pass through these on the way out: a value that is not finite is refused rather than
// shown, and a price a rounding error below zero (far out of the money) is 0.
double price(double x)
{
    // NaN or infinity is refused with a reason rather than being shown as a price.
    if (!std::isfinite(x))
        throw PricingError("The method gives no finite price for these parameters.");
    // For example, -1e-17 from rounding becomes 0.
    return std::max(x, 0.0);
}

double finiteValue(double x)
{
    if (!std::isfinite(x))
        throw PricingError("The method gives no finite value for these parameters.");
    return x;
}

// Only the price is clamped; the Greeks are just checked, since a negative delta or theta is a
// real value. The braced list is evaluated left to right, so the first member that is not finite
// decides the message.
Valuation finiteValue(Valuation v)
{
    return {price(v.price), finiteValue(v.delta), finiteValue(v.gamma), finiteValue(v.vega), finiteValue(v.theta)};
}

// Takes a copy and returns it so the helpers below can chain it. An empty reason means the
// parameters are accepted.
OptionParams checked(OptionParams p)
{
    if (std::string reason = checkOptionParams(p); !reason.empty())
        throw PricingError(reason);
    return p;
}

// Every entry point takes its arguments in its own order (bsop starts r, T, K, S; baw starts S, r,
// T, K), and they all meet in this one layout. cp is cast to OptionType unchecked here;
// checkOptionParams refuses any value that is neither Call nor Put.
OptionParams params(int16_t cp, double S, double K, double r, double q, double sigma, double T)
{
    return checked({static_cast<OptionType>(cp), S, K, r, q, sigma, T});
}

// A null array is refused before any ORBOP_PR_ index is read.
OptionParams fromArray(int16_t cp, const double* pr)
{
    if (!pr)
        throw PricingError("No parameters were given.");
    return params(cp, pr[ORBOP_PR_SPOT], pr[ORBOP_PR_STRIKE], pr[ORBOP_PR_RATE], pr[ORBOP_PR_YIELD], pr[ORBOP_PR_VOL],
                  pr[ORBOP_PR_YEARS]);
}

// For a search, the volatility is only where to start.
OptionParams searchParams(OptionParams p)
{
    // The negated test also catches NaN. For example, a volatility of 0 or 15 becomes 0.25, so
    // checked() does not refuse a search because of a starting value the search does not need.
    if (!(p.vol > 0.0 && p.vol <= 10.0))
        p.vol = kDefaultStartVol;
    return checked(p);
}

// Called inside attempt, so a null result array becomes a refusal with a message rather than a
// crash.
void requireResults(const double* res)
{
    if (!res)
        throw PricingError("No result array was given.");
}

void writeValuation(double* res, const Valuation& v)
{
    res[ORBOP_RES_PRICE] = v.price;
    res[ORBOP_RES_DELTA] = v.delta;
    res[ORBOP_RES_GAMMA] = v.gamma;
    res[ORBOP_RES_VEGA] = v.vega;
    res[ORBOP_RES_THETA] = v.theta;
}

// Tolerates a null array: it puts -1 in the price slot and NaN in the Greek slots.
void writeRefusal(double* res)
{
    if (res)
        writeValuation(res, {kRefusedPrice, kNaN, kNaN, kNaN, kNaN});
}

// res is written only after every member has passed finiteValue. A failure therefore never leaves
// half a valuation in the array: the caller gets either the full valuation and its price, or the
// refusal values and -1.
double binomialInto(OptionType type, int16_t n, const double* pr, double* res)
{
    Valuation v;
    if (!attempt([&] {
            requireResults(res);
            v = finiteValue(binomialAmerican(fromArray(static_cast<int16_t>(type), pr), n));
        })) {
        writeRefusal(res);
        return kRefusedPrice;
    }
    writeValuation(res, v);
    return v.price;
}

// result starts as minus the caller's starting u, or -1 when that u is unusable. A negative value
// marks failure, the same convention searchUpFactor uses. The growth factor R is checked here
// directly, since these arguments do not go through checkOptionParams.
double upFactor(OptionType type, int16_t n, double S, double K, double u, double R, double T, double V, double h,
                int16_t maxit, double tol)
{
    double result = -(std::isfinite(u) && u > 0.0 ? u : 1.0);
    attempt([&] {
        auto positive = [](double x) { return std::isfinite(x) && x > 0.0; };
        if (n < 1 || n > kMaxSteps)
            throw PricingError("The lattice takes 1 to " + std::to_string(kMaxSteps) + " steps.");
        if (!positive(S) || !positive(K) || !positive(R) || !positive(T))
            throw PricingError("The asset price, strike, growth factor and maturity must be above zero.");
        if (!positive(V))
            throw PricingError("The option price must be above zero.");
        if (!positive(h) || !positive(tol) || maxit < 1)
            throw PricingError("The search needs a step and a tolerance above zero and at least "
                               "one iteration.");
        result = searchUpFactor(type, n, S, K, u, R, V, {h, maxit, tol});
        // searchUpFactor returns minus its last u when it stops without meeting the tolerance. For
        // example, a search that stops at 1.2 returns -1.2. The throw only records the message;
        // result still holds -1.2, and that is what the caller receives.
        if (result < 0.0)
            throw PricingError("Unable to converge: no up factor matches the option price within "
                               + std::to_string(maxit) + " iterations.");
    });
    return result;
}

}  // namespace

extern "C" {

// Only the array is checked, so the type is fixed to a call. Returns 0 when the parameters are
// accepted and -1 when refused, with the reason available from orbopLastMessage.
int16_t CheckOpPar(void* /*window*/, const double* pr)
{
    return attempt([&] { fromArray(ORBOP_CALL, pr); }) ? 0 : -1;
}

// The pointer is valid until the next entry point called on this thread clears the string.
const char* orbopLastMessage(void)
{
    return lastMessage.c_str();
}

double bsop(int16_t cp, double r, double T, double K, double S, double sigma, double q)
{
    // If params or the model throws, out stays -1.
    double out = kRefusedPrice;
    attempt([&] { out = price(blackScholes(params(cp, S, K, r, q, sigma, T)).price); });
    return out;
}

double delta(int16_t cp, double r, double T, double K, double S, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(blackScholes(params(cp, S, K, r, q, sigma, T)).delta); });
    return out;
}

double theta(int16_t cp, double r, double T, double K, double S, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(blackScholes(params(cp, S, K, r, q, sigma, T)).theta); });
    return out;
}

// No cp argument: under Black-Scholes, a call and a put with the same inputs share gamma and vega,
// so the call is priced.
double bsGamma(double r, double T, double K, double S, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(blackScholes(params(ORBOP_CALL, S, K, r, q, sigma, T)).gamma); });
    return out;
}

double vega(double r, double T, double K, double S, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(blackScholes(params(ORBOP_CALL, S, K, r, q, sigma, T)).vega); });
    return out;
}

double impvol(int16_t cp, double r, double T, double K, double S, double sigma, double accuracy, double V, double q,
              int16_t maxit)
{
    double out = kRefusedVol;
    attempt([&] {
        // sigma goes through searchParams because here it is only where the search starts.
        out = blackScholesImpliedVol(searchParams({static_cast<OptionType>(cp), S, K, r, q, sigma, T}), V,
                                     {accuracy, maxit});
    });
    return out;
}

double baw(int16_t cp, double S, double r, double T, double K, double sigma, double q)
{
    double out = kRefusedPrice;
    attempt([&] { out = price(bawPrice(params(cp, S, K, r, q, sigma, T))); });
    return out;
}

double bawvol(int16_t cp, double S, double r, double T, double K, double sigma, double q, double V)
{
    double out = kRefusedVol;
    // The caller gives no accuracy or iteration limit, so the search's default settings are used.
    attempt([&] { out = bawImpliedVol(searchParams({static_cast<OptionType>(cp), S, K, r, q, sigma, T}), V, {}); });
    return out;
}

double bawdel(int16_t cp, double S, double r, double T, double K, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(bawDelta(params(cp, S, K, r, q, sigma, T))); });
    return out;
}

double bawgam(int16_t cp, double S, double r, double T, double K, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(bawGamma(params(cp, S, K, r, q, sigma, T))); });
    return out;
}

double bawvega(int16_t cp, double S, double r, double T, double K, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(bawVega(params(cp, S, K, r, q, sigma, T))); });
    return out;
}

double bawtheta(int16_t cp, double S, double r, double T, double K, double sigma, double q)
{
    double out = kNaN;
    attempt([&] { out = finiteValue(bawTheta(params(cp, S, K, r, q, sigma, T))); });
    return out;
}

double amcall(int16_t n, const double* pr, double* res)
{
    return binomialInto(OptionType::Call, n, pr, res);
}

double amput(int16_t n, const double* pr, double* res)
{
    return binomialInto(OptionType::Put, n, pr, res);
}

double binvol(int16_t cp, int16_t n, double S, double K, double sigma, double r, double T, double q, double V)
{
    double out = kRefusedVol;
    attempt([&] {
        // n is checked inside binomialImpliedVol by checkSteps.
        out = binomialImpliedVol(searchParams({static_cast<OptionType>(cp), S, K, r, q, sigma, T}), n, V, {});
    });
    return out;
}

double cbinud(int16_t n, double S, double K, double u, double R, double T, double V, double h, int16_t maxit,
              double tol)
{
    return upFactor(OptionType::Call, n, S, K, u, R, T, V, h, maxit, tol);
}

double pbinud(int16_t n, double S, double K, double u, double R, double T, double V, double h, int16_t maxit,
              double tol)
{
    return upFactor(OptionType::Put, n, S, K, u, R, T, V, h, maxit, tol);
}

// Only validates the grid and top price; nothing is stored. Returns 0 when accepted and -2 when
// refused. findif and difvol receive their grid sizes again as arguments.
int16_t setdif(int16_t assetGrid, double maxPrice)
{
    return attempt([&] {
        if (assetGrid < kMinAssetGrid || assetGrid > kMaxGrid)
            throw PricingError("The asset grid takes " + std::to_string(kMinAssetGrid) + " to "
                               + std::to_string(kMaxGrid) + " points.");
        if (!std::isfinite(maxPrice) || maxPrice <= 0.0)
            throw PricingError("The maximum asset price must be above zero.");
    })
        ? 0
        : -2;
}

double findif(int16_t cp, double r, double T, double K, double S, double sigma, double q, int16_t assetGrid,
              int16_t timeGrid, double maxPrice)
{
    double out = kRefusedPrice;
    attempt([&] {
        const OptionParams p = params(cp, S, K, r, q, sigma, T);
        if (!(maxPrice > S))  // 0 would mean QuantLib's own grid top inside the library
            throw PricingError("The maximum asset price must lie above the asset price.");
        out = price(finiteDifferenceAmerican(p, assetGrid, timeGrid, maxPrice));
    });
    return out;
}

double difvol(int16_t cp, double r, double T, double K, double S, double sigma, double q, int16_t assetGrid,
              int16_t timeGrid, double maxPrice, double V, int16_t maxit, double tol)
{
    double out = kRefusedVol;
    attempt([&] {
        const OptionParams p = searchParams({static_cast<OptionType>(cp), S, K, r, q, sigma, T});
        if (!(maxPrice > S))
            throw PricingError("The maximum asset price must lie above the asset price.");
        out = finiteDifferenceImpliedVol(p, assetGrid, timeGrid, maxPrice, V, {tol, maxit});
    });
    return out;
}

// Nothing to free (see setdif); the last message stays, since the calculator calls this between
// findif or difvol and reading their result.
void cleanit(void) { }

int16_t CallTrino(int16_t cp, const double* pr, int16_t mode, double V, int16_t n, double* res)
{
    if (mode == ORBOP_TRINO_PRICE) {
        Valuation v;
        if (!attempt([&] {
                requireResults(res);
                v = finiteValue(trinomial(fromArray(cp, pr), n));
            })) {
            writeRefusal(res);
            return -1;
        }
        writeValuation(res, v);
        return 0;
    }
    if (mode == ORBOP_TRINO_IMPLIED) {
        double vol = kRefusedVol;
        const bool ok = attempt([&] {
            requireResults(res);
            // The array is read inline rather than through fromArray, because fromArray would pass
            // the volatility to checked() and refuse a starting value of 0. The null check
            // fromArray would do is therefore repeated here.
            if (!pr)
                throw PricingError("No parameters were given.");
            const OptionParams p =
                searchParams({static_cast<OptionType>(cp), pr[ORBOP_PR_SPOT], pr[ORBOP_PR_STRIKE], pr[ORBOP_PR_RATE],
                              pr[ORBOP_PR_YIELD], pr[ORBOP_PR_VOL], pr[ORBOP_PR_YEARS]});
            vol = trinomialImpliedVol(p, n, V, {});
        });
        // Writes the found volatility, or -1 on failure; only the implied volatility slot is
        // touched.
        if (res)
            res[ORBOP_RES_IMPLIED_VOL] = vol;
        return ok ? 0 : -1;
    }
    // attempt is used here only to record the message.
    attempt([] { throw PricingError("Unknown trinomial mode (1001 prices, 2001 finds the implied volatility)."); });
    return -1;
}

}  // extern "C"
