#include "import/grid/cell_cut.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "import/read/digit_classifier.h"
#include "import/read/glyph_boxes.h"
#include "import/read/kana_classifier.h"

namespace vekkura::import {

namespace {

// A share of a length in whole pixels, rounded down.
struct Part {
    int num, den;
    constexpr int of(int v) const { return v * num / den; }
};

// Black or white. A pixel darker than this share of the paper's brightness is dark, and a cell
// more than kBlackShare dark is a black square. The call is sure 1 / kCallSlope away from
// kBlackShare; a white cell more than kInkyShare dark is doubtful unless it forms digits.
constexpr double kDarkOfPaper = 0.72, kBlackShare = 0.5, kCallSlope = 4.0, kInkyShare = 0.08;
constexpr float kInkyDoubt = 0.5f;

// The ink. How dark each pixel is against the paper (0 paper, 1 black) is smoothed against noise
// by a Gaussian of this part of the cell (at least kLeastSmoothing pixels). The darkest ink is
// looked for off a band along the edges (the rests of the lines there); below kLeastInk the cell
// holds none.
constexpr double kSmoothingPart = 90.0, kLeastSmoothing = 0.5;
constexpr Part kEdgeBand{1, 16};
constexpr int kEdgeBandPx = 2;
constexpr double kLeastInk = 0.15;
// Clear ink is darker than this share of the darkest, within the given bounds: blurred thin
// strokes are faint, not gone.
constexpr double kClearShare = 0.45, kClearLeast = 0.12, kClearMost = 0.3;
// Faint ink that joins clear ink counts from kFaintShare of the darkest ink (and kFaintest),
// and from kNoiseTimes the paper's noise above its median. The noise is read off the 80th
// percentile, which a normal spread puts kPercentile80 of a deviation above the median.
constexpr double kFaintShare = 0.22, kFaintest = 0.1, kNoiseTimes = 4.0;
constexpr double kPercentile80 = 0.84;

// The rests of the grid lines: runs at least kRestLength of the cell long (and kRestLengthPx)
// inside the band of kRestBand of the cell along an edge, or at least kEdgeRestLength long in
// the narrower band of kEdgeRestBand (a rest blurred faint away from the digits it touches is
// short). A digit is at most three fifths of the cell high, and none of its strokes is as long;
// no number stands so close to a line that a stroke of it lies in the narrower band.
constexpr Part kRestLength{2, 3}, kRestBand{1, 5}, kEdgeRestLength{2, 5}, kEdgeRestBand{1, 20};
constexpr int kRestLengthPx = 5;

// The pieces of ink kept: at least kPieceLeast of the cell high (and kPieceLeastPx), at most
// kPieceMost high and kPieceWidest wide (two bold digits run together are wide), of at least
// 1 / kPieceAreaPart of the cell's area (and
// kPieceAreaPx). A piece kSliver times longer than wide along a side is a rest of a line, as is
// one kCrossing times taller than wide within kNearSidePx of a side that reaches the top or the
// bottom: a crossing of lines.
constexpr Part kPieceLeast{1, 10}, kPieceMost{3, 4}, kPieceWidest{9, 10};
constexpr int kPieceLeastPx = 3, kPieceAreaPart = 400, kPieceAreaPx = 4;
constexpr int kSliver = 4, kFlatSliver = 3, kCrossing = 3, kNearSidePx = 2;

// A shape's specks: pieces of less than 1 / kShapeSpeckPart of the cell's area (and
// kShapeSpeckPx).
constexpr int kShapeSpeckPart = 2000, kShapeSpeckPx = 3;

// The number's line: a piece more than kOffLine of the biggest piece's height above or below it
// is a speck, one further than kBeside of its height to the side of the others a rest of a line.
constexpr Part kOffLine{2, 5}, kBeside{4, 5};
// A piece left out that is this share of the number's height may be a digit; one less than
// kRestOfCrossing of it at a side of the cell is no part of the number.
constexpr double kDigitLike = 0.7, kRestOfCrossing = 0.5;

// The glyph's own ink starts at this share of the clear-ink level: no faint paper around it.
constexpr double kGlyphFloor = 0.5;

// Tesseract's crop: a margin of kCropMargin of the number's height around it, and a gap of
// kCropGap between its digits (at least kCropPx each).
constexpr Part kCropMargin{1, 6}, kCropGap{1, 4};
constexpr int kCropPx = 2;

// A piece of ink and its label among the cell's connected parts.
struct Piece {
    cv::Rect box;
    int label;
};

float callConfidence(double awayFromMiddle) {
    return static_cast<float>(std::min(1.0, awayFromMiddle * kCallSlope));
}

// The share of the cell clearly darker than the paper around it.
double darkShare(const cv::Mat& roi, float paper) {
    cv::Mat dark;
    cv::threshold(roi, dark, paper * kDarkOfPaper, 255, cv::THRESH_BINARY_INV);
    return cv::countNonZero(dark) / static_cast<double>(roi.total());
}

// How dark each pixel is against the paper, smoothed a little against noise (CV_32F, 0 and up).
cv::Mat inkOf(const cv::Mat& roi, float paper, int cellSize) {
    cv::Mat ink, smooth;
    roi.convertTo(ink, CV_32F, -1.0 / paper, 1.0);
    cv::GaussianBlur(ink, smooth, cv::Size(0, 0),
                     std::max(kLeastSmoothing, cellSize / kSmoothingPart));
    cv::max(smooth, 0.0, smooth);
    return smooth;
}

// The darkest ink off the cell's edges; 0 when the cell is too small to have a middle.
double darkestInk(const cv::Mat& smooth, int cellSize) {
    const int band = std::max(kEdgeBandPx, kEdgeBand.of(cellSize));
    const cv::Rect middle = cv::Rect(band, band, smooth.cols - 2 * band, smooth.rows - 2 * band) &
                            cv::Rect(0, 0, smooth.cols, smooth.rows);
    if (middle.area() == 0) return 0;
    double peak = 0;
    cv::minMaxLoc(smooth(middle), nullptr, &peak);
    return peak;
}

// Where faint ink starts: clearly above the paper's own noise (most of a cell is paper).
double faintLevel(const cv::Mat& smooth, double peak) {
    std::vector<float> values(smooth.begin<float>(), smooth.end<float>());
    const auto at = [&](double share) {
        auto it = values.begin() + static_cast<std::ptrdiff_t>(share * (values.size() - 1));
        std::nth_element(values.begin(), it, values.end());
        return static_cast<double>(*it);
    };
    const double median = at(0.5), spread = (at(0.8) - median) / kPercentile80;
    return std::max({kFaintest, kFaintShare * peak, median + kNoiseTimes * spread});
}

// Clears the parts of `mask` that hold no pixel of `clear`.
void keepJoined(cv::Mat& mask, const cv::Mat& clear) {
    cv::Mat parts;
    const int count = cv::connectedComponents(mask, parts, 8, CV_32S);
    std::vector<uchar> joined(count, 0);
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            if (clear.at<uchar>(y, x)) joined[parts.at<int>(y, x)] = 1;
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            if (!joined[parts.at<int>(y, x)]) mask.at<uchar>(y, x) = 0;
}

// The cell's ink: clear ink, and faint ink where it joins clear ink, as specks of noise do not
// (thin strokes, the left of an IPAMincho 8, may be much fainter than the rest of their digit).
cv::Mat inkMask(const cv::Mat& smooth, double peak, double clearLevel) {
    const cv::Mat clear = smooth > clearLevel;
    cv::Mat mask = smooth > std::min(faintLevel(smooth, peak), clearLevel);
    keepJoined(mask, clear);
    return mask;
}

// Clears what is left of the grid lines along the edges of a cell's ink: long straight runs near
// an edge, longer than any digit. A digit close to a line would otherwise join it.
void clearLineRests(cv::Mat& ink, int cellSize) {
    cv::Mat lines(ink.size(), CV_8U, cv::Scalar(0));
    // Outside the cell is no ink: a digit touching its edge is no long run.
    const auto open = [&](cv::Size k) {
        cv::Mat out;
        cv::morphologyEx(ink, out, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, k),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
        return out;
    };
    for (const auto& [length, band] :
         {std::pair{kRestLength, kRestBand}, std::pair{kEdgeRestLength, kEdgeRestBand}}) {
        const int reach = std::max(kRestLengthPx, length.of(cellSize));
        const int bandY = std::max(1, band.of(ink.rows)), bandX = std::max(1, band.of(ink.cols));
        cv::Mat across = open(cv::Size(reach, 1)), down = open(cv::Size(1, reach));
        across(cv::Rect(0, bandY, ink.cols, std::max(0, ink.rows - 2 * bandY))).setTo(0);
        down(cv::Rect(bandX, 0, std::max(0, ink.cols - 2 * bandX), ink.rows)).setTo(0);
        cv::bitwise_or(lines, across, lines);
        cv::bitwise_or(lines, down, lines);
    }
    cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    ink.setTo(0, lines);
}

// The connected parts of the mask that may be digits or pieces of them, by size and place.
std::vector<Piece> digitPieces(const cv::Mat& mask, cv::Mat& labels, int cellSize) {
    cv::Mat stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const int minH = std::max(kPieceLeastPx, kPieceLeast.of(cellSize));
    const int maxH = kPieceMost.of(cellSize), maxW = kPieceWidest.of(cellSize);
    const int minArea = std::max(kPieceAreaPx, cellSize * cellSize / kPieceAreaPart);
    std::vector<Piece> pieces;
    for (int i = 1; i < n; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (area < minArea || h < minH || h > maxH || w > maxW) continue;
        // A sliver along a side is what is left of a grid line (a 1 may touch the top), as is a
        // thin one close to a side that reaches the top or the bottom: a crossing of lines.
        const bool side = x == 0 || x + w == mask.cols;
        const bool nearSide = x <= kNearSidePx || x + w >= mask.cols - kNearSidePx;
        const bool endToEnd = y == 0 || y + h == mask.rows;
        if (w > kFlatSliver * h || (side && h > kSliver * w) ||
            (nearSide && endToEnd && h > kCrossing * w))
            continue;
        pieces.push_back({cv::Rect(x, y, w, h), i});
    }
    return pieces;
}

// The pieces of ink of a shape (a kana): all but specks and slivers along a side. Unlike a
// digit's, a kana's small marks (the dots of ガ or シ) count.
std::vector<Piece> shapePieces(const cv::Mat& mask, cv::Mat& labels, int cellSize) {
    cv::Mat stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const int least = std::max(kShapeSpeckPx, cellSize * cellSize / kShapeSpeckPart);
    std::vector<Piece> pieces;
    for (int i = 1; i < n; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        if (stats.at<int>(i, cv::CC_STAT_AREA) < least) continue;
        const bool side = x == 0 || y == 0 || x + w == mask.cols || y + h == mask.rows;
        if (side && (h > kSliver * w || w > kSliver * h)) continue;
        pieces.push_back({cv::Rect(x, y, w, h), i});
    }
    return pieces;
}

// The pieces on the number's line, left to right: the digits of a number stand on one line,
// together. A piece well above or below the biggest one is a speck or what is left of a line;
// one far to the side of them is a rest of a line crossing. `doubtful` is set when a piece left
// out is as tall as a digit and clear of the cell's sides: a digit set far apart, maybe.
std::vector<Piece> onTheNumbersLine(std::vector<Piece> pieces, cv::Size cell, bool& doubtful) {
    const int cols = cell.width;
    const cv::Rect main = std::max_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) {
                              return a.box.area() < b.box.area();
                          })->box;
    const auto digitLike = [&](const Piece& p) {
        return p.box.height >= kDigitLike * main.height && p.box.x > kNearSidePx &&
               p.box.x + p.box.width < cols - kNearSidePx;
    };
    const int slack = kOffLine.of(main.height);
    // A small piece at a side is what is left of a crossing of lines.
    const auto crossingRest = [&](const Piece& p) {
        const cv::Rect& b = p.box;
        return b.height < kRestOfCrossing * main.height &&
               (b.x <= kNearSidePx || b.y <= kNearSidePx || b.br().x >= cell.width - kNearSidePx ||
                b.br().y >= cell.height - kNearSidePx);
    };
    std::erase_if(pieces, [&](const Piece& p) {
        return p.box.y > main.y + main.height + slack || p.box.y + p.box.height < main.y - slack ||
               crossingRest(p);
    });
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.box.x < b.box.x; });
    const auto first =
        std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.box == main; });
    cv::Rect number = main;
    auto lo = first, hi = first + 1;
    const int reach = kBeside.of(main.height);
    while (lo != pieces.begin() && number.x - ((lo - 1)->box.x + (lo - 1)->box.width) <= reach)
        number |= (--lo)->box;
    while (hi != pieces.end() && hi->box.x - (number.x + number.width) <= reach)
        number |= (hi++)->box;
    doubtful =
        std::any_of(pieces.begin(), lo, digitLike) || std::any_of(hi, pieces.end(), digitLike);
    return std::vector<Piece>(lo, hi);
}

