// SPDX-License-Identifier: MIT
// The security rows: element i of the twelve row arrays, built once and
// never removed, placed 25 twips below element i - 1 and moved by VScroll1.
#include "common/ui/Twips.h"
#include "trading/state/ClientState.h"
#include "trading/ui/RowArrays.h"
#include "trading/ui/frmRazidi.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace orb {
namespace {

constexpr int headerBottom = rowarrays::headerTop + rowarrays::rowHeight;
constexpr int glyphSize = 16;

// The small pictures of the six row images, by array position.
QPixmap drawGlyph(std::size_t kind)
{
    QPixmap pixmap(glyphSize, glyphSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor bidColour(192, 0, 0), askColour(0, 0, 128), marginColour(0, 128, 0);
    auto triangle = [&p](const QColor& colour, bool up) {
        QPainterPath path;
        const qreal top = up ? 2 : 14, bottom = up ? 14 : 2;
        path.moveTo(8, top);
        path.lineTo(15, bottom);
        path.lineTo(1, bottom);
        path.closeSubpath();
        p.fillPath(path, colour);
    };
    auto disc = [&p](const QColor& colour, const char* letter) {
        p.setBrush(colour);
        p.drawEllipse(1, 1, 14, 14);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, glyphSize, glyphSize), Qt::AlignCenter, QString::fromLatin1(letter));
    };
    switch (kind) {
    case 0: triangle(bidColour, true); break;   // raise bid
    case 1: disc(bidColour, "S"); break;        // sell to the bid
    case 2: triangle(askColour, false); break;  // lower ask
    case 3: disc(askColour, "B"); break;        // buy at the ask
    case 4: disc(marginColour, "+"); break;     // margin buy
    default: disc(marginColour, "-"); break;    // margin sell, short sale
    }
    return pixmap;
}

// Every control of a row, labels then images.
template<typename F>
void forEachControl(const frmRazidi::RowControls& row, F&& f)
{
    for (QLabel* l : row.labels)
        f(l);
    for (QLabel* l : row.images)
        f(l);
}

}  // namespace

void frmRazidi::buildRow(int i)
{
    if (glyphs_[0].isNull())
        for (std::size_t k = 0; k < glyphs_.size(); ++k)
            glyphs_[k] = drawGlyph(k);

    RowControls row;
    const RowControls* element0 = rows_.empty() ? nullptr : &rows_.front();
    for (std::size_t k = 0; k < rowarrays::labels.size(); ++k) {
        const auto& a = rowarrays::labels[k];
        auto* l = new QLabel(FrameRazidi);
        l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(a.name)).arg(i));
        l->setGeometry(element0 ? element0->labels[k]->geometry()
                                : twipsRect(a.left, rowarrays::headerTop, a.width, rowarrays::rowHeight));
        row.labels[k] = l;
    }
    for (std::size_t k = 0; k < rowarrays::images.size(); ++k) {
        const auto& a = rowarrays::images[k];
        auto* l = new QLabel(FrameRazidi);
        l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(a.name)).arg(i));
        l->setGeometry(element0 ? element0->images[k]->geometry()
                                : twipsRect(a.left, rowarrays::headerTop, rowarrays::imageWidth, rowarrays::rowHeight));
        l->setAlignment(Qt::AlignCenter);
        if (i > 0)
            l->setPixmap(glyphs_[k]);
        row.images[k] = l;
    }
    rows_.push_back(row);
    watchRowClicks(row);
    if (i > 0) {
        for (QLabel* l : row.labels)
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        forEachControl(row, [this, i](QWidget* c) { placeRowControl(c, i); });
    } else {
        forEachControl(row, [](QWidget* c) { c->show(); });
    }
}

void frmRazidi::buildMissingRows()
{
    const auto wanted = static_cast<std::size_t>(state_.securities.nSecAlloc()) + 1;
    if (rows_.size() >= wanted)
        return;
    rows_.reserve(wanted);
    while (rows_.size() < wanted) {
        const int i = static_cast<int>(rows_.size());
        buildRow(i);
        syncRow(i);
    }
    updateScrollRange();
}

// Element i sits 25 twips below element i - 1 as the table is scrolled, and
// shows only below the header row and above the frame's bottom: rows out of
// view wait hidden, so a hundred rows cost what the dozen in view cost.
void frmRazidi::placeRowControl(QWidget* control, int row)
{
    const int top = rowarrays::rowTop(row) - VScroll1->value();
    control->move(control->x(), twips(top));
    control->setVisible(top >= headerBottom && twips(top) < FrameRazidi->height());
}

void frmRazidi::scrollRows()
{
    FrameRazidi->setUpdatesEnabled(false);
    for (std::size_t r = 1; r < rows_.size(); ++r)
        forEachControl(rows_[r], [this, r](QWidget* c) { placeRowControl(c, static_cast<int>(r)); });
    FrameRazidi->setUpdatesEnabled(true);
}

// The design range of 25000 twips, stretched when the rows run further so
// the last row can always be scrolled into view.
void frmRazidi::updateScrollRange()
{
    const int rowsBottom = rowarrays::rowTop(static_cast<int>(rows_.size())) + rowarrays::headerTop;
    const int frameHeight = pixelsToTwips(FrameRazidi->height());
    VScroll1->setRange(0, std::max(25000, rowsBottom) - frameHeight);
}

}  // namespace orb
