// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppError.h"
#include "common/Cp1252.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string_view>

namespace orb {

// One incoming message after splitting and number conversion: field 0 the
// header, 1 the message number, 2 and up the items. A field becomes text
// (from Windows-1252) only when a handler first reads it as text; a handler
// that takes a long field apart reads its bytes instead.
class Message {
public:
    // fields: the bytes of each field, numbers decoded; text: one empty
    // slot per field. Both must outlive the message.
    Message(std::span<const std::string_view> fields, std::span<std::optional<QString>> text)
        : fields_(fields)
        , text_(text)
    {
    }

    const QString& header() const { return text(0); }
    qsizetype size() const { return static_cast<qsizetype>(fields_.size()); }
    bool has(qsizetype i) const { return i < size(); }
    // Every field as text.
    QStringList fields() const
    {
        QStringList all;
        all.reserve(size());
        for (qsizetype i = 0; i < size(); ++i)
            all.push_back(text(i));
        return all;
    }

    // Item i; a missing item is an error of the handler that needs it.
    const QString& item(qsizetype i) const
    {
        if (i >= size())
            throw AppError(AppError::General, QStringLiteral("Message \"%1\" has no item %2").arg(header()).arg(i));
        return text(i);
    }
    // Item i, or empty text when the message is shorter.
    QString itemOr(qsizetype i, const QString& fallback = {}) const { return i < size() ? text(i) : fallback; }

    // The bytes of item i as received (Windows-1252, its number decoded);
    // empty when the message is shorter.
    std::string_view bytes(qsizetype i) const
    {
        return i < size() ? fields_[static_cast<std::size_t>(i)] : std::string_view();
    }

private:
    const QString& text(qsizetype i) const
    {
        std::optional<QString>& slot = text_[static_cast<std::size_t>(i)];
        if (!slot)
            slot = fromCp1252(fields_[static_cast<std::size_t>(i)]);
        return *slot;
    }

    std::span<const std::string_view> fields_;
    std::span<std::optional<QString>> text_;
};

}  // namespace orb
