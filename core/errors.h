// The program's errors: each ends the handler it happens in and reaches the error report.
#pragma once

#include <stdexcept>
#include <string>

#include "core/text.h"

namespace vekkura {

// Base of every reported error. message() is CP932, as every text the program shows.
class AppError : public std::runtime_error {
public:
    explicit AppError(Text message);
    const Text& message() const { return message_; }

private:
    Text message_;
};

// "'%s' は整数ではありません"
class ConvertError : public AppError {
public:
    explicit ConvertError(const Text& text);
};

// "範囲チェックエラー"
class RangeError : public AppError {
public:
    RangeError();
};

}  // namespace vekkura
