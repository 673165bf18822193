// Byte strings in code page 932 and the byte cuts the program applies to them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vekkura {

// Every text the program holds is raw CP932 bytes; lengths and cuts count bytes.
using Text = std::string;

inline constexpr std::size_t kCharBytes = 2;    // SelNum, NumTbl entries, a character
inline constexpr std::size_t kCellBytes = 255;  // a grid cell, a file line

// The first `n` bytes of `t`; a double-byte character may be split, as intended.
inline Text cutBytes(std::string_view t, std::size_t n) { return Text(t.substr(0, n)); }

namespace cp932 {
inline constexpr std::string_view kBlackSquare = "\x81\xA1";     // ■
inline constexpr std::string_view kBadMark = "\x81\x96";         // ＊
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";  // 　
}  // namespace cp932

}  // namespace vekkura
