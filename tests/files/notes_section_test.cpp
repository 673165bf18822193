// The notes section behind a puzzle file's 0x1A: written only when there are notes, read back
// whole, invisible to the plain format, and safe against cut and hostile bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/cp932.h"
#include "files/memory_document.h"
#include "files/format/notes_section.h"
#include "files/format/puzzle_file.h"
#include "tests/files/test_support.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace vekkura {
// Failures show the notes as the section that holds them.
void PrintTo(const FileNotes& n, std::ostream* os) {
    *os << cp932::toUtf8(notesBytes(n).substr(1));
}
}  // namespace vekkura

namespace {

std::string bytesOf(const MemoryDocument& d) {
    std::string out;
    writePuzzle(d, [&out](std::string_view v) { out.append(v); });
    return out;
}

// A session that starts later than the test's writes counts no time yet: what is written is
// the time given.
const SolvingTime::Clock::time_point kLater = SolvingTime::Clock::now() + std::chrono::hours(1);

// A 2 x 2 puzzle with numbers 1 to 4, ア for 1, pencil letters for 2 and 3, A and C lettered.
void solvingDoc(MemoryDocument& d) {
    d.setRowCntText("2");
    d.setColCntText("2");
    for (int i = 0; i < 4; ++i) d.GrdNum.setCell(i / 2, i % 2, std::to_string(i + 1));
    d.state.NumTbl.set(1, cp932::lit("ア"));
    d.state.Pencil.set(2, cp932::lit("イ"));
    d.state.Pencil.set(3, "% ");  // bytes the section must escape
    d.state.Keyword.mark(0, {1, 1});
    d.state.Keyword.mark(2, {0, 1});
    d.state.Time.start(754, true, kLater);
}

// The notes the reader finds in a file's bytes, none when it finds no section.
FileNotes notesRead(const std::string& bytes) {
    LineSource lines(bytes);
    return readPuzzleValues(lines).notes.value_or(FileNotes{});
}

// The pencil letters a load of the bytes leaves.
NumberTable pencilsLoaded(const std::string& bytes) {
    MemoryDocument d;
    LineSource lines(bytes);
    readPuzzle(lines, d);
    return d.state.Pencil;
}

TEST(NotesSection, WithoutNotesTheFileIsThePlainFormat) {
    MemoryDocument d;
    d.GrdNum.setCell(0, 0, "5");
    d.state.NumTbl.set(5, cp932::lit("ア"));
    const std::string plain = bytesOf(d);
    // A session that runs, on a file that carried no time, adds nothing.
    d.state.Time.start(0, false, SolvingTime::Clock::now() - std::chrono::hours(2));
    EXPECT_EQ(bytesOf(d), plain);
    EXPECT_EQ(plain.find(kEndMark), std::string::npos);
    EXPECT_EQ(plain.substr(plain.size() - 2), "\r\n");
}

TEST(NotesSection, WhatIsWrittenIsReadBackAndThePlainPartIsUnchanged) {
    MemoryDocument d;
    solvingDoc(d);
    const std::string bytes = bytesOf(d);
    const std::size_t mark = bytes.find(kEndMark);
    ASSERT_NE(mark, std::string::npos);

    // Before the mark, exactly the file without notes.
    MemoryDocument plain;
    solvingDoc(plain);
    plain.state.Pencil.clear();
    plain.state.Keyword.clear();
    plain.state.Time.start(0, false);
    EXPECT_EQ(bytes.substr(0, mark), bytesOf(plain));
    EXPECT_EQ(bytes.substr(mark),
              "\x1AVEKKURA-NOTES 1\r\npencil 2 " + cp932::lit("イ") +
                  "\r\npencil 3 %25%20\r\nkeyword A 1 1\r\nkeyword C 0 1\r\ntime 754\r\n");

    // Read back, in one piece and a byte at a time: the same values and notes.
    for (const bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "a byte at a time" : "in one piece");
        MemoryDocument back;
        std::size_t at = 0;
        LineSource lines = byteByByte
                               ? LineSource([&] { return std::string_view(bytes).substr(at++, 1); })
                               : LineSource(bytes);
        readPuzzle(lines, back);
        EXPECT_EQ(back.state.NumTbl, d.state.NumTbl);
        EXPECT_EQ(back.state.Pencil, d.state.Pencil);
        EXPECT_EQ(back.state.Keyword, d.state.Keyword);
        EXPECT_TRUE(back.state.Time.kept());
        EXPECT_EQ(back.state.Time.earlier(), 754);
        EXPECT_EQ(bytesOf(back).substr(0, mark), bytes.substr(0, mark));
    }
}

