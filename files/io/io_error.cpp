#include "files/io/io_error.h"

#include <cerrno>
#include <string>

#include "core/cp932.h"

namespace vekkura {

namespace {

Text ioMessage(int code) {
    switch (code) {
    case 2: return cp932::lit("ファイルが見つかりません");
    case 3: return cp932::lit("不正なファイル名です");
    case 4: return cp932::lit("オープンしたファイルが多すぎます");
    case 5: return cp932::lit("ファイルへのアクセスが拒否されました");
    case 15: return cp932::lit("無効なドライブです");
    case 100: return cp932::lit("ファイルの末尾以降を読み込みました");
    case 101: return cp932::lit("ディスクがいっぱいです");
    case 106: return cp932::lit("入力値が数値ではありません");
    default: return cp932::lit("I/O エラー (") + std::to_string(code) + ")";
    }
}

}  // namespace

InOutError::InOutError(int code) : AppError(ioMessage(code)), code_(code) {}

namespace {

// Whole megabytes (of 2^20 bytes) from one up, kilobytes below.
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes >> 10) + " KB";
}

}  // namespace

FileTooLargeError::FileTooLargeError(std::size_t maxBytes)
    : AppError(cp932::lit("ファイルが大きすぎます（上限 ") + sizeText(maxBytes) + cp932::lit("）")),
      maxBytes_(maxBytes) {}

int ioCodeFromErrno(int err) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
    case EILSEQ: return kInvalidNameCode;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR: return 5;  // reading or writing a folder is refused access
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return 15;  // no device behind the name: the run time's invalid drive
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return 101;
    // EIO is 5 on Linux and would read as "access denied"; the system's own code for a device
    // error (ERROR_IO_DEVICE) says what happened.
    case EIO: return 1117;
    // Anything else is shown negated, as the kernel returns it: no table code is negative, so
    // ENETDOWN (100) can never read as "read past the end".
    default: return -err;
    }
}

}  // namespace vekkura
