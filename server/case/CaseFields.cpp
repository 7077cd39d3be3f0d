// SPDX-License-Identifier: MIT
#include "server/case/CaseFields.h"

#include <cmath>

namespace orb::market {
namespace {

std::string quoted(const QString& key)
{
    return '"' + key.toStdString() + '"';
}

}  // namespace

void failAt(const std::string& path, const std::string& problem)
{
    // Top-level problems carry no path prefix; nested ones read like "roster.traders[0].name:
    // ...".
    throw CaseError(path.empty() ? problem : path + ": " + problem);
}

std::string asText(const QJsonValue& value, const std::string& path)
{
    if (!value.isString())
        failAt(path, "must be a text");
    const QString text = value.toString();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // QString holds UTF-16 units, and any unit up to 0xff is the Latin-1 byte of the same value.
    for (const QChar c : text) {
        // Fields travel as single bytes; refuse what they cannot carry
        // rather than send a mangled name.
        if (c.unicode() > 0xff)
            failAt(path, "contains a character outside Latin-1: " + QString(c).toStdString());
        bytes += static_cast<char>(c.unicode());
    }
    return bytes;
}

std::string asFieldText(const QJsonValue& value, const std::string& path)
{
    std::string text = asText(value, path);
    // These three characters delimit the protocol's fields, so a text holding one would split its
    // message.
    if (text.find_first_of("!|#") != std::string::npos)
        failAt(path, "must not contain !, | or #, which the protocol reserves");
    return text;
}

std::int64_t asInteger(const QJsonValue& value, const std::string& path, std::int64_t min, std::int64_t max)
{
    const std::string range = "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // JSON numbers arrive as doubles. A whole-valued double such as 3.0 passes; 2.5 does not.
    if (!value.isDouble())
        failAt(path, range);
    const double number = value.toDouble();
    // Bounds up to 2^53 convert to double exactly, so the range test matches the integer bounds.
    if (number != std::floor(number) || number < static_cast<double>(min) || number > static_cast<double>(max))
        failAt(path, range);
    return static_cast<std::int64_t>(number);
}

double asNumber(const QJsonValue& value, const std::string& path, double min, double max)
{
    if (!value.isDouble() || value.toDouble() < min || value.toDouble() > max) {
        failAt(path,
               "must be a number from " + QString::number(min).toStdString() + " to "
                   + QString::number(max).toStdString());
    }
    return value.toDouble();
}

Money asMoney(const QJsonValue& value, const std::string& path, double limit)
{
    // asNumber has already held the value within ±limit before toMoney sees it with the wider
    // bound limit + 1.
    return *toMoney(asNumber(value, path, -limit, limit), limit + 1);
}

bool asFlag(const QJsonValue& value, const std::string& path)
{
    if (!value.isBool())
        failAt(path, "must be true or false");
    return value.toBool();
}

QJsonArray asArray(const QJsonValue& value, const std::string& path)
{
    if (!value.isArray())
        failAt(path, "must be a list [ ... ]");
    return value.toArray();
}

QJsonObject asMap(const QJsonValue& value, const std::string& path)
{
    if (!value.isObject())
        failAt(path, "must be an object { ... }");
    return value.toObject();
}

CaseFields::CaseFields(const QJsonValue& value, std::string path)
    : path_(std::move(path))
{
    if (!value.isObject())
        failAt(path_, "must be an object { ... }");
    object_ = value.toObject();
}

std::string CaseFields::pathOf(const char* key) const
{
    // An empty path is the top-level object, so its members read "name" rather than ".name".
    return path_.empty() ? std::string(key) : path_ + '.' + key;
}

bool CaseFields::has(const char* key) const
{
    // has marks nothing as read. A member only tested with has and never taken still fails finish.
    return object_.contains(QLatin1String(key));
}

QJsonValue CaseFields::take(const char* key)
{
    // A member is marked read even when absent. This is harmless, since finish walks only the
    // members present.
    read_.insert(QLatin1String(key));
    return object_.value(QLatin1String(key));
}

QJsonValue CaseFields::require(const char* key)
{
    if (!has(key))
        failAt(path_, "the member \"" + std::string(key) + "\" is missing");
    return take(key);
}

void CaseFields::finish() const
{
    // Must run after every take. The first unread member, in the object's key order, is the one
    // reported.
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!read_.contains(it.key()))
            failAt(path_, "unknown member " + quoted(it.key()));
    }
}

}  // namespace orb::market
