// SPDX-License-Identifier: MIT
#include "net/wire/Message.h"

#include <charconv>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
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
    // Marks are looked for in the payload, not in its fresh copy: loads of
    // bytes just stored wait on the stores.
    const char* const source = payload.data();
    const std::size_t size = scratch.size();
    // A number field ("^" first) loses its "^" and its first "'" becomes the
    // decimal separator.
    std::size_t start = 0;
    bool number = size > 0 && text[0] == '^';
    bool markPending = number;
    const auto onSpecial = [&](std::size_t at) {
        if (source[at] == '#') {
            fields.emplace_back(text + start + number, at - start - number);
            start = at + 1;
            number = markPending = start < size && source[start] == '^';
        } else if (markPending) {
            text[at] = decimalSeparator;
            markPending = false;
        }
    };
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: fields are short, so finding every "#" and
    // "'" of a block at once beats a search per field.
    const __m128i hash = _mm_set1_epi8('#');
    const __m128i mark = _mm_set1_epi8('\'');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(block, hash), _mm_cmpeq_epi8(block, mark));
        for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(special)); bits; bits &= bits - 1)
            onSpecial(i + static_cast<std::size_t>(__builtin_ctz(bits)));
    }
#endif
    for (; i < size; ++i)
        if (source[i] == '#' || source[i] == '\'')
            onSpecial(i);
    fields.emplace_back(text + start + number, size - start - number);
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
