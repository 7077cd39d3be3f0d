// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// One price level of a book as received: price, quantity, trader ID. The
// state keeps books of them and the charts colour them, so the type lives
// below both.
struct BookLevel {
    QString price;
    QString quantity;
    QString traderId;
    // A market maker's own quote kept out of sight (its book row has no height).
    bool hidden = false;
};

}  // namespace orb
