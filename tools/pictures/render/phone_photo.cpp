#include "tools/pictures/render/phone_photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace vekkura::bench {
namespace {

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// Smooth random values over the frame: normal noise on a coarse lattice of `cells` (x, y)
// points, scaled up.
cv::Mat smoothNoise(cv::Size size, cv::Size cells, std::mt19937& rng) {
    cv::Mat coarse(std::max(2, cells.height), std::max(2, cells.width), CV_32F);
    std::normal_distribution<float> n(0, 1);
    for (float& v : cv::Mat_<float>(coarse)) v = n(rng);
    cv::Mat out;
    cv::resize(coarse, out, size, 0, 0, cv::INTER_CUBIC);
    return out;
}

// The table under the page, at a quarter of the frame's resolution; `mm` pixels of it per
// millimetre.
cv::Mat tableTexture(Table kind, cv::Size size, double mm, std::mt19937& rng) {
    const cv::Size fine(std::max(4, size.width / 6), std::max(4, size.height / 6));
    cv::Mat shade = 1.0f + 0.06f * smoothNoise(size, fine, rng) +
                    0.08f * smoothNoise(size, cv::Size(4, 5), rng);
    cv::Vec3f colour;
    switch (kind) {
    case Table::Wood: {
        colour = {static_cast<float>(uniform(rng, 45, 75)),
                  static_cast<float>(uniform(rng, 85, 120)),
                  static_cast<float>(uniform(rng, 130, 185))};
        // Grain along the planks, and the seams between them: long straight dark lines.
        const bool along = rng() % 2 == 0;
        const cv::Size grain = along ? cv::Size(size.width / 3, 6) : cv::Size(6, size.height / 3);
        shade += 0.14f * smoothNoise(size, grain, rng);
        const double plank = mm * uniform(rng, 90, 160);
        const double start = uniform(rng, 0, plank);
        for (double at = start; at < (along ? size.width : size.height); at += plank) {
            const int a = static_cast<int>(at), t = std::max(1, static_cast<int>(mm * 0.8));
            const cv::Rect seam =
                along ? cv::Rect(a, 0, t, size.height) : cv::Rect(0, a, size.width, t);
            shade(seam & cv::Rect(0, 0, size.width, size.height)) *= 0.55;
        }
        break;
    }
    case Table::Dark: {
        const float g = static_cast<float>(uniform(rng, 35, 70));
        colour = {g, g * 1.02f, g * 1.05f};
        break;
    }
    case Table::Light: {
        const float g = static_cast<float>(uniform(rng, 150, 205));
        colour = {g * 0.92f, g * 0.97f, g};
        break;
    }
    case Table::Cloth: {
        // Gingham: squares of two colours and their crossings, slightly turned.
        colour = {static_cast<float>(uniform(rng, 120, 230)),
                  static_cast<float>(uniform(rng, 120, 230)),
                  static_cast<float>(uniform(rng, 120, 230))};
        const double period = mm * uniform(rng, 10, 30), turn = uniform(rng, -0.2, 0.2);
        const double c = std::cos(turn), s = std::sin(turn);
        for (int y = 0; y < size.height; ++y) {
            float* row = shade.ptr<float>(y);
            for (int x = 0; x < size.width; ++x) {
                const double u = (x * c + y * s) / period, v = (y * c - x * s) / period;
                const int bands =
                    (static_cast<int>(std::floor(u)) & 1) + (static_cast<int>(std::floor(v)) & 1);
                row[x] *= 1.0f - 0.28f * bands;
            }
        }
        break;
    }
    }
    cv::Mat out(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y) {
        const float* s = shade.ptr<float>(y);
        cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
        for (int x = 0; x < size.width; ++x)
            for (int k = 0; k < 3; ++k) o[x][k] = cv::saturate_cast<uchar>(colour[k] * s[x]);
    }
    return out;
}

// The page lifted towards one of its edges, as a page of a magazine lies: seen from above, the
// lifted part comes nearer the camera (so it looks larger, and rows across it bow) and slants
// (so it looks shorter). Maps the flat page to how it looks, and back.
class Curl {
public:
    Curl(cv::Size page, double amount, double camera, std::mt19937& rng)
        : across_(rng() % 2 == 0), far_(rng() % 2 == 0) {
        len_ = across_ ? page.width : page.height;
        centre_ = cv::Point2d(page.width / 2.0, page.height / 2.0);
        if (amount <= 0) return;
        lift_ = amount;
        reach_ = len_ * uniform(rng, 0.3, 0.7);
        bow_ = amount * uniform(rng, 0.0, 0.4);
        // Where each point of the page lands along the axis: the slanted part is foreshortened.
        constexpr int n = 1024;
        flat_.resize(n);
        seen_.resize(n);
        double a = len_;
        for (int i = n - 1; i >= 0; --i) {
            const double t = len_ * i / (n - 1);
            flat_[i] = t;
            seen_[i] = a;
            const double slope = camera * (height(t + 0.5) - height(t - 0.5));
            a -= std::cos(std::atan(slope)) * len_ / (n - 1);
        }
    }

