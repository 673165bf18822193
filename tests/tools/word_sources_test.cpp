/*
 * Tests the readers that turn IPAdic, JUMAN, EDICT and libkkc data into scored readings, and the
 * ranking that makes a dictionary of them. The parsers get a few literal lines each, chosen so
 * that most rejected lines fail for a different reason. The scoring tests compare with figures
 * worked out by hand from the formula. For the libkkc reader the fixture writes a real trie and
 * record file to a temporary folder, because that reader takes paths and not text.
 */
#include "tools/dictionary/word_sources.h"

#include <gtest/gtest.h>
#include <marisa.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vekkura::tools {
namespace {

std::vector<std::string> readings(const std::vector<SourceWord>& words) {
    std::vector<std::string> out;
    for (const SourceWord& w : words) out.push_back(w.reading);
    return out;
}

// The words of one length lie end to end, so word i starts at kana i * L; the result is in rank
// order, most common first.
std::vector<std::string> listOf(const solver::Dictionary& d, int L) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.count(L); ++i)
        out.push_back(solver::utf8OfWord(d.words(L) + i * L, L));
    return out;
}

// Builds the folded kana bytes that readKkcUnigrams and listScores use as map keys. The callers
// here pass kana words, so the result of wordFromUtf8 is read without a check.
std::string key(const char* utf8) {
    const auto w = solver::wordFromUtf8(utf8);
    return std::string(w->begin(), w->end());
}

TEST(WordSources, IpadicEntriesOfTheKeptKinds) {
    const char* csv =
        "猫,1285,1285,5919,名詞,一般,*,*,*,*,猫,ネコ,ネコ\n"
        "中野,1290,1290,7000,名詞,固有名詞,人名,姓,*,*,中野,ナカノ,ナカノ\r\n"
        "short,1,1,1,名詞\n"
        "歩く,772,772,7000,動詞,自立,*,*,五段・カ行イ音便,基本形,歩く,アルク,アルク\n"
        "歩か,776,776,7000,動詞,自立,*,*,五段・カ行イ音便,未然形,歩く,アルカ,アルカ\n";
    const auto all = parseIpadicCsv(csv, false);
    // The line with too few fields is dropped; both forms of 歩く are kept because base forms were
    // not asked for.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].reading, "ネコ");
    EXPECT_EQ(all[0].cost, 5919);
    EXPECT_FALSE(all[0].proper);
    EXPECT_TRUE(all[1].proper);
    const auto base = parseIpadicCsv(csv, true);
    // With base forms only, the nouns go too, since their conjugation field holds * and not 基本形.
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].reading, "アルク");
}

TEST(WordSources, JumanKeepsEverydayKindsAndBaseForms) {
    const char* csv =
        "愛,1133,1133,5256,名詞,普通名詞,*,*,愛,あい,代表表記:愛/あい\n"
        "中野,1,1,100,名詞,地名,*,*,中野,なかの,\n"
        "愛す,916,916,7133,動詞,*,子音動詞サ行,基本形,愛す,あいす,\n"
        "愛さ,920,920,7133,動詞,*,子音動詞サ行,未然形,愛す,あいさ,\n"
        "ああ,1430,1430,8661,感動詞,*,*,*,ああ,ああ,\n"
        "純粋だ,1,1,100,形容詞,*,ナ形容詞,基本形,純粋だ,じゅんすいだ,\n"
        "高い,1,1,100,形容詞,*,イ形容詞アウオ段,基本形,高い,たかい,\n"
        "が,1,1,10,助詞,格助詞,*,*,が,が,\n";
    const auto w = parseJuman(csv);
    // Left out are the place name, the form 愛さ that is no base form, the ナ adjective and the
    // particle. Scores are the negated cost over 1000, so 5256 gives -5.256 and ranks above 7133
    // with -7.133.
    EXPECT_EQ(readings(w), (std::vector<std::string>{"あい", "あいす", "ああ", "たかい"}));
    EXPECT_GT(w[0].score, w[1].score);  // the lower cost
}

TEST(WordSources, EdictKeepsCommonWordsWithoutAffixesOrParticles) {
    const char* text =
        "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/\n"
        "中身 [なかみ] /(n) contents/interior/(P)/\n"
        "中野 [なかの] /(n) rare reading/\n"
        "テレビ /(n) television/(P)/\n"
        "が /(prt) indicates sentence subject/(P)/\n"
        "性 [せい] /(suf) -ity/(P)/\n"
        "歩く [あるく] /(v5k,vi) to walk/(P)/\n"
        "として /(exp) as (i.e. in the role of)/(P)/\n"
        "けど /(conj) but/however/(P)/\n"
        "純粋 [じゅんすい] /(adj-na,n) pure/(P)/\n"
        "ああ /(int) Ah!/(P)/\n"
        "壊れた行 [こわれた /(n) no closing bracket before the gloss/(P)/\n";
    // The header has (P) but not between slashes, so it does not count as a common word. テレビ has
    // no bracketed reading, so its headword serves as the reading, and じゅんすい passes because one
    // accepted tag among several is enough.
    EXPECT_EQ(readings(parseEdict(text)),
              (std::vector<std::string>{"なかみ", "テレビ", "あるく", "じゅんすい", "ああ"}));
}

