// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace orb {

struct LabelText;

// The controls the messaging and private-trade windows build and show.

QLabel* namedLabel(QWidget* parent, const char* name, QRect geometry, const QString& caption = {});
// A label of several lines whose text wraps inside it.
QLabel* noticeLabel(QWidget* parent, const char* name, QRect geometry);
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);

// The colour behind a control; none: the window's own.
void setBackground(QWidget& control, std::optional<Rgb> colour);

// A label's text, shortened with "…" to what its lines hold; the whole
// text is its tool-tip then.
void setFittedText(QLabel& label, const QString& text);
// Text and background of a notice label.
void showNotice(QLabel& label, const LabelText& text);

// A grid of texts: the titles in row 0, then one row per entry of `rows`,
// each with a text per title; every column fitted to its widest text.
void showTextRows(QTableWidget& grid, const QStringList& titles, const std::vector<QStringList>& rows);

}  // namespace orb
