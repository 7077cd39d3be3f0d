// SPDX-License-Identifier: MIT
#include "excel/link/SheetLink.h"

#include "common/Prompt.h"
#include "excel/link/LinkedSheets.h"
#include "excel/link/MarketSnapshot.h"
#include "trading/state/ClientState.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <map>

namespace orb {

namespace sheet {

// What the link keeps on the worker thread, reached only from jobs.
struct WorkerSide : std::enable_shared_from_this<WorkerSide> {
    // connector builds the app for an endpoint. The SheetLink constructor installs one that always
    // refuses, until setConnector replaces it.
    SheetLink::Connector connector;
    std::vector<CalcEndpoint> endpoints;
    // Connections are keyed by endpoint index and reused across jobs until they are erased.
    std::map<std::size_t, std::unique_ptr<SpreadsheetApp>> apps;  // by endpoint
    std::unique_ptr<LinkedSheets> linked;
    std::size_t linkedInstance = 0;
    // generation is the link generation the worker holds. Writes and order takes carrying any
    // other generation do nothing.
    int generation = 0;
    int securities = 0;
    // Set by the trading thread: whether order cells may be taken now.
    std::atomic<bool> acceptsOrders{false};
    // Hand answers to the trading thread (they post through the worker).
    std::function<void(int generation, CellBlock entries)> ordersTaken;
    std::function<void(int generation, QString why)> lost;

    // The connection is made lazily: the first call for k runs the connector and stores the app,
    // and later calls reuse it. An index past the endpoints is refused.
    SheetResult<SpreadsheetApp*> app(std::size_t k)
    {
        if (k >= endpoints.size())
            return Refusal{QStringLiteral("No Calc is set up for the link")};
        auto& slot = apps[k];
        if (!slot) {
            auto made = connector(endpoints[k]);
            if (!made)
                return Refusal{made.refusal()};
            slot = std::move(made).value();
        }
        return slot.get();
    }

    // The same, trying again until the deadline: a Calc just started opens
    // its port after a while, and restarts itself once on a new profile.
    SheetResult<SpreadsheetApp*> appWithin(std::size_t k, int waitMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            auto a = app(k);
            // A connection counts only once workbooks() answers. Otherwise it is erased and tried
            // again every 500 ms until the deadline.
            if (a && a.value()->workbooks())
                return a;
            apps.erase(k);
            if (std::chrono::steady_clock::now() >= deadline)
                return a ? SheetResult<SpreadsheetApp*>(Refusal{QStringLiteral("Calc stopped answering")}) : a;
            QThread::msleep(500);
        }
    }

    SheetResult<CatalogueInstance> catalogue(std::size_t k)
    {
        auto a = app(k);
        if (!a)
            return Refusal{a.refusal()};
        auto books = a.value()->workbooks();
        if (!books) {
            // The linked instance keeps its connection here. Any other instance is dropped, so the
            // next catalogue reconnects.
            if (!linked || linkedInstance != k)
                apps.erase(k);  // the next look connects again
            return Refusal{books.refusal()};
        }
        CatalogueInstance instance{a.value()->label(), {}};
        // A workbook whose sheet names cannot be read is left out instead of failing the whole
        // catalogue.
        for (const auto& book : books.value())
            if (auto names = book->sheetNames())
                instance.books.push_back({book->name(), names.value()});
        return instance;
    }

    void endLink()
    {
        if (!linked)
            return;
        // Resetting destroys LinkedSheets, whose destructor ends the watch and the close guard,
        // before the connection itself is erased.
        linked.reset();
        // Calc may be gone: the next use connects again.
        apps.erase(linkedInstance);
    }

    // A write for the link of this generation; a refusal ends the link.
    template<class Write>
    void write(int forGeneration, Write&& w)
    {
        // Jobs queued before an unlink or a relink carry an older generation and return without
        // writing.
        if (!linked || generation != forGeneration)
            return;
        const SheetStatus status = w(*linked);
        if (!status) {
            endLink();
            // lost hands the reason to the trading thread, where linkLost checks the generation
            // again.
            lost(forGeneration, status.refusal().text);
        }
    }