TEST(WordSources, RankedListFoldsKeepsTheBestScoreAndOrdersEachLength) {
    const std::vector<SourceWord> words = {
        {"ネコ", -3.0}, {"イヌ", -2.0}, {"ねこ", -1.0},  // the same word: its best score counts
        {"キッテ", -4.0}, {"キツテ", -5.0},              // small kana folded: one word
        {"ア", 0.0}, {"猫", 0.0},                         // too short, no kana
        {"ラクダ", -20.0}, {"サカナ", 200.0},             // held within the byte
    };
    const solver::Dictionary d = rankedList(words);
    EXPECT_EQ(listOf(d, 2), (std::vector<std::string>{"ネコ", "イヌ"}));
    // The key is the folded form, so キッテ and キツテ share one entry with the better score, -4.
    EXPECT_EQ(listOf(d, 3), (std::vector<std::string>{"サカナ", "キツテ", "ラクダ"}));
    EXPECT_EQ(d.commonness(2, 0), 225);  // 25 points a decade above 10 decades down
    EXPECT_EQ(d.commonness(2, 1), 200);
    // 200 would give 25 * 210 = 5250 points, held at 255, and -20 would give -250, held at 1.
    EXPECT_EQ(d.commonness(3, 0), 255);
    EXPECT_EQ(d.commonness(3, 1), 150);
    EXPECT_EQ(d.commonness(3, 2), 1);
}

TEST(WordSources, ListScoresFollowTheModelThenTheCostAndLowerNames) {
    // Two readings the model knows, one it does not, one that only a name has.
    const std::vector<IpadicEntry> entries = {
        {"ネコ", 5000, false}, {"イヌ", 6000, false}, {"イヌ", 9000, false},
        {"ナカノ", 7000, true}, {"ネギ", 4000, false}, {"ア", 10, false}};
    const std::unordered_map<std::string, double> model = {{key("ネコ"), 1e-3},
                                                           {key("イヌ"), 1e-4},
                                                           {key("ナカノ"), 1e-4}};
    std::map<std::string, double> score;
    for (const SourceWord& w : listScores(entries, model)) score[w.reading] = w.score;
    // The two entries for イヌ share one reading, and ア is dropped as too short.
    ASSERT_EQ(score.size(), 4u);
    // The model's 1e-3 gives -3, and one entry that is no name adds 0.2 * log10(1 + 1). The
    // tolerance also covers the tie-break on cost, 5000 * 1e-9.
    EXPECT_NEAR(score["ネコ"], -3.0 + 0.2 * std::log10(2.0), 1e-4);
    EXPECT_NEAR(score["イヌ"], -4.0 + 0.2 * std::log10(3.0), 1e-4);  // two spellings
    // -4 from the model less 2 for a reading that only names have; with no common entry the
    // spelling term is log10(1) = 0.
    EXPECT_NEAR(score["ナカノ"], -6.0, 1e-4);                        // a name only
    // Unknown to the model: below the rarest it knows, however low its cost.
    EXPECT_LT(score["ネギ"], -4.0 + 0.2 * std::log10(2.0) - 0.5 + 1e-6);
    EXPECT_GT(score["ネギ"], score["ナカノ"]);
}

class KkcModel : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vekkura_kkc_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A model's files as libkkc-data has them: a trie of keys, one record of 6 bytes per key id.
    void write(const std::vector<std::pair<std::string, double>>& unigrams, int dropRecords = 0) {
        marisa::Keyset keys;
        for (const auto& [k, logp] : unigrams) keys.push_back(k.c_str());
        marisa::Trie trie;
        trie.build(keys);
        trie.save(index().c_str());
        std::string records(trie.num_keys() * 6, '\0');
        marisa::Agent agent;
        // The trie assigns its own key ids when built, so each record is placed by looking its key
        // up, not by its position in unigrams.
        for (const auto& [k, logp] : unigrams) {
            agent.set_query(k.c_str());
            ASSERT_TRUE(trie.lookup(agent));
            // Maps 0 to -8 onto 0 to 65535, stored low byte first: -3 becomes 24576, which reads
            // back as about -3.00005. That rounding is why the tests compare with a tolerance.
            const auto q = std::uint16_t(std::lround(logp * 65535 / -8.0));
            records[agent.key().id() * 6] = char(q & 0xFF);
            records[agent.key().id() * 6 + 1] = char(q >> 8);
        }
        // Cutting whole records off the end leaves fewer records than keys, which the reader must
        // refuse.
        records.resize(records.size() - 6 * dropRecords);
        std::ofstream(grams(), std::ios::binary) << records;
    }
    std::string index() const { return (dir_ / "data.1gram.index").string(); }
    std::string grams() const { return (dir_ / "data.1gram").string(); }

    std::filesystem::path dir_;
};

TEST_F(KkcModel, ReadingsSumTheirSpellings) {
    write({{"<s>", -1.0}, {"ねこ/猫", -3.0}, {"ねこ/ネコ", -3.0}, {"きって/切手", -4.0},
           {"の/の", -1.0}});
    const auto f = readKkcUnigrams(index(), grams());
    ASSERT_EQ(f.size(), 2u);  // one kana and the sentence mark are no words
    // Probabilities are added, not logarithms: two spellings at 1e-3 each make 2e-3.
    EXPECT_NEAR(f.at(key("ネコ")), 2e-3, 1e-6);
    EXPECT_NEAR(f.at(key("キツテ")), 1e-4, 1e-7);  // small kana folded
}

TEST_F(KkcModel, RefusesFilesThatDoNotMatch) {
    // Two keys but one record: 6 bytes where 12 are expected.
    write({{"ねこ/猫", -3.0}, {"いぬ/犬", -3.0}}, 1);
    EXPECT_THROW(readKkcUnigrams(index(), grams()), std::runtime_error);
    EXPECT_THROW(readKkcUnigrams(grams(), grams()), std::runtime_error);  // no trie
    EXPECT_THROW(readKkcUnigrams(index(), (dir_ / "missing").string()), std::runtime_error);
}

}  // namespace
}  // namespace vekkura::tools
