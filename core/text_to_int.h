// Reading texts as integers, the one conversion every count, number and setting goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vekkura {

// Leading blanks, an optional sign, then decimal digits or "$" and hex digits, nothing after;
// the value must fit a signed 32-bit integer. Throws ConvertError otherwise.
std::int32_t textToInt(std::string_view text);

// The same without the exception, for callers that fall back to a default.
std::optional<std::int32_t> tryTextToInt(std::string_view text);

// A value bound for a 16-bit place (a count, a bound, a coordinate). Throws RangeError.
std::int16_t toInt16(std::int32_t value);

// The answer table's numbers run from 1 to kNumTblSize.
inline constexpr int kNumTblSize = 100;

// A value used as an index into the answer table (1 to kNumTblSize). Throws RangeError.
int toNumTblIndex(std::int32_t value);

}  // namespace vekkura