    void takeOrders(int forGeneration)
    {
        // While the trading side does not accept orders, the codes stay in the sheet untouched.
        if (!linked || generation != forGeneration || !acceptsOrders)
            return;
        auto taken = linked->takeOrderCells(securities);
        if (!taken) {
            endLink();
            lost(forGeneration, taken.refusal().text);
        } else if (!taken.value().empty()) {
            ordersTaken(forGeneration, std::move(taken).value());
        }
    }

    SheetResult<std::shared_ptr<Sheet>> sheetOf(Workbook& book, const QString& name, bool addWhenMissing)
    {
        auto found = book.sheet(name);
        // Only a file link adds missing sheets. A link chosen in the dialog is refused when a
        // sheet has gone.
        if (found || !addWhenMissing)
            return found;
        return book.addSheet(name);
    }

    // Links the chosen sheets (or those of the file); the app's automatic
    // saving comes back in savesAutomatically.
    SheetStatus link(const LinkChoice& choice, const QString& file, int forGeneration, const SheetWorker::Port& port,
                     const CloseGuard& guard, bool& savesAutomatically)
    {
        endLink();
        generation = forGeneration;
        const std::size_t k = static_cast<std::size_t>(choice.instance);
        // A file link may follow a Calc start, so it waits up to calcStartWaitMs. A chosen link
        // needs an app that already answers.
        auto a = file.isEmpty() ? app(k) : appWithin(k, SheetLink::calcStartWaitMs);
        if (!a)
            return Refusal{a.refusal()};
        std::shared_ptr<Workbook> book;
        if (!file.isEmpty()) {
            auto opened = a.value()->openWorkbook(file);
            if (!opened)
                return Refusal{opened.refusal()};
            book = opened.value();
        } else {
            auto books = a.value()->workbooks();
            if (!books)
                return Refusal{books.refusal()};
            // If several workbooks share the chosen name, the last one wins.
            for (const auto& b : books.value())
                if (b->name() == choice.book)
                    book = b;
            if (!book)
                return Refusal{QStringLiteral("The workbook \"%1\" is no longer open").arg(choice.book)};
        }
        auto market = sheetOf(*book, choice.marketSheet, !file.isEmpty());
        auto history = sheetOf(*book, choice.historySheet, !file.isEmpty());
        if (!market || !history)
            return Refusal{market ? history.refusal() : market.refusal()};
        auto sheets = std::make_unique<LinkedSheets>(book, market.value(), history.value());
        // Titles and the close guard are set before the link is published. A refusal here leaves
        // linked empty, and postLink then ends the link.
        if (auto titles = sheets->writeHistoryTitles(); !titles)
            return titles;
        if (auto guarded = sheets->guardClose(guard); !guarded)
            return guarded;
        // Each change posts a take job under the key "orders". The job holds only a weak pointer,
        // so it does nothing once the WorkerSide is gone.
        sheets->setOrderCellsChanged([port, forGeneration, weak = weak_from_this()] {
            // On Calc's thread: the worker takes the cells in turn.
            port.postLatest(QStringLiteral("orders"), [weak, forGeneration] {
                if (const auto side = weak.lock())
                    side->takeOrders(forGeneration);
            });
        });
        linked = std::move(sheets);
        linkedInstance = k;
        // -1 makes takeOrderCells return an empty block, so no codes are taken until the first
        // market write sets the real count.
        securities = -1;
        // A refused query counts as not saving automatically.
        savesAutomatically = a.value()->savesAutomatically().ok() && a.value()->savesAutomatically().value();
        return done();
    }
};

}  // namespace sheet

using namespace sheet;

namespace {

const QString marketDataSheet = QStringLiteral("Market Data");
const QString historySheet = QStringLiteral("History");

}  // namespace

