// SPDX-License-Identifier: MIT
#include "excel/memory/MemorySpreadsheet.h"

#include <QFileInfo>

#include <map>
#include <utility>

namespace orb::sheet {
namespace memory {

// A change callback registered on a range of one sheet; its id is drawn from the store, so it is
// unique across every sheet and connection.
struct Watch {
    int id;
    SheetRange range;
    ChangeCallback onChange;
};

// Cells are keyed by (row, column) and only non-empty cells are stored, so a missing key is an
// empty cell; font colours are kept apart from values.
struct SheetData {
    QString name;
    std::map<std::pair<int, int>, CellValue> values;
    std::map<std::pair<int, int>, Rgb> fonts;
    std::vector<Watch> watches;
};

// Closing only clears open; the book stays in the store, so handles still held see it as closed
// rather than dangling.
struct BookData {
    QString name;
    std::vector<std::shared_ptr<SheetData>> sheets;
    CloseGuard guard;
    bool open = true;

    std::shared_ptr<SheetData> find(const QString& sheet) const
    {
        for (const auto& s : sheets)
            if (s->name == sheet)
                return s;
        return nullptr;
    }
};

// Shared by every connection made with connectAgain and by every handle; running governs all of
// them at once.
struct Store {
    QString label;
    bool running = true;
    bool savesAutomatically = false;
    int untitled = 0;
    int nextWatch = 1;
    int blockWrites = 0;
    std::vector<std::shared_ptr<BookData>> books;

    Refusal notRunning() const { return {label + QStringLiteral(" is not running")}; }

    // Closed books are skipped, so after a close the same name opens as a new book.
    std::shared_ptr<BookData> find(const QString& book) const
    {
        for (const auto& b : books)
            if (b->open && b->name == book)
                return b;
        return nullptr;
    }

    // Every new book starts with one sheet named "Sheet1".
    std::shared_ptr<BookData> newBook(const QString& name)
    {
        auto book = std::make_shared<BookData>();
        book->name = name;
        auto first = std::make_shared<SheetData>();
        first->name = QStringLiteral("Sheet1");
        book->sheets.push_back(std::move(first));
        books.push_back(book);
        return book;
    }

    // Tells every watch that meets range; the callbacks may write again.
    static void changed(const SheetData& sheet, const SheetRange& range)
    {
        // Callbacks are run from a copy, so a callback that writes, watches or unwatches cannot
        // upset this loop; a watch removed meanwhile is still called in this round. Each callback
        // gets only the overlap of its range with the changed one.
        const std::vector<Watch> watches = sheet.watches;
        for (const Watch& w : watches)
            if (w.range.intersects(range))
                w.onChange(w.range.intersection(range));
    }
};

namespace {

// A handle to one sheet; holding the store, book and data keeps them alive, while check refuses
// calls once the sheet is gone from its book.
class MemorySheet final : public Sheet {
public:
    MemorySheet(std::shared_ptr<Store> store, std::shared_ptr<BookData> book, std::shared_ptr<SheetData> data)
        : store_(std::move(store))
        , book_(std::move(book))
        , data_(std::move(data))
        , name_(data_->name)
    {
    }

    // Removes only the watches this handle added, so watches of other handles on the same sheet
    // stay.
    ~MemorySheet() override
    {
        for (const int id : watchIds_)
            unwatch(id);
    }

    QString name() const override { return name_; }
    QString workbookName() const override { return book_->name; }

    // Cells with no stored value keep the block's default value.
    SheetResult<CellBlock> read(const SheetRange& range) override
    {
        if (auto refused = check(range))
            return *refused;
        CellBlock block(range.rows, range.columns);
        for (int r = 0; r < range.rows; ++r)
            for (int c = 0; c < range.columns; ++c) {
                const auto it = data_->values.find({range.row + r, range.column + c});
                if (it != data_->values.end())
                    block.at(r, c) = it->second;
            }
        return block;
    }

    SheetStatus write(const SheetRange& range, const CellBlock& values) override
    {
        if (auto refused = check(range))
            return *refused;
        // A size mismatch is refused before any cell changes, with a message such as "2x3 values
        // do not fit the range …".
        if (values.rows() != range.rows || values.columns() != range.columns)
            return Refusal{
                QStringLiteral("%1 values do not fit the range %2")
                    .arg(QString::number(values.rows()) + u'x' + QString::number(values.columns()), range.a1())};
        for (int r = 0; r < range.rows; ++r)
            for (int c = 0; c < range.columns; ++c) {
                const std::pair<int, int> key{range.row + r, range.column + c};
                // A null value erases the cell, keeping only non-empty cells in the map, which
                // usedRange relies on.
                if (values.at(r, c).isNull())
                    data_->values.erase(key);
                else
                    data_->values[key] = values.at(r, c);
            }
        // Only accepted writes are counted, and watches hear of the whole range before write
        // returns.
        ++store_->blockWrites;
        Store::changed(*data_, range);
        return done();
    }

