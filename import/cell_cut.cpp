#include "import/cell_cut.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "import/digit_classifier.h"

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
// inside the band of kRestBand of the cell along an edge; digits have no stroke so long there.
constexpr Part kRestLength{2, 5}, kRestBand{1, 5};
constexpr int kRestLengthPx = 5;

// The pieces of ink kept: at least kPieceLeast of the cell high (and kPieceLeastPx), at most
// kPieceMost high or wide, of at least 1 / kPieceAreaPart of the cell's area (and
// kPieceAreaPx). A piece kSliver times longer than wide along a side is a rest of a line, as is
// one kCrossing times taller than wide within kNearSidePx of a side that reaches the top or the
// bottom: a crossing of lines.
constexpr Part kPieceLeast{1, 10}, kPieceMost{3, 4};
constexpr int kPieceLeastPx = 3, kPieceAreaPart = 400, kPieceAreaPx = 4;
constexpr int kSliver = 4, kFlatSliver = 3, kCrossing = 3, kNearSidePx = 2;

// The number's line: a piece more than kOffLine of the biggest piece's height above or below it
// is a speck, one further than kBeside of its height to the side of the others a rest of a line.
constexpr Part kOffLine{2, 5}, kBeside{4, 5};

// The glyph's own ink starts at this share of the clear-ink level: no faint paper around it.
constexpr double kGlyphFloor = 0.5;

// Grouping: pieces that overlap across by more than half the narrower one's width are one digit
// when they overlap down by less than half the shorter one's height, or when the shorter is
// less than kPieceOfDigit of the number's height.
constexpr double kPieceOfDigit = 0.75;

// Splitting: a group wider than kWide of the number's height holds two digits and is cut at its
// thinnest column between kWideCut; one narrower than kNarrow is one digit; between them it is
// cut between kNarrowCut only at a neck of at most kNeck of its height, and only when the reader
// is surer of both halves than of the whole and than kSureHalves.
constexpr double kWide = 0.85, kNarrow = 0.5, kNeck = 0.35;
constexpr Part kWideCut[2] = {{3, 10}, {7, 10}}, kNarrowCut[2] = {{2, 10}, {8, 10}};
constexpr float kSureHalves = 0.9f;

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
    const int reach = std::max(kRestLengthPx, kRestLength.of(cellSize));
    const int bandY = std::max(1, kRestBand.of(ink.rows)),
              bandX = std::max(1, kRestBand.of(ink.cols));
    cv::Mat across, down, lines;
    // Outside the cell is no ink: a digit touching its edge is no long run.
    const auto open = [&](cv::Size k, cv::Mat& out) {
        cv::morphologyEx(ink, out, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, k),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    };
    open(cv::Size(reach, 1), across);
    open(cv::Size(1, reach), down);
    across(cv::Rect(0, bandY, ink.cols, std::max(0, ink.rows - 2 * bandY))).setTo(0);
    down(cv::Rect(bandX, 0, std::max(0, ink.cols - 2 * bandX), ink.rows)).setTo(0);
    cv::bitwise_or(across, down, lines);
    cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    ink.setTo(0, lines);
}

