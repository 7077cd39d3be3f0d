// SPDX-License-Identifier: MIT
// Placement of the chart window's controls, in twips as the window was
// designed: the plot grows with the window once there is room, the axis
// boxes follow its edges and the books sit below it.
#include "charts/ui/frmRazidiGraph.h"

#include "common/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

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
    const int innerWidth = central_->width() * 15;
    const int innerHeight = central_->height() * 15;

    int plotWidth = pbox_->width() * 15;
    int plotHeight = pbox_->height() * 15;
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

    const int gridTop = plotBottom + boxHeight;
    grdBid_->setGeometry(twipsRect(margin, gridTop, gridWidth, gridHeight));
    grdAsk_->setGeometry(twipsRect(margin + gridWidth + 60, gridTop, gridWidth, gridHeight));
    grdMyBid_->setGeometry(grdBid_->geometry());
    grdMyAsk_->setGeometry(grdAsk_->geometry());
    const int infoLeft = margin + 2 * gridWidth + 200;
    for (std::size_t i = 0; i < infoLabels_.size(); ++i)
        infoLabels_[i]->setGeometry(
            twipsRect(infoLeft, gridTop + static_cast<int>(i) * infoHeight, infoWidth, infoHeight));
}

}  // namespace orb
