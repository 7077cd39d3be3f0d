// SPDX-License-Identifier: MIT
#include "info/ui/frmHTMLInfo.h"

#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "info/ui/GridWindowStyle.h"
#include "info/ui/NewsBrowser.h"
#include "info/ui/WindowFitting.h"

#include <QMenuBar>
#include <QTableWidget>

namespace orb {

frmHTMLInfo::frmHTMLInfo(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmHTMLInfo"));
    setWindowTitle(QStringLiteral("Information"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Grid1 = makeTextGrid(central);
    // The grid starts at the top-left, 3600 by 5000 twips, in a 10800 by 6000 twip window; the
    // browser sits to its right once layOut runs.
    Grid1->setGeometry(twipsRect(0, 0, 3600, 5000));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Browser1 = new NewsBrowser(central);
    Browser1->setObjectName(QStringLiteral("Browser1"));
    // A click on any cell of a row shows that row's article; row 0 holds titles and is ignored by
    // showArticle.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { showArticle(row); });

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    connect(addNamedAction(*mnuEdit, "mnuEditWiderText", QStringLiteral("&Widen")), &QAction::triggered, this,
            &frmHTMLInfo::mnuEditWiderText_Click);
    connect(addNamedAction(*mnuEdit, "mnuEditNarrowerText", QStringLiteral("&Narrow")), &QAction::triggered, this,
            &frmHTMLInfo::mnuEditNarrowerText_Click);
    resize(twips(10800), twips(6000));
    // The window starts with an empty article list, captioned "Information".
    setText(QString(), QStringLiteral("Information"));
}

QString frmHTMLInfo::setText(const QString& strHTML, const QString& strCaption)
{
    // The caption changes even when the news turns out to be empty.
    setWindowTitle(newsCaption(strCaption));
    NewsArticles news = readNews(strHTML);
    // Empty news returns an empty headline and keeps the previous articles and grid.
    if (news.empty())
        return {};
    news_ = std::move(news);
    Grid1->setUpdatesEnabled(false);
    Grid1->clearContents();
    Grid1->setColumnCount(2);
    // One extra row holds the "Time" and "Headline" titles, so article i is in row i + 1.
    Grid1->setRowCount(static_cast<int>(news_.rows.size()) + 1);
    cellItem(*Grid1, 0, 0)->setText(QStringLiteral("Time"));
    cellItem(*Grid1, 0, 1)->setText(QStringLiteral("Headline"));
    for (std::size_t i = 0; i < news_.rows.size(); ++i) {
        cellItem(*Grid1, static_cast<int>(i) + 1, 0)->setText(news_.rows[i].time);
        cellItem(*Grid1, static_cast<int>(i) + 1, 1)->setText(news_.rows[i].headline);
    }
    // The title cells are marked before the columns are fitted so that their texts are measured as
    // well.
    markFixedCells(*Grid1, 1, 0);
    fitGridColumn(Grid1->font(), *Grid1, 0);
    fitGridColumn(Grid1->font(), *Grid1, 1);
    Grid1->setUpdatesEnabled(true);
    // The first article is shown at once.
    showArticle(1);
    return news_.headline;
}

void frmHTMLInfo::showArticle(int row)
{
    // Row k shows article k − 1; the title row, or any row past the last article, does nothing.
    if (row < 1 || static_cast<std::size_t>(row) > news_.articles.size())
        return;
    Browser1->setHtml(news_.articles[static_cast<std::size_t>(row) - 1]);
}

void frmHTMLInfo::mnuEditWiderText_Click()
{
    Grid1->resize(Grid1->width() + twips(100), Grid1->height());
    layOut();
}

void frmHTMLInfo::mnuEditNarrowerText_Click()
{
    // The grid must stay wider than 125 twips, so a 100-twip step always leaves at least 25.
    if (Grid1->width() <= twips(125))
        return;
    Grid1->resize(Grid1->width() - twips(100), Grid1->height());
    layOut();
}

void frmHTMLInfo::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layOut();
}

// The grid and the browser side by side from the top; the browser takes
// the width the grid leaves, both the height.
void frmHTMLInfo::layOut()
{
    const QSize inner = centralWidget()->size();
    const QRect grid = Grid1->geometry();
    // right() is the grid's last pixel, so the browser starts 10 twips past the grid.
    QRect browser(grid.right() + 1 + twips(10), 0, Browser1->width(), Browser1->height());
    // The width is reset only when the grid plus 100 twips fits the inner width; otherwise the
    // browser keeps its width.
    if (grid.left() + grid.width() + twips(100) < inner.width())
        browser.setWidth(inner.width() - grid.width() - grid.left() - twips(50));
    // Both get the inner height less 50 twips only when the inner area is taller than 100 twips.
    if (inner.height() > twips(100)) {
        Grid1->resize(grid.width(), inner.height() - twips(50));
        browser.setHeight(inner.height() - twips(50));
    }
    Browser1->setGeometry(browser);
}

}  // namespace orb
