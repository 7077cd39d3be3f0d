// SPDX-License-Identifier: MIT
#include "common/ui/TextWidths.h"

namespace orb {

int TextWidths::advance(const QFontMetrics& metrics, const QString& text)
{
    // A different font, or a cache already holding maxTexts (4096) entries, empties the cache
    // before the lookup, which keeps its size bounded.
    if (metrics_ != metrics || advances_.size() >= maxTexts) {
        metrics_ = metrics;
        advances_.clear();
    }
    if (const auto known = advances_.constFind(text); known != advances_.constEnd())
        return *known;
    const int width = metrics.horizontalAdvance(text);
    advances_.insert(text, width);
    return width;
}

}  // namespace orb
