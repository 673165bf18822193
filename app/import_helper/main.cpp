// vekkura-import: reads a puzzle from a picture, in a process of its own, so that the program
// itself does not load OpenCV and Tesseract at every start (`vekkura --import` runs it).
//   vekkura-import PICTURE OUT.VKR   writes the puzzle file and prints one line of figures;
//                                    what went wrong, or what to know, on the standard error
//   vekkura-import --cells PICTURE   prints the cells read, for the window (import_apply.h), then
//                                    one line for each thing to know; or, when nothing was read,
//                                    one line that says why (the standard error is the
//                                    libraries' and the developers')
// Exit code: 0 done, 1 no grid in the picture, 2 the picture (or OUT) cannot be read (written).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"
#include "core/cp932.h"
#include "core/errors.h"
#include "files/import_apply.h"
#include "files/io/io_error.h"
#include "files/memory_document.h"
#include "files/io/posix_file.h"
#include "files/format/puzzle_file.h"
#include "import/picture_import.h"

namespace vekkura {
namespace {

// A picture file larger than this is not read: an uncompressed 8-bit RGB picture of the most
// pixels the import decodes is 156 MB.
constexpr long long kMaxPictureMegabytes = 256;

std::string format(const char* pattern, ...) {
    va_list args, again;
    va_start(args, pattern);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

struct Reading {
    int code = 0;          // as the exit code
    std::string message;   // UTF-8, for the user, when code is not 0
    std::string detail;    // for developers
    std::vector<std::string> notes;  // UTF-8, for the user, when code is 0
    ImportedPuzzle puzzle;
};

Reading failed(int code, std::string message, std::string detail = {}) {
    Reading r;
    r.code = code;
    r.message = std::move(message);
    r.detail = std::move(detail);
    return r;
}

std::string messageOf(const import::ImportResult& r) {
    using S = import::ImportResult::Status;
    switch (r.status) {
    case S::NoGrid: return texts::kImportNoGrid;
    case S::TooLarge:
        return format(texts::kImportTooLarge, static_cast<long long>(r.picture.width),
                      static_cast<long long>(r.picture.height),
                      static_cast<long long>(import::kMaxPicturePixels / 10000));
    case S::Damaged: return texts::kImportDamaged;
    case S::TooManyCells:
        return format(texts::kImportTooManyCells, r.rows, r.cols, import::kMaxCells,
                      import::kMaxCells);
    default: return texts::kImportUnreadable;
    }
}

// The file through the one reader of files (plain files only, with a size cap), then the picture
// from its bytes.
Reading readPicture(const std::string& path) {
    std::string bytes;
    try {
        bytes = readWholeFile(path, static_cast<std::size_t>(kMaxPictureMegabytes) << 20);
    } catch (const FileTooLargeError&) {
        return failed(2, format(texts::kImportFileTooLarge, kMaxPictureMegabytes));
    } catch (const NotAFileError& e) {
        // Said as such: the error's own code would only say that access is refused.
        const char* what = e.folder() ? texts::kImportIsFolder : texts::kImportNotAFile;
        return failed(2, format(what, path.c_str()));
    } catch (const AppError& e) {
        return failed(2, cp932::toUtf8(e.message()));
    }
    const auto start = std::chrono::steady_clock::now();
    const import::ImportResult r = import::importPictureBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    using S = import::ImportResult::Status;
    if (r.status != S::Ok)
        return failed(r.status == S::NoGrid || r.status == S::TooManyCells ? 1 : 2, messageOf(r),
                      r.message);
    Reading out;
    out.puzzle.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.puzzle.rows = r.rows;
    out.puzzle.cols = r.cols;
    for (const import::ImportedCell& c : r.cells) {
        out.puzzle.texts.push_back(c.black ? "" : c.text);
        out.puzzle.black.push_back(c.black);
        out.puzzle.lowConfidence.push_back(c.lowConfidence);
    }
    for (const import::ImportedGiven& g : r.givens)
        if (!g.kana.empty()) out.puzzle.givens.push_back({g.number, g.kana, g.lowConfidence});
    if (r.picture.pages > 1) out.notes.push_back(format(texts::kImportPageRead, r.picture.pages));
    if (r.gridsSeen > 1) {
        const auto third = [](float share) { return std::clamp(static_cast<int>(share * 3), 0, 2); };
        out.notes.push_back(format(texts::kImportGridsSeen, r.gridsSeen,
                                   texts::kImportPlaces[third(r.gridY)][third(r.gridX)]));
    }
    return out;
}

void tellDeveloper(const std::string& path, const Reading& r) {
    if (!r.detail.empty()) std::cerr << "vekkura-import: " << path << ": " << r.detail << '\n';
}

int importToFile(const std::string& picture, const std::string& outPath) {
    // Said before the picture is read, which can take a while; the writer would only say that
    // access is refused.
    struct stat st;
    if (::stat(outPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::cerr << format(texts::kImportIsFolder, outPath.c_str()) << texts::kReportEnd << '\n';
        return 2;
    }
    const Reading r = readPicture(picture);
    if (r.code != 0) {
        std::cerr << r.message << texts::kReportEnd << '\n';
        tellDeveloper(picture, r);
        return r.code;
    }
    MemoryDocument doc;
    applyImport(r.puzzle, doc);
    try {
        writePuzzleFile(outPath, doc);
    } catch (const AppError& e) {
        std::cerr << cp932::toUtf8(e.message()) << texts::kReportEnd << '\n';
        return 2;
    }
    for (const std::string& note : r.notes) std::cerr << note << texts::kReportEnd << '\n';
    std::cout << format(texts::kImportFigures, r.puzzle.rows, r.puzzle.cols,
                        r.puzzle.numbered(), r.puzzle.blackSquares(),
                        r.puzzle.lowConfidenceCount(), r.puzzle.seconds)
              << '\n';
    return 0;
}

int cells(const std::string& picture) {
    const Reading r = readPicture(picture);
    if (r.code != 0) {
        std::cout << r.message << '\n';
        tellDeveloper(picture, r);
        return r.code;
    }
    writeCells(r.puzzle, std::cout);
    for (const std::string& note : r.notes) std::cout << note << '\n';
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
