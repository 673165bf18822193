// vekkura-import: reads a puzzle from a picture, in a process of its own, so that the program
// itself does not load OpenCV and Tesseract at every start (`vekkura --import` runs it).
//   vekkura-import PICTURE OUT.VKR   writes the puzzle file and prints one line of figures
//   vekkura-import --cells PICTURE   prints the cells read, for the window (import_apply.h)
// Exit code: 0 done, 1 no grid in the picture, 2 the picture (or OUT) cannot be read (written).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "files/import_apply.h"
#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"
#include "core/cp932.h"
#include "core/errors.h"
#include "files/memory_document.h"
#include "files/puzzle_file.h"
#include "import/picture_import.h"

namespace vekkura {
namespace {

// Reads the picture; on failure prints why and gives the exit code in `code`.
bool readPicture(const std::string& path, ImportedPuzzle& puzzle, int& code) {
    const auto start = std::chrono::steady_clock::now();
    const import::ImportResult r = import::importPictureFile(path);
    puzzle.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.status != import::ImportResult::Status::Ok) {
        const bool noGrid = r.status == import::ImportResult::Status::NoGrid;
        std::cerr << (noGrid ? texts::kImportNoGrid : texts::kImportUnreadable) << texts::kReportEnd
                  << " (" << path << ": " << r.message << ")\n";
        code = noGrid ? 1 : 2;
        return false;
    }
    puzzle.rows = r.rows;
    puzzle.cols = r.cols;
    for (const import::ImportedCell& c : r.cells) {
        puzzle.texts.push_back(c.black ? "" : c.text);
        puzzle.black.push_back(c.black);
        puzzle.lowConfidence.push_back(c.lowConfidence);
    }
    return true;
}

int importToFile(const std::string& picture, const std::string& outPath) {
    ImportedPuzzle puzzle;
    int code = 0;
    if (!readPicture(picture, puzzle, code)) return code;
    MemoryDocument doc;
    applyImport(puzzle, doc);
    try {
        writePuzzleFile(outPath, doc);
    } catch (const AppError& e) {
        std::cerr << cp932::toUtf8(e.message()) << texts::kReportEnd << '\n';
        return 2;
    }
    char line[200];
    std::snprintf(line, sizeof line, texts::kImportFigures, puzzle.rows, puzzle.cols,
                  puzzle.numbered(), puzzle.blackSquares(), puzzle.lowConfidenceCount(),
                  puzzle.seconds);
    std::cout << line << '\n';
    return 0;
}

int cells(const std::string& picture) {
    ImportedPuzzle puzzle;
    int code = 0;
    if (!readPicture(picture, puzzle, code)) return code;
    writeCells(puzzle, std::cout);
    return 0;
}

}  // namespace
}  // namespace vekkura

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--cells")) return vekkura::cells(argv[2]);
    if (argc == 3 && argv[1][0] != '-') return vekkura::importToFile(argv[1], argv[2]);
    std::cerr << "usage: vekkura-import PICTURE OUT.VKR | vekkura-import --cells PICTURE\n";
    return 2;
}
