// The word list as the aids load it: the first built list that reads, then the user's words; what
// cannot be read is said, with the file and why, and never ends the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "app/aids/word_list.h"
#include "tests/files/test_support.h"

using namespace vekkura;

namespace {

// Reads the words of length L back as UTF-8. The dictionary holds them end to end in one flat
// array, so word i starts at i * L: for L = 2, word 1 begins at element 2. The order is the
// dictionary's own, and the tests compare it as it stands.
std::vector<std::string> listOf(const solver::Dictionary& d, int L) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.count(L); ++i)
        out.push_back(solver::utf8OfWord(d.words(L) + i * L, L));
    return out;
}

// Lays out one file for each way a load can go, fresh for each test: a good list, a cut one, the
// user's words, and three paths that must be refused.
class WordListLoad : public vekkura::testing::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        solver::Dictionary d;
        for (const char* w : {"ネコ", "イヌ"}) d.add(*solver::wordFromUtf8(w));
        vekkura::testing::writeBytes(path("good.vkd"), d.serialize());
        // Only the first 20 bytes are written, so the file opens and reads but its content is
        // incomplete. That leads to the "damaged" note, not to the "cannot be read" one.
        vekkura::testing::writeBytes(path("damaged.vkd"), d.serialize().substr(0, 20));
        vekkura::testing::writeBytes(path("words.txt"), "ウマ\n");
        ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
        // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A
        // loader that opened it before looking at its type would hang the test.
        ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
        // Larger than the cap, yet costs no disk: refused by its size before it is read.
        vekkura::testing::writeBytes(path("huge.txt"), "");
        ASSERT_EQ(::truncate(path("huge.txt").c_str(), off_t(kMaxUserWordsBytes) + 1), 0);
    }
};

TEST_F(WordListLoad, SaysWhatCouldNotBeReadAndGoesOnWithTheRest) {
    const std::string none = "単語リストが見つかりません（辞書の語は使えません）";
    // Added to a note only when no candidate could be loaded: a damaged list followed by a good
    // one is reported without it.
    const std::string noWords = "（辞書の語は使えません）";
    const struct {
        const char* what;
        std::vector<std::string> candidates;
        std::string user;
        // Speaks of the built list alone: with only a damaged list it is false, although the
        // user's ウマ is loaded.
        bool found;
        // In the expected order, the user's words first: ウマ comes ahead of ネコ and イヌ.
        std::vector<std::string> twoKana;
        std::vector<std::string> notes;
    } cases[] = {
        {"missing lists are passed over", {path("none.vkd"), path("good.vkd")}, path("words.txt"),
         true, {"ウマ", "ネコ", "イヌ"}, {}},
        {"no list at all", {path("none.vkd"), path("nowhere/words.vkd")}, "", false, {}, {none}},
        {"a damaged list is named, the next one read", {path("damaged.vkd"), path("good.vkd")},
         path("none.txt"), true, {"ネコ", "イヌ"},
         {"単語リスト " + path("damaged.vkd") + " は壊れています"}},
        {"only a damaged list", {path("damaged.vkd")}, path("words.txt"), false, {"ウマ"},
         {"単語リスト " + path("damaged.vkd") + " は壊れています" + noWords}},
        {"a folder as the list", {path("folder")}, "", false, {},
         {"単語リスト " + path("folder") + " を読めません: フォルダです" + noWords}},
        {"a FIFO as the list", {path("fifo"), path("good.vkd")}, "", true, {"ネコ", "イヌ"},
         {"単語リスト " + path("fifo") + " を読めません: 通常のファイルではありません"}},
        {"a folder as the user's words", {path("good.vkd")}, path("folder"), true, {"ネコ", "イヌ"},
         {"自分の単語 " + path("folder") + " を読めません: フォルダです"}},
        {"a FIFO as the user's words", {path("good.vkd")}, path("fifo"), true, {"ネコ", "イヌ"},
         {"自分の単語 " + path("fifo") + " を読めません: 通常のファイルではありません"}},
        {"the user's words above their cap", {path("good.vkd")}, path("huge.txt"), true,
         {"ネコ", "イヌ"},
         {"自分の単語 " + path("huge.txt") + " を読めません: ファイルが大きすぎます（上限 20 MB）"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WordList w = loadWordList(c.candidates, c.user);
        EXPECT_EQ(w.found, c.found);
        EXPECT_EQ(listOf(w.words, 2), c.twoKana);
        EXPECT_EQ(w.notes, c.notes);
        // One word is enough to be usable, even with no built list. Each word in these files has
        // two kana, so an empty twoKana means no words.
        EXPECT_EQ(w.usable() != nullptr, c.found || !c.twoKana.empty());
    }
}

TEST(WordListPaths, CandidatesAndUserPathFollowTheFolders) {
    EXPECT_EQ(dictionaryCandidates("/opt/v/bin", "/usr/share"),
              (std::vector<std::string>{"/opt/v/bin/../share/vekkura/words.vkd",
                                        "/usr/share/vekkura/words.vkd"}));
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
    // old pointers are only tested for null, to tell an unset variable from an empty one.
    const std::string keepData = oldData ? oldData : "", keepHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(userWordsPath(), "/x/data/vekkura/words.txt");
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", "/home/u", 1);
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to the home folder.
    EXPECT_EQ(userWordsPath(), "/home/u/.local/share/vekkura/words.txt");
    // The environment belongs to the whole process, so later tests would see these values. The
    // checks above are EXPECT, not ASSERT, so a failure still reaches this point.
    if (oldData) ::setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
