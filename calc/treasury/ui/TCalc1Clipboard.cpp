// SPDX-License-Identifier: MIT
#include "calc/treasury/ui/TCalc1.h"

#include "calc/option/ui/ClipboardLines.h"
#include "common/numeric/NumberFormat.h"

#include <QLineEdit>

namespace orb {

void TCalc1::copyValues(int record, bool price, bool yield)
{
    // Record 0 is the bill and record 1 the bond. The price comes before the yield, one per line,
    // so "price and yield" copies two lines.
    const OrbTreasuryRecord& r = tsyRec_[record];
    QStringList lines;
    if (price)
        lines << formatNumber(r.price, u"#####00.000##");
    if (yield)
        lines << formatNumber(r.yield, u"####0.00######");
    putClipboardLines(lines);
}

void TCalc1::copyParameters(std::initializer_list<int> boxes)
{
    QStringList lines;
    // Box texts are copied exactly as typed, without being parsed again.
    for (int i : boxes)
        lines << TBText[i]->text();
    putClipboardLines(lines);
}

}  // namespace orb