    SheetResult<Rgb> fontColour(const SheetRange& range) override
    {
        if (auto refused = check(range))
            return *refused;
        // Only the top-left cell of the range is looked at; a cell never coloured gives a default
        // Rgb.
        const auto it = data_->fonts.find({range.row, range.column});
        return it == data_->fonts.end() ? Rgb{} : it->second;
    }

    SheetStatus setFontColour(const SheetRange& range, Rgb colour) override
    {
        if (auto refused = check(range))
            return *refused;
        for (int r = range.row; r <= range.lastRow(); ++r)
            for (int c = range.column; c <= range.lastColumn(); ++c)
                data_->fonts[{r, c}] = colour;
        return done();
    }

    // Rows and columns are maximised separately: values at (3,1) and (1,5) give a range from row
    // 1, column 1 spanning 3 rows and 5 columns; an empty sheet gives a single cell.
    SheetResult<SheetRange> usedRange() override
    {
        if (auto refused = check(SheetRange{}))
            return *refused;
        int rows = 1, columns = 1;
        for (const auto& [at, value] : data_->values) {
            rows = std::max(rows, at.first);
            columns = std::max(columns, at.second);
        }
        return SheetRange{1, 1, rows, columns};
    }

    SheetResult<int> watch(const SheetRange& range, ChangeCallback onChange) override
    {
        if (auto refused = check(range))
            return *refused;
        const int id = store_->nextWatch++;
        data_->watches.push_back({id, range, std::move(onChange)});
        watchIds_.push_back(id);
        return id;
    }

    // Removes the id both from the sheet and from this handle's list; an unknown id changes
    // nothing.
    void unwatch(int id) override
    {
        std::erase_if(data_->watches, [id](const Watch& w) { return w.id == id; });
        std::erase(watchIds_, id);
    }

private:
    // The refusal for a call on this sheet, if any.
    std::optional<Refusal> check(const SheetRange& range) const
    {
        // Checked in this order: program running, book open, then the sheet still in the book by
        // identity. A renamed, removed or replaced sheet fails the third test, even when a new
        // sheet now has the old name.
        if (!store_->running)
            return store_->notRunning();
        if (!book_->open)
            return Refusal{QStringLiteral("The workbook \"%1\" is closed").arg(book_->name)};
        if (book_->find(name_) != data_)
            return Refusal{QStringLiteral("The sheet \"%1\" no longer exists in \"%2\"").arg(name_, book_->name)};
        if (!range.valid())
            return Refusal{QStringLiteral("No such range on the sheet")};
        return std::nullopt;
    }

    std::shared_ptr<Store> store_;
    std::shared_ptr<BookData> book_;
    std::shared_ptr<SheetData> data_;
    QString name_;
    std::vector<int> watchIds_;
};

class MemoryWorkbook final : public Workbook {
public:
    MemoryWorkbook(std::shared_ptr<Store> store, std::shared_ptr<BookData> book)
        : store_(std::move(store))
        , book_(std::move(book))
    {
    }

    QString name() const override { return book_->name; }

    SheetResult<QStringList> sheetNames() override
    {
        if (auto refused = check())
            return *refused;
        QStringList names;
        for (const auto& s : book_->sheets)
            names << s->name;
        return names;
    }

    SheetResult<std::shared_ptr<Sheet>> sheet(const QString& name) override
    {
        if (auto refused = check())
            return *refused;
        auto data = book_->find(name);
        if (!data)
            return Refusal{QStringLiteral("There is no sheet \"%1\" in \"%2\"").arg(name, book_->name)};
        // Each call makes a fresh handle with its own list of watches.
        return std::shared_ptr<Sheet>(std::make_shared<MemorySheet>(store_, book_, std::move(data)));
    }

    SheetResult<std::shared_ptr<Sheet>> addSheet(const QString& name) override
    {
        if (auto refused = check())
            return *refused;
        // An empty name or one already in the book is refused, which keeps sheet names unique
        // within a book.
        if (name.isEmpty() || book_->find(name))
            return Refusal{QStringLiteral("The sheet name \"%1\" cannot be used in \"%2\"").arg(name, book_->name)};
        auto data = std::make_shared<SheetData>();
        data->name = name;
        book_->sheets.push_back(data);
        return std::shared_ptr<Sheet>(std::make_shared<MemorySheet>(store_, book_, std::move(data)));
    }

    SheetStatus setCloseGuard(CloseGuard guard) override
    {
        if (auto refused = check())
            return *refused;
        // A new guard replaces the previous one.
        book_->guard = std::move(guard);
        return done();
    }

private:
    std::optional<Refusal> check() const
    {
        if (!store_->running)
            return store_->notRunning();
        if (!book_->open)
            return Refusal{QStringLiteral("The workbook \"%1\" is closed").arg(book_->name)};
        return std::nullopt;
    }