SheetLink::SheetLink(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
                     QObject* parent)
    : QObject(parent)
    , state_(state)
    , prompter_(prompter)
    , locale_(locale)
    , orders_(state, connection, prompter, locale)
    , sheetOrders_(state, orders_, connection, locale)
    , side_(std::make_shared<WorkerSide>())
{
    // Until setConnector is called, every connection attempt is refused with this text.
    side_->connector = [](const CalcEndpoint&) -> SheetResult<std::unique_ptr<SpreadsheetApp>> {
        return Refusal{QStringLiteral("This program has no spreadsheet backend")};
    };
    const SheetWorker::Port port = worker_.port();
    // The reply checks generation_ on the trading side, so codes taken for an earlier link are
    // dropped there.
    side_->ordersTaken = [this, port](int generation, CellBlock entries) {
        port.reply([this, generation, entries = std::move(entries)] {
            if (generation == generation_ && linked())
                sheetOrders_.exl_SheetChange(entries);
        });
    };
    side_->lost = [this, port](int generation, const QString& why) {
        port.reply([this, generation, why] { linkLost(generation, why); });
    };
    // The link always starts with one default endpoint.
    setEndpoints({CalcEndpoint{}});
}

SheetLink::~SheetLink()
{
    // The job captures a copy of side_, so the WorkerSide outlives this object until endLink has
    // run.
    worker_.post([side = side_] { side->endLink(); });
}

void SheetLink::setConnector(Connector connector)
{
    // Replacing the connector ends the link and drops every connection, so the next use connects
    // through the new connector.
    worker_.post([side = side_, connector = std::move(connector)] {
        side->endLink();
        side->apps.clear();
        side->connector = connector;
    });
}

void SheetLink::setEndpoints(std::vector<CalcEndpoint> endpoints)
{
    endpoints_ = std::move(endpoints);
    // An empty list becomes one default endpoint, so endpoints_.front() in offerToStart always
    // exists.
    if (endpoints_.empty())
        endpoints_.emplace_back();
    worker_.post([side = side_, endpoints = endpoints_] {
        side->endpoints = endpoints;
        // Only the linked instance keeps its connection; every other connection is dropped and
        // reconnects against the new list.
        for (auto it = side->apps.begin(); it != side->apps.end();)
            it = side->linked && it->first == side->linkedInstance ? std::next(it) : side->apps.erase(it);
    });
}

bool SheetLink::linked() const
{
    return state_.sheet.exlLink;
}

void SheetLink::findWorkbooks(Answer<CatalogueInstance> answer)
{
    worker_.post([this, side = side_, port = worker_.port(), answer = std::move(answer)] {
        // Only the first endpoint is looked at here. A refusal leads to the offer to start Calc.
        auto found = side->catalogue(0);
        port.reply([this, found = std::move(found), answer] {
            if (found)
                answer(found);
            else
                offerToStart(found.refusal().text, answer);
        });
    });
}

void SheetLink::offerToStart(const QString& why, Answer<CatalogueInstance> answer)
{
    const CalcEndpoint& first = endpoints_.front();
    const bool start = prompter_.confirm(
        QStringLiteral("No Calc answers at %1 (%2).  Do you want to start Calc with your own profile, listening "
                       "for the trading client there?")
            .arg(first.text(), why));
    if (!start) {
        answer(Refusal{why});
        return;
    }
    // starter_ is called with the first endpoint. False means nothing could be launched, so the
    // user is told and the original refusal is answered.
    if (!starter_(first)) {
        prompter_.tell(QStringLiteral("Calc could not be started: is LibreOffice Calc installed?"),
                       PromptIcon::Critical);
        answer(Refusal{why});
        return;
    }
    // The busy state is cleared in the reply, whether or not Calc began listening.
    prompter_.setBusy(true);
    worker_.post([this, side = side_, port = worker_.port(), answer = std::move(answer), first] {
        // The wait for Calc to open its port runs on the worker, so the trading thread stays free.
        auto a = side->appWithin(0, calcStartWaitMs);
        auto found = a ? side->catalogue(0) : SheetResult<CatalogueInstance>(Refusal{a.refusal()});
        port.reply([this, found = std::move(found), answer, first] {
            prompter_.setBusy(false);
            if (!found)
                prompter_.tell(QStringLiteral("Calc did not start listening at %1.  If Calc is already running "
                                              "without the link port, close every LibreOffice window and try "
                                              "again, or start Calc yourself with:\n\nsoffice \"%2\"")
                                   .arg(first.text(), first.acceptArgument()),
                               PromptIcon::Critical);
            answer(found);
        });
    });
}

