// SPDX-License-Identifier: MIT
#include "common/ui/WindowShot.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace orb {

bool saveWindowsPng(const QString& path)
{
    std::vector<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden and minimised windows are left out, so an empty list means nothing was on screen
        // and no file is written.
        if (!w->isVisible() || w->isMinimized())
            continue;
        shots.push_back(w->grab());
        // Every shot adds its width plus an 8-pixel gap, including the last, so the dark-grey fill
        // shows between the shots and after the final one. The sheet is as tall as the tallest
        // shot.
        width += shots.back().width() + 8;
        height = std::max(height, shots.back().height());
    }
    if (shots.empty())
        return false;
    QPixmap sheet(width, height);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    int x = 0;
    for (const auto& shot : shots) {
        painter.drawPixmap(x, 0, shot);
        x += shot.width() + 8;
    }
    painter.end();
    return sheet.save(path, "PNG");
}

}  // namespace orb
