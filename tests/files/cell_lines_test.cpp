#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stored_grid.h"
#include "files/format/cell_lines.h"

using namespace vekkura;

namespace {

// Runs of every length a run has, with one cell of each kind at every place among short texts:
// the lines come out as each cell's text and CR LF, and stop before a text kept aside.
TEST(CellLines, EachCellsTextAndLineEndUpToATextKeptAside) {
    const std::string odd[] = {"", "7", "12", "123", "\x81\xA1", "1234"};
    const char* const filler[] = {"12", "5", "", "37", "ab"};
    for (bool shuffles : {false, true}) {
        SCOPED_TRACE(shuffles ? "byte shuffles" : "one by one");
        if (!detail::useByteShuffles(shuffles)) continue;  // not on this machine
        for (const std::string& text : odd) {
            for (int n : {1, 3, 4, 5, 8, 39, 63, 64}) {
                for (int at = 0; at < n; ++at) {
                    SCOPED_TRACE("'" + text + "' at " + std::to_string(at) + " of " +
                                 std::to_string(n));
                    StoredGrid g(1, 64);
                    g.setCell(1, 0, "1");  // the tile is there even when the run is all empty
                    for (int i = 0; i < n; ++i) g.setCell(0, i, i == at ? text : filler[i % 5]);
                    const bool aside = text.size() > CellSlot::kInlineBytes;
                    const int lines = aside ? at : n;
                    std::string expected;
                    for (int i = 0; i < lines; ++i) expected += std::string(g.cell(0, i)) + "\r\n";

                    std::vector<char> room(static_cast<std::size_t>(lineRoom(n)), '?');
                    char* p = room.data();
                    EXPECT_EQ(writeLines(g.cells().run(0, 0), n, p), lines);
                    EXPECT_EQ(std::string(room.data(), p), expected);
                }
            }
        }
    }
    detail::useByteShuffles(true);  // as the machine has it
}

}  // namespace