// The time rides along with the notes, and once a file carries it, it goes on carrying it.
TEST(NotesSection, ATimeKeptIsWrittenAgainEvenWithoutOtherNotes) {
    const struct {
        const char* name;
        std::string section;
        bool kept;
    } cases[] = {
        {"a time", "VEKKURA-NOTES 1\r\ntime 42\r\n", true},
        {"a section without a time", "VEKKURA-NOTES 1\r\n", false},
        {"a time out of range", "VEKKURA-NOTES 1\r\ntime -1\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDocument d;
        const std::string plain = bytesOf(d);
        const std::string bytes = plain + kEndMark + c.section;
        LineSource lines(bytes);
        readPuzzle(lines, d);
        EXPECT_EQ(d.state.Time.kept(), c.kept);
        d.state.Time.start(d.state.Time.earlier(), d.state.Time.kept(), kLater);
        EXPECT_EQ(bytesOf(d), c.kept ? plain + "\x1AVEKKURA-NOTES 1\r\ntime 42\r\n" : plain);
    }
}

TEST(NotesSection, ALoadWithoutNotesDropsThoseOfThePuzzleBefore) {
    MemoryDocument plain;
    const std::string bytes = bytesOf(plain);
    MemoryDocument d;
    solvingDoc(d);
    LineSource lines(bytes);
    readPuzzle(lines, d);
    EXPECT_TRUE(d.state.Pencil.empty());
    EXPECT_TRUE(d.state.Keyword.empty());
    EXPECT_FALSE(d.state.Time.kept());
    EXPECT_EQ(bytesOf(d), bytes);
}

TEST(NotesSection, RecoveryKeysRoundTrip) {
    FileNotes n;
    n.pencil.set(100, "Z");
    n.seconds = 0;
    n.recoveryOf = "/home/u/パズル 1%.VKR";
    n.writtenAt = 1700000000;
    n.answerMode = true;
    const std::string bytes = notesBytes(n);
    ASSERT_EQ(bytes[0], kEndMark);
    EXPECT_EQ(readNotes(bytes.substr(1)), n);
    n.answerMode = false;
    n.recoveryOf.reset();
    EXPECT_EQ(readNotes(notesBytes(n).substr(1)), n);
}

// Cut anywhere, a file loses at most the lines that were cut: no value is ever read from part
// of a line.
TEST(NotesSection, ACutFileKeepsItsWholeLinesOnly) {
    MemoryDocument d;
    solvingDoc(d);
    const std::string bytes = bytesOf(d);
    const std::size_t mark = bytes.find(kEndMark);
    const FileNotes whole = notesRead(bytes);
    for (std::size_t cut = mark; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const FileNotes got = notesRead(bytes.substr(0, cut));
        for (int n = 1; n <= NumberTable::kSize; ++n) {
            if (!got.pencil.at(n).empty()) {
                EXPECT_EQ(got.pencil.at(n), whole.pencil.at(n));
            }
        }
        for (int k = 0; k < KeywordCells::kLetters; ++k) {
            if (got.keyword.cell(k)) {
                EXPECT_EQ(got.keyword.cell(k), whole.keyword.cell(k));
            }
        }
        if (got.seconds) {
            EXPECT_EQ(got.seconds, whole.seconds);
        }
    }
    EXPECT_EQ(notesRead(bytes), whole);
}

TEST(NotesSection, HostileSectionsAreReadNoFurtherThanTheirGoodLines) {
    const std::string head = "VEKKURA-NOTES 1\r\n";
    FileNotes five;
    five.pencil.set(5, "X");
    const FileNotes none;
    const struct {
        const char* name;
        std::string section;
        std::optional<FileNotes> want;
    } cases[] = {
        {"nothing after the mark", "", std::nullopt},
        {"a header without its line end", "VEKKURA-NOTES 1", std::nullopt},
        {"another program's section", "something else\r\npencil 5 X\r\n", std::nullopt},
        {"a version not known", "VEKKURA-NOTES 2\r\npencil 5 X\r\n", std::nullopt},
        {"a header with a trailing blank", "VEKKURA-NOTES 1 \r\npencil 5 X\r\n", std::nullopt},
        {"only the header", head, none},
        {"a good line", head + "pencil 5 X\r\n", five},
        {"keys not known are passed over", head + "future 1 2\r\npencil 5 X\r\nfuture\r\n", five},
        {"numbers out of range", head + "pencil 0 X\r\npencil 101 X\r\npencil 5 X\r\n", five},
        {"signs and other digits",
         head + "pencil +5 Y\r\npencil -5 Y\r\npencil 5 X\r\npencil $5 Y\r\n", five},
        {"a pencil letter above 2 bytes", head + "pencil 5 X\r\npencil 5 ABC\r\n", five},
        {"bad escapes", head + "pencil 5 X\r\npencil 5 %4\r\npencil 5 %GG\r\npencil 5 %\r\n", five},
        {"too many or too few words", head + "pencil 5 X Y\r\npencil 5\r\npencil 5 X\r\n", five},
        {"double blanks", head + "pencil  5 X\r\npencil 5 X\r\n", five},
        {"a lone LF or CR inside a line", head + "pencil 5 X\nY\r\npencil 5 X\rY\r\npencil 5 X\r\n",
         five},
        {"a NUL byte", head + std::string("pencil 5 X\0Y\r\npencil 5 X\r\n", 26), five},
        {"keyword cells out of range",
         head + "keyword a 1 1\r\nkeyword AB 1 1\r\nkeyword [ 1 1\r\nkeyword A 999 0\r\n"
                "keyword A 0 -1\r\npencil 5 X\r\n",
         five},
        {"times out of range",
         head + "time -5\r\ntime 99999999999999999999\r\ntime 3200000000\r\ntime 3.5\r\npencil 5 "
                "X\r\n",
         five},
        {"a later line wins", head + "pencil 5 Y\r\npencil 5 X\r\n", five},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readNotes(c.section), c.want);
    }
}

