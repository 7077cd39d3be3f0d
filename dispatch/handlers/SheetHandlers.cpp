// SPDX-License-Identifier: MIT
// Messages for the linked spreadsheet.
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"

namespace orb::handlers {

void onExlInfo(DispatchContext& ctx, const Message& m)
{
    writeExcelInfoData(ctx.state, securityNumber(ctx, m), m.item(3), m.item(4));
}

}  // namespace orb::handlers
