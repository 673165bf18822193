#include "import/read/glyph_boxes.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

// Grouping: pieces that overlap across by more than half the narrower one's width are one digit
// when they overlap down by less than half the shorter one's height, or when the shorter is
// less than kPieceOfDigit of the number's height.
constexpr double kPieceOfDigit = 0.75;

// A group wider than kWide of the number's height holds two digits run together and is cut at
// its thinnest column between kCutFrom and kCutTo of its width.
constexpr double kWide = 0.85;
constexpr double kCutFrom = 0.3, kCutTo = 0.7;
// Other cuts tried when the reader is unsure: anywhere between kTryFrom and kTryTo of a group.
constexpr double kTryFrom = 0.2, kTryTo = 0.8;
constexpr int kTrySteps = 20;

// The first way is kept when the reader gives each of its glyphs at least this probability.
constexpr float kSureWay = 0.9f;
// Another way must be this many times likelier than the first to be taken instead: the first
// way is how print looks most often.
constexpr float kLikelier = 1.2f;

// The pieces grouped into digits. Boxes of neighbouring digits may overlap a little (a slanted
// 7, a 1 close by); the pieces of a digit broken apart lie across one another, and one above the
// other or one shorter than a digit.
std::vector<cv::Rect> groupPieces(const std::vector<cv::Rect>& pieces) {
    int lineHeight = 0;
    for (const cv::Rect& p : pieces) lineHeight = std::max(lineHeight, p.height);
    std::vector<cv::Rect> groups;
    for (const cv::Rect& r : pieces) {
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
    return cv::boundingRect(points) + within.tl();
}

// The group cut in two at column `cut` of it: the two sides' tight boxes, or none when a side
// holds no ink.
std::vector<cv::Rect> cutAt(const cv::Mat& mask, const cv::Rect& g, int cut) {
    std::vector<cv::Rect> halves;
    for (const cv::Rect part :
         {cv::Rect(g.x, g.y, cut, g.height), cv::Rect(g.x + cut, g.y, g.width - cut, g.height)}) {
        const cv::Rect tight = inkBox(mask, part);
        if (tight.area() == 0) return {};
        halves.push_back(tight);
    }
    return halves;
}

// The group cut in two at its thinnest column between `from` and `to` (shares of its width).
std::vector<cv::Rect> cutApart(const cv::Mat& mask, const cv::Rect& g, double from, double to) {
    cv::Mat columns;
    cv::reduce(mask(g), columns, 0, cv::REDUCE_SUM, CV_32F);
    const int a = static_cast<int>(g.width * from), b = static_cast<int>(g.width * to);
    int cut = g.width / 2;
    for (int x = a; x <= b; ++x)
        if (columns.at<float>(0, x) < columns.at<float>(0, cut)) cut = x;
    return cutAt(mask, g, cut);
}

struct Way {
    std::vector<cv::Rect> boxes;
    std::vector<GlyphGuess> read;
    float likelihood = 0;  // the product of the glyphs' probabilities; 0 for more than two
};

Way readWay(std::vector<cv::Rect> boxes, const cv::Mat& ink) {
    Way w;
    w.boxes = std::move(boxes);
    w.likelihood = w.boxes.empty() || w.boxes.size() > 2 ? 0.0f : 1.0f;
    for (const cv::Rect& b : w.boxes) {
        w.read.push_back(classifyGlyph(glyphInput(ink, b)));
        w.likelihood *= w.read.back().probability;
    }
    return w;
}

// The first way: the groups, those as wide as two digits cut apart unless the reader is sure of
// the whole and surer of it than of the two sides (a wide 4 or 8 is no two digits).
std::vector<cv::Rect> firstWay(const std::vector<cv::Rect>& groups, const cv::Mat& mask,
                               const cv::Mat& ink, int digitHeight, bool withReader) {
    std::vector<cv::Rect> boxes;
    for (const cv::Rect& g : groups) {
        std::vector<cv::Rect> halves = g.width > kWide * digitHeight
                                           ? cutApart(mask, g, kCutFrom, kCutTo)
                                           : std::vector<cv::Rect>{};
        if (!halves.empty() && withReader) {
            const Way whole = readWay({g}, ink), apart = readWay(halves, ink);
            if (whole.likelihood >= kSureWay && whole.likelihood >= apart.likelihood)
                halves.clear();
        }
        if (halves.empty()) boxes.push_back(g);
        else boxes.insert(boxes.end(), halves.begin(), halves.end());
    }
    return boxes;
}

// The other ways the groups (left to right) make one or two digits: all as one, all as one cut
// in two at any column between kTryFrom and kTryTo of it (in steps of kTrySteps of it; the
// thinnest column is not always between the digits of two run together), or the first k as one
// digit and the rest as another.
std::vector<std::vector<cv::Rect>> otherWays(const std::vector<cv::Rect>& groups,
                                             const cv::Mat& mask) {
    std::vector<std::vector<cv::Rect>> ways;
    cv::Rect all = groups[0];
    for (const cv::Rect& g : groups) all |= g;
    ways.push_back({all});
    const int step = std::max(1, all.width / kTrySteps);
    for (int x = static_cast<int>(all.width * kTryFrom); x <= all.width * kTryTo; x += step)
        if (std::vector<cv::Rect> halves = cutAt(mask, all, x);
            !halves.empty() && std::find(ways.begin(), ways.end(), halves) == ways.end())
            ways.push_back(halves);
    for (std::size_t k = 1; k < groups.size(); ++k) {
        cv::Rect left = groups[0], right = groups[k];
        for (std::size_t i = 0; i < k; ++i) left |= groups[i];
        for (std::size_t i = k; i < groups.size(); ++i) right |= groups[i];
        ways.push_back({left, right});
    }
    return ways;
}

}  // namespace

NumberGlyphs numberGlyphs(const std::vector<cv::Rect>& pieces, const cv::Mat& mask,
                          const cv::Mat& ink, bool withReader) {
    cv::Rect number = pieces[0];
    for (const cv::Rect& p : pieces) number |= p;
    const std::vector<cv::Rect> groups = groupPieces(pieces);
    NumberGlyphs out;
    if (!withReader) {
        out.boxes = firstWay(groups, mask, ink, number.height, false);
        return out;
    }
    Way best = readWay(firstWay(groups, mask, ink, number.height, true), ink);
    const bool sure = best.boxes.size() <= 2 &&
                      std::all_of(best.read.begin(), best.read.end(),
                                  [](const GlyphGuess& g) { return g.probability >= kSureWay; });
    if (!sure) {
        const float first = best.likelihood;
        // Groups joined into one glyph as wide as two digits are two digits, whatever the reader
        // makes of the joined glyph.
        const auto tooWide = [&](const cv::Rect& b) {
            return b.width > kWide * number.height &&
                   std::none_of(groups.begin(), groups.end(),
                                [&](const cv::Rect& g) { return (g & b) == b; });
        };
        for (std::vector<cv::Rect>& boxes : otherWays(groups, mask)) {
            if (boxes == best.boxes || std::any_of(boxes.begin(), boxes.end(), tooWide)) continue;
            Way w = readWay(std::move(boxes), ink);
            if (w.likelihood > std::max(best.likelihood, first * kLikelier)) best = std::move(w);
        }
    }
    out.boxes = std::move(best.boxes);
    out.read = std::move(best.read);
    return out;
}

}  // namespace vekkura::import
