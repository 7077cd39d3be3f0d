// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppError.h"
#include "common/Cp1252.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "dispatch/Dispatcher.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <string_view>

// Conversions the handlers share. Security numbers and lenient numbers
// never fail; a field that must be a number fails the handler when it is not.
namespace orb::handlers {

inline int securityNumber(const DispatchContext& ctx, const Message& m)
{
    return safeInteger(m.item(2), ctx.locale);
}

// A whole number in the 32-bit range, rounded half to even; text that does
// not read as a number is a type mismatch.
inline qint32 requireLong(const QString& text, const classLocale& locale)
{
    double v = 0;
    if (!locale.toNumber(text, v))
        throw AppError(AppError::TypeMismatch, QStringLiteral("\"%1\" is not a number").arg(text));
    v = std::nearbyint(v);
    if (!(v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()))
        throw AppError(AppError::Overflow, QStringLiteral("Overflow: %1").arg(text));
    return static_cast<qint32>(v);
}

// Element k of a "%"-separated list; a list too short fails the handler.
inline const QString& listElement(const QStringList& list, qsizetype k)
{
    if (k >= list.size())
        throw AppError(AppError::SubscriptOutOfRange,
                       QStringLiteral("Subscript out of range: the list has no element %1").arg(k));
    return list[k];
}

// The elements of a "%"-separated list in the bytes of a field, one at a
// time; an empty field is an empty list. Reading the bytes spares a long
// field's conversion to text and a string per element.
class ListReader {
public:
    explicit ListReader(std::string_view field)
        : rest_(field)
        , done_(field.empty())
    {
    }
    bool next(std::string_view& element)
    {
        if (done_)
            return false;
        const std::size_t mark = rest_.find('%');
        element = rest_.substr(0, mark);
        if (mark == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(mark + 1);
        return true;
    }

private:
    std::string_view rest_;
    bool done_;
};

// Sets text to one list element, converted from the number form on its own
// (the dispatcher converts only the first element of a field) and from
// Windows-1252, in text's own storage when no one else holds it.
inline void assignElement(QString& text, std::string_view element, const classLocale& locale)
{
    const bool number = !element.empty() && element.front() == '^';
    if (number)
        element.remove_prefix(1);
    assignFromCp1252(text, element);
    if (!number)
        return;
    // Each byte is one character of text: the mark is found in the few bytes.
    if (const std::size_t mark = element.find('\''); mark != std::string_view::npos)
        text[static_cast<qsizetype>(mark)] = locale.decimalSeparator();
}

// The elements of a "%"-separated list, each converted from the number form
// on its own: the dispatcher converts only the first element of a field.
// An empty item is an empty list. Elements past maxElements are dropped, so
// one message cannot build a list of millions.
inline QStringList decodedList(const QString& item, const classLocale& locale, qsizetype maxElements = 10000)
{
    QStringList out;
    if (item.isEmpty())
        return out;
    qsizetype from = 0;
    while (out.size() < maxElements) {
        const qsizetype mark = item.indexOf(QLatin1Char('%'), from);
        out.push_back(locale.convertToDecimal(item.mid(from, mark < 0 ? -1 : mark - from)));
        if (mark < 0)
            break;
        from = mark + 1;
    }
    return out;
}

}  // namespace orb::handlers
