// SPDX-License-Identifier: MIT
#include "trading/state/SecurityTable.h"

#include "common/AppError.h"

namespace orb {

SecurityTable::SecurityTable()
    : header_(SecurityRow::header())
{
}

Security* SecurityTable::at(int s)
{
    // Numbers run from 1, so security s lives at index s - 1. Example: with 3 built, at(3) is
    // index 2, while at(0) and at(4) give nullptr.
    return s >= 1 && s <= nSecAlloc() ? &securities_[static_cast<std::size_t>(s - 1)] : nullptr;
}

const Security* SecurityTable::at(int s) const
{
    return s >= 1 && s <= nSecAlloc() ? &securities_[static_cast<std::size_t>(s - 1)] : nullptr;
}

QString* SecurityTable::mktCell(int s, int column)
{
    // Checking at(s) first makes the row access safe. Market-data rows are grown together with the
    // securities, so every built s has a row.
    return at(s) ? &mktData_.cell(s, column) : nullptr;
}

void SecurityTable::LoadControls(int n)
{
    // The check comes before any change, so a refused count leaves the table as it was.
    if (n > maxSecurities)
        throw AppError(
            AppError::General,
            QStringLiteral("The market announced %1 securities; at most %2 can be shown").arg(n).arg(maxSecurities));
    if (n <= 0)
        return;
    if (nSecAlloc() < n) {
        securities_.reserve(static_cast<std::size_t>(n));
        // Rows are only appended; a smaller n never removes any.
        while (nSecAlloc() < n)
            securities_.push_back({SecurityRow::builtFrom(header_), {}, Security::defaultMaxQty});
        mktData_.resize(n);
    }
    // The reset covers securities 1..n only. Securities built earlier beyond n keep their largest
    // quantity and legends.
    for (int s = 1; s <= n; ++s) {
        Security& sec = securities_[static_cast<std::size_t>(s - 1)];
        sec.maxQty = Security::defaultMaxQty;
        sec.record.resetLegends();
    }
}

}  // namespace orb
