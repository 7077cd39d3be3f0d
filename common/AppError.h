// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

namespace orb {

// A trapped run-time error as the error report reads it: a number and a
// description. Handlers throw it (or let a std::exception escape, which the
// report shows as a general error).
struct AppError : std::runtime_error {
    enum Number : int {
        General = 5,  // invalid procedure call or argument
        FileNotFound = 53,
        LibraryLoad = 48,
        TypeMismatch = 13,
        MissingRow = 340,  // a security row that was never built
        Application = 1000,
    };

    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString())
        , number(number)
        , description(description)
    {
    }

    int number;
    QString description;
};

}  // namespace orb
