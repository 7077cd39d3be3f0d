// SPDX-License-Identifier: MIT
#include "common/ui/DesignZoom.h"

#include "common/ui/GridFit.h"
#include "common/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orb {
namespace {

// The design's font: 9 points at 96 dots per inch.
constexpr double designFontPixels = 12;
constexpr double largestDesktopScale = 2.5;

const char* const designRectProperty = "orbDesignRect";
const char* const zoomedRectProperty = "orbZoomedRect";
const char* const designSizeProperty = "orbDesignSize";
const char* const zoomedSizeProperty = "orbZoomedSize";

double fontPixels(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    return font.pointSizeF() * dpi / 72;
}

QFont scaledFont(QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

int scaled(double value, double to)
{
    return static_cast<int>(std::lround(value * to));
}

// The rectangle at design scale 1: the one recorded at the last rescale
// while the control still stands there, else where it stands now.
QRectF designRect(const QWidget& w, double from)
{
    const QVariant zoomed = w.property(zoomedRectProperty);
    if (zoomed.isValid() && zoomed.toRect() == w.geometry())
        return w.property(designRectProperty).toRectF();
    const QRect g = w.geometry();
    return {g.x() / from, g.y() / from, g.width() / from, g.height() / from};
}

void rescaleControl(QWidget& w, double from, double to)
{
    const QRectF design = designRect(w, from);
    // Edges rather than sizes, so neighbours that touched still touch.
    const int left = scaled(design.left(), to);
    const int top = scaled(design.top(), to);
    const QRect r(left, top, scaled(design.right(), to) - left, scaled(design.bottom(), to) - top);
    w.setGeometry(r);
    w.setProperty(designRectProperty, design);
    w.setProperty(zoomedRectProperty, r);
}

// A window keeps its place on the screen; only its size follows the scale
// (from the size recorded at the last rescale while the trader left it so).
void rescaleWindowSize(QWidget& window, double from, double to)
{
    const QVariant zoomed = window.property(zoomedSizeProperty);
    const QSizeF design = zoomed.isValid() && zoomed.toSize() == window.size()
        ? window.property(designSizeProperty).toSizeF()
        : QSizeF(window.width() / from, window.height() / from);
    window.resize(scaled(design.width(), to), scaled(design.height(), to));
    window.setProperty(designSizeProperty, design);
    window.setProperty(zoomedSizeProperty, window.size());
}

void rescaleSections(QHeaderView& header, double ratio)
{
    // Setting the default size resizes every section to it: keep them first.
    std::vector<int> sizes;
    sizes.reserve(static_cast<std::size_t>(header.count()));
    for (int i = 0; i < header.count(); ++i)
        sizes.push_back(header.sectionSize(i));
    header.setDefaultSectionSize(std::max(1, scaled(header.defaultSectionSize(), ratio)));
    for (int i = 0; i < header.count(); ++i)
        header.resizeSection(i, std::max(1, scaled(sizes[static_cast<std::size_t>(i)], ratio)));
}

// After the font changed: every column keeps room for its texts.
void widenGrids(QWidget& window)
{
    for (QTableView* grid : window.findChildren<QTableView*>())
        widenColumnsToText(*grid);
}

bool inParentLayout(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(&w) >= 0;
}

// Plain containers place their children by hand; other widgets (scroll
// areas, spin boxes, combo boxes) place their inner parts themselves.
bool placesChildrenByHand(const QWidget& w)
{
    if (qobject_cast<const QAbstractScrollArea*>(&w))
        return false;
    return w.metaObject() == &QWidget::staticMetaObject || w.inherits("QMainWindow")
        || qobject_cast<const QGroupBox*>(&w) || w.metaObject() == &QFrame::staticMetaObject;
}

void rescaleChildren(QWidget& parent, double from, double to)
{
    for (QObject* child : parent.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (!inParentLayout(*w))
            rescaleControl(*w, from, to);
        if (auto* table = qobject_cast<QTableView*>(w)) {
            rescaleSections(*table->horizontalHeader(), to / from);
            rescaleSections(*table->verticalHeader(), to / from);
        }
        if (placesChildrenByHand(*w))
            rescaleChildren(*w, from, to);
    }
}

bool isZoomedWindow(const QWidget& w)
{
    const Qt::WindowType type = w.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && !qobject_cast<const QMenu*>(&w);
}

}  // namespace

void rescaleWindow(QWidget& window, double from, double to)
{
    if (from <= 0 || to <= 0 || from == to)
        return;
    rescaleChildren(window, from, to);
    // Last, so a window that places its controls on resize places them at the new scale.
    rescaleWindowSize(window, from, to);
}

DesignZoom::DesignZoom(QObject* parent)
    : QObject(parent)
    , desktopFont_(QApplication::font())
    , previousScale_(designScale())
    , desktopScale_(std::clamp(fontPixels(desktopFont_) / designFontPixels, 1.0, largestDesktopScale))
{
    apply(100);
}

DesignZoom::~DesignZoom()
{
    setDesignScale(previousScale_);
    QApplication::setFont(desktopFont_);
}

void DesignZoom::zoomIn()
{
    const auto next = std::upper_bound(steps.begin(), steps.end(), percent_);
    if (next != steps.end())
        setPercent(*next);
}

void DesignZoom::zoomOut()
{
    const auto below = std::lower_bound(steps.begin(), steps.end(), percent_);
    if (below != steps.begin())
        setPercent(*std::prev(below));
}

void DesignZoom::setPercent(int percent)
{
    percent = std::clamp(percent, steps.front(), steps.back());
    if (percent == percent_)
        return;
    apply(percent);
}

void DesignZoom::apply(int percent)
{
    const double from = designScale();
    const double to = desktopScale_ * percent / 100.0;
    percent_ = percent;
    setDesignScale(to);
    // Grids first, then the font: rows only ever grow to fit a larger font.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isZoomedWindow(*window))
            rescaleWindow(*window, from, to);
    QApplication::setFont(scaledFont(desktopFont_, percent / 100.0));
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isZoomedWindow(*window))
            widenGrids(*window);
    Q_EMIT zoomed(to);
}

}  // namespace orb
