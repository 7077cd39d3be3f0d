// SPDX-License-Identifier: MIT
#include "net/wire/Message.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

// Bit k set when byte i + k of text is a "#" or a "'", for the (at most)
// sixteen bytes from i: fields are short, so finding every mark of a block
// at once beats a search per field.
inline unsigned markBits(const char* text, std::size_t size, std::size_t i)
{
#ifdef __SSE2__
    if (size >= 16) {
        // The last block ends with the text, less the bytes already seen.
        const std::size_t at = std::min(i, size - 16);
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i marks =
            _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('#')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\'')));
        return static_cast<unsigned>(_mm_movemask_epi8(marks)) >> (i - at);
    }
#endif
    unsigned bits = 0;
    for (std::size_t k = 0; k < 16 && i + k < size; ++k)
        bits |= static_cast<unsigned>(text[i + k] == '#' || text[i + k] == '\'') << k;
    return bits;
}

}  // namespace

void splitDecodedFields(std::string_view payload, char decimalSeparator, std::string& scratch,
                        std::vector<std::string_view>& fields)
{
    const std::size_t size = payload.size();
    // The copy goes into the room scratch already has, which only grows.
    if (scratch.size() < size)
        scratch.resize(size);
    char* const text = scratch.data();
    // Marks are looked for in the payload, not in its fresh copy: loads of
    // bytes just stored wait on the stores.
    const char* const source = payload.data();
    if (size > 0)
        std::memcpy(text, source, size);
    fields.clear();
    // A number field ("^" first) loses its "^" and its first "'" becomes the
    // decimal separator.
    std::size_t start = 0;
    bool number = size > 0 && source[0] == '^';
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
    for (std::size_t i = 0; i < size; i += 16)
        for (unsigned bits = markBits(source, size, i); bits; bits &= bits - 1)
            onSpecial(i + static_cast<std::size_t>(__builtin_ctz(bits)));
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
