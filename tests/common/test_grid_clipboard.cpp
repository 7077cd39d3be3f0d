// SPDX-License-Identifier: MIT
#include "common/ErrorReport.h"
#include "common/ui/GridClipboard.h"
#include "tests/support/NoDownload.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

using namespace orb;

namespace {

// A 3 x 3 grid holding "r,c" in each cell, titled A, B, C.
struct Grid {
    // Each cell gets its row digit followed by its column digit, so cell (2,1) reads "21"; every
    // expected string below can then be traced back to a grid position.
    Grid()
    {
        table.setHorizontalHeaderLabels({"A", "B", "C"});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
    }
    // Gives one string per row, with the three cell texts joined by single spaces, so a whole grid
    // compares as three short strings such as "10 11 12".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << table.item(r, c)->text();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    QTableWidget table{3, 3};
    test::ScriptedPrompter prompter;
    test::NoDownload downloads;
    // The reporter is built from references to prompter and downloads, which are declared just
    // above it and so are constructed first; moving this field above them would hand it members
    // that do not exist yet.
    ErrorReporter reporter{prompter, downloads};
};

}  // namespace

class GridClipboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesTheSelectedBlock();
    void copiesEverythingWithTitles();
    void paste_data();
    void paste();
    void cellGetAndSet();
    void worksOnAnyTableView();
    void errorsGoToTheErrorReport();
};

void GridClipboardTest::copiesTheSelectedBlock()
{
    Grid g;
    // Selects the bottom-right 2 x 2 block. The copy puts tabs between columns and newlines
    // between rows, with no trailing newline and no titles.
    g.table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    copyGridSelection(g.table, g.reporter);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("11\t12\n21\t22"));
    QVERIFY(g.prompter.asked().empty());
}

void GridClipboardTest::copiesEverythingWithTitles()
{
    Grid g;
    // With nothing selected, everything is copied. An empty corner cell comes first, then the
    // titles A B C, and each row is led by its vertical-header number 1 to 3. All nine cells are
    // left selected afterwards.
    copyGridAll(g.table, g.reporter);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("\tA\tB\tC\n1\t00\t01\t02\n2\t10\t11\t12\n3\t20\t21\t22"));
    QCOMPARE(g.table.selectedItems().size(), 9);

    // Once the row header is hidden, both the row numbers and the leading corner tab disappear
    // from the copy.
    g.table.verticalHeader()->hide();
    copyGridAll(g.table, g.reporter);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\tB\tC\n00\t01\t02\n10\t11\t12\n20\t21\t22"));
}

void GridClipboardTest::paste_data()
{
    QTest::addColumn<QTableWidgetSelectionRange>("selection");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QStringList>("rows");

    const QTableWidgetSelectionRange middle(1, 1, 1, 1);
    // A single selected cell only anchors the paste, and the clip runs right and down from it.
    // "1,000" loses its comma, CRLF line ends split rows, and the trailing line end adds no empty
    // row.
    QTest::newRow("one cell runs on, commas dropped") << middle << "1,000\t2\r\n3\t4\r\n"
                                                      << QStringList{"00 01 02", "10 1000 2", "20 3 4"};
    // A 3 x 3 clip placed at (1,1) has only 2 x 2 cells of room, so column c, f, i and the whole g
    // row are dropped.
    QTest::newRow("clipped at the grid's edge")
        << middle << "a\tb\tc\nd\te\tf\ng\th\ti" << QStringList{"00 01 02", "10 a b", "20 d e"};
    // A selection larger than one cell bounds the paste: rows 0–1 of column 0 take only "a" and
    // "c", and b, d and the e/f row are discarded.
    QTest::newRow("block limits the paste") << QTableWidgetSelectionRange(0, 0, 1, 0) << "a\tb\nc\td\ne\tf"
                                            << QStringList{"a 01 02", "c 11 12", "20 21 22"};
    // A lone CR separates rows just as LF does.
    QTest::newRow("old Mac line ends") << middle << "x\ry" << QStringList{"00 01 02", "10 x 12", "20 y 22"};
    // An empty clipboard changes no cell and raises no prompt.
    QTest::newRow("empty clipboard") << middle << "" << QStringList{"00 01 02", "10 11 12", "20 21 22"};
}

void GridClipboardTest::paste()
{
    QFETCH(QTableWidgetSelectionRange, selection);
    QFETCH(QString, clip);
    QFETCH(QStringList, rows);
    Grid g;
    g.table.setRangeSelected(selection, true);
    QApplication::clipboard()->setText(clip);
    pasteIntoGrid(g.table, g.reporter);
    QCOMPARE(g.rows(), rows);
    // An empty prompter shows that none of these clipped or reshaped pastes was treated as an
    // error.
    QVERIFY(g.prompter.asked().empty());
}

void GridClipboardTest::cellGetAndSet()
{
    Grid g;
    // Besides returning the text, gridCell makes the read cell current, as the next two checks
    // show. A row outside the grid gives an empty string.
    QCOMPARE(gridCell(g.table, 2, 1), QStringLiteral("21"));
    QCOMPARE(g.table.currentRow(), 2);
    QCOMPARE(g.table.currentColumn(), 1);
    QCOMPARE(gridCell(g.table, 5, 0), QString());
    setGridCell(g.table, 0, 2, QStringLiteral("new"));
    // A position outside the grid is ignored, with no write and no report.
    setGridCell(g.table, -1, 7, QStringLiteral("nowhere"));
    QCOMPARE(g.rows(), (QStringList{"00 01 new", "10 11 12", "20 21 22"}));
}

void GridClipboardTest::worksOnAnyTableView()
{
    // The functions take any table view. Here a bare 2 x 2 model has no explicit selection, so the
    // current index (0,0) anchors the paste.
    QStandardItemModel model(2, 2);
    QTableView view;
    view.setModel(&model);
    test::ScriptedPrompter prompter;
    test::NoDownload downloads;
    ErrorReporter reporter(prompter, downloads);
    view.setCurrentIndex(model.index(0, 0));
    QApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4"));
    pasteIntoGrid(view, reporter);
    QCOMPARE(gridCell(view, 1, 1), QStringLiteral("4"));
    view.selectionModel()->select(QItemSelection(model.index(0, 0), model.index(0, 1)),
                                  QItemSelectionModel::ClearAndSelect);
    copyGridSelection(view, reporter);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\t2"));
}

void GridClipboardTest::errorsGoToTheErrorReport()
{
    // A view with no model makes both copy and paste report "The grid holds no data" once each.
    // The clipboard keeps its earlier text, and reading a cell gives an empty string.
    QTableView empty;
    test::ScriptedPrompter prompter;
    test::NoDownload downloads;
    ErrorReporter reporter(prompter, downloads);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    copyGridAll(empty, reporter);
    pasteIntoGrid(empty, reporter);
    QCOMPARE(prompter.asked().size(), std::size_t(2));
    for (const QString& text : prompter.texts())
        QVERIFY(text.contains(QLatin1String("The grid holds no data")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(gridCell(empty, 0, 0), QString());
}

QTEST_MAIN(GridClipboardTest)
#include "test_grid_clipboard.moc"
