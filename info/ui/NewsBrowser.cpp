// SPDX-License-Identifier: MIT
#include "info/ui/NewsBrowser.h"

#include <QDesktopServices>

namespace orb {

NewsBrowser::NewsBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // Links are not followed inside the browser, so every click arrives through anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        // Only http, https and mailto links, in any letter case, go to the desktop; every other
        // scheme is dropped.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    });
}

QVariant NewsBrowser::loadResource(int, const QUrl&)
{
    // Every resource request gets an empty answer, so images and style sheets referenced by the
    // HTML stay unloaded.
    return {};
}

}  // namespace orb
