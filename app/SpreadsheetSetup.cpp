// SPDX-License-Identifier: MIT
#include "app/SpreadsheetSetup.h"

#include "app/CommandLine.h"
#include "excel/uno/CalcConnector.h"
#include "trading/ui/ClientSession.h"

namespace orb {

void setUpSpreadsheet(ClientSession& session, const CommandLine& options)
{
    SheetLink& link = session.sheetLink();
    link.setConnector(
        [](const sheet::CalcEndpoint& at) { return sheet::connectCalc(at.host, at.port, at.hiddenDocuments); });
    link.setEndpoints(options.calc);
    if (!options.link.isEmpty())
        session.linkAtLogin(options.link);
}

}  // namespace orb
