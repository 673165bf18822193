#include <gtest/gtest.h>

#include <algorithm>

#include "solver/words/dictionary.h"
#include "tests/solver/solver_fixture.h"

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
    Dictionary d;
    d.add(kana("ネコ"), 180);
    d.add(kana("イヌ"), 170);
    d.add(kana("サカナ"), 1);
    d.add(kana("コーヒー"), 255);
    const std::string bytes = d.serialize();
    Dictionary back;
    ASSERT_TRUE(back.deserialize(bytes));
    EXPECT_EQ(back.size(), 4u);
    EXPECT_EQ(listOf(back, 2), listOf(d, 2));
    EXPECT_EQ(listOf(back, 4), (std::vector<std::string>{"コーヒー"}));
    EXPECT_EQ(back.commonness(2, 0), 180);
    EXPECT_EQ(back.commonness(2, 1), 170);
    EXPECT_EQ(back.commonness(3, 0), 1);
    EXPECT_EQ(back.commonness(4, 0), 255);

    std::string badCode = bytes;
    badCode[badCode.size() - 5] = char(kForeign);  // the last code, before the 4 commonness bytes
    const std::string cases[] = {bytes.substr(0, bytes.size() - 1),  // one commonness short
                                 bytes.substr(0, bytes.size() - 4),  // no commonness at all
                                 bytes + "x",
                                 "VKDIC1\n" + bytes.substr(7),  // the old form, without them
                                 badCode, ""};
    for (const std::string& b : cases) {
        Dictionary x = words({"ネコ"});
        EXPECT_FALSE(x.deserialize(b));
        EXPECT_TRUE(x.empty());
    }
}

TEST(Dictionary, UserWordsComeFirstAndBadLinesAreSkipped) {
    Dictionary d;
    d.add(kana("ネコ"), 150);
    d.add(kana("イヌ"), 140);
    d.add(kana("トリ"), 230);  // commoner than the user's words are taken to be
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
    // Each word keeps its own commonness; a user's word takes the list's when that is larger.
    const int expected[] = {230, Dictionary::kUserCommonness, 150, 140};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.commonness(2, i), expected[i]) << i;
    EXPECT_EQ(d.commonness(3, 0), Dictionary::kUserCommonness);

    // The longest word kept has kMaxLength kana.
    std::string longest;
    for (int i = 0; i < Dictionary::kMaxLength; ++i) longest += "ア";
    EXPECT_EQ(d.addUserWords(longest + "イ\n" + longest + "\n"), 1);
    EXPECT_EQ(d.count(Dictionary::kMaxLength), 1u);
    EXPECT_EQ(d.maxLength(), Dictionary::kMaxLength);
}

// Thousands of words, each twice, every third in the list already: repeats are found however
// large the set has grown, and each word keeps the larger commonness.
TEST(Dictionary, ManyUserWordsKeepTheirOrderAndReplaceTheOldOnes) {
    const char* alphabet[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                              "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト"};
    std::vector<std::string> all;
    for (const char* a : alphabet)
        for (const char* b : alphabet)
            for (const char* c : alphabet) all.push_back(std::string(a) + b + c);
    Dictionary d;
    d.add(kana("ネコネ"), 90);
    // Every third word, as common as the user's words are taken to be, or more (every sixth).
    const auto oldCommonness = [](std::size_t i) { return i % 6 == 0 ? 250 : 120; };
    for (std::size_t i = 0; i < all.size(); i += 3) d.add(kana(all[i].c_str()), oldCommonness(i));

    std::string text;
    for (int round = 0; round < 2; ++round)
        for (const std::string& w : all) text += w + "\n";
    EXPECT_EQ(d.addUserWords(text), int(all.size()));
    std::vector<std::string> want = all;
    want.push_back("ネコネ");
    EXPECT_EQ(listOf(d, 3), want);
    EXPECT_EQ(d.size(), all.size() + 1);
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(d.commonness(3, i), i % 6 == 0 ? 250 : Dictionary::kUserCommonness) << i;
    EXPECT_EQ(d.commonness(3, all.size()), 90);
}

// The one test that reads the real word list: the build made it from Debian 12's IPAdic
// (2.7.0-20070801), 158,927 distinct readings, of which these are the ones of 2 kana or more
// once small kana are folded, and how common each is from libkkc-data's language model.
TEST(Dictionary, TheBuiltWordListLoads) {
    Dictionary d;
    ASSERT_TRUE(d.deserialize(testing::fileBytes(VEKKURA_DICTIONARY_FILE)));
    EXPECT_EQ(d.size(), 158474u);
    // Each length is listed most common first.
    for (int L = 2; L <= d.maxLength(); ++L)
        for (std::size_t i = 1; i < d.count(L); ++i)
            ASSERT_GE(d.commonness(L, i - 1), d.commonness(L, i)) << L << " " << i;
    // Everyday words above the names and rare readings that spell the same runs.
    const auto commonness = [&](const char* utf8) {
        const std::vector<Kana> w = kana(utf8);
        const int L = int(w.size());
        for (std::size_t i = 0; i < d.count(L); ++i)
            if (std::equal(w.begin(), w.end(), d.words(L) + i * L)) return int(d.commonness(L, i));
        return -1;
    };
    const std::pair<const char*, const char*> likelier[] = {
        {"イミ", "イノ"}, {"ナカミ", "ナカノ"}, {"ツキミ", "ツキノ"}, {"カサ", "ガサ"}};
    for (const auto& [common, rare] : likelier) {
        EXPECT_GT(commonness(rare), 0) << rare;
        EXPECT_GT(commonness(common), commonness(rare)) << common << " " << rare;
    }
}

}  // namespace
}  // namespace vekkura::solver
