#include "import/picture_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "import/digit_classifier.h"
#include "import/digit_reader.h"
#include "import/picture_decode.h"
#include "import/grid_cut.h"

namespace vekkura::import {

int ImportResult::lowConfidenceCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [](const ImportedCell& c) { return c.lowConfidence; }));
}

namespace {

constexpr int kMinCells = 2, kMaxCells = 60;
// A cell is worked on at least this many pixels wide: small digits need them.
constexpr double kWorkCell = 56.0;
// A cell whose every glyph our reader gives at least this probability is not shown to Tesseract.
constexpr float kSureGlyph = 0.98f;
// Faint ink that joins clear ink counts from this share of the cell's darkest ink, and from this
// many times the paper's noise.
constexpr double kFaintShare = 0.22, kNoiseTimes = 4.0;

using Quad = std::array<cv::Point2f, 4>;  // top-left, top-right, bottom-right, bottom-left

ImportResult failure(ImportResult::Status s, std::string message) {
    ImportResult r;
    r.status = s;
    r.message = std::move(message);
    return r;
}

int oddAtLeast3(int v) { return std::max(3, v | 1); }

// The largest four-sided outline that covers a fair part of the picture: the grid's border.
std::optional<Quad> findBorder(const cv::Mat& gray) {
    cv::Mat smooth, bin;
    cv::GaussianBlur(gray, smooth, cv::Size(3, 3), 0);
    const int block = oddAtLeast3(std::max(gray.cols, gray.rows) / 40);
    cv::adaptiveThreshold(smooth, bin, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          block, 12);
    // Close small breaks in a thin border left by blur or noise.
    cv::morphologyEx(bin, bin, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::sort(contours.begin(), contours.end(),
              [](const auto& a, const auto& b) { return cv::contourArea(a) > cv::contourArea(b); });
    const double minArea = 0.04 * gray.cols * gray.rows;
    for (std::size_t i = 0; i < std::min<std::size_t>(contours.size(), 8); ++i) {
        std::vector<cv::Point> hull, poly;
        cv::convexHull(contours[i], hull);
        const double area = cv::contourArea(hull);
        if (area < minArea) break;
        cv::approxPolyDP(hull, poly, 0.02 * cv::arcLength(hull, true), true);
        if (poly.size() != 4 || !cv::isContourConvex(poly)) continue;
        // The outline must be filled by the grid: a frame of page text around it is not.
        if (cv::contourArea(poly) < 0.9 * area) continue;
        Quad q;
        std::array<cv::Point2f, 4> p;
        for (int k = 0; k < 4; ++k) p[k] = cv::Point2f(poly[k]);
        auto by = [&](auto key) {
            return *std::min_element(p.begin(), p.end(),
                                     [&](auto& a, auto& b) { return key(a) < key(b); });
        };
        q[0] = by([](const cv::Point2f& v) { return v.x + v.y; });
        q[1] = by([](const cv::Point2f& v) { return v.y - v.x; });
        q[2] = by([](const cv::Point2f& v) { return -(v.x + v.y); });
        q[3] = by([](const cv::Point2f& v) { return v.x - v.y; });
        return q;
    }
    return std::nullopt;
}

double dist(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

cv::Mat warpTo(const cv::Mat& gray, const Quad& q, int w, int h) {
    const std::array<cv::Point2f, 4> dst = {cv::Point2f(0, 0), cv::Point2f(w - 1.0f, 0),
                                            cv::Point2f(w - 1.0f, h - 1.0f),
                                            cv::Point2f(0, h - 1.0f)};
    const cv::Mat m = cv::getPerspectiveTransform(q.data(), dst.data());
    cv::Mat out;
    cv::warpPerspective(gray, out, m, cv::Size(w, h), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    return out;
}

// How dark each line of pixels across the grid is, counting only long dark runs (grid lines and
// black squares), not the strokes of the digits.
std::vector<double> lineProfile(const cv::Mat& ink, bool rows) {
    const int length = rows ? ink.cols : ink.rows;
    const cv::Size k =
        rows ? cv::Size(std::max(5, length / 50), 1) : cv::Size(1, std::max(5, length / 50));
    cv::Mat lines;
    cv::morphologyEx(ink, lines, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, k));
    cv::Mat sum;
    cv::reduce(lines, sum, rows ? 1 : 0, cv::REDUCE_SUM, CV_64F);
    std::vector<double> p(sum.begin<double>(), sum.end<double>());
    for (double& v : p) v /= 255.0 * length;
    return p;
}

double maxIn(const std::vector<double>& p, double at, double tol) {
    const int a = std::max(0, static_cast<int>(std::floor(at - tol)));
    const int b = std::min(static_cast<int>(p.size()) - 1, static_cast<int>(std::ceil(at + tol)));
    double m = 0;
    for (int i = a; i <= b; ++i) m = std::max(m, p[i]);
    return m;
}

// The cell count along one axis: lines at every multiple of the cell size and paper between
// them. A count twice too high puts half its lines on paper; half too low finds lines where it
// expects paper; either scores lower.
struct Axis {
    int count = 0;
    double score = 0;
    std::vector<double> lines;  // count + 1 positions
};

Axis findAxis(const std::vector<double>& p) {
    const double len = static_cast<double>(p.size());
    // The same small window for every count, so that no count is favoured by a wider one.
    const double tol = std::max(2.0, len * 0.004);
    // A count that divides the true one finds lines too, but only some of them: of the counts
    // that score near the best, the largest explains every line.
    std::vector<double> scores(kMaxCells + 1, 0.0);
    double top = 0;
    for (int n = kMinCells; n <= kMaxCells && len / n >= 8; ++n) {
        const double cell = len / n;
        double on = 0, off = 0;
        for (int i = 0; i <= n; ++i) on += maxIn(p, i * cell, tol);
        for (int i = 0; i < n; ++i) off += maxIn(p, (i + 0.5) * cell, tol);
        scores[n] = on / (n + 1) - off / n;
        top = std::max(top, scores[n]);
    }
    Axis best;
    for (int n = kMinCells; n <= kMaxCells; ++n)
        if (top > 0 && scores[n] >= 0.75 * top) {
            best.count = n;
            best.score = scores[n];
        }
    if (best.count == 0) return best;
    const double cell = len / best.count;
    for (int i = 0; i <= best.count; ++i) {
        // The middle of the darkest run near where the line should be: around its darkest
        // point only, as black squares beside the line darken a wide run.
        const double at = i * cell, tol = cell * 0.2;
        int a = std::max(0, static_cast<int>(at - tol));
        int b = std::min(static_cast<int>(p.size()) - 1, static_cast<int>(at + tol));
        const int top =
            static_cast<int>(std::max_element(p.begin() + a, p.begin() + b + 1) - p.begin());
        const double peak = p[top];
        const int near = std::max(2, static_cast<int>(cell * 0.06));
        a = std::max(a, top - near);
        b = std::min(b, top + near);
        double s = 0, w = 0;
        for (int k = a; k <= b; ++k)
            if (p[k] >= 0.6 * peak) {
                s += k * p[k];
                w += p[k];
            }
        best.lines.push_back(w > 0 ? s / w : at);
    }
    return best;
}

struct CellBox {
    cv::Rect inner;  // the cell without its lines
    int size;        // the cell's side in pixels
};

// The paper's brightness around each cell, so that uneven light neither makes black squares
// nor hides digits: a high percentile per cell, then the brightest of the neighbourhood.
cv::Mat paperLevels(const cv::Mat& gray, const std::vector<CellBox>& boxes, int rows, int cols) {
    cv::Mat own(rows, cols, CV_32F), level(rows, cols, CV_32F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            cv::Mat roi = gray(boxes[r * cols + c].inner).clone().reshape(1, 1);
            std::vector<uchar> v(roi.begin<uchar>(), roi.end<uchar>());
            std::nth_element(v.begin(), v.begin() + v.size() * 9 / 10, v.end());
            own.at<float>(r, c) = v[v.size() * 9 / 10];
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float m = 0;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < rows && cc >= 0 && cc < cols)
                        m = std::max(m, own.at<float>(rr, cc));
                }
            level.at<float>(r, c) = std::max(m, 40.0f);
        }
    return level;
}

// Clears what is left of the grid lines along the edges of a cell's ink: long straight runs near
// an edge, longer than any digit. A digit close to a line would otherwise join it.
void clearLineRests(cv::Mat& ink, int cellSize) {
    const int reach = std::max(5, cellSize * 2 / 5);
    const int bandY = std::max(1, ink.rows / 5), bandX = std::max(1, ink.cols / 5);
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

// The tight box of the set pixels of `mask` inside `within`; empty when there are none.
cv::Rect inkBox(const cv::Mat& mask, const cv::Rect& within) {
    std::vector<cv::Point> points;
    cv::findNonZero(mask(within), points);
    if (points.empty()) return {};
    const cv::Rect b = cv::boundingRect(points);
    return b + within.tl();
}

// Digits run together (blur, a 1 close by) make one part. One about as wide as tall is cut where
// the fewest ink pixels stand in its middle columns; a narrower one only at a thin neck, and only
// when the reader reads both sides surely, and more surely than the whole.
std::vector<cv::Rect> splitJoined(const cv::Mat& mask, const cv::Mat& ink, const cv::Rect& g,
                                  int digitHeight) {
    const bool wide = g.width > 0.85 * digitHeight;
    if (!wide && g.width < 0.5 * digitHeight) return {g};
    cv::Mat columns;
    cv::reduce(mask(g), columns, 0, cv::REDUCE_SUM, CV_32F);
    columns /= 255.0;
    const int a = g.width * (wide ? 3 : 2) / 10, b = g.width * (wide ? 7 : 8) / 10;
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
    if (columns.at<float>(0, cut) > 0.35 * g.height) return {g};
    const float whole = classifyGlyph(glyphInput(ink, g)).probability;
    const float left = classifyGlyph(glyphInput(ink, halves[0])).probability;
    const float right = classifyGlyph(glyphInput(ink, halves[1])).probability;
    return std::min(left, right) > std::max(whole, 0.9f) ? halves : std::vector<cv::Rect>{g};
}

}  // namespace

CellCut cutCell(const cv::Mat& roi, float paper, int cellSize) {
    CellCut cell;
    // A cell mostly clearly darker than the paper around is a black square.
    cv::Mat dark;
    cv::threshold(roi, dark, paper * 0.72, 255, cv::THRESH_BINARY_INV);
    const double share = cv::countNonZero(dark) / static_cast<double>(roi.total());
    if (share > 0.5) {
        cell.black = true;
        // Far from the middle is a doubtful cell: a shadow, or a big digit.
        cell.confidence = static_cast<float>(std::min(1.0, (share - 0.5) * 4.0));
        return cell;
    }
    cell.confidence = static_cast<float>(std::min(1.0, (0.5 - share) * 4.0));
    if (share > 0.08) cell.confidence *= 0.5f;  // much ink: doubtful unless it forms digits
    // How dark each pixel is against the paper, smoothed a little against noise. The ink is what
    // is darker than about half the darkest stroke: blurred thin strokes are faint, not gone.
    cv::Mat ink, smooth;
    roi.convertTo(ink, CV_32F, -1.0 / paper, 1.0);
    cv::GaussianBlur(ink, smooth, cv::Size(0, 0), std::max(0.5, cellSize / 90.0));
    cv::max(smooth, 0.0, smooth);
    const int band = std::max(2, cellSize / 16);
    const cv::Rect middle = cv::Rect(band, band, roi.cols - 2 * band, roi.rows - 2 * band) &
                            cv::Rect(0, 0, roi.cols, roi.rows);
    if (middle.area() == 0) return cell;
    double peak = 0;
    cv::minMaxLoc(smooth(middle), nullptr, &peak);
    if (peak < 0.15) return cell;
    const double level = std::clamp(0.45 * peak, 0.12, 0.3);
    // Thin strokes (the left of an IPAMincho 8) may be much fainter than the rest of their digit:
    // faint ink counts where it joins clear ink, as specks of noise do not.
    const cv::Mat clear = smooth > level;
    // The paper's own noise (most of a cell is paper): faint ink must stand clearly above it.
    std::vector<float> values(smooth.begin<float>(), smooth.end<float>());
    const auto at = [&](double share) {
        auto it = values.begin() + static_cast<std::ptrdiff_t>(share * (values.size() - 1));
        std::nth_element(values.begin(), it, values.end());
        return static_cast<double>(*it);
    };
    const double median = at(0.5), spread = (at(0.8) - median) / 0.84;
    const double faint = std::max({0.1, kFaintShare * peak, median + kNoiseTimes * spread});
    cv::Mat mask = smooth > std::min(faint, level);
    {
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
    clearLineRests(mask, cellSize);

    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const int minH = std::max(3, cellSize / 10), maxH = cellSize * 3 / 4;
    const int minArea = std::max(4, cellSize * cellSize / 400);
    std::vector<cv::Rect> parts;
    std::vector<uchar> keep(n, 0);
    for (int i = 1; i < n; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (area < minArea || h < minH || h > maxH || w > maxH) continue;
        // A sliver along a side is what is left of a grid line (a 1 may touch the top), as is a
        // thin one close to a side that reaches the top or the bottom: a crossing of lines.
        const bool side = x == 0 || x + w == mask.cols;
        const bool nearSide = x <= 2 || x + w >= mask.cols - 2;
        const bool endToEnd = y == 0 || y + h == mask.rows;
        if (w > 3 * h || (side && h > 4 * w) || (nearSide && endToEnd && h > 3 * w)) continue;
        parts.emplace_back(x, y, w, h);
        keep[i] = 1;
    }
    if (parts.empty()) return cell;
    // The digits of a number stand on one line: a part well above or below the biggest one is a
    // speck or what is left of a line.
    const cv::Rect main = *std::max_element(parts.begin(), parts.end(),
                                            [](auto& a, auto& b) { return a.area() < b.area(); });
    const int slack = main.height * 2 / 5;
    std::erase_if(parts, [&](const cv::Rect& r) {
        return r.y > main.y + main.height + slack || r.y + r.height < main.y - slack;
    });
    // They stand together, too: a part far to the side of them is a rest of a line crossing.
    std::sort(parts.begin(), parts.end(),
              [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    const auto first = std::find(parts.begin(), parts.end(), main);
    cv::Rect number = main;
    auto lo = first, hi = first + 1;
    const int reach = main.height * 4 / 5;
    while (lo != parts.begin() && number.x - ((lo - 1)->x + (lo - 1)->width) <= reach)
        number |= *--lo;
    while (hi != parts.end() && hi->x - (number.x + number.width) <= reach) number |= *hi++;
    parts = std::vector<cv::Rect>(lo, hi);
    for (int i = 1; i < n; ++i) {
        const cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                         stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        if (keep[i] && std::find(parts.begin(), parts.end(), r) == parts.end()) keep[i] = 0;
    }
    // Only the digits' own ink, and none of the faint paper around it.
    cv::Mat kept(mask.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
            kept.at<uchar>(y, x) = keep[labels.at<int>(y, x)] ? 255 : 0;
    cv::Mat near;
    cv::dilate(kept, near, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat glyphInk(smooth.size(), CV_32F, cv::Scalar(0));
    cv::subtract(smooth, level * 0.5, glyphInk, near, CV_32F);
    cv::max(glyphInk, 0.0, glyphInk);
    mask = kept;

    int lineHeight = 0;
    for (const cv::Rect& r : parts) lineHeight = std::max(lineHeight, r.height);
    std::vector<cv::Rect> groups;
    cv::Rect all = parts[0];
    for (const cv::Rect& r : parts) {
        all |= r;
        // Boxes of neighbouring digits may overlap a little (a slanted 7, a 1 close by); the
        // pieces of a digit broken apart lie across one another, and one above the other or
        // one shorter than a digit.
        const bool joins = !groups.empty() && [&] {
            const cv::Rect& g = groups.back();
            const int across = g.x + g.width - r.x;
            const int down = std::min(g.y + g.height, r.y + r.height) - std::max(g.y, r.y);
            const int lower = std::min(r.height, g.height);
            return across * 2 > std::min(r.width, g.width) &&
                   (down * 2 < lower || lower < 0.75 * lineHeight);
        }();
        if (joins) groups.back() |= r;
        else groups.push_back(r);
    }
    for (const cv::Rect& g : groups)
        for (const cv::Rect& box : splitJoined(mask, glyphInk, g, all.height))
            cell.boxes.push_back(box);
    for (const cv::Rect& box : cell.boxes) cell.glyphs.push_back(glyphInput(glyphInk, box));

    // The digits dark on white for Tesseract, set a little apart: it drops one of two equal
    // digits that stand close.
    double inkPeak = 0;
    cv::minMaxLoc(glyphInk, nullptr, &inkPeak);
    cv::Mat shade;
    glyphInk.convertTo(shade, CV_8U, -255.0 / std::max(inkPeak, 1e-3), 255.0);
    const int pad = std::max(2, all.height / 6);
    const int top = std::max(0, all.y - pad),
              bottom = std::min(mask.rows, all.y + all.height + pad);
    const int gap = std::max(2, all.height / 4);
    std::vector<cv::Mat> pieces;
    const cv::Mat side(bottom - top, pad, CV_8U, cv::Scalar(255));
    pieces.push_back(side);
    for (std::size_t i = 0; i < cell.boxes.size(); ++i) {
        const cv::Rect& b = cell.boxes[i];
        const int x0 = std::max(0, b.x - 1), x1 = std::min(mask.cols, b.x + b.width + 1);
        if (i > 0) pieces.emplace_back(bottom - top, gap, CV_8U, cv::Scalar(255));
        pieces.push_back(shade(cv::Range(top, bottom), cv::Range(x0, x1)));
    }
    pieces.push_back(side);
    cv::hconcat(pieces, cell.whole);
    return cell;
}

GridCut cutGrid(const cv::Mat& gray) {
    GridCut cut;
    const auto quad = findBorder(gray);
    if (!quad) {
        cut.message = "no puzzle grid was found in the picture";
        return cut;
    }
    const Quad& q = *quad;
    const int w0 = static_cast<int>(std::max(dist(q[0], q[1]), dist(q[3], q[2])));
    const int h0 = static_cast<int>(std::max(dist(q[0], q[3]), dist(q[1], q[2])));
    cv::Mat flat = warpTo(gray, q, w0, h0);

    cv::Mat ink;
    cv::adaptiveThreshold(flat, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          oddAtLeast3(std::max(w0, h0) / 20), 15);
    const Axis colAxis = findAxis(lineProfile(ink, false));
    const Axis rowAxis = findAxis(lineProfile(ink, true));
    if (colAxis.count == 0 || rowAxis.count == 0 || colAxis.score < 0.15 || rowAxis.score < 0.15) {
        cut.message = "no grid lines were found inside the outline";
        return cut;
    }
    const int cols = colAxis.count, rows = rowAxis.count;

    // Work at a resolution where a cell has enough pixels for its digits.
    const double cellPx = std::min(static_cast<double>(w0) / cols, static_cast<double>(h0) / rows);
    const double scale = std::clamp(kWorkCell / cellPx, 1.0, 4.0);
    std::vector<double> xs = colAxis.lines, ys = rowAxis.lines;
    if (scale > 1.0) {
        flat = warpTo(gray, q, static_cast<int>(w0 * scale), static_cast<int>(h0 * scale));
        for (double& x : xs) x *= scale;
        for (double& y : ys) y *= scale;
    }

    std::vector<CellBox> boxes;
    boxes.reserve(rows * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double cw = xs[c + 1] - xs[c], ch = ys[r + 1] - ys[r];
            const double m = std::max(1.5, 0.03 * std::min(cw, ch));
            const int x0 = static_cast<int>(xs[c] + m), y0 = static_cast<int>(ys[r] + m);
            const int x1 = static_cast<int>(xs[c + 1] - m), y1 = static_cast<int>(ys[r + 1] - m);
            const cv::Rect inner = cv::Rect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)) &
                                   cv::Rect(0, 0, flat.cols, flat.rows);
            boxes.push_back({inner.area() > 0 ? inner : cv::Rect(0, 0, 1, 1),
                             static_cast<int>(std::min(cw, ch))});
        }
    const cv::Mat paper = paperLevels(flat, boxes, rows, cols);
    cut.status = ImportResult::Status::Ok;
    cut.rows = rows;
    cut.cols = cols;
    cut.cells.reserve(rows * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const CellBox& box = boxes[r * cols + c];
            cut.cells.push_back(cutCell(flat(box.inner), paper.at<float>(r, c), box.size));
        }
    return cut;
}

namespace {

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

ImportResult importGray(const cv::Mat& gray) {
    const OneThread oneThread;
    const GridCut cut = cutGrid(gray);
    if (cut.status != ImportResult::Status::Ok) return failure(cut.status, cut.message);
    ImportResult result;
    result.status = ImportResult::Status::Ok;
    result.rows = cut.rows;
    result.cols = cut.cols;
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
        std::vector<GlyphGuess> guesses;
        for (const cv::Mat& g : c.glyphs) guesses.push_back(classifyGlyph(g));
        // More glyphs than a number has: a rest of a line or a speck among them. The two the
        // reader is surest of, in their order, are the likeliest number; still a doubtful one.
        float doubt = 1.0f;
        while (guesses.size() > 2) {
            guesses.erase(std::min_element(guesses.begin(), guesses.end(), [](auto& a, auto& b) {
                return a.probability < b.probability;
            }));
            doubt = 0.5f;
        }
        float sure = doubt;
        for (const GlyphGuess& guess : guesses) {
            cell.text += static_cast<char>('0' + guess.digit);
            sure = std::min(sure, guess.probability * doubt);
        }
        if (!plausible(cell.text)) sure *= 0.3f;
        cell.confidence = sure;
        if (sure < kSureGlyph) {
            unsure.push_back(c.whole);
            unsureCell.push_back(i);
        }
    }
    DigitReader& ocr = reader();
    const std::vector<DigitReading> read = ocr.readAll(unsure);
    for (std::size_t k = 0; k < unsure.size(); ++k) {
        const CellCut& c = cut.cells[unsureCell[k]];
        ImportedCell& cell = result.cells[unsureCell[k]];
        const std::size_t digitsSeen = std::min<std::size_t>(c.glyphs.size(), 2);
        DigitReading best = read[k];
        // As many digits read as the number our reader found has; else a second, slower look.
        if (!plausible(best.text) || best.text.size() != digitsSeen) {
            const DigitReading again = ocr.readOne(unsure[k]);
            if (plausible(again.text) && again.text.size() == digitsSeen) best = again;
            best.confidence *= 0.5f;
        }
        const float own = cell.confidence;  // our reader's, set above
        if (best.text == cell.text) {
            // Two readers that agree.
            cell.confidence = std::max(own, best.confidence);
        } else {
            // They disagree: Tesseract's reading only when it is surer, and doubtful either way.
            if (plausible(best.text) && best.confidence > own) cell.text = best.text;
            cell.confidence = std::min(best.confidence, own) * 0.5f;
        }
    }
    for (ImportedCell& cell : result.cells) cell.lowConfidence = cell.confidence < kLowConfidence;
    return result;
}

}  // namespace

ImportResult importPictureBytes(std::span<const std::uint8_t> bytes) {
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
        ImportResult r = importGray(gray);
        r.picture = picture.header;
        return r;
    } catch (const cv::Exception& e) {
        return failure(ImportResult::Status::NoGrid,
                       std::string("the picture could not be read as a grid: ") + e.what());
    }
}

}  // namespace vekkura::import
