/*
 * Turns kana text into small codes and back, so that words can be compared and stored as bytes.
 * The order of one table of large kana fixes the codes; small kana and hiragana are folded onto it
 * before the lookup. UTF-8 words are decoded a character at a time and looked up in a block table,
 * while CP932 characters go through a 64K table built from the same codes. Both tables are built
 * at first use and only read afterwards.
 */
#include "solver/words/kana.h"

#include <array>

#include "core/cp932.h"

namespace vekkura::solver {

namespace {

// Large forms in the table's order, then the kana the table lacks; the index + 1 is the code.
constexpr char32_t kLarge[] = {
    U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ', U'ガ', U'ギ',
    U'グ', U'ゲ', U'ゴ', U'サ', U'シ', U'ス', U'セ', U'ソ', U'ザ', U'ジ', U'ズ', U'ゼ',
    U'ゾ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ダ', U'ヂ', U'ヅ', U'デ', U'ド', U'ナ',
    U'ニ', U'ヌ', U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'バ', U'ビ', U'ブ',
    U'ベ', U'ボ', U'パ', U'ピ', U'プ', U'ペ', U'ポ', U'マ', U'ミ', U'ム', U'メ', U'モ',
    U'ヤ', U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ヲ', U'ン', U'ー',
    U'ヴ', U'ヰ', U'ヱ', U'ヷ', U'ヸ', U'ヹ', U'ヺ',
};
// 79 entries, so codes run from 1 to 79 and stay clear of kNoKana and kForeign. A new kana goes at
// the end: inserting one earlier shifts the codes after it, and files written by
// Dictionary::serialize hold these codes.
constexpr int kAlphabet = int(sizeof kLarge / sizeof kLarge[0]);

constexpr std::pair<char32_t, char32_t> kSmall[] = {
    {U'ァ', U'ア'}, {U'ィ', U'イ'}, {U'ゥ', U'ウ'}, {U'ェ', U'エ'}, {U'ォ', U'オ'}, {U'ッ', U'ツ'},
    {U'ャ', U'ヤ'}, {U'ュ', U'ユ'}, {U'ョ', U'ヨ'}, {U'ヮ', U'ワ'}, {U'ヵ', U'カ'}, {U'ヶ', U'ケ'},
};

// Folds in two steps, and hiragana must come first: っ becomes ッ, which kSmall then turns into ツ.
Kana slowCodeOfChar(char32_t c) {
    if (c >= U'ぁ' && c <= U'ゖ') c += U'ァ' - U'ぁ';  // hiragana read as katakana
    for (auto [small, large] : kSmall)
        if (c == small) c = large;
    for (int i = 0; i < kAlphabet; ++i)
        if (kLarge[i] == c) return Kana(i + 1);
    return kForeign;
}

// Every kana lies in the block U+3040 to U+30FF: its codes by table, for the user's word lists
// of a million lines.
constexpr char32_t kKanaBlock = 0x3040;
constexpr std::size_t kKanaBlockSize = 0xC0;

Kana codeOfChar(char32_t c) {
    static const std::array<Kana, kKanaBlockSize> block = [] {
        std::array<Kana, kKanaBlockSize> b{};
        for (std::size_t i = 0; i < kKanaBlockSize; ++i)
            b[i] = slowCodeOfChar(kKanaBlock + char32_t(i));
        return b;
    }();
    // The subtraction is unsigned, so a character below the block wraps to a huge value and fails
    // the same single test.
    return c - kKanaBlock < kKanaBlockSize ? block[c - kKanaBlock] : kForeign;
}

// Writes at most 3 bytes, so c must lie in the BMP. サ, U+30B5, gives E3 82 B5.
std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// Decodes one UTF-8 character of up to 3 bytes (all kana are in the BMP); 0 when malformed.
char32_t nextChar(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= s.size()) return 0;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    i += extra + 1;
    return c;
}

struct Tables {
    std::array<Text, kKanaCodes> cp932;
    std::array<std::string, kKanaCodes> utf8;
    // CP932 double-byte character (lead << 8 | trail) to code, for the katakana block only.
    std::array<Kana, 0x10000> fromCp932{};

    Tables() {
        for (int i = 0; i < kAlphabet; ++i) {
            utf8[i + 1] = utf8Of(kLarge[i]);
            cp932[i + 1] =
                cp932::fromUtf8(utf8[i + 1]).value_or(Text());  // ヷ and its kin have none
        }
        // Only full-width katakana and ー are entered, small forms under their large form's code.
        // Every other slot stays 0, which kanaOfCp932 reports as kForeign.
        auto enter = [this](char32_t c) {
            const std::optional<Text> t = cp932::fromUtf8(utf8Of(c));
            if (t && t->size() == 2)
                fromCp932[(static_cast<unsigned char>((*t)[0]) << 8) |
                          static_cast<unsigned char>((*t)[1])] = codeOfChar(c);
        };
        for (char32_t c : kLarge) enter(c);
        for (auto [small, large] : kSmall) enter(small);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

Kana KanaSet::single() const {
    if (count() != 1) return kNoKana;
    // ー has code 72, which is bit 8 of w[1]: 64 + 8 gives it back.
    return Kana(w[0] ? std::countr_zero(w[0]) : 64 + std::countr_zero(w[1]));
}

std::vector<Kana> KanaSet::members() const {
    std::vector<Kana> out;
    for (int half = 0; half < 2; ++half)
        for (std::uint64_t bits = w[half]; bits; bits &= bits - 1)
            out.push_back(Kana(half * 64 + std::countr_zero(bits)));
    return out;
}

int alphabetSize() { return kAlphabet; }

Kana kanaOfCp932(std::string_view text) {
    if (text.empty()) return kNoKana;
    if (text.size() < 2) return kForeign;
    const Kana k = tables().fromCp932[(static_cast<unsigned char>(text[0]) << 8) |
                                      static_cast<unsigned char>(text[1])];
    return k == kNoKana ? kForeign : k;
}

Text cp932OfKana(Kana k) { return tables().cp932[k]; }

std::string utf8OfKana(Kana k) { return tables().utf8[k]; }

std::optional<std::vector<Kana>> wordFromUtf8(std::string_view utf8) {
    std::vector<Kana> word(utf8.size());  // a kana takes 3 bytes, so this is room enough
    const int n = wordFromUtf8(utf8, word.data(), int(word.size()));
    if (n < 0) return std::nullopt;
    word.resize(std::size_t(n));
    return word;
}

int wordFromUtf8(std::string_view utf8, Kana* out, int maxLength) {
    int n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextChar(utf8, i);
        if (c == 0) return -1;
        const Kana k = codeOfChar(c);
        // Tested before the write, so out never gets more than maxLength codes. After -1 it may
        // hold the start of the word. Empty text gives 0, not -1.
        if (k == kForeign || n == maxLength) return -1;
        out[n++] = k;
    }
    return n;
}

// Codes without a kana, such as kNoKana and kForeign, add nothing, so the text can have fewer
// characters than length.
std::string utf8OfWord(const Kana* word, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += utf8OfKana(word[i]);
    return s;
}

}  // namespace vekkura::solver
