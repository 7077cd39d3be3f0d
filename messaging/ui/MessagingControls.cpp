// SPDX-License-Identifier: MIT
#include "messaging/ui/MessagingControls.h"

#include "common/ui/Grids.h"
#include "info/ui/GridWindowStyle.h"
#include "info/ui/WindowFitting.h"
#include "trading/state/LabelText.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace orb {
namespace {

bool fits(const QLabel& label, const QString& text)
{
    // The text is word-wrapped inside the label's contents rectangle; it fits only if both its
    // height and its width stay within it.
    const QRect room = label.contentsRect();
    const QRect needed = label.fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return needed.height() <= room.height() && needed.width() <= room.width();
}

}  // namespace

QLabel* namedLabel(QWidget* parent, const char* name, QRect geometry, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLabel* noticeLabel(QWidget* parent, const char* name, QRect geometry)
{
    QLabel* label = namedLabel(parent, name, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Notices are plain text, never markup a peer could style.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

void setBackground(QWidget& control, std::optional<Rgb> colour)
{
    QPalette p = control.palette();
    // With no colour, the control takes its parent's window colour, so a parent widget is
    // required.
    const QColor wanted =
        colour ? QColor(colour->r, colour->g, colour->b) : control.parentWidget()->palette().color(QPalette::Window);
    // The palette is set only when the colour really changes, which avoids needless repaints.
    if (p.color(QPalette::Window) != wanted) {
        p.setColor(QPalette::Window, wanted);
        control.setPalette(p);
    }
    // Auto-fill is on only for an explicit colour; otherwise the parent shows through.
    control.setAutoFillBackground(colour.has_value());
}

void setFittedText(QLabel& label, const QString& text)
{
    QString shown = text;
    // Text that does not fit loses one character at a time until what is left, plus "…", fits.
    // Text that cannot fit at all becomes a lone "…".
    if (!fits(label, text)) {
        const QString ellipsis(QChar(0x2026));
        // Word-wrapped lines do not shrink evenly: cut until the rest fits.
        while (!shown.isEmpty() && !fits(label, shown + ellipsis))
            shown.chop(1);
        shown += ellipsis;
    }
    // setText is skipped when the shown text is unchanged.
    if (label.text() != shown)
        label.setText(shown);
    // The tooltip carries the full text only when it was cut, and is cleared otherwise.
    label.setToolTip(shown == text ? QString() : text);
}

void showNotice(QLabel& label, const LabelText& text)
{
    setFittedText(label, text.caption);
    setBackground(label, text.background);
}

void showTextRows(QTableWidget& grid, const QStringList& titles, const std::vector<QStringList>& rows)
{
    grid.setUpdatesEnabled(false);
    grid.clearContents();
    grid.setColumnCount(static_cast<int>(titles.size()));
    // Row 0 holds the titles, which is why rows are counted from 1 for clicks on data rows.
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (int c = 0; c < titles.size(); ++c)
        cellItem(grid, 0, c)->setText(titles[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < titles.size() && c < rows[r].size(); ++c)
            cellItem(grid, static_cast<int>(r) + 1, c)->setText(rows[r][c]);
    markFixedCells(grid, 1, 0);
    // Every column is fitted to its contents using the grid's own font.
    for (int c = 0; c < titles.size(); ++c)
        fitGridColumn(grid.font(), grid, c);
    grid.setUpdatesEnabled(true);
}

}  // namespace orb
