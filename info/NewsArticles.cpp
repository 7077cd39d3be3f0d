// SPDX-License-Identifier: MIT
#include "info/NewsArticles.h"

#include <QStringList>

namespace orb {

NewsArticles readNews(const QString& strHTML)
{
    NewsArticles news;
    // Example: "a<ORBPB>b<ORBPB>tail" splits into a, b and tail; tail is dropped, leaving two
    // items.
    QStringList items = strHTML.split(QStringLiteral("<ORBPB>"));
    items.removeLast();  // after the last separator, or the whole text when there is none
    if (items.size() > newsMaxItems)
        items.resize(newsMaxItems);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        // A row and an article are added for every item, empty ones too, so rows[i] and
        // articles[i] stay paired; the references hold because nothing else is appended in this
        // pass.
        NewsRow& row = news.rows.emplace_back();
        QString& article = news.articles.emplace_back(item);
        if (item.isEmpty())
            continue;
        const QString upper = QStringLiteral("<ORBDELIM>");
        const QString lower = QStringLiteral("<orbdelim>");
        // The upper-case delimiter takes precedence: an item holding both splits only on
        // "<ORBDELIM>".
        const QStringList fields = item.contains(upper) ? item.split(upper)
            : item.contains(lower)                      ? item.split(lower)
                                                        : QStringList{item};
        if (fields.size() >= 3) {
            row = {fields[0], fields[1]};
            article = fields[2];
        }
        // Only the first item sets the headline, and two fields are enough for it even though the
        // row itself needs three.
        if (i == 0 && fields.size() >= 2)
            news.headline = fields[1];
    }
    return news;
}

QString newsCaption(const QString& strCaption)
{
    return strCaption + QStringLiteral(" Click on a row to read the news");
}

}  // namespace orb
