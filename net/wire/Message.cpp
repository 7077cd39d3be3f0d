// SPDX-License-Identifier: MIT
#include "net/wire/Message.h"

#include <charconv>
#include <cstring>
#include <cstring>

namespace orb::wire {

void splitFields(std::string_view payload, std::vector<std::string_view>& fields)
{
    fields.clear();
    const char* p = payload.data();
    const char* end = p + payload.size();
    for (;;) {
        const void* hash = std::memchr(p, '#', static_cast<std::size_t>(end - p));
        if (!hash) {
            fields.emplace_back(p, static_cast<std::size_t>(end - p));
            return;
        }
        const char* h = static_cast<const char*>(hash);
        fields.emplace_back(p, static_cast<std::size_t>(h - p));
        p = h + 1;
    }
}

void splitDecodedFields(std::string_view payload, char decimalSeparator, std::string& scratch,
                        std::vector<std::string_view>& fields)
{
    scratch.assign(payload.data(), payload.size());
    fields.clear();
    char* const text = scratch.data();
    const std::size_t size = scratch.size();
    std::size_t start = 0;
    for (;;) {
        const void* hash = std::memchr(text + start, '#', size - start);
        const std::size_t end = hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - text) : size;
        std::size_t first = start;
        if (first < end && text[first] == '^') {
            ++first;
            if (void* mark = std::memchr(text + first, '\'', end - first))
                *static_cast<char*>(mark) = decimalSeparator;
        }
        fields.emplace_back(text + first, end - first);
        if (!hash)
            return;
        start = end + 1;
    }
}

std::string buildClientFrame(std::string_view header, std::int32_t number, const ClientItems& items)
{
    std::string frame;
    frame.reserve(32 + header.size());
    frame += '!';
    frame += header;
    frame += '#';
    char digits[16];
    const auto res = std::to_chars(digits, digits + sizeof digits, number);
    frame.append(digits, res.ptr);
    for (const auto item : items) {
        frame += '#';
        frame += item;
    }
    frame += "#|";
    return frame;
}

void appendServerFrame(std::string& out, std::string_view header, std::uint64_t number,
                       const std::vector<std::string>& items)
{
    out += '!';
    out += header;
    out += '#';
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, res.ptr);
    for (const auto& item : items) {
        out += '#';
        out += item;
    }
    out += '|';
}

bool isFieldSafe(std::string_view text) noexcept
{
    return text.find_first_of("!|#") == std::string_view::npos;
}

}  // namespace orb::wire
