/*
 * Checks that an INI-style settings file is read and rewritten exactly, byte for byte. The fixture
 * tests work in a temporary folder: they lay down a file, or leave it out, let a ProfileFile read
 * or write keys, and compare the value or the file's bytes afterwards. A ProfileFile goes on using
 * the text it read first, so the table-driven tests build a new object for each case, after that
 * case's bytes are on disk. Two more tests do without a file: one hands text straight to
 * profileString and setProfileString, the other checks which path the environment variables
 * select.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/settings/profile_file.h"
#include "files/settings/profile_text.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

class ProfileFileTest : public TempDirTest {
protected:
    std::string ini() const { return path("Vekkura.INI"); }
};

// Accepted are decimal numbers with an optional sign and hexadecimal ones after 0x or $, so "$1f"
// gives 1 * 16 + 15 = 31. The result must fit 16 bits: 32767 is read, 32768 gives the default. One
// matching pair of quotes is dropped, a single quote mark spoils the value. The default 77 equals
// no valid value in the table, so a fallback can't pass for a successful read.
TEST_F(ProfileFileTest, ReadsIntegersByTheProfileRule) {
    const struct {
        std::string value;
        std::int32_t expected;
    } cases[] = {
        {"0x20", 32},        {"0X20", 32},   {"$20", 32},      {"$1f", 31},        {"-4", -4},
        {"12", 12},          {" 12 ", 12},   {"\"12\"", 12},   {"'-7'", -7},       {"+3", 3},
        {"abc", 77},         {"12abc", 77},  {"", 77},         {"0x", 77},         {"0x-5", 77},
        {"40000", 77},       {"-40000", 77}, {"32767", 32767}, {"-32768", -32768}, {"32768", 77},
        {"99999999999", 77}, {"1 2", 77},    {"\"12", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Top=" + c.value);
        writeBytes(ini(), "[Pos]\r\nTop=" + c.value + "\r\n");
        EXPECT_EQ(ProfileFile(ini()).readInteger("Pos", "Top", 77), c.expected);
    }
}

TEST_F(ProfileFileTest, MissingPiecesGiveTheDefault) {
    const struct {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        std::int32_t expected;
    } cases[] = {
        {"no file", std::nullopt, 5},
        {"no section", "[Other]\r\nTop=1\r\n", 5},
        {"no key", "[Pos]\r\nLeft=1\r\n", 5},
        {"key without '='", "[Pos]\r\nTop\r\n", 5},
        {"key before any section", "Top=1\r\n[Pos]\r\n", 5},
        {"key in the next section", "[Pos]\r\n[Next]\r\nTop=1\r\n", 5},
        {"names in another case", "[pOS]\r\ntOP=9\r\n", 9},
        {"LF line ends", "[Pos]\nTop=8\n", 8},
        {"CR line ends", "[Pos]\rTop=8\r", 8},
        {"no line end at the end", "[Pos]\r\nTop=8", 8},
        {"blanks around names", "  [Pos]  \r\n\t Top = 6\r\n", 6},
        {"first of two keys", "[Pos]\r\nTop=1\r\nTop=2\r\n", 1},
        {"first of two sections", "[Pos]\r\nLeft=0\r\n[Pos]\r\nTop=2\r\n", 5},
        {"comment lines are no keys", "[Pos]\r\n;Top=1\r\nTop=3\r\n", 3},
        {"binary junk", std::string("\0\xff[Pos\x1a\r\n=\r\n", 12), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(ini().c_str());
        // The file of the case before is removed first, so a case with nullopt really runs without
        // one.
        if (c.content) writeBytes(ini(), *c.content);
        EXPECT_EQ(ProfileFile(ini()).readInteger("Pos", "Top", 5), c.expected);
    }
}

TEST_F(ProfileFileTest, ValueIsCutAt255Bytes) {
    writeBytes(ini(), "[Pos]\r\nTop=" + std::string(300, 'v') + "\r\n");
    EXPECT_EQ(ProfileFile(ini()).readString("Pos", "Top"), std::string(255, 'v'));
}

// The first write creates the missing folders, the file and the section; the later ones add their
// keys in the order of the calls.
TEST_F(ProfileFileTest, MissingFileIsCreatedWithSectionAndKeys) {
    const std::string nested = path("config/sub/Vekkura.INI");
    ProfileFile f(nested);
    EXPECT_FALSE(exists(nested));  // creating the object touches nothing
    f.writeInteger("Pos", "Top", 1);
    f.writeInteger("Pos", "Left", 2);
    f.writeInteger("Pos", "Height", 3);
    f.writeInteger("Pos", "Width", -4);
    EXPECT_EQ(readBytes(nested), "[Pos]\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=-4\r\n");
    EXPECT_EQ(f.readInteger("Pos", "Width", 0), -4);
}

TEST_F(ProfileFileTest, EverythingElseInTheFileIsKept) {
    const std::string before =
        "; written by hand\n"
        "[First]\n"
        "Top=100\n"
        "\n"
        "[pos]\n"
        "# note\n"
        "Left = 5\n"
        "top= 9   \n"
        "\n"
        "[Last]\n"
        "k=v\n";
    writeBytes(ini(), before);
    ProfileFile f(ini());
    // The key is matched without regard to case and only inside [pos], so Top=100 in [First]
    // stays. The blank after '=' survives, the blanks behind the old 9 don't.
    f.writeInteger("Pos", "Top", -12);    // replaced where it stands, spelling kept
    // New keys go behind the section's last non-blank line, which keeps the empty line before
    // [Last] where it was.
    f.writeInteger("Pos", "Width", 640);  // added at the end of its section
    f.writeInteger("Pos", "Height", 480);
    const std::string after =
        "; written by hand\n"
        "[First]\n"
        "Top=100\n"
        "\n"
        "[pos]\n"
        "# note\n"
        "Left = 5\n"
        "top= -12\n"
        "Width=640\n"
        "Height=480\n"
        "\n"
        "[Last]\n"
        "k=v\n";
    EXPECT_EQ(readBytes(ini()), after);
    EXPECT_EQ(entryCount(), 1);
}

// A new section is set off by one blank line, added only if the file doesn't end with one. Line
// ends follow the file, and an empty file gets CR LF.
TEST_F(ProfileFileTest, MissingSectionGoesToTheEnd) {
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"CR LF file", "[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n\r\n[Pos]\r\nTop=1\r\n"},
        {"no line end at the end", "[A]\nk=v", "[A]\nk=v\n\n[Pos]\nTop=1\n"},
        {"blank line already there", "[A]\nk=v\n\n", "[A]\nk=v\n\n[Pos]\nTop=1\n"},
        {"empty file", "", "[Pos]\r\nTop=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(ini(), c.before);
        ProfileFile(ini()).writeInteger("Pos", "Top", 1);
        EXPECT_EQ(readBytes(ini()), c.after);
    }
}

// A bare key gains "=7" on its own line, and a last line without a line end is rewritten without
// gaining one.
TEST_F(ProfileFileTest, KeyWithoutValueGetsOne) {
    writeBytes(ini(), "[Pos]\r\nTop\r\nLeft=1");
    ProfileFile f(ini());
    f.writeInteger("Pos", "Top", 7);
    f.writeInteger("Pos", "Left", 8);
    EXPECT_EQ(readBytes(ini()), "[Pos]\r\nTop=7\r\nLeft=8");
}

TEST_F(ProfileFileTest, FailedWriteIsReportedAndChangesNothing) {
    writeBytes(path("plain"), "x");
    writeBytes(ini(), "[Pos]\r\nTop=1\r\n");
    ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
    // The first target is a read-only file, the second lies below a plain file where no folder can
    // be made. Both must give the same message, and the entry count shows that no temporary file
    // stays behind.
    for (const std::string& target : {ini(), path("plain/Vekkura.INI")}) {
        SCOPED_TRACE(target);
        EXPECT_RAISES(ProfileFile(target).writeInteger("Pos", "Top", 2), AppError,
                      HasMessage(cp932::lit("Vekkura.INI に書き込めません")));
    }
    EXPECT_EQ(readBytes(ini()), "[Pos]\r\nTop=1\r\n");
    EXPECT_EQ(modeOf(ini()), 0444u);
    EXPECT_EQ(entryCount(), 2);
}

// The text functions alone, in memory: a byte-order mark is skipped when reading and kept when
// the text is rewritten, so the section behind it is found, not added a second time.
TEST(ProfileText, ByteOrderMarkIsNoPartOfTheFirstLine) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        std::optional<Text> top;
        std::string afterSettingLeft;
    } cases[] = {
        {bom + "[Pos]\r\nTop=7\r\n", "7", bom + "[Pos]\r\nTop=7\r\nLeft=5\r\n"},
        {bom + "Top=7\n[Pos]\nLeft=1\n", std::nullopt, bom + "Top=7\n[Pos]\nLeft=5\n"},
        {bom, std::nullopt, bom + "[Pos]\r\nLeft=5\r\n"},
        {"\xEF\xBB[Pos]\r\nTop=7\r\n", std::nullopt,  // half a mark is an ordinary byte
         "\xEF\xBB[Pos]\r\nTop=7\r\n\r\n[Pos]\r\nLeft=5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profileString(c.text, "Pos", "Top"), c.top);
        std::string out;
        // Half a mark makes the first line something other than a section header, so [Pos] counts
        // as missing and is appended. With the whole mark the existing section is found and
        // extended.
        setProfileString(c.text, "Pos", "Left", "5", [&out](std::string_view v) { out.append(v); });
        EXPECT_EQ(out, c.afterSettingLeft);
    }
}

TEST_F(ProfileFileTest, FileIsReadOnceAndTooLargeAFileIsLeftAlone) {
    writeBytes(ini(), "[Pos]\r\nTop=7\r\n");
    ProfileFile f(ini());
    EXPECT_EQ(f.readInteger("Pos", "Top", 0), 7);
    writeBytes(ini(), "[Pos]\r\nTop=8\r\nLeft=9\r\n");
    EXPECT_EQ(f.readInteger("Pos", "Left", 0), 0);  // the text read first still counts
    // The write starts from the text held in memory, so the Top=8 and Left=9 put on disk in
    // between are lost.
    f.writeInteger("Pos", "Left", 3);
    EXPECT_EQ(readBytes(ini()), "[Pos]\r\nTop=7\r\nLeft=3\r\n");

    // The header and key take 14 bytes, so this text is 14 over the cap. Reading then gives the
    // default, and the write returns without an error and leaves the file as it is.
    const std::string huge = "[Pos]\r\nTop=7\r\n" + std::string(kMaxSettingsBytes, ';');
    writeBytes(ini(), huge);
    ProfileFile g(ini());
    EXPECT_EQ(g.readInteger("Pos", "Top", 0), 0);
    g.writeInteger("Pos", "Top", 1);
    EXPECT_EQ(readBytes(ini()), huge);

    // Taking those 14 bytes off the filler makes a file of exactly the cap, which is still read.
    const std::string largest = "[Pos]\r\nTop=7\r\n" + std::string(kMaxSettingsBytes - 14, ';');
    writeBytes(ini(), largest);
    EXPECT_EQ(ProfileFile(ini()).readInteger("Pos", "Top", 0), 7);
}

TEST(SettingsFilePath, FollowsTheConfigFolder) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf/Vekkura.INI"},
        {nullptr, "/home/u", "/home/u/.config/Vekkura.INI"},
        {"", "/home/u", "/home/u/.config/Vekkura.INI"},
        {"relative", "/home/u", "/home/u/.config/Vekkura.INI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(settingsFilePath(), c.expected);
    }
}

}  // namespace
