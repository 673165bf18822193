#include "core/errors.h"

#include "core/cp932.h"

namespace vekkura {

// what() carries UTF-8 so that a stray exception still reads in a terminal.
AppError::AppError(Text message)
    : std::runtime_error(cp932::toUtf8(message)), message_(std::move(message)) {}

ConvertError::ConvertError(const Text& text)
    : AppError("'" + text + cp932::lit("' は整数ではありません")) {}

RangeError::RangeError() : AppError(cp932::lit("範囲チェックエラー")) {}

}  // namespace vekkura
