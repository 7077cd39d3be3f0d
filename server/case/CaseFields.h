// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <set>
#include <stdexcept>
#include <string>

namespace orb::market {

// A problem in a case file; what() names where it is ("securities[2].name:
// must be a text").
class CaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failAt(const std::string& path, const std::string& problem);

// Conversions of one JSON value at a path; each throws CaseError with the
// path when the value does not fit.
std::string asText(const QJsonValue& value, const std::string& path);
// A text that travels inside one protocol field: no "!", "|" or "#".
std::string asFieldText(const QJsonValue& value, const std::string& path);
std::int64_t asInteger(const QJsonValue& value, const std::string& path, std::int64_t min, std::int64_t max);
double asNumber(const QJsonValue& value, const std::string& path, double min, double max);
// An amount of money whose size stays below limit whole units.
Money asMoney(const QJsonValue& value, const std::string& path, double limit);
bool asFlag(const QJsonValue& value, const std::string& path);
QJsonArray asArray(const QJsonValue& value, const std::string& path);
// An object whose member names are data (trader or group names).
QJsonObject asMap(const QJsonValue& value, const std::string& path);

// Reads the members of one JSON object. Every member must be read:
// finish() refuses a member nobody asked for, so a misspelt key is
// reported instead of silently ignored.
class CaseFields {
public:
    CaseFields(const QJsonValue& value, std::string path);

    const std::string& path() const { return path_; }
    std::string pathOf(const char* key) const;
    bool has(const char* key) const;
    // The member, marked as read; undefined when absent.
    QJsonValue take(const char* key);
    // The member, or a CaseError when it is absent.
    QJsonValue require(const char* key);
    void finish() const;

private:
    QJsonObject object_;
    std::string path_;
    std::set<QString> read_;
};

}  // namespace orb::market
