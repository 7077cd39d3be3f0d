// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace orb {

// A trapped run-time error as the error report reads it: a number and a
// description. Handlers throw it (or let a std::exception escape, which the
// report shows as a general error).
struct AppError : std::runtime_error {
    // The numbers the error report shows; every error names one of these.
    enum Number : int {
        General = 5,  // invalid procedure call or argument
        Overflow = 6,
        SubscriptOutOfRange = 9,
        DivisionByZero = 11,
        TypeMismatch = 13,
        LibraryLoad = 48,
        FileNotFound = 53,
        PathFileAccess = 75,
        MissingRow = 340,  // a security row that was never built
        Application = 1000,
    };

    AppError(Number number, const QString& description)
        : std::runtime_error(description.toStdString())
        , number(number)
        , description(description)
    {
    }

    Number number;
    QString description;
};

}  // namespace orb
