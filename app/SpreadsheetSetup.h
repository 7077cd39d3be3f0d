// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

class ClientSession;
struct CommandLine;

// Gives the session's spreadsheet link the Calc backend, the Calcs of the
// command line and the workbook to link at login; the program trader looks
// in the first of those Calcs.
void setUpSpreadsheet(ClientSession& session, const CommandLine& options);

}  // namespace orb
