#include "import/read/answer_strip.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "import/grid/cell_cut.h"
#include "import/read/kana_classifier.h"

namespace vekkura::import {

namespace {

// Where the strip is looked for: from kStripFrom to kStripTo cells under the grid, and
// kStripAside cells beyond it on either side; straightened at kStripCell pixels a cell.
constexpr double kStripFrom = 0.1, kStripTo = 30.0, kStripAside = 1.0, kStripCell = 56.0;
// The strip's rules: dark runs at least kRuleRun of a cell long; the threshold's window is
// half a cell, and ink kRuleInk grey levels under its mean.
constexpr double kRuleRun = 0.7, kRuleInk = 10;
// A box's two parts are the paper the rules enclose: the number's part kTopLeast to kTopMost as
// high as it is wide, the kana's kKanaLeast to kKanaMost, each kBoxLeast to kBoxMost of a cell
// wide and at least kFilled of its box paper; the two one above the other, within kAlign of
// their width.
constexpr double kTopLeast = 0.25, kTopMost = 0.8, kKanaLeast = 0.7, kKanaMost = 1.5;
constexpr double kBoxLeast = 0.4, kBoxMost = 1.4, kFilled = 0.75, kAlign = 0.2;
// Fewer boxes than this are no answer strip.
constexpr std::size_t kFewestBoxes = 3;
// Boxes whose tops are within kSameRow of their width are in one row.
constexpr double kSameRow = 0.3;
// A part's inside: kInset of its side off each rule.
constexpr double kInset = 0.1;
// The kana's part holds a given when its ink stands at least kKanaInk of the part high.
constexpr double kKanaInk = 0.25;
// The number over a given is believed as read when the reader is this sure of it; else the
// box's place in the strip says it, and counts kPlaceOnly as sure unless the reading agrees.
constexpr float kSureNumber = 0.9f, kPlaceOnly = 0.8f;

struct StripBox {
    cv::Rect top, kana;
};

float paperOf(const cv::Mat& roi) {
    std::vector<uchar> v(roi.begin<uchar>(), roi.end<uchar>());
    if (v.empty()) return 255.0f;
    const auto at = v.begin() + v.size() * 9 / 10;
    std::nth_element(v.begin(), at, v.end());
    return std::max(40.0f, static_cast<float>(*at));
}

cv::Rect inset(const cv::Rect& r) {
    const int dx = static_cast<int>(r.width * kInset), dy = static_cast<int>(r.height * kInset);
    return {r.x + dx, r.y + dy, std::max(1, r.width - 2 * dx), std::max(1, r.height - 2 * dy)};
}

// The strip's boxes, in the order of their numbers: row by row, left to right.
std::vector<StripBox> findBoxes(const cv::Mat& strip) {
    const int cell = static_cast<int>(kStripCell);
    cv::Mat bin, across, down, rules;
    cv::adaptiveThreshold(strip, bin, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          (cell / 2) | 1, kRuleInk);
    const int run = static_cast<int>(kRuleRun * cell);
    cv::morphologyEx(bin, across, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(run, 1)));
    cv::morphologyEx(bin, down, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, run)));
    if (cv::countNonZero(across) == 0 || cv::countNonZero(down) == 0) return {};
    cv::bitwise_or(across, down, rules);
    cv::dilate(rules, rules, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::Mat paper = rules == 0, labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(paper, labels, stats, centroids, 4, CV_32S);
    std::vector<cv::Rect> tops, kanas;
    for (int i = 1; i < n; ++i) {
        const cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                         stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
        if (r.x == 0 || r.y == 0 || r.br().x >= strip.cols || r.br().y >= strip.rows) continue;
        if (r.width < kBoxLeast * cell || r.width > kBoxMost * cell) continue;
        if (stats.at<int>(i, cv::CC_STAT_AREA) < kFilled * r.area()) continue;
        const double tall = static_cast<double>(r.height) / r.width;
        if (tall >= kTopLeast && tall <= kTopMost) tops.push_back(r);
        if (tall >= kKanaLeast && tall <= kKanaMost) kanas.push_back(r);
    }
    std::vector<StripBox> boxes;
    for (const cv::Rect& t : tops)
        for (const cv::Rect& k : kanas) {
            const double slack = kAlign * t.width;
            if (std::abs(k.x - t.x) <= slack && std::abs(k.width - t.width) <= slack &&
                k.y >= t.br().y && k.y - t.br().y <= slack) {
                boxes.push_back({t, k});
                break;
            }
        }
    if (boxes.size() < kFewestBoxes) return {};
    std::sort(boxes.begin(), boxes.end(),
              [](const StripBox& a, const StripBox& b) { return a.top.y < b.top.y; });
    // Row by row: a box starts a new row when its top is well under the row's first.
    std::vector<StripBox> ordered;
    for (std::size_t i = 0; i < boxes.size();) {
        std::size_t j = i;
        while (j < boxes.size() && boxes[j].top.y - boxes[i].top.y <= kSameRow * boxes[i].top.width)
            ++j;
        std::sort(boxes.begin() + i, boxes.begin() + j,
                  [](const StripBox& a, const StripBox& b) { return a.top.x < b.top.x; });
        ordered.insert(ordered.end(), boxes.begin() + i, boxes.begin() + j);
        i = j;
    }
    return ordered;
}