    // From how the page looks to where that point is on the flat page.
    cv::Point2d back(cv::Point2d seen) const {
        if (lift_ <= 0) return seen;
        double along = across_ ? seen.x : seen.y, other = across_ ? seen.y : seen.x;
        const double ca = across_ ? centre_.x : centre_.y, co = across_ ? centre_.y : centre_.x;
        double q = along, m = 1;
        for (int i = 0; i < 5; ++i) {
            m = 1 + height(fromEdge(q));
            const double projected = ca + (along - ca) / m;
            q = unshorten(projected);
        }
        other = co + (other - co) / m;
        return across_ ? cv::Point2d(q, other) : cv::Point2d(other, q);
    }

    // From a point of the flat page to where it is seen.
    cv::Point2d forward(cv::Point2d flat) const {
        if (lift_ <= 0) return flat;
        const double along = across_ ? flat.x : flat.y, other = across_ ? flat.y : flat.x;
        const double ca = across_ ? centre_.x : centre_.y, co = across_ ? centre_.y : centre_.x;
        const double m = 1 + height(fromEdge(along));
        const double a = ca + (shorten(along) - ca) * m, o = co + (other - co) * m;
        return across_ ? cv::Point2d(a, o) : cv::Point2d(o, a);
    }

private:
    double fromEdge(double q) const { return far_ ? len_ - q : q; }
    // Where the flat position `q` lands along the axis, foreshortened.
    double shorten(double q) const {
        const double t = std::clamp(far_ ? len_ - q : q, 0.0, len_);
        const auto it = std::lower_bound(flat_.begin(), flat_.end(), t);
        const std::size_t i = std::clamp<std::size_t>(it - flat_.begin(), 1, flat_.size() - 1);
        const double f = (t - flat_[i - 1]) / std::max(1e-9, flat_[i] - flat_[i - 1]);
        const double a = seen_[i - 1] + f * (seen_[i] - seen_[i - 1]);
        return far_ ? len_ - a : a;
    }
    // The height above the table, as a share of the camera's distance.
    double height(double t) const {
        const double edge = t < reach_ ? lift_ * std::pow(1 - t / reach_, 2) : 0;
        return edge + bow_ * std::sin(CV_PI * std::clamp(t / len_, 0.0, 1.0));
    }
    // The flat position whose foreshortened position is `p`.
    double unshorten(double p) const {
        const double a = far_ ? len_ - p : p;
        const auto it = std::lower_bound(seen_.begin(), seen_.end(), a);
        double t;
        if (it == seen_.begin()) t = flat_.front() - (seen_.front() - a);
        else if (it == seen_.end()) t = flat_.back() + (a - seen_.back());
        else {
            const std::size_t i = it - seen_.begin();
            const double f = (a - seen_[i - 1]) / std::max(1e-9, seen_[i] - seen_[i - 1]);
            t = flat_[i - 1] + f * (flat_[i] - flat_[i - 1]);
        }
        return far_ ? len_ - t : t;
    }

