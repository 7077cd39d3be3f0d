// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBrowser>

namespace orb {

// Shows the server's news articles as HTML and nothing more: it loads no
// image, style sheet or page, from the network or from disk, and runs
// nothing. A clicked web or mail link opens in the desktop's browser; no
// link is followed inside.
class NewsBrowser final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsBrowser)

public:
    explicit NewsBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace orb
