#include "files/import_apply.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "puzzle/board.h"

namespace vekkura {

int ImportedPuzzle::numbered() const {
    return static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); }));
}

int ImportedPuzzle::blackSquares() const {
    return static_cast<int>(std::count(black.begin(), black.end(), true));
}

int ImportedPuzzle::lowConfidenceCount() const {
    return static_cast<int>(std::count(lowConfidence.begin(), lowConfidence.end(), true));
}

void applyImport(const ImportedPuzzle& puzzle, PuzzleDocument& doc) {
    doc.board().state.Saved = false;
    doc.setRowCntText(std::to_string(puzzle.rows));
    doc.setColCntText(std::to_string(puzzle.cols));
    TextGrid& grid = doc.board().GrdNum;
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) grid.setCell(c, r, puzzle.texts[r * puzzle.cols + c]);
}

void writeCells(const ImportedPuzzle& puzzle, std::ostream& out) {
    out << puzzle.rows << ' ' << puzzle.cols << '\n';
    for (std::size_t i = 0; i < puzzle.texts.size(); ++i)
        out << (puzzle.black[i] ? "#" : puzzle.texts[i]) << (puzzle.lowConfidence[i] ? " !" : "")
            << '\n';
}

bool readCells(std::istream& in, ImportedPuzzle& puzzle) {
    puzzle = ImportedPuzzle{};
    std::string line;
    if (!(in >> puzzle.rows >> puzzle.cols) || !std::getline(in, line)) return false;
    if (puzzle.rows < 1 || puzzle.cols < 1 || puzzle.rows > kMaxCount || puzzle.cols > kMaxCount)
        return false;
    for (int i = 0; i < puzzle.rows * puzzle.cols; ++i) {
        if (!std::getline(in, line)) return false;
        const bool low = line.size() >= 2 && line.compare(line.size() - 2, 2, " !") == 0;
        if (low) line.resize(line.size() - 2);
        const bool black = line == "#";
        if (black) line.clear();
        if (line.size() > 2 ||
            !std::all_of(line.begin(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return false;
        puzzle.texts.push_back(line);
        puzzle.black.push_back(black);
        puzzle.lowConfidence.push_back(low);
    }
    return true;
}

}  // namespace vekkura
