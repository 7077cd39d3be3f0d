// SPDX-License-Identifier: MIT
// The number codec and the field splitter on any text under a point or a comma locale: "reads as a
// number" is one test everywhere, an encoded number decodes to the text it came from, and splitting
// with decoding in one pass gives what splitting and then decoding each field gives.
#include "FuzzCheck.h"
#include "net/wire/Message.h"
#include "net/wire/NumberCodec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orb::wire;
    FuzzedDataProvider input(data, size);
    const char separator = input.ConsumeBool() ? ',' : '.';
    const std::string text = input.ConsumeRemainingBytesAsString();

    const bool numeric = looksNumeric(text, separator);
    double value = 0.0;
    const bool parsed = parseNumber(text, separator, value);
    orbfuzz::check(!parsed || numeric, "only text that reads as a number parses");
    orbfuzz::check(parsed == (numeric && text.size() < 64), "every short number parses");
    orbfuzz::check(!parsed || !std::isnan(value), "a parsed number is a number");

    const std::string encoded = encodeNumber(text, separator);
    if (numeric) {
        orbfuzz::check(!encoded.empty() && encoded.front() == '^', "a number goes out marked");
        orbfuzz::check(encoded.find(separator) == std::string::npos, "the one separator goes out as '");
        orbfuzz::check(decodeNumber(encoded, separator) == text, "a number comes back as it went");
    } else {
        orbfuzz::check(encoded == text, "text goes out unchanged");
    }

    // The payload path: one pass against field by field.
    std::vector<std::string_view> plain, decoded;
    std::string scratch;
    splitFields(text, plain);
    splitDecodedFields(text, separator, scratch, decoded);
    orbfuzz::check(plain.size() == decoded.size(), "both splits find the same fields");
    for (std::size_t i = 0; i < plain.size(); ++i) {
        orbfuzz::check(plain[i].find('#') == std::string_view::npos, "a field holds no separator");
        orbfuzz::check(decodeNumber(plain[i], separator) == decoded[i], "one pass decodes each field alike");
    }

    // A client frame of field-safe items splits back into them.
    if (isFieldSafe(text) && text.size() < 256) {
        const ClientItems items{text, encoded, "", text};
        if (isFieldSafe(encoded)) {
            const std::string built = buildClientFrame("bid", 7, items);
            orbfuzz::check(built.front() == '!' && built.back() == '|', "a frame has its marks");
            splitFields(std::string_view(built).substr(1, built.size() - 2), plain);
            orbfuzz::check(plain.size() == 7 && plain[0] == "bid" && plain[1] == "7" && plain[2] == text
                               && plain[3] == encoded && plain[6].empty(),
                           "a client frame splits back into its items");
        }
    }
    return 0;
}
