// SPDX-License-Identifier: MIT
#include "net/login/IpFile.h"

namespace orb {
namespace {

// Splits the orbIP.txt text into values the way comma-separated input is read. One scan index
// walks the text: it skips leading blanks, takes either a quoted run up to the closing quote or an
// unquoted run up to a comma or line end, and then consumes a single separator.
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || isLineEnd(c);
}
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

QStringList parseIpFile(const QString& text)
{
    QStringList values;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote runs to the end of the text.
            const qsizetype end = close < 0 ? n : close;
            value = text.mid(i + 1, end - i - 1);
            i = end + 1;
            while (i < n && !isSeparator(text[i]))  // anything after the quote is dropped
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && !isSeparator(text[i]))
                ++i;
            value = text.mid(start, i - start).trimmed();
        }
        // A CR LF pair counts as two separators, and the empty value between them is skipped
        // below.
        if (i < n)
            ++i;  // the separator
        if (!value.isEmpty())
            values << value;
    }
    return values;
}

}  // namespace orb