// The kept pieces alone in `mask`, and their ink (CV_32F) without the faint paper around it.
cv::Mat glyphInkOf(const cv::Mat& smooth, double clearLevel, const cv::Mat& labels,
                   const std::vector<Piece>& pieces, cv::Mat& mask) {
    int most = 0;
    for (const Piece& p : pieces) most = std::max(most, p.label);
    std::vector<uchar> keep(most + 1, 0);
    for (const Piece& p : pieces) keep[p.label] = 1;
    cv::Mat kept(mask.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x) {
            const int label = labels.at<int>(y, x);
            kept.at<uchar>(y, x) = label <= most && keep[label] ? 255 : 0;
        }
    cv::Mat near;
    cv::dilate(kept, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat glyphInk(smooth.size(), CV_32F, cv::Scalar(0));
    cv::subtract(smooth, clearLevel * kGlyphFloor, glyphInk, near, CV_32F);
    cv::max(glyphInk, 0.0, glyphInk);
    mask = kept;
    return glyphInk;
}

// The digits dark on white for Tesseract, set a little apart: it drops one of two equal digits
// that stand close. `number` is the box of all the digits.
cv::Mat tesseractCrop(const cv::Mat& glyphInk, const std::vector<cv::Rect>& boxes,
                      const cv::Rect& number) {
    double inkPeak = 0;
    cv::minMaxLoc(glyphInk, nullptr, &inkPeak);
    cv::Mat shade;
    glyphInk.convertTo(shade, CV_8U, -255.0 / std::max(inkPeak, 1e-3), 255.0);
    const int pad = std::max(kCropPx, kCropMargin.of(number.height));
    const int top = std::max(0, number.y - pad),
              bottom = std::min(glyphInk.rows, number.y + number.height + pad);
    const int gap = std::max(kCropPx, kCropGap.of(number.height));
    std::vector<cv::Mat> pieces;
    const cv::Mat side(bottom - top, pad, CV_8U, cv::Scalar(255));
    pieces.push_back(side);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const cv::Rect& b = boxes[i];
        const int x0 = std::max(0, b.x - 1), x1 = std::min(glyphInk.cols, b.x + b.width + 1);
        if (i > 0) pieces.emplace_back(bottom - top, gap, CV_8U, cv::Scalar(255));
        pieces.push_back(shade(cv::Range(top, bottom), cv::Range(x0, x1)));
    }
    pieces.push_back(side);
    cv::Mat whole;
    cv::hconcat(pieces, whole);
    return whole;
}

}  // namespace

