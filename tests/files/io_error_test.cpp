// What the error report shows when a file call fails: each failure is caused for real, in a
// folder of the test's own, and checked by the code and message it shows.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "core/cp932.h"
#include "files/io/io_error.h"
#include "files/io/posix_file.h"
#include "tests/files/test_support.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// "code message" of the InOutError the call raises, as the error report gets it.
std::string shown(const std::function<void()>& call) {
    try {
        call();
    } catch (const InOutError& e) {
        return std::to_string(e.code()) + " " + cp932::toUtf8(e.message());
    }
    return "no error";
}

using RealFailure = TempDirTest;

TEST_F(RealFailure, ShowsTheMessageOfItsKind) {
    writeBytes(path("plain"), "x");
    writeBytes(path("secret"), "x");
    ASSERT_EQ(::chmod(path("secret").c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);  // an ordinary user gets as far as the file
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(path("loop2").c_str(), path("loop1").c_str()), 0);
    ASSERT_EQ(::symlink(path("loop1").c_str(), path("loop2").c_str()), 0);
    const auto read = [this](const std::string& name) {
        return [target = path(name)] { return shown([&] { readWholeFile(target, 1 << 20); }); };
    };

    const struct {
        const char* what;
        std::function<std::string()> failure;
        const char* shown;
    } cases[] =
        {
            {"a missing file", read("none"), "2 ファイルが見つかりません"},
            {"a missing folder", read("nowhere/none"), "3 不正なファイル名です"},
            {"a file taken for a folder", read("plain/none"), "3 不正なファイル名です"},
            {"a name too long", read(std::string(300, 'n')), "3 不正なファイル名です"},
            {"a loop of links", read("loop1"), "3 不正なファイル名です"},
            {"a folder", read("folder"), "5 ファイルへのアクセスが拒否されました"},
            {"a file the user may not read", [&] { return asOrdinaryUser(read("secret")); },
             "5 ファイルへのアクセスが拒否されました"},
            {"too many open files",
             [&] {
        return inChildProcess([&] {
            rlimit none{};
            ::getrlimit(RLIMIT_NOFILE, &none);
            none.rlim_cur = 0;
            if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return std::string("no limit");
            return read("plain")();
        });
             },
             "4 オープンしたファイルが多すぎます"},
            {"a write past the file-size limit",
             [&] {
        FileSizeLimit limit(4096);
        if (!limit.ok()) return std::string("no limit");
        return shown([&] { replaceFile(path("big"), std::string(8192, 'x')); });
             },
             "101 ディスクがいっぱいです"},
      };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.failure(), c.shown);
    }
    EXPECT_FALSE(exists(path("big")));
}

// What the table cannot say: a device error, and errnos that mean nothing to the run time, which
// must not read as one of its codes (ENETDOWN is 100, "read past the end"; ENETUNREACH is 101).
TEST(InOutError, AnErrnoWithoutACounterpartShowsItself) {
    const struct {
        int err;
        const char* shown;
    } cases[] = {
        {EIO, "1117 I/O エラー (1117)"},         {ENETDOWN, "-100 I/O エラー (-100)"},
        {ENETUNREACH, "-101 I/O エラー (-101)"}, {EISCONN, "-106 I/O エラー (-106)"},
        {EBUSY, "-16 I/O エラー (-16)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(shown([&] { throw InOutError(ioCodeFromErrno(c.err)); }), c.shown);
    }
}

TEST(InOutError, CarriesItsCodeAndMessage) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "ファイルが見つかりません"},
        {3, "不正なファイル名です"},
        {4, "オープンしたファイルが多すぎます"},
        {5, "ファイルへのアクセスが拒否されました"},
        {15, "無効なドライブです"},
        {100, "ファイルの末尾以降を読み込みました"},
        {101, "ディスクがいっぱいです"},
        {106, "入力値が数値ではありません"},
        {-16, "I/O エラー (-16)"},
        {1117, "I/O エラー (1117)"},
        {0, "I/O エラー (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const InOutError e(c.code);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), cp932::lit(c.message));
        const AppError& base = e;  // the error report sees only the base
        EXPECT_EQ(base.message(), cp932::lit(c.message));
    }
}

}  // namespace
