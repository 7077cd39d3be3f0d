// SPDX-License-Identifier: MIT
#include "server/market/PasswordDigest.h"

#include <QCryptographicHash>

namespace orb::market {

std::string passwordDigest(std::string_view nameKey, std::string_view password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(nameKey.data(), static_cast<qsizetype>(nameKey.size())));
    // The zero byte keeps the name and the password apart, so name "ab" with password "c" hashes
    // differently from name "a" with password "bc".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(password.data(), static_cast<qsizetype>(password.size())));
    // The 32-byte SHA-256 result becomes 64 hex characters, the form compared and journalled.
    return hash.result().toHex().toStdString();
}

}  // namespace orb::market
