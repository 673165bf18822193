// Input/output errors of the puzzle file, carrying the code the error report shows.
#pragma once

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

// A name the system cannot take, as one in a folder that does not exist.
inline constexpr int kInvalidNameCode = 3;

// The run time's code for an errno value where one means the same; EIO gives 1117, and any other
// errno its negated value, shown with the generic "I/O エラー (%d)", never a message of the table.
int ioCodeFromErrno(int err);

}  // namespace vekkura
