// Saving under the limits an ordinary user meets: a file-size limit, folders and files of other
// users and groups, files with several names.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "core/cp932.h"

#include "files/io/io_error.h"
#include "files/memory_document.h"
#include "files/io/posix_file.h"
#include "files/settings/profile_file.h"
#include "files/format/puzzle_file.h"
#include "tests/files/test_support.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

class ReplaceFileTest : public TempDirTest {
protected:
    // What a save gives: "ok", or the code of its InOutError.
    static std::string save(const std::string& target) {
        MemoryDocument d;
        try {
            writePuzzleFile(target, d);
            return "ok";
        } catch (const InOutError& e) {
            return "code " + std::to_string(e.code());
        }
    }
    static std::string tenByTen() {
        std::string out;
        MemoryDocument d;
        writePuzzle(d, [&out](std::string_view v) { out.append(v); });
        return out;
    }
};

// The program's own start-up step in a process that has the default disposition of SIGXFSZ,
// which would kill it at the limit.
TEST_F(ReplaceFileTest, WriteBeyondTheFileSizeLimitFailsAsDiskFull) {
    writeBytes(path("full.VKR"), "old bytes");
    const std::string got = inChildProcess([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        ignoreFileSizeSignal();
        rlimit lower{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &lower) != 0) return std::string("no limit");
        return save(path("full.VKR"));
    });
    EXPECT_EQ(got, "code 101");
    EXPECT_EQ(readBytes(path("full.VKR")), "old bytes");
    EXPECT_EQ(entryCount(), 1);  // no temporary file left
}

// A file the user may write, in a folder the user may not: rewritten where it is.
TEST_F(ReplaceFileTest, WritableFileInAFolderWeMayNotWriteIsRewrittenInPlace) {
    writeBytes(path("a.VKR"), "old bytes, longer than nothing");
    writeBytes(path("Vekkura.INI"), "[Pos]\r\nTop=1\r\n");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path("a.VKR").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path("Vekkura.INI").c_str(), kNobody, kNobody), 0);
    }
    const ino_t inode = statOf(path("a.VKR")).st_ino;
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    const std::string got = asOrdinaryUser([&] {
        ProfileFile settings(path("Vekkura.INI"));
        try {
            settings.writeInteger("Pos", "Left", 5);
        } catch (const AppError&) {
            return std::string("settings not written");
        }
        return save(path("a.VKR")) + " " + save(path("new.VKR"));
    });
    EXPECT_EQ(got, "ok code 5");  // a new file still needs the folder
    EXPECT_EQ(readBytes(path("a.VKR")), tenByTen());
    EXPECT_EQ(statOf(path("a.VKR")).st_ino, inode);
    EXPECT_EQ(readBytes(path("Vekkura.INI")), "[Pos]\r\nTop=1\r\nLeft=5\r\n");
    EXPECT_EQ(entryCount(), 2);
}

