#include "files/io/line_io.h"

#include <algorithm>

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
        if (value.size() < kCellBytes)
            value.append(rest_.substr(0, std::min(k, kCellBytes - value.size())));
        if (k == rest_.size()) {  // the line goes on in the next piece
            rest_ = {};
            continue;
        }
        if (rest_[k] == '\x1A') {
            ended_ = true;
            break;
        }
        rest_.remove_prefix(k + 1);
        if (fill() && rest_.front() == '\n') rest_.remove_prefix(1);
        break;
    }
    return value;
}

}  // namespace vekkura
