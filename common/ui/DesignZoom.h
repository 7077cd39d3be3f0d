// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QObject>

#include <array>

class QWidget;

namespace orb {

// How large every window is drawn: the trader's zoom setting (80% to 200%,
// Ctrl++ and Ctrl+-) times the desktop's font scale, so a client projected
// on a classroom wall, or run on a desktop set to larger fonts, keeps its
// proportions and every text keeps its room. It sets the design scale of
// the twips layouts and the application font together, and rescales the
// windows already built. One per client session; the application font and
// the design scale return to what they were when it ends.
class DesignZoom final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignZoom)

public:
    static constexpr std::array<int, 8> steps = {80, 90, 100, 110, 125, 150, 175, 200};

    explicit DesignZoom(QObject* parent = nullptr);
    ~DesignZoom() override;

    int percent() const { return percent_; }
    // The desktop's font against the design's 9-point font at 96 dots per inch.
    double desktopScale() const { return desktopScale_; }

    // The next step up or down; nothing beyond the ends.
    void zoomIn();
    void zoomOut();
    // Any percentage from 80 to 200 (others are brought into that range).
    void setPercent(int percent);

Q_SIGNALS:
    // The windows have been rescaled; layouts that place controls as they
    // run (scrolled rows) place them again.
    void zoomed(double designScale);

private:
    void apply(int percent);

    QFont desktopFont_;
    double previousScale_;
    double desktopScale_;
    int percent_ = 100;
};

// Rescales one window built at design scale `from` to `to`: the window's
// size, every control placed by hand (controls in a layout follow their
// layout) and the columns and rows of its grids. A control that its window
// moved since the last rescale is rescaled from where it stands.
void rescaleWindow(QWidget& window, double from, double to);

}  // namespace orb