// The connected parts of the mask that may be digits or pieces of them, by size and place.
std::vector<Piece> digitPieces(const cv::Mat& mask, cv::Mat& labels, int cellSize) {
    cv::Mat stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const int minH = std::max(kPieceLeastPx, kPieceLeast.of(cellSize));
    const int maxH = kPieceMost.of(cellSize);
    const int minArea = std::max(kPieceAreaPx, cellSize * cellSize / kPieceAreaPart);
    std::vector<Piece> pieces;
    for (int i = 1; i < n; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (area < minArea || h < minH || h > maxH || w > maxH) continue;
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

// The pieces on the number's line, left to right: the digits of a number stand on one line,
// together. A piece well above or below the biggest one is a speck or what is left of a line;
// one far to the side of them is a rest of a line crossing.
std::vector<Piece> onTheNumbersLine(std::vector<Piece> pieces) {
    const cv::Rect main = std::max_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) {
                              return a.box.area() < b.box.area();
                          })->box;
    const int slack = kOffLine.of(main.height);
    std::erase_if(pieces, [&](const Piece& p) {
        return p.box.y > main.y + main.height + slack || p.box.y + p.box.height < main.y - slack;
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

// The pieces grouped into digits. Boxes of neighbouring digits may overlap a little (a slanted
// 7, a 1 close by); the pieces of a digit broken apart lie across one another, and one above the
// other or one shorter than a digit.
std::vector<cv::Rect> groupPieces(const std::vector<Piece>& pieces) {
    int lineHeight = 0;
    for (const Piece& p : pieces) lineHeight = std::max(lineHeight, p.box.height);
    std::vector<cv::Rect> groups;
    for (const Piece& p : pieces) {
        const cv::Rect& r = p.box;
        const bool joins = !groups.empty() && [&] {
            const cv::Rect& g = groups.back();
            const int across = g.x + g.width - r.x;
            const int down = std::min(g.y + g.height, r.y + r.height) - std::max(g.y, r.y);
            const int lower = std::min(r.height, g.height);
            return across * 2 > std::min(r.width, g.width) &&
                   (down * 2 < lower || lower < kPieceOfDigit * lineHeight);
        }();
        if (joins) groups.back() |= r;
        else groups.push_back(r);
    }
    return groups;
}

// The tight box of the set pixels of `mask` inside `within`; empty when there are none.
cv::Rect inkBox(const cv::Mat& mask, const cv::Rect& within) {
    std::vector<cv::Point> points;
    cv::findNonZero(mask(within), points);
    if (points.empty()) return {};
    const cv::Rect b = cv::boundingRect(points);
    return b + within.tl();
}

// Digits run together (blur, a 1 close by) make one group. One about as wide as tall is cut
// where the fewest ink pixels stand in its middle columns; a narrower one only at a thin neck,
// and only when the reader reads both sides surely, and more surely than the whole.
std::vector<cv::Rect> splitJoined(const cv::Mat& mask, const cv::Mat& ink, const cv::Rect& g,
                                  int digitHeight) {
    const bool wide = g.width > kWide * digitHeight;
    if (!wide && g.width < kNarrow * digitHeight) return {g};
    cv::Mat columns;
    cv::reduce(mask(g), columns, 0, cv::REDUCE_SUM, CV_32F);
    columns /= 255.0;
    const Part* window = wide ? kWideCut : kNarrowCut;
    const int a = window[0].of(g.width), b = window[1].of(g.width);
    int cut = g.width / 2;
    for (int x = a; x <= b; ++x)
        if (columns.at<float>(0, x) < columns.at<float>(0, cut)) cut = x;
    std::vector<cv::Rect> halves;
    for (const cv::Rect part :
         {cv::Rect(g.x, g.y, cut, g.height), cv::Rect(g.x + cut, g.y, g.width - cut, g.height)}) {
        const cv::Rect tight = inkBox(mask, part);
        if (tight.area() > 0) halves.push_back(tight);
    }
    if (halves.size() < 2 || wide) return halves.empty() ? std::vector<cv::Rect>{g} : halves;
    if (columns.at<float>(0, cut) > kNeck * g.height) return {g};
    const float whole = classifyGlyph(glyphInput(ink, g)).probability;
    const float left = classifyGlyph(glyphInput(ink, halves[0])).probability;
    const float right = classifyGlyph(glyphInput(ink, halves[1])).probability;
    return std::min(left, right) > std::max(whole, kSureHalves) ? halves : std::vector<cv::Rect>{g};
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

CellCut cutCell(const cv::Mat& roi, float paper, int cellSize) {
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
    const std::vector<Piece> pieces = onTheNumbersLine(found);
    const cv::Mat glyphInk = glyphInkOf(smooth, clearLevel, labels, pieces, mask);

    cv::Rect number = pieces[0].box;
    for (const Piece& p : pieces) number |= p.box;
    for (const cv::Rect& g : groupPieces(pieces))
        for (const cv::Rect& box : splitJoined(mask, glyphInk, g, number.height))
            cell.boxes.push_back(box);
    for (const cv::Rect& box : cell.boxes) cell.glyphs.push_back(glyphInput(glyphInk, box));
    cell.whole = tesseractCrop(glyphInk, cell.boxes, number);
    return cell;
}

}  // namespace vekkura::import
