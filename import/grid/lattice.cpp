#include "import/grid/lattice.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vekkura::import::gridfind {

namespace {

// The measured side is cut into this many bands across the lines: in each a line bowed by a
// page's curl is nearly straight, and where it lies is measured band by band.
constexpr int kBands = 8;
// Counts tried: kMinCells to kMostCounted, as long as a cell keeps kSmallestCell pixels. A grid
// counted above kMaxCells is refused, never read as a smaller one.
constexpr int kMinCells = 2, kMostCounted = 120;
constexpr double kSmallestCell = 7;
// Only dark runs along a line longer than this share of a cell count for the cell count being
// tried: the strokes of a digit, at most some 60 % of a cell high, do not.
constexpr double kLongRun = 0.72;
// Where a line is looked for: this share of a cell on either side of where the count puts it (at
// least kLineWindowPx), and never more than kLineWindowShare of the side.
constexpr double kLineWindowCell = 0.1, kLineWindowPx = 1.5, kLineWindowShare = 0.006;
// Where a count puts no line: a cell but this share of it at either end.
constexpr double kCellEdge = 0.15;
// Counts tried, best first, down to this share of the best one, until one has all its lines. A
// multiple of a count is taken instead when the lines it adds are kAddedLines as strong.
constexpr double kNearBest = 0.75, kAddedLines = 0.6;
// Only a count of this few cells is checked so: its one or two lines can run unbroken by chance,
// where with more the chance is gone (and the strokes of big centred digits can look like the
// lines a multiple adds).
constexpr int kFewLines = 3;
// A side scoring less has no lattice of lines inside: no grid; nor has one where fewer than
// kLinesSeen of the lines inside are seen, a line being seen along at least kSeenLine of the
// typical line's length and kFaintestLine of the side.
constexpr double kMinLineScore = 0.12, kLinesSeen = 0.85, kSeenLine = 0.2, kFaintestLine = 0.06;
constexpr double kLinesHidden = 2;
// The outer border is looked for from kBorderOutside of the side outside where the outline puts
// it to kBorderInside inside, as a line along at least kBorderRun of the band.
constexpr double kBorderOutside = 0.01, kBorderInside = 0.06, kBorderRun = 0.4;
constexpr double kBorderThickness = 0.015;
// Ink, for the border (too thick for a thin line's test): this many grey levels below the mean
// of a window of this part of the measuring side.
constexpr int kInkWindowPart = 20;
constexpr double kInk = 10;
// A line is placed within kLineSearch of a cell of where the count puts it.
constexpr double kLineSearch = 0.3;
// A line found this far (a share of a cell) off the smooth course of its neighbours is not
// believed.
constexpr double kLineStray = 0.12;

// How far from where a count puts a line it is looked for.
double lineWindow(double cell, double side) {
    return std::max(kLineWindowPx, std::min(kLineWindowCell * cell, kLineWindowShare * side));
}

// The strongest of a profile `width` long from `at - tol` to `at + tol`.
double coverMax(const float* profile, int width, double at, double tol) {
    const int a = std::max(0, static_cast<int>(std::floor(at - tol)));
    const int e = std::min(width - 1, static_cast<int>(std::ceil(at + tol)));
    float m = 0;
    for (int x = a; x <= e; ++x) m = std::max(m, profile[x]);
    return m;
}

// The outer border in band b near `expected`: the outermost line of ink along much of the band,
// from a little outside the outline to a little inside it (`inward` +1 or -1), at most
// kBorderThickness of the side thick (a black square beside it is no part of it).
double borderIn(const RunProfiles& p, int b, double expected, int inward, double side) {
    const double shortest = kBorderRun * p.height(b);
    const int thickest = std::max(2, static_cast<int>(kBorderThickness * side));
    const int from = static_cast<int>(expected - inward * kBorderOutside * side);
    const int to = static_cast<int>(expected + inward * kBorderInside * side);
    const float* cover = p.profile(b, shortest);
    double best = 0;
    for (int x = std::min(from, to); x <= std::max(from, to); ++x)
        if (x >= 0 && x < p.width()) best = std::max<double>(best, cover[x]);
    if (best <= 0) return expected;
    for (int x = from; inward > 0 ? x <= to : x >= to; x += inward) {
        if (x < 0 || x >= p.width() || cover[x] < 0.6 * best) continue;
        // The middle of the run of strong columns that starts here.
        int end = x;
        while (end + inward >= 0 && end + inward < p.width() && std::abs(end - x) < thickest &&
               cover[end + inward] >= 0.6 * best)
            end += inward;
        return (x + end) / 2.0;
    }
    return expected;
}

// Where each line of `n` cells crosses each band: where it is darkest near where the count puts
// it (the borders `b0` and `b1` as found).
std::vector<std::vector<double>> placeLines(const RunProfiles& p, const std::vector<double>& b0,
                                            const std::vector<double>& b1, int n) {
    const int bands = p.bands();
    std::vector<std::vector<double>> lines(bands, std::vector<double>(n + 1));
    for (int b = 0; b < bands; ++b) {
        const double cell = (b1[b] - b0[b]) / n;
        const float* cover = p.profile(b, kLongRun * cell);
        lines[b][0] = b0[b];
        lines[b][n] = b1[b];
        for (int i = 1; i < n; ++i) {
            const double at = b0[b] + i * cell;
            const int a = std::max(0, static_cast<int>(at - kLineSearch * cell));
            const int e = std::min(p.width() - 1, static_cast<int>(at + kLineSearch * cell));
            double best = 0, sum = 0, weight = 0;
            for (int x = a; x <= e; ++x) best = std::max<double>(best, cover[x]);
            for (int x = a; x <= e; ++x) {
                const double c = cover[x];
                if (best > 0 && c >= 0.7 * best) {
                    sum += x * c;
                    weight += c;
                }
            }
            lines[b][i] = weight > 0 ? sum / weight : at;
        }
    }
    return lines;
}

// The share of the lines inside that are seen: a lattice has every line, where a count that fits
// only part of the outline (a grid in a frame of text, every other line of a finer grid) leaves
// lines unseen.
double linesSeen(const RunProfiles& p, const std::vector<std::vector<double>>& lines, int n,
                 double side) {
    if (n < 2) return 1.0;
    const int bands = p.bands();
    std::vector<double> cover(n - 1, 0.0);
    for (int b = 0; b < bands; ++b) {
        const double cell = (lines[b][n] - lines[b][0]) / n;
        const double tol = lineWindow(cell, side);
        const float* profile = p.profile(b, kLongRun * cell);
        for (int i = 1; i < n; ++i)
            cover[i - 1] += coverMax(profile, p.width(), lines[b][i], tol) / bands;
    }
    std::vector<double> sorted = cover;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    const auto seen = std::count_if(cover.begin(), cover.end(), [&](double c) {
        return c >= kSeenLine * typical && c >= kFaintestLine;
    });
    return static_cast<double>(seen) / (n - 1);
}

// A line or two may hide behind black squares; a tenth of them in a big grid.
bool enoughSeen(double seen, int n) {
    const int inside = n - 1;
    return inside <= 0 ||
           seen * inside >= inside - std::max(kLinesHidden, (1 - kLinesSeen) * inside) - 1e-9;
}

// How well `n` cells between the borders explain a band's profile: the lines where the count
// puts them, less the strongest line inside each cell. A count that divides the true one finds
// lines inside its cells; a multiple of it puts half its lines where there are none.
double countScore(const RunProfiles& p, int b, double b0, double b1, int n, double side,
                  double* on) {
    const double cell = (b1 - b0) / n;
    const double tol = lineWindow(cell, side);
    const double keepOff = std::max(2 * tol + 1, kCellEdge * cell);
    // A cell with no room between its lines cannot show that none is missing: not counted so.
    if (cell < 2 * keepOff + 1) return -1;
    const float* profile = p.profile(b, kLongRun * cell);
    double lines = 0, inside = 0;
    for (int i = 1; i < n; ++i) lines += coverMax(profile, p.width(), b0 + i * cell, tol);
    for (int i = 0; i < n; ++i) {
        const double from = b0 + i * cell + keepOff, to = b0 + (i + 1) * cell - keepOff;
        inside += to > from ? coverMax(profile, p.width(), (from + to) / 2, (to - from) / 2) : 0;
    }
    if (on) *on = n > 1 ? lines / (n - 1) : 0;
    return (n > 1 ? lines / (n - 1) : 0) - inside / n;
}

// How strong the lines a count `m` (a multiple of `n`) adds are against the lines of `n`, each
// looked for as a line of `m` cells: a count that divides the true one can score best by chance
// (its few lines happen to run unbroken) while the true count's other lines are as strong.
double addedLines(const RunProfiles& p, const std::vector<double>& b0,
                  const std::vector<double>& b1, int n, int m, double side) {
    const int k = m / n;
    double base = 0, added = 0;
    for (int b = 0; b < p.bands(); ++b) {
        const double cell = (b1[b] - b0[b]) / m;
        const float* profile = p.profile(b, kLongRun * cell);
        for (int i = 1; i < m; ++i) {
            const double c = coverMax(profile, p.width(), b0[b] + i * cell, lineWindow(cell, side));
            (i % k == 0 ? base : added) += c;
        }
    }
    const int bases = n - 1, adds = m - 1 - bases;
    return bases > 0 && adds > 0 && base > 0 ? (added / adds) / (base / bases) : 0;
}

// The count of cells between the borders, its score, and where each line crosses each band: the
// best scoring count whose lines are all there, or the largest multiple of it whose added lines
// are as strong as its own.
Axis readAxis(const RunProfiles& p, const cv::Mat& ink, double lo, double hi) {
    Axis axis;
    const int bands = p.bands();
    const double side = hi - lo;
    std::vector<double> b0(bands), b1(bands);
    // The ink only where the borders are looked for.
    const auto strip = [&](double at) {
        const int a = std::clamp(static_cast<int>(at - kBorderInside * side) - 1, 0, ink.cols - 1);
        const int e = std::clamp(static_cast<int>(at + kBorderInside * side) + 2, a + 1, ink.cols);
        return std::pair{a, RunProfiles(ink.colRange(a, e), bands)};
    };
    const auto [loAt, loInk] = strip(lo);
    const auto [hiAt, hiInk] = strip(hi);
    for (int b = 0; b < bands; ++b) {
        b0[b] = loAt + borderIn(loInk, b, lo - loAt, +1, side);
        b1[b] = hiAt + borderIn(hiInk, b, hi - hiAt, -1, side);
    }
    std::vector<double> scores(kMostCounted + 1, 0.0), ons(kMostCounted + 1, 0.0);
    std::vector<int> order;
    for (int n = kMinCells; n <= kMostCounted && side / n >= kSmallestCell; ++n) {
        double total = 0, on = 0;
        for (int b = 0; b < bands; ++b) {
            total += countScore(p, b, b0[b], b1[b], n, side, &on);
            ons[n] += on / bands;
        }
        scores[n] = total / bands;
        order.push_back(n);
    }
    std::sort(order.begin(), order.end(), [&](int a, int c) { return scores[a] > scores[c]; });
    for (int n : order) {
        if (scores[n] < kNearBest * scores[order.front()] || scores[n] <= 0) break;
        for (int m = kMostCounted / n * n; n <= kFewLines && m > n; m -= n)
            if (side / m >= kSmallestCell && scores[m] > 0 &&
                addedLines(p, b0, b1, n, m, side) >= kAddedLines) {
                n = m;
                break;
            }
        std::vector<std::vector<double>> lines = placeLines(p, b0, b1, n);
        const double seen = linesSeen(p, lines, n, side);
        if (!enoughSeen(seen, n)) continue;
        axis.count = n;
        axis.score = scores[n];
        axis.on = ons[n];
        axis.present = seen;
        axis.lines = std::move(lines);
        break;
    }
    return axis;
}

// A line's crossings with the bands that stray from the smooth course of the others are put back
// on it; so is a crossing where no line was seen.
void smoothLines(Axis& axis) {
    const int bands = static_cast<int>(axis.lines.size());
    if (bands < 3) return;
    for (int i = 0; i <= axis.count; ++i) {
        const double cell =
            (axis.lines[bands / 2].back() - axis.lines[bands / 2].front()) / axis.count;
        std::vector<double> v(bands);
        for (int b = 0; b < bands; ++b) v[b] = axis.lines[b][i];
        for (int b = 0; b < bands; ++b) {
            // The course of the others: a straight line through the neighbours either side.
            double expect;
            if (b == 0) expect = 2 * v[1] - v[2];
            else if (b == bands - 1) expect = 2 * v[b - 1] - v[b - 2];
            else expect = (v[b - 1] + v[b + 1]) / 2;
            if (std::abs(v[b] - expect) > kLineStray * cell) {
                // Believe the neighbours only when they agree with each other.
                std::vector<double> around;
                for (int k = std::max(0, b - 2); k <= std::min(bands - 1, b + 2); ++k)
                    if (k != b) around.push_back(v[k]);
                std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
                axis.lines[b][i] = around[around.size() / 2];
            }
        }
    }
}

// Where line i of an axis crosses the other axis at `t` (a position across the bands).
double lineAt(const Axis& a, int i, double t, double length) {
    const int bands = static_cast<int>(a.lines.size());
    const double f = t / length * bands - 0.5;
    const int b = std::clamp(static_cast<int>(std::floor(f)), 0, bands - 2);
    const double w = f - b;
    return a.lines[b][i] * (1 - w) + a.lines[b + 1][i] * w;
}

// The crossing of column line c with row line r, in the measuring picture.
cv::Point2d crossing(const Lattice& l, int c, int r) {
    const cv::Size size = l.measure.gray.size();
    cv::Point2d p(lineAt(l.cols, c, size.height / 2.0, size.height),
                  lineAt(l.rows, r, size.width / 2.0, size.width));
    for (int k = 0; k < 4; ++k) {
        p.x = lineAt(l.cols, c, p.y, size.height);
        p.y = lineAt(l.rows, r, p.x, size.width);
    }
    return p;
}

}  // namespace

