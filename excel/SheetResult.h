// SPDX-License-Identifier: MIT
#pragma once

#include "common/Result.h"

namespace orb::sheet {

// The spreadsheet layer never throws across its interface: every call
// returns the client's one result type, a value or the refusal that took its
// place, in words a trader can read ("Calc is not running", "the sheet
// \"History\" no longer exists"). These are its names for it.
using orb::Refusal;

template<class T>
using SheetResult = Result<T>;

// A call that gives nothing back but may be refused.
using SheetStatus = Check;

inline SheetStatus done()
{
    return {};
}

}  // namespace orb::sheet
