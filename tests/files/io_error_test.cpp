#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "core/cp932.h"
#include "files/io_error.h"

using namespace vekkura;

namespace {

TEST(InOutError, MapsErrnoToTheRunTimesCodes) {
    const struct {
        int err;
        int code;
    } cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EINVAL, 3},   {ELOOP, 3},
        {EILSEQ, 3},   {EMFILE, 4},   {ENFILE, 4},       {EACCES, 5},   {EPERM, 5},
        {EROFS, 5},    {ETXTBSY, 5},  {EISDIR, 5},       {ENODEV, 15},  {ENXIO, 15}, {ENOMEDIUM, 15},
        {ENOSPC, 101}, {EFBIG, 101},  {EDQUOT, 101},     {EIO, 1117},
        // No counterpart: shown negated, so that none reads as a code of the table.
        {EBUSY, -EBUSY}, {ENOTBLK, -ENOTBLK}, {ENETDOWN, -ENETDOWN}, {ENETUNREACH, -ENETUNREACH},
        {EISCONN, -EISCONN}, {EXDEV, -EXDEV},
    };
    std::set<int> mappedToTable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(ioCodeFromErrno(c.err), c.code);
        if (c.code > 0 && c.code != 1117) mappedToTable.insert(c.err);
    }
    // Every other errno gets the generic message, never one of the table's.
    const std::set<int> tableCodes = {2, 3, 4, 5, 15, 100, 101, 106};
    for (int err = 1; err < 134; ++err) {
        SCOPED_TRACE(err);
        const int code = ioCodeFromErrno(err);
        if (tableCodes.count(code)) {
            EXPECT_TRUE(mappedToTable.count(err)) << "maps to " << code;
            continue;
        }
        EXPECT_EQ(InOutError(code).message(), cp932::lit("I/O エラー (") + std::to_string(code) + ")");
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
