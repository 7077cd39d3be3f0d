// SPDX-License-Identifier: MIT
#include "common/Cp1252.h"

#include <array>

namespace orb {
namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// pass through as the control characters of the same number.
constexpr std::array<char16_t, 32> high = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    assignFromCp1252(out, bytes);
    return out;
}

void assignFromCp1252(QString& text, std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    if (!text.isDetached() || text.capacity() < size)
        text = QString(size, Qt::Uninitialized);
    else if (text.size() != size)
        text.resize(size);
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    // Outside 0x80..0x9F the code page is Latin-1: a plain widening loop,
    // which the compiler vectorises, then the few bytes mapped elsewhere.
    bool mapped = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = b;
        mapped |= (b & 0xE0) == 0x80;
    }
    if (!mapped)
        return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F && high[b - 0x80] != 0)
            d[i] = high[b - 0x80];
    }
}

std::string toCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (std::size_t i = 0; i < high.size(); ++i) {
            if (high[i] == u || (high[i] == 0 && u == 0x80 + i)) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

}  // namespace orb
