// SPDX-License-Identifier: MIT
#include "app/SpreadsheetSetup.h"

#include "app/CommandLine.h"
#include "excel/uno/CalcConnector.h"
#include "trading/ui/ClientSession.h"

namespace orb {

// Gives the session's spreadsheet link a connector that calls connectCalc and the command line's
// endpoints. It also gives the program trader its own opener for the first endpoint, and asks for
// the workbook link at login when --link names one.
void setUpSpreadsheet(ClientSession& session, const CommandLine& options)
{
    SheetLink& link = session.sheetLink();
    link.setConnector(
        [](const sheet::CalcEndpoint& at) { return sheet::connectCalc(at.host, at.port, at.hiddenDocuments); });
    link.setEndpoints(options.calc);
    // The program trader looks in the first Calc, through the link's worker.
    session.programTrader().setSpreadsheet(
        [at = link.endpoints().empty()
             ? sheet::CalcEndpoint{}
             : link.endpoints().front()]() -> sheet::SheetResult<std::shared_ptr<sheet::SpreadsheetApp>> {
            // The endpoint was copied into the lambda at setup, so later changes to the link's
            // list do not reach it; each call runs connectCalc again.
            auto app = sheet::connectCalc(at.host, at.port, at.hiddenDocuments);
            // The refusal is passed on unchanged, so the program trader sees Calc's own reason.
            if (!app)
                return sheet::Refusal{app.refusal()};
            return std::shared_ptr<sheet::SpreadsheetApp>(std::move(app).value());
        });
    if (!options.link.isEmpty())
        session.linkAtLogin(options.link);
}

}  // namespace orb
