// SPDX-License-Identifier: MIT
#pragma once

#include "info/NewsArticles.h"

#include <QMainWindow>

class QTableWidget;

namespace orb {

class NewsBrowser;

// A security's information window: its news listed by time and headline
// on the left, the article of the clicked row on the right.
class frmHTMLInfo final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmHTMLInfo)

public:
    explicit frmHTMLInfo(QWidget* parent = nullptr);

    // Lists the news, shows the first article and returns its headline;
    // empty news changes only the caption.
    QString setText(const QString& strHTML, const QString& strCaption);

    void mnuEditWiderText_Click();
    void mnuEditNarrowerText_Click();

    QTableWidget& grid() { return *Grid1; }
    NewsBrowser& browser() { return *Browser1; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showArticle(int row);
    void layOut();

    QTableWidget* Grid1 = nullptr;
    NewsBrowser* Browser1 = nullptr;
    NewsArticles news_;
};

}  // namespace orb