void SheetLink::addWorkbook(Answer<CatalogueInstance> answer)
{
    worker_.post([side = side_, port = worker_.port(), answer = std::move(answer)] {
        auto a = side->app(0);
        // Each step runs only when the previous one succeeded, and the first refusal is carried
        // through to the answer.
        auto added = a ? a.value()->addWorkbook() : SheetResult<std::shared_ptr<Workbook>>(Refusal{a.refusal()});
        auto found = added ? side->catalogue(0) : SheetResult<CatalogueInstance>(Refusal{added.refusal()});
        port.reply([found = std::move(found), answer] { answer(found); });
    });
}

void SheetLink::locateAll(std::function<void(Catalogue)> answer)
{
    worker_.post([side = side_, port = worker_.port(), answer = std::move(answer)] {
        Catalogue all;
        for (std::size_t k = 0; k < side->endpoints.size(); ++k) {
            auto found = side->catalogue(k);
            // An instance that does not answer is listed with its endpoint text and no books, so
            // catalogue indices stay aligned with the endpoints.
            all.push_back(found ? found.value() : CatalogueInstance{side->endpoints[k].text(), {}});
        }
        port.reply([all = std::move(all), answer] { answer(all); });
    });
}

void SheetLink::link(const LinkChoice& choice, std::function<void(bool)> linked)
{
    postLink(choice, {}, std::move(linked));
}

void SheetLink::linkFile(const QString& path)
{
    // A file link always uses instance 0 and the sheets "Market Data" and "History", adding them
    // when they are missing.
    postLink(LinkChoice{0, {}, marketDataSheet, historySheet}, path, {});
}

void SheetLink::postLink(const LinkChoice& choice, const QString& file, std::function<void(bool)> linked)
{
    // unlink raises generation_ first, so the generation captured below is the new link's, and
    // replies for older links are ignored.
    unlink();
    const int generation = generation_;
    const SheetWorker::Port port = worker_.port();
    // Asked on Calc's thread while Calc waits; answered on this one.
    CloseGuard guard = [this, port, generation](const QString& workbook) {
        // closeQuestion runs through askOwner on the owner's side, while Calc's thread waits for
        // its answer.
        return port.askOwner([this, generation, workbook] { return closeQuestion(generation, workbook); }, true);
    };
    worker_.post([this, side = side_, port, choice, file, generation, guard, linked = std::move(linked)] {
        bool savesAutomatically = false;
        const SheetStatus result = side->link(choice, file, generation, port, guard, savesAutomatically);
        // A failed link is ended on the worker, so a partly built LinkedSheets is not kept.
        if (!result)
            side->endLink();
        port.reply([this, generation, result, savesAutomatically, linked] {
            linkAnswered(generation, result, savesAutomatically, linked);
        });
    });
}

void SheetLink::linkAnswered(int generation, const SheetStatus& result, bool savesAutomatically,
                             const std::function<void(bool)>& linked)
{
    // A reply for a superseded link is ignored, and its linked callback is never called.
    if (generation != generation_)
        return;
    if (!result) {
        showSheetError(state_, QStringLiteral("Spreadsheet link failed: ") + result.refusal().text);
        if (linked)
            linked(false);
        return;
    }
    // The autosave warning is shown only before the first successful link of this object.
    if (!everLinked_ && savesAutomatically)
        prompter_.tell(QStringLiteral("Your Calc saves documents automatically (Tools, Options, Load/Save, General: "
                                      "\"Automatically save the document too\").  Saving automatically interferes "
                                      "with the running of the market.  Please switch to Calc and make sure it is "
                                      "turned off and click OK to continue"),
                       PromptIcon::Exclamation);
    everLinked_ = true;
    SheetOutbox& out = state_.sheet;
    // Resetting the outbox drops anything queued earlier. histRow 1 is the title row, so the first
    // trade goes to row 2.
    out = SheetOutbox{};
    out.exlLink = true;
    out.histRow = 1;
    state_.editWindow().excelAutoUpdate = true;
    // A full market write is queued at once instead of waiting for the next market message.
    updateNow();
    Q_EMIT linkChanged(true);
    if (linked)
        linked(true);
}

