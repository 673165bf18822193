#include "import/picture_import.h"

#include <algorithm>

#include <opencv2/imgcodecs.hpp>

#include "import/read/answer_strip.h"
#include "import/grid/cell_cut.h"
#include "import/read/digit_classifier.h"
#include "import/read/digit_reader.h"
#include "import/grid/grid_find.h"
#include "import/read/kana_classifier.h"
#include "import/picture_cut.h"
#include "import/picture/picture_decode.h"

namespace vekkura::import {

int ImportResult::lowConfidenceCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [](const ImportedCell& c) { return c.lowConfidence; }));
}

namespace {

// The cells of a found grid, cut.
GridCut cutCells(FoundGrid& grid, bool withReader) {
    GridCut cut;
    cut.status = grid.status;
    cut.message = std::move(grid.message);
    cut.rows = grid.rows;
    cut.cols = grid.cols;
    cut.gridsSeen = grid.gridsSeen;
    cut.where = grid.where;
    if (grid.status != ImportResult::Status::Ok) return cut;
    cut.cells.reserve(grid.rows * grid.cols);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c) {
            const CellBox& box = grid.boxes[r * grid.cols + c];
            cut.cells.push_back(
                cutCell(grid.flat(box.inner), grid.paper.at<float>(r, c), box.size, withReader));
        }
    return cut;
}

}  // namespace

GridCut cutGrid(const cv::Mat& gray, const CutOptions& options) {
    FoundGrid grid = findGrid(gray, options.mostCell);
    return cutCells(grid, options.withReader);
}

