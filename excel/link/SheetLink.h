// SPDX-License-Identifier: MIT
#pragma once

#include "excel/SheetWorker.h"
#include "excel/Spreadsheet.h"
#include "excel/link/CalcEndpoint.h"
#include "excel/link/SheetCatalogue.h"
#include "excel/link/SheetOrders.h"
#include "trading/orders/OrderEntry.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace orb {

struct ClientState;
class MarketConnection;
class Prompter;
class classLocale;

namespace sheet {
struct WorkerSide;
}

// The spreadsheet link of the trading client: finds Calc, links two sheets
// of a workbook, writes the market data, history and information rows the
// dispatcher leaves in the state's outbox, and turns order codes typed into
// the sheet into orders.
//
// Lives on the trading thread. Every spreadsheet call runs on its worker;
// answers come back later on this thread, to the callbacks given. A Calc
// that hangs only delays the sheet; one that dies or loses the linked
// sheets ends the link with a line in the error label, and trading goes on.
class SheetLink final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetLink)

public:
    using Connector =
        std::function<sheet::SheetResult<std::unique_ptr<sheet::SpreadsheetApp>>(const sheet::CalcEndpoint&)>;
    using Starter = std::function<bool(const sheet::CalcEndpoint&)>;
    template<class T>
    using Answer = std::function<void(sheet::SheetResult<T>)>;

    // How long a write may hang before the error line says so.
    static constexpr qint64 stallReportMs = 10000;
    // How long the link waits for a Calc it started, or for --link's Calc.
    static constexpr int calcStartWaitMs = 60000;

    SheetLink(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale,
              QObject* parent = nullptr);
    ~SheetLink() override;

    // How the worker reaches a spreadsheet program (the program passes the
    // Calc backend; until then every look is refused), and how a Calc is
    // started when the trader accepts the offer.
    void setConnector(Connector connector);
    void setStarter(Starter starter) { starter_ = std::move(starter); }

    // The Calcs the client reaches; the first one is where it looks first.
    void setEndpoints(std::vector<sheet::CalcEndpoint> endpoints);
    const std::vector<sheet::CalcEndpoint>& endpoints() const { return endpoints_; }

    // The first way: the workbooks of the first Calc. When it does not
    // answer, the trader is offered to start it (then it is waited for).
    void findWorkbooks(Answer<sheet::CatalogueInstance> answer);
    // A new workbook in the first Calc, then its workbooks again.
    void addWorkbook(Answer<sheet::CatalogueInstance> answer);
    // The second way: every sheet of every Calc that answers.
    void locateAll(std::function<void(sheet::Catalogue)> answer);

    // Links the chosen sheets; linked(true) once they are written to.
    void link(const sheet::LinkChoice& choice, std::function<void(bool linked)> linked = {});
    // Opens (or creates) the file in the first Calc, adds the sheets "Market
    // Data" and "History" when missing and links them.
    void linkFile(const QString& path);
    // Ends the link (the client's clean-up).
    void unlink();
    bool linked() const;

    // Writes what the outbox holds; once per drained queue.
    void flush();
    // "Update Excel": the market data now, whatever the update mode.
    void updateNow();

    sheet::SheetWorker& worker() { return worker_; }

Q_SIGNALS:
    void linkChanged(bool linked);

private:
    // Worker-side steps, as jobs.
    void postLink(const sheet::LinkChoice& choice, const QString& file, std::function<void(bool)> linked);
    void linkAnswered(int generation, const sheet::SheetStatus& result, bool savesAutomatically,
                      const std::function<void(bool)>& linked);
    void linkLost(int generation, const QString& why);
    bool closeQuestion(int generation, const QString& workbook);
    void offerToStart(const QString& why, Answer<sheet::CatalogueInstance> answer);
    void reportStall();

    ClientState& state_;
    Prompter& prompter_;
    const classLocale& locale_;
    Starter starter_ = sheet::startCalcListening;
    OrderEntry orders_;
    SheetOrders sheetOrders_;
    std::vector<sheet::CalcEndpoint> endpoints_;
    std::shared_ptr<sheet::WorkerSide> side_;
    int generation_ = 0;  // of the link in force; answers for an older one are dropped
    bool everLinked_ = false;
    bool stallShown_ = false;
    // Declared last: its end waits for the jobs, which hold side_.
    sheet::SheetWorker worker_;
};

}  // namespace orb
