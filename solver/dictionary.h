// The word list: words as arrays of kana codes, grouped by length, most common first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/kana.h"

namespace vekkura::solver {

class Dictionary {
public:
    // Longest word kept; no grid line of a real puzzle is longer.
    static constexpr int kMaxLength = 40;

    // Adds a word at the end of its length's list (so after every word added before it); the
    // caller keeps the words distinct. Words shorter than 2 kana are dropped (a run has 2 cells or
    // more). Returns whether it was added.
    bool add(const std::vector<Kana>& word);

    // Words of `length` kana, `length` codes each, one after the other.
    const Kana* words(int length) const;
    std::size_t count(int length) const;
    std::size_t size() const { return total_; }
    int maxLength() const { return int(byLength_.size()) - 1; }
    bool empty() const { return total_ == 0; }

    // The compact file: "VKDIC1\n\0", the longest length L (4 bytes, little endian), L + 1
    // counts (4 bytes each), then the codes of every length in turn.
    std::string serialize() const;
    // False when the bytes are no such file; the dictionary is then left empty.
    bool deserialize(std::string_view bytes);

    // The user's words: UTF-8 text, one word per line (CR LF or LF), in katakana or hiragana.
    // Lines that hold anything else are skipped; an empty line is skipped too. Each new word
    // goes in front of the words of its length, so the user's own words are offered first.
    // Returns how many words were added. Time and memory grow with the text and the list alone:
    // no piece of memory per word.
    int addUserWords(std::string_view utf8Text);

private:
    std::vector<std::vector<Kana>> byLength_;  // byLength_[L]: the codes of every word of length L
    std::size_t total_ = 0;
};

}  // namespace vekkura::solver
