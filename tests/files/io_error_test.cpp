#include <gtest/gtest.h>

#include <cerrno>

#include "core/cp932.h"
#include "files/io_error.h"

using namespace vekkura;

namespace {

TEST(InOutError, MapsErrnoToTheRunTimesCodes) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3},   {ELOOP, 3},
        {EMFILE, 4},   {ENFILE, 4},  {EACCES, 5},       {EPERM, 5},    {EROFS, 5},
        {ENOSPC, 101}, {EFBIG, 101}, {EDQUOT, 101},     {EIO, 1117},   {EISDIR, EISDIR},
        {EBUSY, EBUSY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ioCodeFromErrno(c.err), c.code);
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
        {21, "I/O エラー (21)"},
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
