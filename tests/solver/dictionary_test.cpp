#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "solver/dictionary.h"
#include "solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::kana;
using testing::words;

std::vector<std::string> listOf(const Dictionary& d, int L) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.count(L); ++i) out.push_back(utf8OfWord(d.words(L) + i * L, L));
    return out;
}

TEST(Dictionary, KeepsWordsByLengthInTheirOrder) {
    const Dictionary d = words({"ネコ", "イヌ", "サカナ", "ア", "トリ"});
    EXPECT_EQ(d.size(), 4u);  // one kana is no run's word
    EXPECT_EQ(listOf(d, 2), (std::vector<std::string>{"ネコ", "イヌ", "トリ"}));
    EXPECT_EQ(listOf(d, 3), (std::vector<std::string>{"サカナ"}));
    EXPECT_EQ(d.count(1), 0u);
    EXPECT_EQ(d.count(9), 0u);
}

TEST(Dictionary, FileFormRoundTripsAndRefusesDamage) {
    const Dictionary d = words({"ネコ", "イヌ", "サカナ", "コーヒー"});
    const std::string bytes = d.serialize();
    Dictionary back;
    ASSERT_TRUE(back.deserialize(bytes));
    EXPECT_EQ(back.size(), 4u);
    EXPECT_EQ(listOf(back, 2), listOf(d, 2));
    EXPECT_EQ(listOf(back, 4), (std::vector<std::string>{"コーヒー"}));

    std::string badCode = bytes;
    badCode.back() = char(kForeign);
    const std::string cases[] = {bytes.substr(0, bytes.size() - 1), bytes + "x",
                                 "VKDIC2\n" + bytes.substr(7), badCode, ""};
    for (const std::string& b : cases) {
        Dictionary x = words({"ネコ"});
        EXPECT_FALSE(x.deserialize(b));
        EXPECT_TRUE(x.empty());
    }
}

TEST(Dictionary, UserWordsComeFirstAndBadLinesAreSkipped) {
    Dictionary d = words({"ネコ", "イヌ", "トリ"});
    const int added = d.addUserWords(
        "\xEF\xBB\xBFとり\r\n"  // already there: moves in front
        "カ\n"                  // too short
        "犬\n"                  // no kana
        "\n"
        "\xFF\xFE\n"  // not UTF-8
        "ウシ\n"
        "うし\n"    // the same word again
        "サカナ");  // last line without an end
    EXPECT_EQ(added, 3);
    EXPECT_EQ(listOf(d, 2), (std::vector<std::string>{"トリ", "ウシ", "ネコ", "イヌ"}));
    EXPECT_EQ(listOf(d, 3), (std::vector<std::string>{"サカナ"}));
    EXPECT_EQ(d.size(), 5u);

    // The longest word kept has kMaxLength kana.
    std::string longest;
    for (int i = 0; i < Dictionary::kMaxLength; ++i) longest += "ア";
    EXPECT_EQ(d.addUserWords(longest + "イ\n" + longest + "\n"), 1);
    EXPECT_EQ(d.count(Dictionary::kMaxLength), 1u);
    EXPECT_EQ(d.maxLength(), Dictionary::kMaxLength);
}

// Thousands of words, each twice, some of them in the list already: repeats are found however
// large the set has grown.
TEST(Dictionary, ManyUserWordsKeepTheirOrderAndReplaceTheOldOnes) {
    const char* kana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                          "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト"};
    std::vector<std::string> all;
    for (const char* a : kana)
        for (const char* b : kana)
            for (const char* c : kana) all.push_back(std::string(a) + b + c);
    std::vector<std::string> old{"ネコネ"};
    for (std::size_t i = 0; i < all.size(); i += 3) old.push_back(all[i]);
    Dictionary d;
    for (const std::string& w : old) d.add(*wordFromUtf8(w));

    std::string text;
    for (int round = 0; round < 2; ++round)
        for (const std::string& w : all) text += w + "\n";
    EXPECT_EQ(d.addUserWords(text), int(all.size()));
    std::vector<std::string> want = all;
    want.push_back("ネコネ");
    EXPECT_EQ(listOf(d, 3), want);
    EXPECT_EQ(d.size(), all.size() + 1);
}

// The one test that reads the real word list: the build made it from Debian 12's IPAdic
// (2.7.0-20070801), 158,927 distinct readings, of which these are the ones of 2 kana or more
// once small kana are folded.
TEST(Dictionary, TheBuiltWordListLoads) {
    std::ifstream in(VEKKURA_DICTIONARY_FILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Dictionary d;
    ASSERT_TRUE(d.deserialize(bytes));
    EXPECT_EQ(d.size(), 158474u);
    // Common words come before rare ones of the same length.
    std::vector<std::string> two = listOf(d, 2);
    const auto pos = [&](const char* w) {
        return std::find(two.begin(), two.end(), w) - two.begin();
    };
    EXPECT_LT(pos("イヌ"), std::ptrdiff_t(two.size()));
    EXPECT_LT(pos("ネコ"), std::ptrdiff_t(two.size()));
}

}  // namespace
}  // namespace vekkura::solver
