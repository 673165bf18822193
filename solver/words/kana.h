// The kana of the puzzle as small codes: small kana count as their large forms, ー is a character
// of its own, and anything else matches only itself (and never a dictionary word).
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace vekkura::solver {

using Kana = std::uint8_t;
inline constexpr Kana kNoKana = 0;     // a number without a character
inline constexpr Kana kForeign = 127;  // a character that no word holds (a user's symbol)
inline constexpr int kKanaCodes = 128;

// A set of kana codes: a fit test is a few bit operations.
struct KanaSet {
    std::uint64_t w[2] = {0, 0};

    bool has(Kana k) const { return (w[k >> 6] >> (k & 63)) & 1; }
    void add(Kana k) { w[k >> 6] |= std::uint64_t(1) << (k & 63); }
    void remove(Kana k) { w[k >> 6] &= ~(std::uint64_t(1) << (k & 63)); }
    int count() const { return std::popcount(w[0]) + std::popcount(w[1]); }
    bool empty() const { return (w[0] | w[1]) == 0; }
    // The only member of a one-element set; kNoKana otherwise.
    Kana single() const;
    // Members in ascending order.
    std::vector<Kana> members() const;

    KanaSet operator&(const KanaSet& o) const { return {{w[0] & o.w[0], w[1] & o.w[1]}}; }
    KanaSet operator|(const KanaSet& o) const { return {{w[0] | o.w[0], w[1] | o.w[1]}}; }
    bool operator==(const KanaSet& o) const = default;
};

// The kana that words are made of, folded: the codes 1 to kAlphabetSize.
int alphabetSize();

// The code of a CP932 character (its first 2 bytes): kNoKana for an empty text, kForeign for a
// character that is no katakana and not ー.
Kana kanaOfCp932(std::string_view text);
// The CP932 form of a code (the large form); empty for kNoKana and kForeign.
Text cp932OfKana(Kana k);
// The UTF-8 form of a code, for the screen and the tools.
std::string utf8OfKana(Kana k);

// A word written in katakana or hiragana (UTF-8), folded into codes; nullopt when it holds any
// other character or is not UTF-8.
std::optional<std::vector<Kana>> wordFromUtf8(std::string_view utf8);
// The same into out[0, maxLength): the word's length, or -1 when it is no such word or has more
// than maxLength kana.
int wordFromUtf8(std::string_view utf8, Kana* out, int maxLength);
std::string utf8OfWord(const Kana* word, int length);

}  // namespace vekkura::solver
