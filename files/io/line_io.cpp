/*
 * Cuts pieces of bytes into line values and hands over what follows the 0x1A end mark. rest_ is
 * the unread part of the piece at hand and must be used up before the source is called again,
 * which invalidates it. Both next() and afterEndMark() can meet the mark, and either records it in
 * ended_, marked_ and afterMark_.
 */
#include "files/io/line_io.h"

#include <algorithm>
#include <cstring>

namespace vekkura {

bool LineSource::fill() {
    while (!ended_ && rest_.empty()) {
        if (source_) rest_ = source_();
        ended_ = rest_.empty();
    }
    return !ended_;
}

Text LineSource::next() {
    Text value;
    while (fill()) {
        std::size_t k = 0;
        while (k < rest_.size() && rest_[k] != '\r' && rest_[k] != '\x1A') ++k;
        // Of a 300-byte line in pieces of 200 and 100, the second adds 55 bytes; the rest is only
        // scanned for the line end.
        if (value.size() < kCellBytes)
            value.append(rest_.substr(0, std::min(k, kCellBytes - value.size())));
        if (k == rest_.size()) {  // the line goes on in the next piece
            rest_ = {};
            continue;
        }
        if (rest_[k] == '\x1A') {
            ended_ = marked_ = true;
            afterMark_ = rest_.substr(k + 1);
            rest_ = {};
            break;
        }
        rest_.remove_prefix(k + 1);
        // The LF may open the next piece, so fill() fetches that before the test.
        if (fill() && rest_.front() == '\n') rest_.remove_prefix(1);
        break;
    }
    return value;
}

std::string_view LineSource::nextPiece() { return source_ ? source_() : std::string_view(); }

std::optional<std::string> LineSource::afterEndMark(std::size_t maxBytes) {
    // Pass over the lines not read yet, up to the mark.
    while (!ended_) {
        if (rest_.empty()) rest_ = nextPiece();
        if (rest_.empty()) {
            ended_ = true;
            break;
        }
        if (const void* at = std::memchr(rest_.data(), '\x1A', rest_.size())) {
            afterMark_ = rest_.substr(
                static_cast<std::size_t>(static_cast<const char*>(at) - rest_.data()) + 1);
            rest_ = {};
            ended_ = marked_ = true;
            break;
        }
        rest_ = {};
    }
    if (!marked_) return std::nullopt;
    marked_ = false;  // taken once
    std::string out;
    bool tooLong = false;
    // A mark that was the last byte of its piece leaves afterMark_ empty, though more bytes may
    // follow.
    for (std::string_view piece = afterMark_.empty() ? nextPiece() : afterMark_; !piece.empty();
         piece = nextPiece()) {
        if (!tooLong && out.size() + piece.size() <= maxBytes) out.append(piece);
        else tooLong = true;
    }
    afterMark_ = {};
    if (tooLong) return std::nullopt;
    return out;
}

}  // namespace vekkura
