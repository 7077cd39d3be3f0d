// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

namespace orb {

// One row of a security's news list.
struct NewsRow {
    QString time;
    QString headline;
};

// A security's news as its information window lists it, read from the
// server's text: items each closed by "<ORBPB>", each
// "time<ORBDELIM>headline<ORBDELIM>article" ("<orbdelim>" is read too).
// Text after the last "<ORBPB>" is not an item.
struct NewsArticles {
    // One per item; a malformed item (fewer than three fields) has an
    // empty row and its raw text as its article.
    std::vector<NewsRow> rows;
    std::vector<QString> articles;
    QString headline;  // the first item's: what the window shows first

    bool empty() const { return rows.empty(); }
};

// More items than a period's news holds; the rest of a longer text is not
// listed, so a server cannot make the list grow without end.
inline constexpr qsizetype newsMaxItems = 1000;

NewsArticles readNews(const QString& strHTML);

// The information window's caption for a security's news.
QString newsCaption(const QString& strCaption);

}  // namespace orb