    bool across_, far_;
    double len_ = 0, lift_ = 0, reach_ = 1, bow_ = 0;
    cv::Point2d centre_;
    std::vector<double> flat_, seen_;
};

cv::Point2d apply(const cv::Matx33d& h, cv::Point2d p) {
    const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
    return {v[0] / v[2], v[1] / v[2]};
}

// Where the page lands in the frame: scaled, turned about the anchor (the page's middle, or the
// grid's for a close-up), moved, and seen at a slant; none when what must be seen (the page, or
// the grid of a close-up) does not fit.
std::optional<cv::Matx33d> placed(const PrintedPage& page, const PhotoStyle& st, double scale,
                                  const Curl& curl, std::mt19937& rng) {
    const cv::Size frame(st.width, st.height);
    const cv::Rect2d whole(0, 0, page.picture.cols, page.picture.rows);
    const cv::Rect2d& keep = st.closeUp ? page.gridBox : whole;
    const cv::Point2d anchor(keep.x + keep.width / 2, keep.y + keep.height / 2);
    const double a = st.rotation * CV_PI / 180, c = std::cos(a) * scale, s = std::sin(a) * scale;
    const double w = (std::abs(c) * keep.width + std::abs(s) * keep.height),
                 h = (std::abs(s) * keep.width + std::abs(c) * keep.height);
    const double freeX = std::max(0.0, (frame.width - w) / 2),
                 freeY = std::max(0.0, (frame.height - h) / 2);
    // Points along the edge of what must be seen, as the curl puts them.
    std::vector<cv::Point2d> edge;
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0;
        for (const cv::Point2d p : {cv::Point2d(keep.x + f * keep.width, keep.y),
                                    cv::Point2d(keep.x + f * keep.width, keep.y + keep.height),
                                    cv::Point2d(keep.x, keep.y + f * keep.height),
                                    cv::Point2d(keep.x + keep.width, keep.y + f * keep.height)})
            edge.push_back(curl.forward(p));
    }
    for (int tries = 0; tries < 40; ++tries) {
        const cv::Point2d at(frame.width / 2.0 + uniform(rng, -0.8, 0.8) * freeX,
                             frame.height / 2.0 + uniform(rng, -0.8, 0.8) * freeY);
        const cv::Matx33d place(c, -s, at.x - (c * anchor.x - s * anchor.y), s, c,
                                at.y - (s * anchor.x + c * anchor.y), 0, 0, 1);
        const double p = st.perspective * (tries < 30 ? 1.0 : 0.0);
        std::array<cv::Point2f, 4> from = {cv::Point2f(0, 0), cv::Point2f(frame.width, 0),
                                           cv::Point2f(frame.width, frame.height),
                                           cv::Point2f(0, frame.height)};
        std::array<cv::Point2f, 4> to = from;
        for (cv::Point2f& q : to)
            q += cv::Point2f(static_cast<float>(uniform(rng, -p, p) * frame.width),
                             static_cast<float>(uniform(rng, -p, p) * frame.height));
        const cv::Mat slant = cv::getPerspectiveTransform(from.data(), to.data());
        const cv::Matx33d h = cv::Matx33d(slant) * place;
        // What must be seen stays in the frame.
        bool inside = true;
        for (const cv::Point2d& q : edge) {
            const cv::Point2d f = apply(h, q);
            inside = inside && f.x > 0.01 * frame.width && f.x < 0.99 * frame.width &&
                     f.y > 0.01 * frame.height && f.y < 0.99 * frame.height;
        }
        if (inside) return h;
    }
    return std::nullopt;
}

// Where the page lands in the frame, with what must be seen inside it; `scale` is made smaller
// when it cannot be.
cv::Matx33d placement(const PrintedPage& page, const PhotoStyle& st, double& scale,
                      const Curl& curl, std::mt19937& rng) {
    for (;; scale *= 0.95) {
        const auto h = placed(page, st, scale, curl, rng);
        if (h) return *h;
    }
}

double frameScale(const PhotoStyle& st, cv::Size2d page, cv::Size2d grid) {
    if (st.closeUp)
        return std::min(st.share * st.width / grid.width, 0.95 * st.height / grid.height);
    return std::min(st.share * st.height / page.height, 0.96 * st.width / page.width);
}

}  // namespace

PhotoStyle randomPhotoStyle(bool closeUp, std::mt19937& rng, int scale) {
    PhotoStyle s;
    const bool landscape = closeUp && rng() % 4 == 0;
    s.width = (landscape ? 4032 : 3024) * scale;
    s.height = (landscape ? 3024 : 4032) * scale;
    s.closeUp = closeUp;
    s.share = closeUp ? uniform(rng, 0.7, 0.92) : uniform(rng, 0.6, 0.9);
    s.rotation = uniform(rng, -5, 5);
    s.perspective = uniform(rng, 0, 0.05);
    s.curl = rng() % 3 == 0 ? 0.0 : uniform(rng, 0.01, 0.05);
    s.shadow = rng() % 2 == 0 ? uniform(rng, 0.2, 0.45) : 0.0;
    s.light = uniform(rng, 0.05, 0.3);
    s.blur = uniform(rng, 0.6, 1.4) * scale;
    s.noise = uniform(rng, 3, 8);
    s.quality = 70;
    s.table = static_cast<Table>(rng() % 4);
    return s;
}

double photoDpi(const PhotoStyle& style, const PageGeometry& page) {
    return 25.4 * frameScale(style, page.size, page.grid.size());
}

