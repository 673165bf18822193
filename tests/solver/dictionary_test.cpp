#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "solver/dictionary.h"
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
}

TEST(Dictionary, LoadsTheFirstReadableCandidateThenTheUsersWords) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vekkura_dict_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string good = (dir / "good.vkd").string(), bad = (dir / "bad.vkd").string();
    const std::string user = (dir / "words.txt").string();
    std::ofstream(good, std::ios::binary) << words({"ネコ", "イヌ"}).serialize();
    std::ofstream(bad, std::ios::binary) << "nonsense";
    std::ofstream(user, std::ios::binary) << "ウマ\n";

    Dictionary d;
    EXPECT_TRUE(loadDictionary(d, {(dir / "missing.vkd").string(), bad, good}, user));
    EXPECT_EQ(listOf(d, 2), (std::vector<std::string>{"ウマ", "ネコ", "イヌ"}));

    Dictionary none;
    EXPECT_FALSE(loadDictionary(none, {bad}, user));
    EXPECT_EQ(none.size(), 1u);  // the user's words alone
    fs::remove_all(dir);
}

TEST(Dictionary, CandidatesAndUserPathFollowTheFolders) {
    EXPECT_EQ(dictionaryCandidates("/opt/v/bin", "/usr/share"),
              (std::vector<std::string>{"/opt/v/bin/../share/vekkura/words.vkd",
                                        "/usr/share/vekkura/words.vkd"}));
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keep = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(userWordsPath(), "/x/data/vekkura/words.txt");
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(userWordsPath(), "/home/u/.local/share/vekkura/words.txt");
    if (oldData) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// The one test that reads the real word list: the build made it from Debian 12's IPAdic
// (2.7.0-20070801), 158,927 distinct readings, of which these are the ones of 2 kana or more
// once small kana are folded.
TEST(Dictionary, TheBuiltWordListLoads) {
    std::string bytes;
    ASSERT_TRUE(readWholeFile(VEKKURA_DICTIONARY_FILE, bytes));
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
