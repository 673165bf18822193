// Conversion between CP932 bytes and UTF-8, for the screen edge and for literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vekkura::cp932 {

// CP932 bytes to UTF-8. Bytes with no Unicode form (a lone lead byte, say) become U+FFFD
// so that a damaged cell still shows something.
std::string toUtf8(std::string_view bytes);

// UTF-8 to CP932; nullopt when a character has no CP932 form or the input is not UTF-8.
std::optional<Text> fromUtf8(std::string_view utf8);

// For literals of this program's own, which are known to convert.
Text lit(std::string_view utf8);

}  // namespace vekkura::cp932
