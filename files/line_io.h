// Lines read the way the run time reads a text file, and bytes written to a sink: the file
// formats work on these, in memory, and never touch a disk themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vekkura {

// Takes the bytes of a file in order, in pieces of any size.
using ByteSink = std::function<void(std::string_view)>;

// Gives the bytes of a file in order, a piece at a time (which stays valid until the next call);
// an empty piece at the end.
using ByteSource = std::function<std::string_view()>;

// The values of a text file's lines. A line ends at CR, and one LF right after that CR belongs
// to the line end; a lone LF is an ordinary byte. A value is at most 255 bytes: the rest of a
// longer line is skipped. The byte 0x1A ends all content; from there on, as past the end, every
// value is empty.
class LineSource {
public:
    // Over bytes in memory, which must outlive the source.
    explicit LineSource(std::string_view bytes) : rest_(bytes), ended_(bytes.empty()) {}
    explicit LineSource(ByteSource source) : source_(std::move(source)) {}

    // No content is left: every further value is empty.
    bool ended() { return !fill(); }
    Text next();

    // What follows the 0x1A that ends the content, read to the end of the bytes; the lines not
    // read yet are passed over to find it. nullopt when the bytes end without a 0x1A, or when
    // more than `maxBytes` follow it (they are passed over, never kept). Values read afterwards
    // are empty.
    std::optional<std::string> afterEndMark(std::size_t maxBytes);

private:
    // Makes rest_ hold a byte, unless the content has ended.
    bool fill();
    // The next piece of the bytes, past rest_; empty at their end.
    std::string_view nextPiece();

    ByteSource source_;
    std::string_view rest_;
    bool ended_ = false;
    bool marked_ = false;  // the content ended at a 0x1A, and rest_ holds what follows it
};

}  // namespace vekkura
