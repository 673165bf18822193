#include "puzzle/puzzle_state.h"

#include "core/text_to_int.h"

namespace vekkura {

const Text& NumberTable::at(int n) const {
    return entries_[static_cast<std::size_t>(toNumTblIndex(n) - 1)];
}

void NumberTable::set(int n, std::string_view text) {
    entries_[static_cast<std::size_t>(toNumTblIndex(n) - 1)] = cutBytes(text, kCharBytes);
}

void NumberTable::takeFromAll(std::string_view ch) {
    for (Text& e : entries_)
        if (e == ch) e.clear();
}

}  // namespace vekkura
