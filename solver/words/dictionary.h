// The word list: words as arrays of kana codes, grouped by length, most common first, each with
// how common it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/words/kana.h"

namespace vekkura::solver {

class Dictionary {
public:
    // Longest word kept; no grid line of a real puzzle is longer.
    static constexpr int kMaxLength = 40;

    // How common a word is, 0 to 255, larger = more common: 25 points are a factor of ten in how
    // often the word is met, so (a - b) / 25 is the log10 of how much likelier word a is than
    // word b. The built list spans about 40 (rare readings, names) to 200 (the commonest words);
    // see tools/dictionary/word_sources.h for where the figures come from.
    using Commonness = std::uint8_t;
    static constexpr int kPointsPerDecade = 25;
    // The user's own words: as common as everyday words, above all but the commonest.
    static constexpr Commonness kUserCommonness = 200;

    // Adds a word at the end of its length's list (so after every word added before it); the
    // caller keeps the words distinct. Words shorter than 2 kana are dropped (a run has 2 cells or
    // more). Returns whether it was added.
    bool add(const std::vector<Kana>& word, Commonness commonness = kUserCommonness);

    // Words of `length` kana, `length` codes each, one after the other.
    const Kana* words(int length) const;
    std::size_t count(int length) const;
    // The commonness of word `index` of `length` kana (as indexed by words()); every word has one.
    Commonness commonness(int length, std::size_t index) const { return common_[length][index]; }
    std::size_t size() const { return total_; }
    int maxLength() const { return int(byLength_.size()) - 1; }
    bool empty() const { return total_ == 0; }

    // The compact file: "VKDIC2\n\0", the longest length L (4 bytes, little endian), L + 1
    // counts (4 bytes each), the codes of every length in turn, then the commonness of every
    // word (one byte each) in the same order.
    std::string serialize() const;
    // False when the bytes are no such file; the dictionary is then left empty.
    bool deserialize(std::string_view bytes);

    // The user's words: UTF-8 text, one word per line (CR LF or LF), in katakana or hiragana.
    // Lines that hold anything else are skipped; an empty line is skipped too. Each new word
    // goes in front of the words of its length, so the user's own words are offered first, with
    // kUserCommonness (a word also in the list takes the larger of the two).
    // Returns how many words were added. Time and memory grow with the text and the list alone:
    // no piece of memory per word.
    int addUserWords(std::string_view utf8Text);

private:
    std::vector<std::vector<Kana>> byLength_;  // byLength_[L]: the codes of every word of length L
    std::vector<std::vector<Commonness>> common_;  // common_[L][i]: word i's commonness
    std::size_t total_ = 0;
};

}  // namespace vekkura::solver