namespace {

// Where each frame pixel shows the page, the light and the page's shadow on the table, on a
// coarse lattice of kCoarseStep pixels; smooth enough to be filled in between.
constexpr int kCoarseStep = 8;
struct Coarse {
    cv::Mat us, vs;   // the page's pixel seen
    cv::Mat light;    // the light falling on the frame, with the soft shadow
    cv::Mat dropped;  // the page's own shadow on the table
};

Coarse coarseView(const PrintedPage& page, const PhotoStyle& st, const Curl& curl,
                  const cv::Matx33d& toPage, std::mt19937& rng) {
    const cv::Size frame(st.width, st.height);
    const cv::Size pageSize = page.picture.size();
    constexpr int step = kCoarseStep;
    const cv::Size coarse(frame.width / step + 2, frame.height / step + 2);
    Coarse c;
    c.us.create(coarse, CV_32F);
    c.vs.create(coarse, CV_32F);
    c.light.create(coarse, CV_32F);
    cv::Mat cover(coarse, CV_32F);
    const double dir = uniform(rng, 0, 2 * CV_PI);
    const cv::Point2d fall(std::cos(dir), std::sin(dir));
    // The soft shadow: a hand's or the phone's, a half-plane with a wide soft edge through a point
    // near the middle of the frame.
    const double sdir = uniform(rng, 0, 2 * CV_PI);
    const cv::Point2d sn(std::cos(sdir), std::sin(sdir));
    const cv::Point2d sp(frame.width * uniform(rng, 0.3, 0.7),
                         frame.height * uniform(rng, 0.3, 0.7));
    const double soft = std::max(frame.width, frame.height) * uniform(rng, 0.04, 0.12);
    const double diag = std::hypot(frame.width, frame.height);
    for (int y = 0; y < coarse.height; ++y)
        for (int x = 0; x < coarse.width; ++x) {
            const cv::Point2d f(x * step, y * step);
            const cv::Point2d q = curl.back(apply(toPage, f));
            c.us.at<float>(y, x) = static_cast<float>(q.x);
            c.vs.at<float>(y, x) = static_cast<float>(q.y);
            const bool in = q.x >= 0 && q.y >= 0 && q.x < pageSize.width && q.y < pageSize.height;
            cover.at<float>(y, x) = in ? 1.0f : 0.0f;
            const cv::Point2d d = f - cv::Point2d(frame.width / 2.0, frame.height / 2.0);
            const double r2 = (d.x * d.x + d.y * d.y) / (diag * diag / 4);
            double l =
                (1 - st.light * (0.5 + (d.x * fall.x + d.y * fall.y) / diag)) * (1 - 0.18 * r2);
            const double side = ((f - sp).x * sn.x + (f - sp).y * sn.y) / soft;
            l *= 1 - st.shadow * 0.5 * (1 + std::tanh(side));
            c.light.at<float>(y, x) = static_cast<float>(l);
        }
    // The page's own shadow on the table, a little off its edge.
    cv::GaussianBlur(cover, c.dropped, cv::Size(0, 0), std::max(1.0, frame.width * 0.006 / step));
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 2, 0, 1, 3);
    cv::warpAffine(c.dropped, c.dropped, shift, coarse);
    return c;
}

// The colours of the paper and of the ink, as the phone sees them.
struct Colours {
    cv::Vec3f paper, ink;
};

