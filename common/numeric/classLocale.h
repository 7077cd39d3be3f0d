// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

namespace orb {

// Converts numbers between the user's locale and the wire form, and formats
// received numbers for display. Stateless apart from the locale it reads;
// tests pass a locale, the program uses the user's.
class classLocale {
public:
    explicit classLocale(const QLocale& locale = QLocale());

    QChar decimalSeparator() const { return separator_; }
    bool isNumeric(const QString& text) const;
    QString convertFromDecimal(const QString& str1) const;
    QString convertToDecimal(const QString& str2) const;
    QString formatDecimal(const QString& str2) const;
    QString formatInteger(const QString& str2) const;

    // The value of a text in this locale; false when it does not read as a number.
    bool toNumber(const QString& text, double& value) const;

    char wireSeparator() const { return static_cast<char>(separator_.toLatin1()); }

private:
    QLocale locale_;
    QChar separator_;
};

}  // namespace orb
