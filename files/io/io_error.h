// Input/output errors of the puzzle file, carrying the code the error report shows.
#pragma once

#include <cstddef>

#include "core/errors.h"

namespace vekkura {

// Codes follow the run time's numbering (2 not found, 5 access denied, 101 disk full, ...).
class InOutError : public AppError {
public:
    explicit InOutError(int code);
    int code() const { return code_; }

private:
    int code_;
};

// A name that is no plain file (a folder, a FIFO, a device): code 5, as the run time refuses it.
class NotAFileError : public InOutError {
public:
    explicit NotAFileError(bool folder) : InOutError(5), folder_(folder) {}
    bool folder() const { return folder_; }

private:
    bool folder_;
};

// A file larger than what its kind may be (a word list of some megabytes, ...), refused before
// it is read: "ファイルが大きすぎます（上限 20 MB）".
class FileTooLargeError : public AppError {
public:
    explicit FileTooLargeError(std::size_t maxBytes);
    std::size_t maxBytes() const { return maxBytes_; }

private:
    std::size_t maxBytes_;
};

// A name the system cannot take, as one in a folder that does not exist.
inline constexpr int kInvalidNameCode = 3;

// The run time's code for an errno value where one means the same; EIO gives 1117, and any other
// errno its negated value, shown with the generic "I/O エラー (%d)", never a message of the table.
int ioCodeFromErrno(int err);

}  // namespace vekkura
