// The text-to-integer conversion against a plain reference of its rule: blanks, a sign, then
// decimal digits or "$" and hex digits, nothing after, the value a signed 32-bit integer.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "core/text_to_int.h"

using namespace vekkura;

namespace {

// Works by cutting the front off the view step by step. For " -$1F" the blank goes, the minus is
// noted, "$" sets base 16, and "1F" gives 31, returned as -31.
std::optional<std::int32_t> reference(std::string_view s) {
    // Only the space is skipped; a tab stays and fails the digit test below.
    const auto start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    s.remove_prefix(start);
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // A sign or "$" with nothing after it ends here.
    if (s.empty()) return std::nullopt;
    for (const char c : s) {
        const bool dec = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!dec && !(base == 16 && hex)) return std::nullopt;
    }
    // Leading zeros must not count towards the length limit. Of "000" one zero is kept, so there
    // is still a digit to convert.
    const auto nonZero = s.find_first_not_of('0');
    s.remove_prefix(nonZero == std::string_view::npos ? s.size() - 1 : nonZero);
    // Twelve digits fit 64 bits in either base, so from_chars cannot overflow; a longer number
    // without leading zeros is far outside 32 bits anyway.
    if (s.size() > 12) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, base);
    // Negated while still 64 bits wide, so that -2147483648 is accepted although 2147483648 is
    // not.
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    const auto want = reference(s);
    if (tryTextToInt(s) != want) fuzz::broken("tryTextToInt");
    try {
        // With no expected value the comparison is always unequal, so returning instead of
        // throwing is caught as well.
        if (textToInt(s) != want) fuzz::broken("textToInt value");
    } catch (const ConvertError& e) {
        if (want) fuzz::broken("textToInt threw");
        if (e.message().compare(0, s.size() + 2, "'" + std::string(s) + "'") != 0)
            fuzz::broken("message lacks the text");
    }
    if (want) {
        bool threw = false;
        try {
            if (toInt16(*want) != *want) fuzz::broken("toInt16 value");
        } catch (const RangeError&) {
            threw = true;
        }
        // Fails both ways: on a throw inside the range and on a missing throw outside it.
        if (threw != (*want < -32768 || *want > 32767)) fuzz::broken("toInt16 range");
        threw = false;
        try {
            if (toNumTblIndex(*want) != *want) fuzz::broken("index value");
        } catch (const RangeError&) {
            threw = true;
        }
        if (threw != (*want < 1 || *want > kNumTblSize)) fuzz::broken("index range");
    }
    return 0;
}
