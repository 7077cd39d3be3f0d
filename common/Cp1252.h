// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace orb {

// The wire carries bytes in the Windows ANSI code page; these convert at the
// edge between the protocol and the program's text. Characters the code page
// cannot hold become "?".
QString fromCp1252(std::string_view bytes);
// The same into text, whose storage is kept when no one else holds it and
// it is large enough: a field read again and again allocates nothing.
void assignFromCp1252(QString& text, std::string_view bytes);
std::string toCp1252(const QString& text);

}  // namespace orb
