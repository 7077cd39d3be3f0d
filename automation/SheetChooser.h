// SPDX-License-Identifier: MIT
#pragma once

#include "excel/Spreadsheet.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace orb {

class SheetRunner;

// "Find Excel Sheets" and the two lists beside it: finds the running
// spreadsheet program, lists its workbooks, then the chosen workbook's
// sheets, and hands out the chosen sheet. Choosing a workbook chooses its
// first sheet. The console's two frames each have one.
class SheetChooser final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetChooser)

public:
    // Reaches the running spreadsheet program; runs where its calls run.
    using Connect = std::function<sheet::SheetResult<std::shared_ptr<sheet::SpreadsheetApp>>()>;

    SheetChooser(SheetRunner& runner, Connect connect, QObject* parent = nullptr);

    // Where the next search looks.
    void setConnect(Connect connect) { connect_ = std::move(connect); }

    void findSheets();
    void chooseBook(int index);
    void chooseSheet(int index);

    const QStringList& books() const { return bookNames_; }
    const QStringList& sheets() const { return sheetNames_; }
    int book() const { return book_; }  // 0-based; -1 for none
    const std::shared_ptr<sheet::Sheet>& sheet() const { return sheet_; }

Q_SIGNALS:
    void booksListed();
    void sheetsListed();
    void sheetChosen(const std::shared_ptr<sheet::Sheet>& sheet);
    // A message for the user: no workbook, or the program cannot be reached.
    void failed(const QString& message);

private:
    SheetRunner& runner_;
    Connect connect_;
    std::vector<std::shared_ptr<sheet::Workbook>> workbooks_;
    QStringList bookNames_;
    QStringList sheetNames_;
    int book_ = -1;
    std::shared_ptr<sheet::Sheet> sheet_;
};

}  // namespace orb