// root:4242 files, saved by nobody as a member of group 4242.
TEST_F(ReplaceFileTest, AFileOfTheUsersGroupIsWrittenAndKeepsItsGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "setting up another user's file needs root";
    constexpr gid_t kStaff = 4242;
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const struct {
        const char* name;
        mode_t mode;
        std::string result;
    } cases[] = {
        {"shared.VKR", 0664, "ok"},
        {"group-only.VKR", 0464, "ok"},  // only the group may write: not the owner's bit
        {"others.VKR", 0644, "code 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), "old bytes");
        ASSERT_EQ(::chown(path(c.name).c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(path(c.name).c_str(), c.mode), 0);
        EXPECT_EQ(asOrdinaryUser([&] { return save(path(c.name)); }, {kStaff}), c.result);
        const struct stat st = statOf(path(c.name));
        EXPECT_EQ(st.st_gid, kStaff);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(readBytes(path(c.name)), c.result == "ok" ? tenByTen() : "old bytes");
    }
    EXPECT_EQ(entryCount(), 3);
}

TEST_F(ReplaceFileTest, AFileWithSeveralNamesKeepsThemAll) {
    writeBytes(path("a.VKR"), "old bytes");
    ASSERT_EQ(::link(path("a.VKR").c_str(), path("b.VKR").c_str()), 0);
    EXPECT_EQ(save(path("a.VKR")), "ok");
    EXPECT_EQ(readBytes(path("b.VKR")), tenByTen());
    EXPECT_EQ(statOf(path("a.VKR")).st_ino, statOf(path("b.VKR")).st_ino);
    EXPECT_EQ(statOf(path("a.VKR")).st_nlink, 2u);
    EXPECT_EQ(entryCount(), 2);
}

TEST_F(ReplaceFileTest, FileComesInOnePieceOrInPiecesOfTheLargestSize) {
    const std::string bytes = "0123456789abcdefghij";
    writeBytes(path("p"), bytes);
    for (const std::size_t largest : {std::size_t{1} << 20, std::size_t{7}, std::size_t{1}}) {
        SCOPED_TRACE(largest);
        FilePieces file(path("p"), 1 << 20, largest);
        std::string got;
        std::size_t pieces = 0;
        for (std::string_view piece = file.next(); !piece.empty(); piece = file.next(), ++pieces) {
            EXPECT_LE(piece.size(), largest);
            got.append(piece);
        }
        EXPECT_EQ(got, bytes);
        EXPECT_EQ(pieces, (bytes.size() + largest - 1) / largest);
        EXPECT_TRUE(file.next().empty());
    }
}

using ReadFileTest = TempDirTest;

// Every kind of file that is no plain file is refused at once, a FIFO without a writer too, and
// the folder is told apart from the rest.
TEST_F(ReadFileTest, OnlyPlainFilesAreReadAndNothingWaits) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    writeBytes(path("plain"), "bytes");
    const struct {
        std::string target;
        const char* result;
    } cases[] = {
        {path("plain"), "bytes"},
        {path("folder"), "no file, a folder"},
        {path("fifo"), "no file"},
        {"/dev/zero", "no file"},
        {"/dev/null", "no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto read = [&](auto&& how) -> std::string {
            try {
                return how();
            } catch (const NotAFileError& e) {
                EXPECT_EQ(e.code(), 5);
                return e.folder() ? "no file, a folder" : "no file";
            }
        };
        EXPECT_EQ(read([&] { return readWholeFile(c.target, 100); }), c.result);
        EXPECT_EQ(read([&] {
            FilePieces pieces(c.target, 100);
            return std::string(pieces.next());
        }),
                  c.result);
    }
}

// A file of exactly the cap is read; one byte more is refused, whole or in pieces, before a byte
// of it is handed on.
TEST_F(ReadFileTest, AFileAboveItsCapIsRefusedWithTheCapInTheMessage) {
    writeBytes(path("ten"), "0123456789");
    EXPECT_EQ(readWholeFile(path("ten"), 10), "0123456789");
    EXPECT_THROW(readWholeFile(path("ten"), 9), FileTooLargeError);
    EXPECT_THROW(FilePieces(path("ten"), 9, 4), FileTooLargeError);

    const struct {
        std::size_t cap;
        const char* message;
    } messages[] = {{std::size_t{20} << 20, "ファイルが大きすぎます（上限 20 MB）"},
                    {std::size_t{64} << 10, "ファイルが大きすぎます（上限 64 KB）"}};
    for (const auto& m : messages)
        EXPECT_EQ(cp932::toUtf8(FileTooLargeError(m.cap).message()), m.message);
}

// A file that grows while it is read is read on, up to the cap and no further.
TEST_F(ReadFileTest, AFileGrowingPastItsCapWhileReadIsRefused) {
    // /proc/self/status says it is empty, then gives a page of text: the growth is the kernel's.
    const std::string status = readWholeFile("/proc/self/status", 1 << 20);
    EXPECT_NE(status.find("Pid:"), std::string::npos);
    EXPECT_THROW(readWholeFile("/proc/self/status", 16), FileTooLargeError);
    FilePieces pieces("/proc/self/status", 16, 8);
    EXPECT_THROW(while (!pieces.next().empty()) {}, FileTooLargeError);
}

}  // namespace