struct StripNumber {
    int number = 0;  // 0 when none was read
    bool sure = false;
};

// The number printed in a box's top.
StripNumber readNumber(const cv::Mat& strip, const cv::Rect& top) {
    const cv::Mat roi = strip(inset(top));
    const CellCut cut = cutCell(roi, paperOf(roi), top.width);
    StripNumber n;
    if (cut.black || cut.read.empty() || cut.read.size() > 2) return n;
    n.sure = !cut.doubtful;
    for (const GlyphGuess& g : cut.read) {
        n.sure = n.sure && g.probability >= kSureNumber && g.checkDigit == g.digit;
        n.number = n.number * 10 + g.digit;
    }
    return n;
}

bool holdsKana(const cv::Mat& roi, float paper) {
    cv::Mat dark;
    cv::threshold(roi, dark, paper * 0.6, 255, cv::THRESH_BINARY_INV);
    std::vector<cv::Point> points;
    cv::findNonZero(dark, points);
    return !points.empty() && cv::boundingRect(points).height >= kKanaInk * roi.rows;
}

}  // namespace

std::vector<StripGiven> readAnswerStrip(const cv::Mat& gray, const cv::Mat& toFlat,
                                        cv::Size gridSize, int cols) {
    if (toFlat.empty() || cols <= 0) return {};
    const double cell = static_cast<double>(gridSize.width) / cols, scale = kStripCell / cell;
    const int width = static_cast<int>((gridSize.width + 2 * kStripAside * cell) * scale);
    const int height = static_cast<int>(kStripTo * kStripCell);
    const cv::Mat place = (cv::Mat_<double>(3, 3) << scale, 0, kStripAside * cell * scale, 0, scale,
                           -(gridSize.height + kStripFrom * cell) * scale, 0, 0, 1);
    cv::Mat strip;
    cv::warpPerspective(gray, strip, place * toFlat, cv::Size(width, height), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(255));
    const std::vector<StripBox> boxes = findBoxes(strip);
    std::vector<StripGiven> givens;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const cv::Mat roi = strip(inset(boxes[i].kana));
        const float paper = paperOf(roi);
        if (!holdsKana(roi, paper)) continue;
        StripGiven g;
        // The box's place says its number unless the reader is sure of another; a number known
        // from the place alone is less sure.
        const int place = static_cast<int>(i) + 1;
        const StripNumber read = readNumber(strip, boxes[i].top);
        g.number = read.sure && read.number > 0 ? read.number : place;
        g.shape = inkShape(roi, paper, static_cast<int>(kStripCell));
        const KanaGuess kana = classifyKana(g.shape);
        g.kana = kana.kana;
        g.confidence = kana.probability * (read.sure || read.number == place ? 1.0f : kPlaceOnly);
        givens.push_back(std::move(g));
    }
    return givens;
}

}  // namespace vekkura::import
