/*
 * Cuts bytes held in memory into line values, each call of next() taking one line with its ending
 * off the front of what is left.
 */
#include "files/line_io.h"

#include <algorithm>

namespace vekkura {

LineSource::LineSource(std::string_view bytes)
    : rest_(bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size()))) {}

Text LineSource::next() {
    const std::size_t end = std::min(rest_.find('\r'), rest_.size());
    Text value(rest_.substr(0, std::min(end, kCellBytes)));
    std::size_t skip = end;
    if (skip < rest_.size()) {
        ++skip;
        if (skip < rest_.size() && rest_[skip] == '\n') ++skip;
    }
    rest_.remove_prefix(skip);
    return value;
}

}  // namespace vekkura
