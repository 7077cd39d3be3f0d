// SPDX-License-Identifier: MIT
// The pricing libraries loaded by name, as the calculators load them: every name of their C
// interfaces resolves, and resolves into the library itself (dlsym on a library handle also
// searches its dependencies, so a name the library failed to export, `gamma` above all, would
// silently come from libm).
#include "pricing/orbbdt.h"
#include "pricing/orbop32.h"

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Owns one dlopen handle for a test's lifetime; copies are deleted so the destructor closes each
// handle once.
class Library {
public:
    // RTLD_NOW binds every reference at load, so a library with an unresolvable dependency fails
    // here and not at a later call; RTLD_LOCAL keeps its names from resolving libraries loaded
    // afterwards.
    explicit Library(const char* file)
        : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~Library()
    {
        // A failed dlopen leaves a null handle, which must not reach dlclose.
        if (handle_)
            dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    std::string file() const
    {
        link_map* map = nullptr;
        // The handle's link map holds the path the loader actually opened for the bare name;
        // canonicalising it lets it match dladdr's path for the same file.
        dlinfo(handle_, RTLD_DI_LINKMAP, &map);
        return realFile(map->l_name);
    }
    template<class Fn>
    Fn resolve(const char* name) const
    {
        // Null when the name does not resolve, so callers check the pointer before calling it.
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }
    // The file the symbol's definition comes from, or "" when it does not resolve.
    std::string definingFile(const char* name) const
    {
        // dlsym also searches the library's dependencies, so a hit alone proves nothing; dladdr
        // names the loaded object whose memory holds the address.
        void* symbol = dlsym(handle_, name);
        Dl_info info{};
        if (!symbol || !dladdr(symbol, &info) || !info.dli_fname)
            return {};
        return realFile(info.dli_fname);
    }

private:
    // realpath follows links such as a soname link to a versioned file; when it fails the path is
    // compared as given.
    static std::string realFile(const char* path)
    {
        char resolved[PATH_MAX];
        return realpath(path, resolved) ? resolved : path;
    }
    void* handle_;
};

void expectAllOwnNames(const char* file, std::initializer_list<const char*> names)
{
    Library library(file);
    ASSERT_TRUE(library.loaded()) << dlerror();
    const std::string own = library.file();
    // A substring check, so "liborbop32.so" still matches a canonical path ending in a versioned
    // name.
    EXPECT_NE(own.find(file), std::string::npos) << own;
    for (const char* name : names)
        EXPECT_EQ(library.definingFile(name), own) << name;
}

TEST(PricingLibrariesByName, OptionLibraryExportsEveryNameItself)
{
    expectAllOwnNames("liborbop32.so", {"CheckOpPar", "orbopLastMessage", "bsop",   "delta",  "gamma",   "vega",
                                        "theta",      "impvol",           "baw",    "bawvol", "bawdel",  "bawgam",
                                        "bawvega",    "bawtheta",         "amcall", "amput",  "binvol",  "cbinud",
                                        "pbinud",     "setdif",           "findif", "difvol", "cleanit", "CallTrino"});
}

TEST(PricingLibrariesByName, TreasuryLibraryExportsEveryNameItself)
{
    expectAllOwnNames("liborbbdt.so", {"cCalcTBill", "cCalcTBnd", "orbbdtLastMessage"});
}

TEST(PricingLibrariesByName, OptionFunctionsWorkThroughResolvedPointers)
{
    Library library("liborbop32.so");
    ASSERT_TRUE(library.loaded()) << dlerror();
    const auto bawFn = library.resolve<BawFn>("baw");
    const auto gammaFn = library.resolve<GammaFn>("gamma");
    const auto check = library.resolve<CheckOpParFn>("CheckOpPar");
    const auto message = library.resolve<OrbopLastMessageFn>("orbopLastMessage");
    ASSERT_TRUE(bawFn && gammaFn && check && message);

    EXPECT_NEAR(bawFn(ORBOP_PUT, 100, 0.08, 0.25, 100, 0.2, 0), 3.220141, 5e-7);
    // Black-Scholes gamma e^(-qT) n(d1) / (S sigma sqrt T), not libm's gamma function.
    const double S = 100, K = 90, r = 0.05, q = 0.02, s = 0.3, T = 0.5;
    const double d1 = (std::log(S / K) + (r - q + 0.5 * s * s) * T) / (s * std::sqrt(T));
    const double expected = std::exp(-q * T) * std::exp(-0.5 * d1 * d1) / std::sqrt(2 * M_PI) / (S * s * std::sqrt(T));
    // Arguments go in the order r, T, K, S, sigma, q; with d1 about 0.6735 the expected value is
    // fixed to 1e-12, which a libm gamma reached by mistake would not give.
    EXPECT_NEAR(gammaFn(r, T, K, S, s, q), expected, 1e-12);

    // An array with a negative entry must get a negative status and leave a non-empty message.
    const double bad[ORBOP_PR_SIZE] = {50, 0.25, 0.1, -1, 50, 0};
    EXPECT_LT(check(nullptr, bad), 0);
    EXPECT_STRNE(message(), "");
}

TEST(PricingLibrariesByName, TreasuryFunctionsWorkThroughResolvedPointers)
{
    Library library("liborbbdt.so");
    ASSERT_TRUE(library.loaded()) << dlerror();
    const auto billFn = library.resolve<CCalcTBillFn>("cCalcTBill");
    ASSERT_TRUE(billFn);
    OrbTreasuryRecord r{};
    r.kind = ORBBDT_KIND_BILL;
    r.discount = 4.1f;
    r.daysToMaturity = 91.0f;
    r.yearsToMaturity = 91.0f / 365.0f;
    r.faceHundreds = 1.0f;
    ASSERT_EQ(billFn(&r, 365.0), ORBBDT_OK);
    // 100 (1 - 0.041 x 91 / 360) = 98.963611, reached through the resolved pointer.
    EXPECT_NEAR(r.price, 98.963611, 1e-4);
}

}  // namespace
