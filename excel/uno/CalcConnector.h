// SPDX-License-Identifier: MIT
#pragma once

// The LibreOffice Calc backend of the spreadsheet layer, reached over UNO.
// This header names no UNO type: the program includes it without the UNO
// headers and only the orbuno library links UNO.

#include "excel/Spreadsheet.h"

#include <memory>

namespace orb::sheet {

// Connects to the Calc that accepts UNO connections on host:port
// (soffice --accept="socket,host=...,port=...;urp;"). Refused with a
// readable text when nothing listens there or it does not answer as Calc.
// Call it, and everything the app gives out, on the spreadsheet worker
// thread; the app stays usable until Calc goes away, then refuses.
// hiddenDocuments: documents the client opens or creates stay hidden, as
// they must in a Calc started with --headless (it aborts when asked to show
// one); otherwise they open in a window of their own.
SheetResult<std::unique_ptr<SpreadsheetApp>> connectCalc(const QString& host, quint16 port,
                                                         bool hiddenDocuments = false);

}  // namespace orb::sheet