// The photo, band by band of kBand rows: the page where it is seen, the table around it, both in
// the light; `scale` frame pixels to a page pixel soften the page's edge.
constexpr int kBand = 256;
void compose(const PrintedPage& page, const Coarse& c, const cv::Mat& table, const Colours& colours,
             double scale, const cv::Size frame, cv::Mat& photo) {
    const cv::Size pageSize = page.picture.size();
    constexpr int step = kCoarseStep, band = kBand;
    cv::Mat mapX(band, frame.width, CV_32F), mapY(band, frame.width, CV_32F),
        lit(band, frame.width, CV_32F), drop(band, frame.width, CV_32F), seen;
    for (int y0 = 0; y0 < frame.height; y0 += band) {
        const int rows = std::min(band, frame.height - y0);
        for (int y = 0; y < rows; ++y) {
            const double cy = static_cast<double>(y0 + y) / step;
            const int iy = static_cast<int>(cy);
            const float fy = static_cast<float>(cy - iy);
            for (int x = 0; x < frame.width; ++x) {
                const double cx = static_cast<double>(x) / step;
                const int ix = static_cast<int>(cx);
                const float fx = static_cast<float>(cx - ix);
                const auto mix = [&](const cv::Mat& m) {
                    const float a = m.at<float>(iy, ix), b = m.at<float>(iy, ix + 1),
                                c = m.at<float>(iy + 1, ix), d = m.at<float>(iy + 1, ix + 1);
                    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
                };
                mapX.at<float>(y, x) = mix(c.us);
                mapY.at<float>(y, x) = mix(c.vs);
                lit.at<float>(y, x) = mix(c.light);
                drop.at<float>(y, x) = mix(c.dropped);
            }
        }
        cv::remap(page.picture, seen, mapX.rowRange(0, rows), mapY.rowRange(0, rows),
                  cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
        for (int y = 0; y < rows; ++y) {
            const uchar* g = seen.ptr<uchar>(y);
            const cv::Vec3b* t = table.ptr<cv::Vec3b>(y0 + y);
            cv::Vec3b* o = photo.ptr<cv::Vec3b>(y0 + y);
            for (int x = 0; x < frame.width; ++x) {
                const float u = mapX.at<float>(y, x), v = mapY.at<float>(y, x);
                const float edge = std::min({u, v, pageSize.width - u, pageSize.height - v});
                const float alpha = std::clamp(edge * static_cast<float>(scale) + 0.5f, 0.0f, 1.0f);
                const float shade = 1.0f - 0.45f * drop.at<float>(y, x);
                const float l = lit.at<float>(y, x), gv = g[x] / 255.0f;
                for (int k = 0; k < 3; ++k) {
                    const float onPage = colours.ink[k] + (colours.paper[k] - colours.ink[k]) * gv;
                    const float v3 = (alpha * onPage + (1 - alpha) * t[x][k] * shade) * l;
                    o[x][k] = cv::saturate_cast<uchar>(v3);
                }
            }
        }
    }
}

// The sensor's noise, band by band.
void addNoise(cv::Mat& photo, double sigma, std::mt19937& rng) {
    cv::RNG noise(rng());
    cv::Mat n(kBand, photo.cols, CV_16SC3), wide;
    for (int y0 = 0; y0 < photo.rows; y0 += kBand) {
        const int rows = std::min(kBand, photo.rows - y0);
        cv::Mat part = photo.rowRange(y0, y0 + rows);
        noise.fill(n, cv::RNG::NORMAL, 0, sigma);
        part.convertTo(wide, CV_16SC3);
        wide += n.rowRange(0, rows);
        wide.convertTo(part, CV_8UC3);
    }
}

}  // namespace

cv::Mat takePhoto(const PrintedPage& page, const PhotoStyle& st, std::mt19937& rng) {
    const cv::Size frame(st.width, st.height);
    const cv::Size pageSize = page.picture.size();
    // The page was drawn at the frame's scale: one page pixel is about one frame pixel.
    double scale = frameScale(st, cv::Size2d(pageSize), page.gridBox.size());
    const double camera =
        1.3 * std::max(pageSize.width, pageSize.height) * (st.closeUp ? 0.7 : 1.0);
    const Curl curl(pageSize, st.curl, camera, rng);
    const cv::Matx33d toFrame = placement(page, st, scale, curl, rng);
    const Coarse coarse = coarseView(page, st, curl, toFrame.inv(), rng);
    // The table at a quarter of the frame's resolution, so many of its pixels to a millimetre.
    const double tableMm = 0.25 * scale * page.dpi / 25.4;
    cv::Mat table;
    cv::resize(tableTexture(st.table, cv::Size(frame.width / 4, frame.height / 4), tableMm, rng),
               table, frame, 0, 0, cv::INTER_LINEAR);
    Colours colours;
    colours.paper = cv::Vec3f(static_cast<float>(uniform(rng, 215, 238)),
                              static_cast<float>(uniform(rng, 225, 242)),
                              static_cast<float>(uniform(rng, 230, 248)));
    colours.ink = cv::Vec3f(static_cast<float>(uniform(rng, 20, 45)),
                            static_cast<float>(uniform(rng, 20, 45)),
                            static_cast<float>(uniform(rng, 25, 50)));
    cv::Mat photo(frame, CV_8UC3);
    compose(page, coarse, table, colours, scale, frame, photo);
    if (st.blur > 0) cv::GaussianBlur(photo, photo, cv::Size(0, 0), st.blur);
    if (st.noise > 0) addNoise(photo, st.noise, rng);
    return photo;
}

std::vector<std::uint8_t> encodeJpeg(const cv::Mat& picture, int quality) {
    std::vector<std::uint8_t> bytes;
    cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_QUALITY, quality});
    return bytes;
}

}  // namespace vekkura::bench
