// SPDX-License-Identifier: MIT
// Placement of the chart window's controls, in twips as the window was
// designed: the plot grows with the window once there is room, the axis
// boxes follow its edges and the books sit below it.
#include "charts/ui/frmRazidiGraph.h"

#include "common/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace orb {
namespace {

constexpr int margin = 30;
constexpr int plotLeft = 1000;
constexpr int plotTop = 0;
constexpr int boxWidth = 940;
constexpr int boxHeight = 240;
constexpr int axisBoxWidth = 700;
constexpr int legendHeight = 225;
constexpr int gridWidth = 2900;
constexpr int gridHeight = 1800;
constexpr int infoWidth = 3200;
// Eight lines in the height of the books, no gap: one line of the window's font each.
constexpr int infoHeight = gridHeight / 8;
constexpr int minPlotWidth = 3000;
constexpr int minPlotHeight = 2200;

}  // namespace

void frmRazidiGraph::layoutControls()
{
    const int innerWidth = pixelsToTwips(central_->width());
    const int innerHeight = pixelsToTwips(central_->height());

    int plotWidth = pixelsToTwips(pbox_->width());
    int plotHeight = pixelsToTwips(pbox_->height());
    if (innerWidth - plotLeft > minPlotWidth)
        plotWidth = innerWidth - plotLeft - 100;
    else if (plotWidth < minPlotWidth)
        plotWidth = minPlotWidth;
    if (innerHeight - gridHeight - 50 > minPlotHeight)
        plotHeight = innerHeight - gridHeight - 50 - 200;
    else if (plotHeight < minPlotHeight)
        plotHeight = minPlotHeight;
    pbox_->setGeometry(twipsRect(plotLeft, plotTop, plotWidth, plotHeight));

    const int plotRight = plotLeft + plotWidth;
    const int plotBottom = plotTop + plotHeight;
    Text1_[0]->setGeometry(twipsRect(margin, plotTop, boxWidth, boxHeight));
    Text1_[1]->setGeometry(twipsRect(margin, plotBottom - boxHeight, boxWidth, boxHeight));
    Text1_[2]->setGeometry(twipsRect(plotLeft, plotBottom, axisBoxWidth, boxHeight));
    Text1_[3]->setGeometry(twipsRect(plotRight - axisBoxWidth, plotBottom, axisBoxWidth, boxHeight));
    const int pointLeft = plotLeft + axisBoxWidth;
    lblPoint_->setGeometry(twipsRect(pointLeft, plotBottom, plotRight - axisBoxWidth - pointLeft, boxHeight));

    // The legend stands in the margin between the two bounds.
    for (std::size_t i = 0; i < Label1_.size(); ++i) {
        const int top = plotTop + boxHeight + 60 + static_cast<int>(i) * (legendHeight + 15);
        Label1_[i]->setGeometry(twipsRect(margin, top, boxWidth, legendHeight));
    }

    // Each side's grids at least as wide as designed, wider when their texts need it.
    const auto sideWidth = [this](const QTableWidget* entire, const QTableWidget* mine) {
        return std::max(gridWidth, pixelsToTwips(std::max(bookGridWidth(*entire), bookGridWidth(*mine))));
    };
    const int bidWidth = sideWidth(grdBid_, grdMyBid_);
    const int askWidth = sideWidth(grdAsk_, grdMyAsk_);
    const int gridTop = plotBottom + boxHeight;
    grdBid_->setGeometry(twipsRect(margin, gridTop, bidWidth, gridHeight));
    grdAsk_->setGeometry(twipsRect(margin + bidWidth + 60, gridTop, askWidth, gridHeight));
    grdMyBid_->setGeometry(grdBid_->geometry());
    grdMyAsk_->setGeometry(grdAsk_->geometry());
    const int infoLeft = margin + bidWidth + 60 + askWidth + 140;
    for (std::size_t i = 0; i < infoLabels_.size(); ++i)
        infoLabels_[i]->setGeometry(
            twipsRect(infoLeft, gridTop + static_cast<int>(i) * infoHeight, infoWidth, infoHeight));
}

}  // namespace orb
