// SPDX-License-Identifier: MIT
#pragma once

#include "trading/state/MarketData.h"
#include "trading/state/SecurityRecord.h"
#include "trading/state/SecurityRow.h"

#include <vector>

namespace orb {

// Everything kept per security number s = 1..n.
struct Security {
    SecurityRow row;
    SecurityRecord record;
    float maxQty = defaultMaxQty;  // largest quantity one order may carry

    static constexpr float defaultMaxQty = 25000;
};

// The security table: the header row, the securities built so far and the
// market-data table. Securities are only ever added. A security number that
// names no built row (0, negative, beyond the rows) finds nothing: 0 would
// otherwise address the header.
class SecurityTable {
public:
    // More rows than a classroom case ever has; a larger count is refused
    // rather than building hundreds of thousands of controls.
    static constexpr int maxSecurities = 1000;

    SecurityTable();

    int nSecAlloc() const { return static_cast<int>(securities_.size()); }

    SecurityRow& header() { return header_; }
    const SecurityRow& header() const { return header_; }

    Security* at(int s);
    const Security* at(int s) const;

    // Builds the securities up to n (never fewer than already built); every
    // security up to n gets the default largest quantity and fresh legends.
    // n above maxSecurities throws AppError and changes nothing.
    void LoadControls(int n);

    MarketData& mktData() { return mktData_; }
    const MarketData& mktData() const { return mktData_; }

    // Security s's cell of the market-data table; nullptr unless s is built.
    QString* mktCell(int s, int column);

private:
    SecurityRow header_;
    std::vector<Security> securities_;
    MarketData mktData_;
};

}  // namespace orb
