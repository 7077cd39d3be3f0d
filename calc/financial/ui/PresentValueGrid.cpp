// SPDX-License-Identifier: MIT
#include "calc/financial/ui/PresentValueGrid.h"

#include "common/Prompt.h"
#include "common/numeric/classLocale.h"
#include "common/ui/GridClipboard.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace orb {
namespace {

constexpr qsizetype maxCellText = 64;

bool isTyping(const QKeyEvent& event)
{
    const QString text = event.text();
    // Ctrl and Meta combinations are shortcuts, not typing; characters typed with Alt still count.
    if (text.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

// Editing is off, so cells change only through keyPressEvent. Each move to another cell records
// its text in kept_, which Escape and a refused commit restore.
PresentValueGrid::PresentValueGrid(Prompter& prompter, ErrorReporter& reporter, const QLocale& locale, int rows,
                                   QWidget* parent)
    : QTableWidget(rows, 3, parent)
    , prompter_(prompter)
    , reporter_(reporter)
    , locale_(locale)
{
    setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Yield"), QStringLiteral("Amount")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(this, &QTableWidget::currentCellChanged, this, [this] { keepCurrentText(); });
}

QString PresentValueGrid::currentText() const
{
    const QTableWidgetItem* cell = currentItem();
    return cell ? cell->text() : QString();
}

void PresentValueGrid::setCurrentText(const QString& text)
{
    if (currentRow() < 0 || currentColumn() < 0)
        return;
    setGridCell(*this, currentRow(), currentColumn(), text);
}

void PresentValueGrid::keepCurrentText()
{
    kept_ = currentText();
}

void PresentValueGrid::clearCells()
{
    clearContents();
    kept_.clear();
}

void PresentValueGrid::commitCurrentCell()
{
    const QString text = currentText();
    // An empty or numeric cell becomes the new kept text; anything else gets a message and the
    // kept text back.
    if (text.isEmpty() || classLocale(locale_).isNumeric(text)) {
        kept_ = text;
        return;
    }
    prompter_.tell(QStringLiteral("Non-Numeric Data Entry"), PromptIcon::Critical, QStringLiteral("Error"));
    setCurrentText(kept_);
}

void PresentValueGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyGridSelection(*this, reporter_);
    } else if (event->matches(QKeySequence::Paste)) {
        pasteIntoGrid(*this, reporter_);
        // Updates kept_ so Escape does not undo the paste.
        keepCurrentText();
    } else if (event->key() == Qt::Key_Backspace) {
        // The min makes Backspace on an empty cell change nothing.
        setCurrentText(currentText().chopped(std::min<qsizetype>(1, currentText().size())));
    } else if (event->key() == Qt::Key_Escape) {
        setCurrentText(kept_);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitCurrentCell();
    } else if (isTyping(*event)) {
        // Keys that would grow the text past 64 characters are swallowed.
        if (currentText().size() < maxCellText)
            setCurrentText(currentText() + event->text());
    } else {
        // Navigation and all other keys go to the table, which handles acceptance itself.
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace orb
