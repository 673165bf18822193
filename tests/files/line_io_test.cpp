#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/io/line_io.h"

using namespace vekkura;

namespace {

// Values read as the number section reads them (a short one in its slot where it can) against
// the same bytes read value by value, with the bytes in pieces of every small size: the same
// values, and the same end.
TEST(LineSource, ShortValuesInSlotsReadAsValuesDo) {
    const std::string files[] = {
        "12\r\n5\r\n\r\n123\r\n1234\r\n7\r\n",
        "1\r2\r\r3\n\r\n4\r\n",                // CR alone, a lone LF inside a value
        "9\r\n\n5\r\n\r\n\r\n",                // LF after CR LF begins the next value
        std::string("12\x1A") + "3\r\n4\r\n",  // 0x1A inside a short value
        "1\r\n\x1A\r\n",                       // and right after a line end
        "ab\r\n" + std::string(300, 'x') + "\r\nc\r\n",
        "5\r\n6",  // no line end at the end
    };
    for (const std::string& bytes : files) {
        std::vector<Text> expected;
        LineSource whole(bytes);
        while (!whole.ended()) expected.push_back(whole.next());
        for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " in pieces of " + std::to_string(piece));
            std::size_t at = 0;
            LineSource lines([&] {
                const std::string_view p = std::string_view(bytes).substr(at, piece);
                at += p.size();
                return p;
            });
            std::vector<Text> got;
            while (!lines.ended()) {
                CellSlot slot;
                if (lines.nextInSlot(slot)) got.emplace_back(slot.head());
                else got.push_back(lines.next());
            }
            EXPECT_EQ(got, expected);
            EXPECT_EQ(lines.next(), "");
        }
    }
}

}  // namespace
