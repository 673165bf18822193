// The settings file's text, read and changed the way the system's private profile functions do
// it, in memory; everything else in the text is left as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "files/io/line_io.h"

namespace vekkura {

// Lines end at CR LF, LF or CR. A leading UTF-8 byte-order mark is no part of the first line.
// Section and key names match without regard to ASCII case; the first match counts.

// The key's value: blanks around it and one pair of enclosing quotes removed, at most 255 bytes;
// nullopt for a missing section or key, or a key line without "=".
std::optional<Text> profileString(std::string_view text, std::string_view section,
                                  std::string_view key);

// The key's value as an integer ("0x1F" read as "$1F"); nullopt for a missing key and for
// anything that is not a number or does not fit a window coordinate (-32768 to 32767).
std::optional<std::int32_t> profileInteger(std::string_view text, std::string_view section,
                                           std::string_view key);

// The whole text into `sink`, with the key's value replaced where it stands, or the key added
// after the last line of its section that is not blank, or the section added at the end. New
// lines end as the text's first line does (CR LF in an empty text); a byte-order mark stays.
void setProfileString(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value, const ByteSink& sink);

}  // namespace vekkura
