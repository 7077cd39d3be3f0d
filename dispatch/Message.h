// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppError.h"

#include <QString>
#include <QStringList>

namespace orb {

// One incoming message after splitting and number conversion: field 0 the
// header, 1 the message number, 2 and up the items.
class Message {
public:
    explicit Message(QStringList fields)
        : fields_(std::move(fields))
    {
    }

    const QString& header() const { return fields_.front(); }
    const QStringList& fields() const { return fields_; }
    qsizetype size() const { return fields_.size(); }
    bool has(qsizetype i) const { return i < fields_.size(); }

    // Item i; a missing item is an error of the handler that needs it.
    const QString& item(qsizetype i) const
    {
        if (i >= fields_.size())
            throw AppError(AppError::General, QStringLiteral("Message \"%1\" has no item %2").arg(header()).arg(i));
        return fields_[i];
    }
    // Item i, or empty text when the message is shorter.
    QString itemOr(qsizetype i, const QString& fallback = {}) const
    {
        return i < fields_.size() ? fields_[i] : fallback;
    }

private:
    QStringList fields_;
};

}  // namespace orb
