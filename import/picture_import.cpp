#include "import/picture_import.h"

#include <algorithm>

#include <opencv2/imgcodecs.hpp>

#include "import/cell_cut.h"
#include "import/digit_classifier.h"
#include "import/digit_reader.h"
#include "import/grid_find.h"
#include "import/picture_cut.h"
#include "import/picture_decode.h"

namespace vekkura::import {

int ImportResult::lowConfidenceCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [](const ImportedCell& c) { return c.lowConfidence; }));
}

GridCut cutGrid(const cv::Mat& gray, const CutOptions& options) {
    GridCut cut;
    FoundGrid grid = findGrid(gray, options.mostCell);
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
                cutCell(grid.flat(box.inner), grid.paper.at<float>(r, c), box.size));
        }
    return cut;
}

namespace {

// A cell whose every glyph our reader gives at least this probability is not shown to Tesseract.
constexpr float kSureGlyph = 0.98f;
// A cell cut into more glyphs than a number has is doubtful at best: its surest two are read with
// this much of their probability.
constexpr float kTooManyGlyphs = 0.5f;
// A reading that makes no number from 1 to 99 keeps this much of its confidence.
constexpr float kImplausible = 0.3f;
// Tesseract's reading with another count of digits than our cut found, read again alone, keeps
// this much of its confidence; two readers that disagree keep this much of the lower one's.
constexpr float kOtherCount = 0.5f, kDisagree = 0.5f;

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

// Our own reader's reading of one cut cell, into `cell`.
void readOwn(const CellCut& c, ImportedCell& cell) {
    std::vector<GlyphGuess> guesses;
    for (const cv::Mat& g : c.glyphs) guesses.push_back(classifyGlyph(g));
    // More glyphs than a number has: a rest of a line or a speck among them. The two the reader
    // is surest of, in their order, are the likeliest number; still a doubtful one.
    float doubt = 1.0f;
    while (guesses.size() > 2) {
        guesses.erase(std::min_element(guesses.begin(), guesses.end(), [](auto& a, auto& b) {
            return a.probability < b.probability;
        }));
        doubt = kTooManyGlyphs;
    }
    float sure = doubt;
    for (const GlyphGuess& guess : guesses) {
        cell.text += static_cast<char>('0' + guess.digit);
        sure = std::min(sure, guess.probability * doubt);
    }
    if (!plausible(cell.text)) sure *= kImplausible;
    cell.confidence = sure;
}

// Tesseract's second look at a cell our reader is unsure of: `read` is its reading on the
// sheet, `crop` the cell's digits, `digitsSeen` how many our cut found.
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

ImportResult importGray(const cv::Mat& gray, const CutOptions& options) {
    const OneThread oneThread;
    const GridCut cut = cutGrid(gray, options);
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
    for (std::size_t i = 0; i < cut.cells.size(); ++i) {
        const CellCut& c = cut.cells[i];
        ImportedCell& cell = result.cells[i];
        cell.black = c.black;
        cell.confidence = c.confidence;
        if (c.black || c.glyphs.empty()) continue;
        readOwn(c, cell);
        if (cell.confidence < kSureGlyph) {
            unsure.push_back(c.whole);
            unsureCell.push_back(i);
        }
    }
    DigitReader& ocr = reader();
    const std::vector<DigitReading> read = ocr.readAll(unsure);
    for (std::size_t k = 0; k < unsure.size(); ++k) {
        const std::size_t digitsSeen =
            std::min<std::size_t>(cut.cells[unsureCell[k]].glyphs.size(), 2);
        secondLook(ocr, read[k], unsure[k], digitsSeen, result.cells[unsureCell[k]]);
    }
    for (ImportedCell& cell : result.cells) cell.lowConfidence = cell.confidence < kLowConfidence;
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
        ImportResult r = failure(picture.status == DecodedPicture::Status::TooLarge
                                     ? ImportResult::Status::TooLarge
                                 : picture.status == DecodedPicture::Status::Damaged
                                     ? ImportResult::Status::Damaged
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
