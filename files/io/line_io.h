// Lines read the way the run time reads a text file, and bytes written to a sink: the file
// formats work on these, in memory, and never touch a disk themselves.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_store.h"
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
    // The next value when it is at most 3 bytes (nearly every line of a puzzle), as the slot
    // that holds it, and true. False, having read nothing, when the value may be longer, ends the
    // content, or its line end is not all in the piece at hand: next() then reads it.
    bool nextInSlot(CellSlot& slot) {
        if constexpr (std::endian::native != std::endian::little) return false;
        if (rest_.size() < 5) return false;  // room to look for CR in 4 bytes and LF after it
        std::uint32_t four;
        std::memcpy(&four, rest_.data(), sizeof four);
        const std::uint32_t cr = bytesEqual(four, '\r'), sub = bytesEqual(four, '\x1A');
        if (!cr) return false;
        const int at = std::countr_zero(cr) / 8;  // the lowest hit of each is exact
        if (sub && std::countr_zero(sub) / 8 <= at) return false;
        const std::uint32_t text = at ? four & (~std::uint32_t{0} >> (32 - 8 * at)) : 0;
        slot = CellSlot::fromWord(static_cast<std::uint32_t>(at) | text << 8);
        rest_.remove_prefix(static_cast<std::size_t>(at) + 1 + (rest_[at + 1] == '\n'));
        return true;
    }

private:
    // The high bit of each byte of w that equals b, and maybe of bytes above such a byte.
    static std::uint32_t bytesEqual(std::uint32_t w, unsigned char b) {
        const std::uint32_t x = w ^ (0x01010101u * b);
        return (x - 0x01010101u) & ~x & 0x80808080u;
    }
    // Makes rest_ hold a byte, unless the content has ended.
    bool fill();
    // The next piece of the bytes, past rest_; empty at their end.
    std::string_view nextPiece();

    ByteSource source_;
    std::string_view rest_;
    bool ended_ = false;
    // The content ended at a 0x1A: what follows it in the piece at hand (rest_ is then empty,
    // so that no value is read from there).
    bool marked_ = false;
    std::string_view afterMark_;
};

}  // namespace vekkura
