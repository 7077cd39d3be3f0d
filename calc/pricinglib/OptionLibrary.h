// SPDX-License-Identifier: MIT
#pragma once

#include "calc/pricinglib/PricingLibrary.h"
#include "pricing/orbop32.h"

#include <optional>

namespace orb {

// The option library's functions, resolved together so that a library lacking
// any of them is refused before anything is priced.
struct OptionFunctions {
    CheckOpParFn CheckOpPar;
    OrbopLastMessageFn orbopLastMessage;
    BsopFn bsop;
    DeltaFn delta;
    GammaFn gamma;
    VegaFn vega;
    ThetaFn theta;
    ImpvolFn impvol;
    BawFn baw;
    BawvolFn bawvol;
    BawdelFn bawdel;
    BawgamFn bawgam;
    BawvegaFn bawvega;
    BawthetaFn bawtheta;
    AmcallFn amcall;
    AmputFn amput;
    BinvolFn binvol;
    CbinudFn cbinud;
    PbinudFn pbinud;
    SetdifFn setdif;
    FindifFn findif;
    DifvolFn difvol;
    CleanitFn cleanit;
    CallTrinoFn CallTrino;
};

// orbop32, loaded on first use.
class OptionLibrary final {
public:
    explicit OptionLibrary(QStringList searchDirectories = PricingLibrary::standardDirectories());

    // Throws AppError 53 or 48 while the library cannot be loaded.
    const OptionFunctions& functions();

    // The library's reason for its last refusal ("" when there was none).
    QString lastMessage();

private:
    PricingLibrary library_;
    std::optional<OptionFunctions> functions_;
};

}  // namespace orb
