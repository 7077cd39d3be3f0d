// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <optional>

namespace orb {

// The advances of texts in one font, remembered: measuring a text costs more
// than drawing it, and a book's prices, quantities and trader IDs come back
// again and again. A change of font, or too many texts, starts afresh.
class TextWidths {
public:
    int advance(const QFontMetrics& metrics, const QString& text);

private:
    static constexpr qsizetype maxTexts = 4096;

    std::optional<QFontMetrics> metrics_;
    QHash<QString, int> advances_;
};

}  // namespace orb
