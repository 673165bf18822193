#include "files/puzzle_file.h"

#include <cstdint>
#include <string_view>

#include "core/errors.h"
#include "files/posix_file.h"
#include "puzzle/board.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {

// Lines as the run time reads them: a line ends at CR, and one LF right after that CR belongs
// to the line end; longer lines are cut at 255 bytes; 0x1A or the end of the file ends all
// content, and every value after it is empty.
class LineReader {
public:
    explicit LineReader(FdReader& in) : in_(in) {}

    bool ended() const { return ended_; }

    Text next() {
        Text value;
        while (!ended_) {
            const std::string_view w = in_.window();
            if (w.empty()) {
                ended_ = true;
                break;
            }
            std::size_t k = 0;
            while (k < w.size() && w[k] != '\r' && w[k] != '\x1A') ++k;
            if (value.size() < kCellBytes) value.append(w.substr(0, std::min(k, kCellBytes - value.size())));
            in_.skip(k);
            if (k == w.size()) continue;  // the line goes on in the next buffer
            if (w[k] == '\x1A') {
                ended_ = true;
                break;
            }
            in_.skip(1);
            if (in_.peek() == '\n') in_.skip(1);
            break;
        }
        return value;
    }

private:
    FdReader& in_;
    bool ended_ = false;
};

// A count the number section may be built on. Below 1 the section is empty; above the fields'
// maximum it would mean a grid nobody can show (32768 x 32768 is a billion cells).
int checkedCount(std::int32_t v) {
    if (v > kMaxCount || v < -32767) throw RangeError();
    return v;
}

// A count line above the maximum is refused before the field sees it, so nothing changes.
void refuseHugeCount(const Text& line) {
    if (const auto v = tryTextToInt(line); v && *v > kMaxCount) throw RangeError();
}

}  // namespace

void writePuzzleFile(const std::string& path, const PuzzleDocument& doc) {
    const Text rowText = doc.rowCntText();
    const Text colText = doc.colCntText();
    // Both before the file is touched, so that a bad count never costs the old file.
    const int rows = checkedCount(textToInt(rowText));
    const int cols = checkedCount(textToInt(colText));
    const Board& b = doc.board();

    replaceFile(path, [&](FdWriter& out) {
        const auto line = [&out](std::string_view v) {
            out.put(v);
            out.put("\r\n");
        };
        line(rowText);
        line(colText);
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) line(b.GrdNum.cell(i, j));
        for (int i = 0; i < kUsrCols; ++i)
            for (int j = 0; j < kUsrRows; ++j) line(b.GrdUsr.cell(i, j));
        for (int n = 1; n <= NumberTable::kSize; ++n) line(b.state.NumTbl.at(n));
    });
}

void readPuzzleFile(const std::string& path, PuzzleDocument& doc) {
    UniqueFd fd = openForReading(path);
    FdReader in(fd.get());
    LineReader lines(in);
    Board& b = doc.board();

    // A count line: into its field (with the field's own effects), then into both grids.
    auto readCount = [&](void (PuzzleDocument::*setField)(const Text&), void (TextGrid::*setCount)(int)) {
        const Text line = lines.next();
        refuseHugeCount(line);
        (doc.*setField)(line);
        const std::int32_t value = textToInt(line);
        (b.GrdNum.*setCount)(value);
        (b.GrdDsp.*setCount)(value);
    };
    readCount(&PuzzleDocument::setRowCntText, &TextGrid::setRowCount);
    readCount(&PuzzleDocument::setColCntText, &TextGrid::setColCount);

    // The section is as large as the fields now say, which may differ from the lines read.
    const int rows = checkedCount(textToInt(doc.rowCntText()));
    const int cols = checkedCount(textToInt(doc.colCntText()));
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            if (lines.ended()) {
                // The rest is empty; clearing it costs what the grid holds, not rows x cols.
                b.GrdNum.clearBlock(i, j, i + 1, rows);
                b.GrdNum.clearBlock(i + 1, 0, cols, rows);
                i = cols;
                break;
            }
            b.GrdNum.setCell(i, j, lines.next());
        }
    }
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j) b.GrdUsr.setCell(i, j, lines.next());
    for (int n = 1; n <= NumberTable::kSize; ++n) b.state.NumTbl.set(n, lines.next());
    fd.close();
}

}  // namespace vekkura
