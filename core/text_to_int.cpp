/*
 * Turns texts into 32-bit integers and checks values against narrower ranges. tryTextToInt does
 * the parsing and reports failure as nullopt; textToInt wraps it and throws instead. The two range
 * checks return the value unchanged or throw.
 */
#include "core/text_to_int.h"

#include <limits>

#include "core/errors.h"

namespace vekkura {

std::optional<std::int32_t> tryTextToInt(std::string_view s) {
    // Puzzle numbers are one to three plain digits, read a million times per check: decide them
    // without the general loop.
    if (!s.empty() && s.size() <= 3) {
        std::int32_t v = 0;
        bool digits = true;
        for (char c : s) {
            // A character that is no digit spoils v, but then v is dropped and the general loop
            // starts afresh: "042" returns 42 here, "-5" goes on below.
            digits = digits && c >= '0' && c <= '9';
            v = v * 10 + (c - '0');
        }
        if (digits) return v;
    }
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const bool hex = i < s.size() && s[i] == '$';
    if (hex) ++i;
    if (i == s.size()) return std::nullopt;

    // The negative side reaches one further: "-2147483648" fits, "2147483648" does not. Hex has
    // the same limits, so "$FFFFFFFF" is refused.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value stays far too small for the next multiplication to
        // overflow 64 bits, however long the text.
        if (value > limit) return std::nullopt;
    }
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signedValue);
}

std::int32_t textToInt(std::string_view text) {
    if (auto v = tryTextToInt(text)) return *v;
    throw ConvertError(Text(text));
}

std::int16_t toInt16(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        throw RangeError();
    return static_cast<std::int16_t>(value);
}

int toNumTblIndex(std::int32_t value) {
    if (value < 1 || value > kNumTblSize) throw RangeError();
    return value;
}

}  // namespace vekkura
