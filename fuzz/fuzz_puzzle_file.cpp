// Any bytes as a puzzle file, in memory: reading ends with values or an error, the values keep their
// limits (the notes section's pencil letters their rules too), and what was read is written and
// read back unchanged, notes included.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "puzzle/display/load_refresh.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"

using namespace vekkura;

namespace {

// Comparing and refreshing every cell of a 999 x 999 grid per input would make the run crawl.
constexpr long kCompareCells = 1 << 14;

void sameValues(const MemoryDocument& a, const MemoryDocument& b, int cols, int rows) {
    if (a.rowCntText() != b.rowCntText() || a.colCntText() != b.colCntText())
        fuzz::broken("fields");
    if (a.GrdNum.rowCount() != b.GrdNum.rowCount() || a.GrdNum.colCount() != b.GrdNum.colCount())
        fuzz::broken("counts");
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            if (a.GrdNum.cell(i, j) != b.GrdNum.cell(i, j)) fuzz::broken("number cell");
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (a.GrdUsr.cell(i, j) != b.GrdUsr.cell(i, j)) fuzz::broken("user cell");
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (a.state.NumTbl.at(n) != b.state.NumTbl.at(n)) fuzz::broken("answer");
    if (a.state.Pencil != b.state.Pencil) fuzz::broken("pencil letters");
    if (a.state.Keyword != b.state.Keyword) fuzz::broken("keyword cells");
    // Notes are written with the time spent so far (a second may pass between read and write),
    // so the time is kept from then on.
    const bool notes = !a.state.Pencil.empty() || !a.state.Keyword.empty() || a.state.Time.kept();
    const auto more = b.state.Time.earlier() - a.state.Time.earlier();
    if (b.state.Time.kept() != notes || more < 0 || more > 1) fuzz::broken("time spent");
}

// A number holds a real character or a pencil letter, and a character belongs to one number.
void pencilRules(const PuzzleState& s) {
    for (int n = 1; n <= NumberTable::kSize; ++n) {
        const Text& p = s.Pencil.at(n);
        if (p.empty()) continue;
        if (p.size() > kCharBytes) fuzz::broken("pencil length");
        if (!s.NumTbl.at(n).empty()) fuzz::broken("pencil beside a real character");
        if (s.NumTbl.holderOf(p) || s.Pencil.holderOf(p) != n) fuzz::broken("pencil held twice");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    MemoryDocument d;
    try {
        LineSource lines(in);
        readPuzzle(lines, d);
    } catch (const AppError&) {
        return 0;
    }
    const int rows = d.GrdNum.rowCount(), cols = d.GrdNum.colCount();
    if (rows < 1 || cols < 1 || rows > kMaxCount || cols > kMaxCount) fuzz::broken("count range");
    if (d.GrdDsp.rowCount() != rows || d.GrdDsp.colCount() != cols) fuzz::broken("display counts");
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (d.state.NumTbl.at(n).size() > kCharBytes) fuzz::broken("answer length");
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if (d.GrdUsr.cell(i, j).size() > kCellBytes) fuzz::broken("user length");
    pencilRules(d.state);

    if (static_cast<long>(rows) * cols > kCompareCells) return 0;
    std::string out;
    writePuzzle(d, [&out](std::string_view v) { out.append(v); });
    MemoryDocument e;
    LineSource back(out);
    readPuzzle(back, e);
    sameValues(d, e, cols, rows);
    try {
        refreshAfterLoad(d.board());
    } catch (const ConvertError&) {
        // a number cell that is no integer: the refresh stops, as it should
    }
    return 0;
}