void SheetLink::unlink()
{
    // Raising the generation first makes every queued job and pending reply of the old link a
    // no-op.
    ++generation_;
    const bool was = state_.sheet.exlLink;
    state_.sheet = SheetOutbox{};
    // Clearing acceptsOrders right away stops a take job that is already queued from clearing any
    // cells.
    side_->acceptsOrders = false;
    worker_.post([side = side_] { side->endLink(); });
    if (was)
        Q_EMIT linkChanged(false);
}

void SheetLink::linkLost(int generation, const QString& why)
{
    // Only the current link's loss is shown. After an unlink or a newer link, the report is
    // dropped.
    if (generation != generation_ || !linked())
        return;
    showSheetError(state_, QStringLiteral("Spreadsheet link ended: ") + why);
    unlink();
}

bool SheetLink::closeQuestion(int generation, const QString& workbook)
{
    // A question about a stale link allows the close.
    if (generation != generation_ || !linked())
        return true;
    const bool close = prompter_.confirm(QStringLiteral("You are currently linked to the workbook: ") + workbook
                                         + QStringLiteral("\nClosing it will terminate the link.  Click Yes if you "
                                                          "really want to close the workbook"));
    // Answering yes unlinks before Calc closes the workbook.
    if (close)
        unlink();
    return close;
}

void SheetLink::updateNow()
{
    if (!linked())
        return;
    state_.sheet.marketDataDue = true;
    flush();
}

void SheetLink::flush()
{
    SheetOutbox& out = state_.sheet;
    if (!out.exlLink)
        return;
    // The trading side's readiness is copied into the atomic on every flush, so take jobs see the
    // latest value.
    side_->acceptsOrders = sheetOrders_.acceptsOrders();
    const int generation = generation_;
    if (out.marketDataDue) {
        // The snapshot is built here, on the trading thread, so the worker never reads the state.
        // The shared_ptr makes the job cheap to copy.
        auto snapshot = std::make_shared<MarketSnapshot>(takeMarketSnapshot(state_, locale_));
        worker_.postLatest(QStringLiteral("market"), [side = side_, snapshot, generation] {
            // securities is set before the write, so later order takes use the count of the market
            // data last written.
            side->securities = snapshot->securities;
            side->write(generation, [&](LinkedSheets& s) { return s.writeMarket(*snapshot); });
        });
        out.marketDataDue = false;
    }
    // Every history row gets its own job in order, while market and info rows are posted with
    // postLatest under a key.
    for (const SheetOutbox::HistoryRow& row : out.history) {
        CellBlock fields(1, static_cast<int>(row.fields.size()));
        for (int c = 0; c < fields.columns(); ++c)
            fields.at(0, c) = sheetValue(row.fields[c], locale_);
        worker_.post([side = side_, r = row.row, fields, generation] {
            side->write(generation, [&](LinkedSheets& s) { return s.writeHistory(r, fields); });
        });
    }
    out.history.clear();
    for (const auto& [row, texts] : out.infoRows) {
        CellBlock cells(1, 2);
        // Info texts stay text and do not go through sheetValue. Empty texts become empty cells.
        cells.at(0, 0) = texts.first.isEmpty() ? CellValue() : CellValue(texts.first);
        cells.at(0, 1) = texts.second.isEmpty() ? CellValue() : CellValue(texts.second);
        worker_.postLatest(QStringLiteral("info %1").arg(row), [side = side_, r = row, cells, generation] {
            side->write(generation, [&](LinkedSheets& s) { return s.writeInfo(r, cells); });
        });
    }
    out.infoRows.clear();
    reportStall();
}

void SheetLink::reportStall()
{
    // Dropping below the threshold resets the flag, so each new stall is reported once.
    if (worker_.busyForMs() < stallReportMs) {
        stallShown_ = false;
        return;
    }
    if (stallShown_)
        return;
    stallShown_ = true;
    showSheetError(state_, QStringLiteral("Calc is not answering: the spreadsheet waits, trading goes on"));
}

}  // namespace orb
