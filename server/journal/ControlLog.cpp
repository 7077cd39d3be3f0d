// SPDX-License-Identifier: MIT
#include "server/journal/ControlLog.h"

#include "server/journal/Sqlite.h"

namespace orb::journal {

std::vector<ControlRecord> readControlRecords(const std::string& path, std::int64_t session)
{
    // The file must already exist. A journal without a control table yields no records, and rows
    // come in id order, which is the order they were inserted.
    Database db(path, Database::Open::ExistingOnly);
    Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'control'");
    if (!table.next() || table.integer(0) != 1)
        return {};
    Statement rows(db,
                   "SELECT sender, on_behalf_of, command, items, outcome FROM control WHERE session = ? ORDER BY id");
    rows.bind(1, session);
    std::vector<ControlRecord> records;
    while (rows.next())
        records.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)});
    return records;
}

}  // namespace orb::journal
