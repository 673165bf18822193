/*
 * Carries an imported puzzle through a text stream and into a puzzle document. writeCells and
 * readCells are the two ends of one line format, so a change to either needs its match in the
 * other. readCells checks counts, digits and givens as it parses; applyImport puts a puzzle into
 * the document's count fields, grid and number table. The per-cell vectors share one row-by-row
 * index and must each hold rows times cols entries.
 */
#include "files/import_apply.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "core/cp932.h"
#include "puzzle/board.h"
#include "puzzle/display/selection.h"

namespace vekkura {

namespace {

// A given's number has at most two digits.
constexpr int kMostGiven = 99;

// A given's kana (UTF-8) as the table holds it: one double-byte character; none else.
std::optional<Text> givenKana(const std::string& utf8) {
    std::optional<Text> kana = cp932::fromUtf8(utf8);
    // Two ASCII letters also fill two bytes, so the lead byte's high bit is tested too; the size
    // test before it keeps [0] off an empty text.
    if (!kana || kana->size() != kCharBytes || !(static_cast<unsigned char>((*kana)[0]) & 0x80))
        return std::nullopt;
    return kana;
}

}  // namespace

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
    // With 5 columns, row 2 and column 3 (from 0) is texts[13]; setCell takes the column first.
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) grid.setCell(c, r, puzzle.texts[r * puzzle.cols + c]);
    if (puzzle.givens.empty()) return;
    NumberTable& table = doc.board().state.NumTbl;
    for (const ImportedPuzzle::Given& g : puzzle.givens) {
        const std::optional<Text> kana = givenKana(g.kana);
        // The puzzle need not have come through readCells, so a bad given is skipped here and the
        // others still go in.
        if (!kana || g.number < 1 || g.number > kMostGiven) continue;
        table.takeFromAll(*kana);
        table.set(g.number, *kana);
    }
    refreshDisplay(doc.board());
    redrawTable(doc.board().GrdTbl);
}

void writeCells(const ImportedPuzzle& puzzle, std::ostream& out) {
    out << puzzle.rows << ' ' << puzzle.cols << '\n';
    for (std::size_t i = 0; i < puzzle.texts.size(); ++i)
        out << (puzzle.black[i] ? "#" : puzzle.texts[i]) << (puzzle.lowConfidence[i] ? " !" : "")
            << '\n';
    for (const ImportedPuzzle::Given& g : puzzle.givens)
        out << "= " << g.number << ' ' << g.kana << (g.lowConfidence ? " !" : "") << '\n';
}

bool readCells(std::istream& in, ImportedPuzzle& puzzle) {
    // Cleared first because the cells are appended; after a false return it holds only what was
    // parsed so far.
    puzzle = ImportedPuzzle{};
    std::string line;
    // The getline drops the rest of the counts' line, which would otherwise be read as the first
    // cell.
    if (!(in >> puzzle.rows >> puzzle.cols) || !std::getline(in, line)) return false;
    if (puzzle.rows < 1 || puzzle.cols < 1 || puzzle.rows > kMaxCount || puzzle.cols > kMaxCount)
        return false;
    for (int i = 0; i < puzzle.rows * puzzle.cols; ++i) {
        if (!std::getline(in, line)) return false;
        // An unread cell with low confidence is " !" alone: two characters, which leave an empty
        // text.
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
    // The givens' lines, each "= number kana" and maybe " !"; what follows them is not the
    // reader's.
    while (in.peek() == '=') {
        std::getline(in, line);
        std::istringstream given(line);
        std::string mark, flag;
        ImportedPuzzle::Given g;
        if (!(given >> mark >> g.number >> g.kana) || g.number < 1 || g.number > kMostGiven)
            return false;
        // With no third word the extraction fails and the flag is false.
        g.lowConfidence = given >> flag && flag == "!";
        if (!givenKana(g.kana)) return false;
        puzzle.givens.push_back(g);
    }
    return true;
}

}  // namespace vekkura
