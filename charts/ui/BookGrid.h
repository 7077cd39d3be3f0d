// SPDX-License-Identifier: MIT
#pragma once

#include "charts/BookLevels.h"

#include <QStringList>

#include <span>

class QTableWidget;
class QWidget;

namespace orb {

class classLocale;

// The chart window's book grids: a title row (the grid's header) and one row
// per level with price, quantity and trader ID.
QTableWidget* makeBookGrid(QWidget* parent, const QString& objectName, const QStringList& titles);

// Replaces the rows by the given levels, texts as received; hidden levels
// keep their rows, hidden.
void fillBookGrid(QTableWidget& grid, std::span<const BookLevel> levels);

// Colours every row by its price level (bidColors / askColors).
void colourBookGrid(QTableWidget& grid, const classLocale& locale);

// Rebuilds `mine` from the rows of `book` entered by this trader, with
// their texts and colours (createMyBidBook / createMyAskBook).
void copyOwnRows(const QTableWidget& book, QTableWidget& mine, const QString& tradingName);

}  // namespace orb
