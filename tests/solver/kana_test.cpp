/*
 * Checks how characters become kana codes, one at a time from CP932 or as whole words from UTF-8,
 * and how a set holds such codes; small kana share the code of their large form, so either
 * spelling gives the same word.
 */
#include <gtest/gtest.h>

#include "core/cp932.h"
#include "solver/words/kana.h"

namespace vekkura::solver {
namespace {

TEST(Kana, SmallKanaFoldIntoLargeOthersMatchOnlyThemselves) {
    struct Case {
        const char* ch;
        const char* as;
    };
    const Case cases[] = {
        {"ッ", "ツ"}, {"ャ", "ヤ"}, {"ァ", "ア"}, {"ヵ", "カ"}, {"ヶ", "ケ"},
        {"ヮ", "ワ"}, {"ア", "ア"}, {"ー", "ー"}, {"ヴ", "ヴ"}, {"ン", "ン"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        const Kana k = kanaOfCp932(cp932::lit(c.ch));
        EXPECT_NE(k, kForeign);
        EXPECT_EQ(utf8OfKana(k), c.as);
        EXPECT_EQ(cp932OfKana(k), cp932::lit(c.as));
    }
    // Folding covers size only: ヴ and ー keep codes of their own, so neither can stand in for ウ or
    // イ where runs cross.
    EXPECT_NE(kanaOfCp932(cp932::lit("ヴ")), kanaOfCp932(cp932::lit("ウ")));
    EXPECT_NE(kanaOfCp932(cp932::lit("ー")), kanaOfCp932(cp932::lit("イ")));
    EXPECT_EQ(kanaOfCp932(cp932::lit("★")), kForeign);
    EXPECT_EQ(kanaOfCp932(cp932::lit("あ")),
              kForeign);  // the table holds katakana: hiragana is a symbol
    EXPECT_EQ(kanaOfCp932("A"), kForeign);
    EXPECT_EQ(kanaOfCp932(""), kNoKana);
}

TEST(Kana, WordsReadFromKatakanaOrHiraganaAndRefuseAnythingElse) {
    EXPECT_EQ(wordFromUtf8("きって"), wordFromUtf8("キツテ"));
    // The size counts kana, not bytes: キッテ is 9 bytes of UTF-8 but 3 codes, the small ッ taking a
    // full place.
    EXPECT_EQ(wordFromUtf8("キッテ")->size(), 3u);
    EXPECT_EQ(utf8OfWord(wordFromUtf8("ちょーこ")->data(), 4), "チヨーコ");
    EXPECT_FALSE(wordFromUtf8("カ漢"));
    EXPECT_FALSE(wordFromUtf8("カ1"));
    EXPECT_FALSE(wordFromUtf8("カ\xE3\x82"));  // cut in the middle of a character
    EXPECT_FALSE(wordFromUtf8("\xFF"));
}

TEST(Kana, SetsHoldCodesOnBothHalves) {
    KanaSet s;
    EXPECT_TRUE(s.empty());
    s.add(3);
    EXPECT_EQ(s.single(), 3);
    s.add(70);
    s.add(kForeign);
    EXPECT_EQ(s.count(), 3);
    // single() names a code only while it is the sole member; with three it gives kNoKana, and
    // kForeign counts as a member like the others.
    EXPECT_EQ(s.single(), kNoKana);
    EXPECT_EQ(s.members(), (std::vector<Kana>{3, 70, kForeign}));
    s.remove(3);
    EXPECT_FALSE(s.has(3));
    EXPECT_TRUE(s.has(70));
}

}  // namespace
}  // namespace vekkura::solver
