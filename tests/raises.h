// "This statement raises this error, which shows this message", in one line for the tests of
// every layer:
//   EXPECT_RAISES(textToInt("x"), ConvertError, HasMessage(cp932::lit("'x' は整数ではありません")));
//   EXPECT_RAISES(writePuzzleFile(name, d), InOutError, HasCode(5), HasMessage(...));
// The check fails when the statement raises nothing, another error, or this one showing
// something else; the test goes on.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "core/cp932.h"
#include "core/text.h"

#define EXPECT_RAISES(statement, Error, ...) \
    EXPECT_THAT([&] { statement; }, ::testing::Throws<Error>(::testing::AllOf(__VA_ARGS__)))

namespace vekkura::testing {

// The error's message(): compared as CP932 bytes, printed as UTF-8.
MATCHER_P(HasMessage, text, "shows \"" + cp932::toUtf8(text) + "\"") {
    *result_listener << "shows \"" << cp932::toUtf8(arg.message()) << "\"";
    return arg.message() == Text(text);
}

// An input/output error's code.
MATCHER_P(HasCode, code, "has code " + std::to_string(code)) {
    *result_listener << "has code " << arg.code();
    return arg.code() == code;
}

}  // namespace vekkura::testing