TEST(NotesSection, WhatAFileHoldsNeverBreaksThePencilRules) {
    // Through a whole file: 1 holds ア, and the section pencils ア for 2 and イ for 1 and 3.
    MemoryDocument d;
    d.GrdNum.setCell(0, 0, "1");
    d.state.NumTbl.set(1, cp932::lit("ア"));
    const std::string bytes = bytesOf(d) + "\x1AVEKKURA-NOTES 1\r\npencil 2 " + cp932::lit("ア") +
                              "\r\npencil 1 " + cp932::lit("イ") + "\r\npencil 3 " +
                              cp932::lit("イ") + "\r\npencil 4 " + cp932::lit("ウ") + "\r\n";
    NumberTable want;
    want.set(3, cp932::lit("イ"));
    want.set(4, cp932::lit("ウ"));
    EXPECT_EQ(pencilsLoaded(bytes), want);
}

TEST(NotesSection, WhereverTheContentEndsTheSectionFollows) {
    FileNotes five;
    five.pencil.set(5, "X");
    const std::string section = "VEKKURA-NOTES 1\r\npencil 5 X\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"right after the last line", bytesOf(MemoryDocument{}) + '\x1A' + section, true},
        {"after lines that are never read",
         bytesOf(MemoryDocument{}) + "extra\r\nlines\r\n\x1A" + section, true},
        {"inside the values", "1\r\n1\r\n\x1A" + section, true},
        {"no mark at all", bytesOf(MemoryDocument{}) + section, false},
        {"the first mark counts", bytesOf(MemoryDocument{}) + "\x1Ajunk\r\n\x1A" + section, false},
        {"a section above its cap",
         bytesOf(MemoryDocument{}) + '\x1A' + section + std::string(kMaxNotesBytes, 'z') + "\r\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notesRead(c.bytes), c.read ? five : FileNotes{});
    }
}

class NotesFileTest : public TempDirTest {};

TEST_F(NotesFileTest, ThroughAFileAsWell) {
    MemoryDocument d;
    solvingDoc(d);
    writePuzzleFile(path("n.VKR"), d);
    const std::string bytes = readBytes(path("n.VKR"));
    EXPECT_EQ(bytes, bytesOf(d));
    MemoryDocument back;
    readPuzzleFile(path("n.VKR"), back);
    EXPECT_EQ(back.state.Pencil, d.state.Pencil);
    EXPECT_EQ(back.state.Keyword, d.state.Keyword);
    EXPECT_EQ(back.state.Time.earlier(), 754);
}

}  // namespace