    std::shared_ptr<Store> store_;
    std::shared_ptr<BookData> book_;
};

std::shared_ptr<Workbook> handle(const std::shared_ptr<Store>& store, std::shared_ptr<BookData> book)
{
    return std::make_shared<MemoryWorkbook>(store, std::move(book));
}

}  // namespace
}  // namespace memory

using memory::Store;

MemorySpreadsheet::MemorySpreadsheet(QString label)
    : store_(std::make_shared<Store>())
{
    store_->label = std::move(label);
}

// Shares an existing store; used only by connectAgain.
MemorySpreadsheet::MemorySpreadsheet(std::shared_ptr<Store> store)
    : store_(std::move(store))
{
}

MemorySpreadsheet::~MemorySpreadsheet() = default;

std::unique_ptr<MemorySpreadsheet> MemorySpreadsheet::connectAgain() const
{
    // Built with new, as the constructor it calls is private.
    return std::unique_ptr<MemorySpreadsheet>(new MemorySpreadsheet(store_));
}

QString MemorySpreadsheet::label() const
{
    return store_->label;
}

// Only open books are listed, each with a fresh handle.
SheetResult<std::vector<std::shared_ptr<Workbook>>> MemorySpreadsheet::workbooks()
{
    if (!store_->running)
        return store_->notRunning();
    std::vector<std::shared_ptr<Workbook>> books;
    for (const auto& b : store_->books)
        if (b->open)
            books.push_back(memory::handle(store_, b));
    return books;
}

SheetResult<std::shared_ptr<Workbook>> MemorySpreadsheet::addWorkbook()
{
    if (!store_->running)
        return store_->notRunning();
    // The counter is raised before use, so the first added book is "Untitled 1".
    return memory::handle(store_, store_->newBook(QStringLiteral("Untitled %1").arg(++store_->untitled)));
}

SheetResult<std::shared_ptr<Workbook>> MemorySpreadsheet::openWorkbook(const QString& path)
{
    if (!store_->running)
        return store_->notRunning();
    // Only the file name counts: "/a/Prices.ods" and "/b/Prices.ods" name the same book; a path
    // ending in "/" has no file name and is refused.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return Refusal{QStringLiteral("\"%1\" is not a file name").arg(path)};
    auto book = store_->find(name);
    // An open book of that name is returned as it is; otherwise a new book with "Sheet1" is made.
    return memory::handle(store_, book ? book : store_->newBook(name));
}

SheetResult<bool> MemorySpreadsheet::savesAutomatically()
{
    if (!store_->running)
        return store_->notRunning();
    return store_->savesAutomatically;
}

bool MemorySpreadsheet::type(const QString& workbook, const QString& sheet, const QString& cell, const CellValue& value)
{
    const auto book = store_->find(workbook);
    const auto data = book ? book->find(sheet) : nullptr;
    const auto at = SheetRange::parse(cell);
    // Refused when the program is not running, the book or sheet is missing, or the cell is not a
    // single cell such as "A1:B2".
    if (!store_->running || !data || !at || at->rows != 1 || at->columns != 1)
        return false;
    if (value.isNull())
        data->values.erase({at->row, at->column});
    else
        data->values[{at->row, at->column}] = value;
    // Watches are told as for a write, but blockWrites is not counted.
    Store::changed(*data, *at);
    return true;
}

bool MemorySpreadsheet::requestClose(const QString& workbook)
{
    const auto book = store_->find(workbook);
    if (!store_->running || !book)
        return false;
    // A guard that answers false keeps the book open; with no guard the book closes at once.
    if (book->guard && !book->guard(book->name))
        return false;
    book->open = false;
    return true;
}

bool MemorySpreadsheet::renameSheet(const QString& workbook, const QString& from, const QString& to)
{
    const auto book = store_->find(workbook);
    const auto data = book ? book->find(from) : nullptr;
    // Handles made earlier keep the old name, so their later calls are refused.
    if (!data || to.isEmpty() || book->find(to))
        return false;
    data->name = to;
    return true;
}

bool MemorySpreadsheet::removeSheet(const QString& workbook, const QString& sheet)
{
    const auto book = store_->find(workbook);
    if (!book)
        return false;
    // True when at least one sheet of that name was removed.
    return std::erase_if(book->sheets, [&](const auto& s) { return s->name == sheet; }) > 0;
}

void MemorySpreadsheet::setRunning(bool running)
{
    // While false every check refuses; setting it back to true finds the data as it was.
    store_->running = running;
}

void MemorySpreadsheet::setSavesAutomatically(bool on)
{
    store_->savesAutomatically = on;
}

int MemorySpreadsheet::blockWrites() const
{
    return store_->blockWrites;
}

}  // namespace orb::sheet
