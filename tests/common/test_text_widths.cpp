// SPDX-License-Identifier: MIT
#include "common/ui/TextWidths.h"

#include <QApplication>
#include <QtTest>

using namespace orb;

class TestTextWidths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A width remembered in one font is never given for another: a zoomed
    // grid must fit its texts as drawn now.
    void widthsFollowTheFont()
    {
        QFont small = QApplication::font();
        small.setPointSizeF(9);
        QFont large = small;
        large.setPointSizeF(27);
        const QFontMetrics smallMetrics(small), largeMetrics(large);
        const QString text = QStringLiteral("$10,000.25");
        QVERIFY(largeMetrics.horizontalAdvance(text) > smallMetrics.horizontalAdvance(text));
        TextWidths widths;
        for (const QFontMetrics& metrics : {smallMetrics, smallMetrics, largeMetrics, smallMetrics})
            QCOMPARE(widths.advance(metrics, text), metrics.horizontalAdvance(text));
    }
};

QTEST_MAIN(TestTextWidths)
#include "test_text_widths.moc"