Lattice readLattice(const Pyramid& pyr, const Quad& q) {
    Lattice l;
    l.measure = straighten(pyr, q);
    const cv::Mat& g = l.measure.gray;
    const cv::Rect2d& r = l.measure.grid;
    cv::Mat ink, inkAcross, across;
    cv::adaptiveThreshold(g, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          oddAtLeast3(std::max(g.cols, g.rows) / kInkWindowPart), kInk);
    l.cols = readAxis(RunProfiles(ridges(g), kBands), ink, r.x, r.x + r.width);
    // The rows only of an outline whose columns have lines.
    if (l.cols.count == 0 || l.cols.score < kMinLineScore) return l;
    cv::transpose(g, across);
    cv::transpose(ink, inkAcross);
    l.rows = readAxis(RunProfiles(ridges(across), kBands), inkAcross, r.y, r.y + r.height);
    l.found = l.rows.count > 0 && l.rows.score >= kMinLineScore;
    if (l.found) {
        smoothLines(l.cols);
        smoothLines(l.rows);
    }
    return l;
}

std::vector<cv::Point2d> crossings(const Lattice& l) {
    const int cols = l.cols.count, rows = l.rows.count;
    std::vector<cv::Point2d> at((rows + 1) * (cols + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            at[r * (cols + 1) + c] = apply(l.measure.toPicture, crossing(l, c, r));
    return at;
}

}  // namespace vekkura::import::gridfind
