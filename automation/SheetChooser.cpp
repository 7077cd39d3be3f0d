// SPDX-License-Identifier: MIT
#include "automation/SheetChooser.h"

#include "automation/SheetRunner.h"

#include <QPointer>

namespace orb {

SheetChooser::SheetChooser(SheetRunner& runner, Connect connect, QObject* parent)
    : QObject(parent)
    , runner_(runner)
    , connect_(std::move(connect))
{
}

void SheetChooser::findSheets()
{
    // The job captures a copy of connect_ and a guarded pointer, so it never reads this object
    // where it runs, and a later setConnect leaves a queued search unchanged.
    runner_.run([connect = connect_, self = QPointer<SheetChooser>(this)]() -> SheetRunner::Continuation {
        QString error;
        std::vector<std::shared_ptr<sheet::Workbook>> books;
        QStringList names;
        // The first refusal's text becomes the error, and books and names then stay empty.
        if (const auto app = connect(); !app) {
            error = app.refusal().text;
        } else if (auto found = app.value()->workbooks(); !found) {
            error = found.refusal().text;
        } else {
            books = std::move(found.value());
            for (const auto& book : books)
                names.push_back(book->name());
        }
        return [self, error, books = std::move(books), names] {
            // The chooser may be gone by the time the continuation runs; in that case nothing
            // happens.
            if (!self)
                return;
            // A search that finds nothing leaves the lists empty.
            self->workbooks_ = books;
            self->bookNames_ = names;
            self->book_ = -1;
            self->sheetNames_.clear();
            // Both lists are signalled before any message, so attached lists drop their old
            // entries even on failure.
            Q_EMIT self->booksListed();
            Q_EMIT self->sheetsListed();
            // The first workbook is chosen only when there is no error and at least one workbook
            // was found.
            if (!error.isEmpty())
                Q_EMIT self->failed(QStringLiteral("Error: ") + error);
            else if (books.empty())
                Q_EMIT self->failed(QStringLiteral("No workbooks are loaded into Excel"));
            else
                self->chooseBook(0);
        };
    });
}

void SheetChooser::chooseBook(int index)
{
    // Ignores out-of-range indices, including -1 from an emptied list.
    if (index < 0 || index >= static_cast<int>(workbooks_.size()))
        return;
    book_ = index;
    runner_.run([book = workbooks_[static_cast<std::size_t>(index)],
                 self = QPointer<SheetChooser>(this)]() -> SheetRunner::Continuation {
        auto names = book->sheetNames();
        return [self, names = std::move(names)] {
            if (!self)
                return;
            if (!names) {
                Q_EMIT self->failed(QStringLiteral("Error: ") + names.refusal().text);
                return;
            }
            self->sheetNames_ = names.value();
            Q_EMIT self->sheetsListed();
            // On an empty sheet list this call returns without effect.
            self->chooseSheet(0);
        };
    });
}

void SheetChooser::chooseSheet(int index)
{
    // Needs a chosen workbook; the workbook handle and the sheet name are copied into the job.
    if (book_ < 0 || index < 0 || index >= sheetNames_.size())
        return;
    runner_.run([book = workbooks_[static_cast<std::size_t>(book_)], name = sheetNames_[index],
                 self = QPointer<SheetChooser>(this)]() -> SheetRunner::Continuation {
        auto found = book->sheet(name);
        return [self, found = std::move(found)] {
            if (!self)
                return;
            if (!found) {
                Q_EMIT self->failed(QStringLiteral("Error: ") + found.refusal().text);
                return;
            }
            // The sheet is stored before sheetChosen is emitted, so listeners calling sheet()
            // already get the new one.
            self->sheet_ = found.value();
            Q_EMIT self->sheetChosen(self->sheet_);
        };
    });
}

}  // namespace orb
