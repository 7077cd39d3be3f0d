// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace orb::test {

// The controls of a window whose text does not fit them on this platform's
// fonts: labels (a word-wrapped one within its lines), buttons and frame
// titles, each named "objectName: text".
inline QStringList clippedTexts(const QWidget& window)
{
    QStringList clipped;
    const auto check = [&clipped](const QWidget& w, const QString& text, int needed, int room) {
        if (needed > room)
            clipped << w.objectName() + QStringLiteral(": ") + text;
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap())
            check(*label, label->text(), metrics.boundingRect(room, Qt::TextWordWrap, label->text()).height(),
                  room.height());
        else
            check(*label, label->text(), metrics.horizontalAdvance(label->text()), room.width());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            continue;
        // Buttons need a margin either side; radio buttons their indicator.
        const int extra = qobject_cast<const QGroupBox*>(button) ? 0 : button->inherits("QRadioButton") ? 24 : 8;
        check(*button, text, button->fontMetrics().horizontalAdvance(text) + extra, button->width());
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        check(*box, box->title(), box->fontMetrics().horizontalAdvance(box->title()) + 16, box->width());
    return clipped;
}

}  // namespace orb::test