CellCut cutCell(const cv::Mat& roi, float paper, int cellSize, bool withReader) {
    CellCut cell;
    const double share = darkShare(roi, paper);
    if (share > kBlackShare) {
        cell.black = true;
        // Far from the middle is a doubtful cell: a shadow, or a big digit.
        cell.confidence = callConfidence(share - kBlackShare);
        return cell;
    }
    cell.confidence = callConfidence(kBlackShare - share);
    if (share > kInkyShare) cell.confidence *= kInkyDoubt;

    const cv::Mat smooth = inkOf(roi, paper, cellSize);
    const double peak = darkestInk(smooth, cellSize);
    if (peak < kLeastInk) return cell;
    const double clearLevel = std::clamp(kClearShare * peak, kClearLeast, kClearMost);
    cv::Mat mask = inkMask(smooth, peak, clearLevel);
    clearLineRests(mask, cellSize);

    cv::Mat labels;
    const std::vector<Piece> found = digitPieces(mask, labels, cellSize);
    if (found.empty()) return cell;
    const std::vector<Piece> pieces = onTheNumbersLine(found, mask.size(), cell.doubtful);
    const cv::Mat glyphInk = glyphInkOf(smooth, clearLevel, labels, pieces, mask);

    std::vector<cv::Rect> boxes;
    for (const Piece& p : pieces) boxes.push_back(p.box);
    NumberGlyphs glyphs = numberGlyphs(boxes, mask, glyphInk, withReader);
    cell.boxes = std::move(glyphs.boxes);
    cell.read = std::move(glyphs.read);
    for (const cv::Rect& box : cell.boxes) cell.glyphs.push_back(glyphInput(glyphInk, box));
    cv::Rect number = cell.boxes[0];
    for (const cv::Rect& b : cell.boxes) number |= b;
    cell.whole = tesseractCrop(glyphInk, cell.boxes, number);
    cell.ink = glyphInk;
    return cell;
}

