// SPDX-License-Identifier: MIT
#include "calc/pricinglib/OptionLibrary.h"

namespace orb {

OptionLibrary::OptionLibrary(QStringList searchDirectories)
    : library_(QStringLiteral("orbop32"), std::move(searchDirectories))
{
}

const OptionFunctions& OptionLibrary::functions()
{
    // The first call resolves every entry point at once and caches them. If any lookup throws,
    // functions_ stays empty, so the next call tries the whole set again. Later calls after a
    // success return the cache without touching the library.
    if (!functions_) {
        PricingLibrary& l = library_;
        functions_ = OptionFunctions{
            l.function<CheckOpParFn>("CheckOpPar"),
            l.function<OrbopLastMessageFn>("orbopLastMessage"),
            l.function<BsopFn>("bsop"),
            l.function<DeltaFn>("delta"),
            l.function<GammaFn>("gamma"),
            l.function<VegaFn>("vega"),
            l.function<ThetaFn>("theta"),
            l.function<ImpvolFn>("impvol"),
            l.function<BawFn>("baw"),
            l.function<BawvolFn>("bawvol"),
            l.function<BawdelFn>("bawdel"),
            l.function<BawgamFn>("bawgam"),
            l.function<BawvegaFn>("bawvega"),
            l.function<BawthetaFn>("bawtheta"),
            l.function<AmcallFn>("amcall"),
            l.function<AmputFn>("amput"),
            l.function<BinvolFn>("binvol"),
            l.function<CbinudFn>("cbinud"),
            l.function<PbinudFn>("pbinud"),
            l.function<SetdifFn>("setdif"),
            l.function<FindifFn>("findif"),
            l.function<DifvolFn>("difvol"),
            l.function<CleanitFn>("cleanit"),
            l.function<CallTrinoFn>("CallTrino"),
        };
    }
    return *functions_;
}

QString OptionLibrary::lastMessage()
{
    const char* text = functions().orbopLastMessage();
    // A null pointer from the library gives an empty string, and any other text is read as UTF-8.
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace orb
