/*
 * Maps numbers 1 to 100 onto array slots 0 to 99, with toNumTblIndex rejecting others before the
 * array is read or written.
 */
#include "puzzle/puzzle_state.h"

#include "core/text_to_int.h"

namespace vekkura {

const Text& NumberTable::at(int n) const {
    return entries_[static_cast<std::size_t>(toNumTblIndex(n) - 1)];
}

void NumberTable::set(int n, std::string_view text) {
    entries_[static_cast<std::size_t>(toNumTblIndex(n) - 1)] = cutBytes(text, kCharBytes);
}

// `ch` must not view an entry of this table, as clearing that entry would change it midway.
void NumberTable::takeFromAll(std::string_view ch) {
    for (Text& e : entries_)
        if (e == ch) e.clear();
}

int NumberTable::holderOf(std::string_view ch) const {
    // An empty `ch` would otherwise match the first number without a character.
    if (ch.empty()) return 0;
    for (int n = 1; n <= kSize; ++n)
        if (entries_[static_cast<std::size_t>(n - 1)] == ch) return n;
    return 0;
}

bool NumberTable::empty() const {
    for (const Text& e : entries_)
        if (!e.empty()) return false;
    return true;
}

}  // namespace vekkura
