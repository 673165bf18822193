#include <gtest/gtest.h>

#include <string>

#include "core/stored_grid.h"
#include "puzzle/display/dsp_text.h"
#include "puzzle/display/plain_runs.h"

using namespace vekkura;

namespace {

// A cell among plain numbers, and what the whole-run decisions must say of a run that holds it.
struct OddCell {
    const char* text;
    bool passes;  // the answer check passes it as it is
    bool plain;   // DspText shows it without converting
};

// Every place in runs of every length a run has (a column's last run is short), since the runs
// are decided several cells at a time.
TEST(PlainRuns, DecideAsEachCellWouldWhereverTheOddCellIs) {
    const OddCell cases[] = {
        {"", true, true},       {"7", true, true},       {"99", true, true},
        {"0", false, true},     {"05", false, false},    {"00", false, false},
        {"1a", false, false},   {" 5", false, false},    {"+5", false, false},
        {"123", false, false},  {"1234", false, false},  {"\x81\xA1", false, false},
        {"\x01", false, false}, {"1\x01", false, false},
    };
    const char* const filler[] = {"12", "5", "37", "", "90"};
    for (int width : {16, 32}) {
        SCOPED_TRACE("registers of " + std::to_string(width) + " bytes");
        if (!detail::useRegisterWidth(width)) continue;  // not on this machine
        for (const OddCell& c : cases) {
            for (int n : {1, 3, 4, 5, 8, 33, 39, 63, 64}) {
                for (int at = 0; at < n; ++at) {
                    SCOPED_TRACE("'" + std::string(c.text) + "' at " + std::to_string(at) + " of " +
                                 std::to_string(n));
                    StoredGrid g(1, 64);
                    g.setCell(1, 0, "1");  // the tile is there even when the run is all empty
                    for (int i = 0; i < n; ++i) g.setCell(0, i, i == at ? c.text : filler[i % 5]);
                    const CellSlot* run = g.cells().run(0, 0);
                    ASSERT_NE(run, nullptr);

                    EXPECT_EQ(allPassPlain(run, n), c.passes);

                    ASSERT_EQ(allPlain(run, n), c.plain);
                    CellSlot shown[CellStore::kSide];
                    showPlain(run, n, shown);
                    for (int i = 0; c.plain && i < n; ++i)
                        EXPECT_EQ(shown[i].head(), DspText(numberText(g, 0, i))) << i;

                    const Text odd = numberText(g, 0, at);
                    const auto key = [](std::string_view t) { return CellSlot::of(t).word(); };
                    const auto cells = cellsOfKeys(run, n, key("12"), key(odd));
                    if (std::string(c.text).size() > 2) {
                        EXPECT_FALSE(cells);
                        continue;
                    }
                    std::uint64_t expected = 0;
                    for (int i = 0; i < n; ++i)
                        if (g.cell(0, i) == "12" || g.cell(0, i) == odd) expected |= 1ull << i;
                    ASSERT_TRUE(cells);
                    EXPECT_EQ(*cells, expected);
                }
            }
        }
    }
    if (!detail::useRegisterWidth(32)) detail::useRegisterWidth(16);  // as the machine has it
}

}  // namespace