cv::Mat inkShape(const cv::Mat& roi, float paper, int cellSize) {
    const cv::Mat smooth = inkOf(roi, paper, cellSize);
    const double peak = darkestInk(smooth, cellSize);
    if (peak < kLeastInk) return {};
    const double clearLevel = std::clamp(kClearShare * peak, kClearLeast, kClearMost);
    cv::Mat mask = inkMask(smooth, peak, clearLevel);
    clearLineRests(mask, cellSize);
    cv::Mat labels;
    const std::vector<Piece> pieces = shapePieces(mask, labels, cellSize);
    if (pieces.empty()) return {};
    const cv::Mat ink = glyphInkOf(smooth, clearLevel, labels, pieces, mask);
    cv::Rect box = pieces[0].box;
    for (const Piece& p : pieces) box |= p.box;
    cv::Mat glyph = ink(box), shape(kShapeSide, kShapeSide, CV_32F, cv::Scalar(0));
    const double scale = static_cast<double>(kShapeSide - 2) / std::max(box.width, box.height);
    const int w = std::max(1, static_cast<int>(box.width * scale)),
              h = std::max(1, static_cast<int>(box.height * scale));
    cv::Mat scaled;
    cv::resize(glyph, scaled, cv::Size(w, h), 0, 0, cv::INTER_AREA);
    double top = 0;
    cv::minMaxLoc(scaled, nullptr, &top);
    if (top <= 0) return {};
    scaled.convertTo(scaled, CV_32F, 1.0 / top);
    scaled.copyTo(shape(cv::Rect((kShapeSide - w) / 2, (kShapeSide - h) / 2, w, h)));
    return shape;
}

double shapeLikeness(const cv::Mat& a, const cv::Mat& b) {
    if (a.empty() || b.empty()) return -1.0;
    cv::Mat r;
    cv::matchTemplate(a, b, r, cv::TM_CCOEFF_NORMED);
    return r.at<float>(0, 0);
}

}  // namespace vekkura::import