namespace {

// A cell whose every glyph our reader gives at least this probability is not shown to Tesseract.
constexpr float kSureGlyph = 0.98f;
// A reading that makes no number from 1 to 99 keeps this much of its confidence.
constexpr float kImplausible = 0.3f;
// Tesseract's reading with another count of digits than our cut found, read again alone, keeps
// this much of its confidence; two readers that disagree keep this much of the lower one's.
constexpr float kOtherCount = 0.5f, kDisagree = 0.5f;
// A doubted cell (see readOwn) is given at most this confidence, below kLowConfidence: it is
// listed to check whatever Tesseract reads.
constexpr float kDoubted = 0.5f;
static_assert(kDoubted < kLowConfidence);
// A cell shows a given's kana when its ink's shape is at least this like the kana's in the strip,
// and this much more than like any other given's.
constexpr double kKanaLike = 0.75, kKanaApart = 0.1;

ImportResult failure(ImportResult::Status s, std::string message) {
    ImportResult r;
    r.status = s;
    r.message = std::move(message);
    return r;
}

DigitReader& reader() {
    static DigitReader r;  // Tesseract loads its model once per process
    return r;
}

bool plausible(const std::string& t) { return !t.empty() && t.size() <= 2 && t[0] != '0'; }

// OpenCV's worker threads cost more than they save on pictures of this size, cut into small cells:
// all the more on a busy machine, where they spin waiting for a core.
class OneThread {
public:
    OneThread() : before_(cv::getNumThreads()) { cv::setNumThreads(1); }
    ~OneThread() { cv::setNumThreads(before_); }
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

private:
    int before_;
};

// Our own reader's reading of one cut cell, into `cell`. Gives whether the cell is doubted,
// however sure the reading: more glyphs than a number has, the two networks reading a glyph
// apart, a glyph unlike the training glyphs of its digit, or a 5 not shaped as one.
bool readOwn(const CellCut& c, ImportedCell& cell) {
    bool doubted = c.doubtful;
    for (std::size_t i = 0; i < c.read.size() && i < c.boxes.size(); ++i)
        doubted = doubted || (c.read[i].digit == 5 && !shapedAsFive(c.ink, c.boxes[i]));
    std::vector<GlyphGuess> guesses = c.read;
    // Of more glyphs than a number has (a rest of a line or a speck among them), the two the
    // reader is surest of, in their order, are the likeliest number.
    while (guesses.size() > 2) {
        guesses.erase(std::min_element(guesses.begin(), guesses.end(), [](auto& a, auto& b) {
            return a.probability < b.probability;
        }));
        doubted = true;
    }
    float sure = 1.0f;
    for (const GlyphGuess& guess : guesses) {
        cell.text += static_cast<char>('0' + guess.digit);
        sure = std::min(sure, guess.probability);
        doubted = doubted || guess.checkDigit != guess.digit || guess.unlike > 1.0f;
    }
    if (!plausible(cell.text)) sure *= kImplausible;
    cell.confidence = sure;
    return doubted;
}

// Tesseract's second look at a cell our reader is unsure of: `read` is its reading on the
// sheet, `crop` the cell's digits, `digitsSeen` how many our reader found.
void secondLook(DigitReader& ocr, DigitReading read, const cv::Mat& crop, std::size_t digitsSeen,
                ImportedCell& cell) {
    // As many digits read as the number our reader found has; else a second, slower look.
    if (!plausible(read.text) || read.text.size() != digitsSeen) {
        const DigitReading again = ocr.readOne(crop);
        if (plausible(again.text) && again.text.size() == digitsSeen) read = again;
        read.confidence *= kOtherCount;
    }
    const float own = cell.confidence;  // our reader's
    if (read.text == cell.text) {
        // Two readers that agree.
        cell.confidence = std::max(own, read.confidence);
    } else {
        // They disagree: Tesseract's reading only when it is surer, and doubtful either way.
        if (plausible(read.text) && read.confidence > own) cell.text = read.text;
        cell.confidence = std::min(read.confidence, own) * kDisagree;
    }
}

// The givens of the answer strip under the grid, into `result`; the cells that show one of their
// kana instead of a number, found by the kana's shape, take its number.
void readGivens(const cv::Mat& gray, const FoundGrid& grid, ImportResult& result) {
    const std::vector<StripGiven> givens =
        readAnswerStrip(gray, grid.toFlat, grid.flat.size(), grid.cols);
    for (const StripGiven& g : givens) {
        ImportedGiven out;
        out.number = g.number;
        out.kana = g.kana;
        out.confidence = g.confidence;
        out.lowConfidence = g.confidence < kLowConfidence || g.kana.empty();
        result.givens.push_back(out);
    }
    if (givens.empty()) return;
    for (std::size_t i = 0; i < result.cells.size(); ++i) {
        ImportedCell& cell = result.cells[i];
        if (cell.black || !cell.lowConfidence) continue;
        const CellBox& box = grid.boxes[i];
        const cv::Mat shape = inkShape(
            grid.flat(box.inner),
            grid.paper.at<float>(static_cast<int>(i) / grid.cols, static_cast<int>(i) % grid.cols),
            box.size);
        double best = -1, second = -1;
        const StripGiven* match = nullptr;
        for (const StripGiven& g : givens) {
            const double like = shapeLikeness(shape, g.shape);
            if (like > best) {
                second = best;
                best = like;
                match = &g;
            } else {
                second = std::max(second, like);
            }
        }
        if (!match || best < kKanaLike || best - second < kKanaApart) continue;
        cell.kana = match->kana;
        cell.text = std::to_string(match->number);
        cell.confidence = std::min(match->confidence, static_cast<float>(best));
        cell.lowConfidence = cell.confidence < kLowConfidence || match->kana.empty();
    }
}

ImportResult importGray(const cv::Mat& gray, const CutOptions& options) {
    const OneThread oneThread;
    FoundGrid grid = findGrid(gray, options.mostCell);
    const GridCut cut = cutCells(grid, options.withReader);
    if (cut.status != ImportResult::Status::Ok) {
        ImportResult r = failure(cut.status, cut.message);
        if (cut.status == ImportResult::Status::TooManyCells) {
            r.rows = cut.rows;
            r.cols = cut.cols;
        }
        return r;
    }
    ImportResult result;
    result.status = ImportResult::Status::Ok;
    result.rows = cut.rows;
    result.cols = cut.cols;
    result.gridsSeen = cut.gridsSeen;
    result.gridX = static_cast<float>((cut.where.x + cut.where.width / 2.0) / gray.cols);
    result.gridY = static_cast<float>((cut.where.y + cut.where.height / 2.0) / gray.rows);
    result.cells.resize(cut.cells.size());
    // Our own reader first; Tesseract looks again at the cells it is unsure of.
    std::vector<cv::Mat> unsure;
    std::vector<std::size_t> unsureCell;
    std::vector<bool> doubted(cut.cells.size(), false);
    for (std::size_t i = 0; i < cut.cells.size(); ++i) {
        const CellCut& c = cut.cells[i];
        ImportedCell& cell = result.cells[i];
        cell.black = c.black;
        cell.confidence = c.confidence;
        if (c.black) continue;
        // Every white cell of a puzzle holds a number: one without is to be checked.
        doubted[i] = c.glyphs.empty() || readOwn(c, cell);
        if (!c.glyphs.empty() && (doubted[i] || cell.confidence < kSureGlyph)) {
            unsure.push_back(c.whole);
            unsureCell.push_back(i);
        }
    }
    DigitReader& ocr = reader();
    const std::vector<DigitReading> read = ocr.readAll(unsure);
    for (std::size_t k = 0; k < unsure.size(); ++k) {
        ImportedCell& cell = result.cells[unsureCell[k]];
        secondLook(ocr, read[k], unsure[k], std::max<std::size_t>(1, cell.text.size()), cell);
    }
    for (std::size_t i = 0; i < result.cells.size(); ++i)
        if (doubted[i]) result.cells[i].confidence = std::min(result.cells[i].confidence, kDoubted);
    for (ImportedCell& cell : result.cells) cell.lowConfidence = cell.confidence < kLowConfidence;
    readGivens(gray, grid, result);
    return result;
}

}  // namespace

ImportResult importPictureBytes(std::span<const std::uint8_t> bytes) {
    return importPictureBytes(bytes, CutOptions{});
}

ImportResult importPictureBytes(std::span<const std::uint8_t> bytes, const CutOptions& options) {
    if (bytes.empty()) return failure(ImportResult::Status::Unreadable, "the file is empty");
    const DecodedPicture picture = decodePicture(bytes);
    if (picture.status != DecodedPicture::Status::Ok) {
        ImportResult r = failure(
            picture.status == DecodedPicture::Status::TooLarge  ? ImportResult::Status::TooLarge
            : picture.status == DecodedPicture::Status::Damaged ? ImportResult::Status::Damaged
                                                                : ImportResult::Status::Unreadable,
            picture.detail);
        r.picture = picture.header;
        return r;
    }
    const cv::Mat& gray = picture.gray;
    if (gray.cols < 16 || gray.rows < 16)
        return failure(ImportResult::Status::Unreadable, "the file is no picture that can be read");
    try {
        ImportResult r = importGray(gray, options);
        r.picture = picture.header;
        return r;
    } catch (const cv::Exception& e) {
        return failure(ImportResult::Status::NoGrid,
                       std::string("the picture could not be read as a grid: ") + e.what());
    }
}

}  // namespace vekkura::import
