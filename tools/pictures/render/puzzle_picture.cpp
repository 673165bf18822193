/*
 * Draws number grids as printed pages with Qt and hands them on as 8-bit grey OpenCV matrices,
 * which the spoiling steps then turn, slant, shade, blur, roughen or recompress. A grid goes
 * through printGrid first and spoil second; encode makes the file bytes and also serves the JPEG
 * step. Random choices come from the caller's generator, so adding or moving a draw changes the
 * pictures that follow from a seed.
 */
#include "tools/pictures/render/puzzle_picture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace vekkura::bench {

// A 1 x 3 grid holding 12, 0, 5 gives "1 3" and then "12 # 5". Note that at() takes the column
// before the row.
void writeContents(const std::string& path, const PrintedGrid& g) {
    std::ofstream out(path);
    out << g.rows << ' ' << g.cols << '\n';
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c)
            out << (c ? " " : "") << (g.at(c, r) ? std::to_string(g.at(c, r)) : "#");
        out << '\n';
    }
}

PrintedGrid randomGrid(std::mt19937& rng, int rows, int cols) {
    PrintedGrid g{rows, cols, std::vector<int>(rows * cols)};
    std::uniform_int_distribution<int> number(1, 99), six(0, 5);
    for (int& n : g.numbers) n = six(rng) == 0 ? 0 : number(rng);
    return g;
}

namespace {

double mm(double v, int dpi) { return v / 25.4 * dpi; }

QString pageLine(std::mt19937& rng, int chars) {
    static const char16_t kana[] =
        u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ"
        u"ン"
        u"のはをにがでとも問題答解応募締切日月号次回一二三四五六七八九十";
    // The array ends in a null character and both bounds are inclusive, so size - 2 is the last
    // real character.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kana)) - 2);
    QString s;
    for (int i = 0; i < chars; ++i) s += QChar(kana[pick(rng)]);
    return s;
}

}  // namespace

cv::Mat printGrid(const PrintedGrid& g, const PrintStyle& style, std::mt19937& rng) {
    // Cell and margin stay fractional so that rounding does not add up across the columns: at 300
    // dpi a cell is 7 / 25.4 * 300 = 82.68 pixels.
    const double cell = mm(7.0, style.dpi);
    const double margin = mm(style.pageText ? 30.0 : 8.0, style.dpi);
    const int w = static_cast<int>(g.cols * cell + 2 * margin),
              h = static_cast<int>(g.rows * cell + 2 * margin);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString family = style.mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
    if (style.pageText) {
        QFont text(family);
        text.setPixelSize(static_cast<int>(mm(3.2, style.dpi)));
        p.setFont(text);
        p.setPen(Qt::black);
        const int lineH = static_cast<int>(mm(4.8, style.dpi));
        const int gap = static_cast<int>(mm(4.0, style.dpi));
        for (int y = lineH; y < h; y += lineH) {
            // y is the bottom of a text line. At 300 dpi the margin is 354.3, gap 47 and lineH 56,
            // so lines with y above 307.3 are split until a line's top reaches h - 307.3; full
            // lines thus keep clear of the grid.
            const bool besideGrid = y > margin - gap && y - lineH < h - margin + gap;
            if (besideGrid) {
                // Short columns of text left and right of the grid.
                const int side = static_cast<int>(margin) - gap - lineH;
                p.drawText(QRect(lineH / 2, y - lineH, side, lineH), Qt::AlignLeft,
                           pageLine(rng, 5));
                p.drawText(QRect(w - side - lineH / 2, y - lineH, side, lineH), Qt::AlignLeft,
                           pageLine(rng, 5));
            } else {
                // Counts characters at 3.3 mm each while the font is 3.2 mm, so that a full line
                // fits its box.
                p.drawText(QRect(lineH / 2, y - lineH, w - lineH, lineH), Qt::AlignLeft,
                           pageLine(rng, static_cast<int>((w - lineH) / mm(3.3, style.dpi))));
            }
        }
    }
    const double x0 = margin, y0 = margin;
    // Black squares go first, then thin lines, then the frame, so that each stroke lies whole over
    // what it borders.
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            if (g.at(c, r) == 0)
                p.fillRect(QRectF(x0 + c * cell, y0 + r * cell, cell, cell), Qt::black);
    QPen thin(Qt::black, std::max(1.0, mm(0.15, style.dpi)));
    p.setPen(thin);
    for (int c = 0; c <= g.cols; ++c)
        p.drawLine(QPointF(x0 + c * cell, y0), QPointF(x0 + c * cell, y0 + g.rows * cell));
    for (int r = 0; r <= g.rows; ++r)
        p.drawLine(QPointF(x0, y0 + r * cell), QPointF(x0 + g.cols * cell, y0 + r * cell));
    p.setPen(QPen(Qt::black, mm(0.5, style.dpi)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x0, y0, g.cols * cell, g.rows * cell));
    QFont digits(family);
    // At 72 dpi a cell is 19.8 pixels and a share of 0.3 gives 5, which is raised to 8.
    digits.setPixelSize(std::max(8, static_cast<int>(cell * style.digitShare)));
    p.setFont(digits);
    p.setPen(Qt::black);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            if (g.at(c, r) != 0) {
                const QRectF box(x0 + c * cell + cell * 0.1, y0 + r * cell + cell * 0.06,
                                 cell * 0.8, cell * 0.5);
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::number(g.at(c, r)));
            }
    p.end();
    // This matrix only borrows img's pixels, so the painter must have ended and img must still
    // live here. cvtColor writes into memory of its own, which lets the result outlive img.
    const cv::Mat bgra(img.height(), img.width(), CV_8UC4, img.bits(), img.bytesPerLine());
    cv::Mat gray;
    cv::cvtColor(bgra, gray, cv::COLOR_BGRA2GRAY);
    return gray;
}

const char* spoilName(Spoil s) {
    switch (s) {
    case Spoil::None: return "clean";
    case Spoil::Rotate: return "rotated";
    case Spoil::Perspective: return "perspective";
    case Spoil::Light: return "uneven-light";
    case Spoil::Blur: return "blur";
    case Spoil::Noise: return "noise";
    case Spoil::Jpeg: return "jpeg-60";
    case Spoil::PageText: return "page-text";
    case Spoil::Photo: return "photo-all";
    }
    return "";
}

namespace {

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// Turns the picture about its centre on a canvas grown to hold all of it: 1000 x 1000 at 5 degrees
// needs 1000 * (0.9962 + 0.0872), so 1083 pixels each way. Bared corners become white like the
// paper.
cv::Mat rotate(const cv::Mat& in, double degrees) {
    const cv::Point2f centre(in.cols / 2.0f, in.rows / 2.0f);
    cv::Mat m = cv::getRotationMatrix2D(centre, degrees, 1.0);
    const double a = std::abs(degrees) * CV_PI / 180;
    const int w = static_cast<int>(in.cols * std::cos(a) + in.rows * std::sin(a));
    const int h = static_cast<int>(in.cols * std::sin(a) + in.rows * std::cos(a));
    // Moves the old centre to the middle of the larger canvas; without it the turned corners would
    // be cut off.
    m.at<double>(0, 2) += (w - in.cols) / 2.0;
    m.at<double>(1, 2) += (h - in.rows) / 2.0;
    cv::Mat out;
    cv::warpAffine(in, out, m, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255));
    return out;
}

// Each corner moves by at most amount times half a side: 0.10 on a width of 1000 is up to 50
// pixels either way.
cv::Mat perspective(const cv::Mat& in, double amount, std::mt19937& rng) {
    const float w = static_cast<float>(in.cols), h = static_cast<float>(in.rows);
    const cv::Point2f src[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    cv::Point2f dst[4];
    for (int i = 0; i < 4; ++i)
        dst[i] = src[i] + cv::Point2f(static_cast<float>(uniform(rng, -amount, amount) * w / 2),
                                      static_cast<float>(uniform(rng, -amount, amount) * h / 2));
    // Keep the picture inside its frame.
    float minX = dst[0].x, minY = dst[0].y, maxX = dst[0].x, maxY = dst[0].y;
    for (auto& d : dst) {
        minX = std::min(minX, d.x), minY = std::min(minY, d.y), maxX = std::max(maxX, d.x),
        maxY = std::max(maxY, d.y);
    }
    // The smallest x and y become 0, since warpPerspective drops what falls at negative
    // coordinates. This has to precede getPerspectiveTransform, which reads dst.
    for (auto& d : dst) d -= cv::Point2f(minX, minY);
    cv::Mat out;
    cv::warpPerspective(in, out, cv::getPerspectiveTransform(src, dst),
                        cv::Size(static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    return out;
}

cv::Mat light(const cv::Mat& in, std::mt19937& rng) {
    // A bright spot somewhere and the far side in shade, down to 55 % of the light.
    const cv::Point2d spot(uniform(rng, 0, in.cols), uniform(rng, 0, in.rows));
    const double reach = std::hypot(in.cols, in.rows);
    const double darkest = uniform(rng, 0.55, 0.7);
    cv::Mat out(in.size(), CV_8U);
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            // Distance as a share of the diagonal; full shade is reached at 1 / 1.4 = 0.71 of it.
            // With darkest 0.6 and d 0.5, f is 1 - 0.4 * 0.7 = 0.72, and white 255 becomes 184.
            const double d = std::hypot(x - spot.x, y - spot.y) / reach;
            const double f = 1.0 - (1.0 - darkest) * std::min(1.0, d * 1.4);
            out.at<uchar>(y, x) = cv::saturate_cast<uchar>(in.at<uchar>(y, x) * f);
        }
    return out;
}

cv::Mat blur(const cv::Mat& in, double sigma) {
    cv::Mat out;
    // With a size of 0 x 0 OpenCV works out the kernel from sigma.
    cv::GaussianBlur(in, out, cv::Size(0, 0), sigma);
    return out;
}

cv::Mat noise(const cv::Mat& in, double sigma, std::mt19937& rng) {
    // Signed 16-bit values keep negative noise and sums beyond a byte; the last conversion clamps
    // them, so 250 + 12 gives 255 and 5 - 9 gives 0.
    cv::Mat n(in.size(), CV_16S);
    // OpenCV's own generator is seeded from rng, which ties the noise to the caller's seed.
    cv::theRNG().state = rng();
    cv::randn(n, 0, sigma);
    cv::Mat wide, out;
    in.convertTo(wide, CV_16S);
    wide += n;
    wide.convertTo(out, CV_8U);
    return out;
}

cv::Mat jpeg(const cv::Mat& in) {
    std::vector<std::uint8_t> bytes = encode(in, ".jpg");
    return cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
}

}  // namespace

// The sign is drawn before the switch, so rng moves on even for kinds that do not use it. PageText
// changes nothing here because printGrid draws the text. The clones keep the result from sharing
// pixels with printed.
cv::Mat spoil(const cv::Mat& printed, Spoil s, std::mt19937& rng) {
    const double sign = rng() % 2 ? 1.0 : -1.0;
    switch (s) {
    case Spoil::None:
    case Spoil::PageText: return printed.clone();
    case Spoil::Rotate: return rotate(printed, sign * uniform(rng, 2.0, 8.0));
    case Spoil::Perspective: return perspective(printed, uniform(rng, 0.05, 0.10), rng);
    case Spoil::Light: return light(printed, rng);
    case Spoil::Blur: return blur(printed, uniform(rng, 0.8, 1.4));
    case Spoil::Noise: return noise(printed, uniform(rng, 10.0, 18.0), rng);
    case Spoil::Jpeg: return jpeg(printed);
    case Spoil::Photo: {
        // The order matters: noise added before the blur would be smoothed away, and JPEG comes
        // last so that it works on the noisy picture. The ranges partly start lower than for the
        // single spoilings, as the effects add up.
        cv::Mat m = perspective(rotate(printed, sign * uniform(rng, 1.0, 8.0)),
                                uniform(rng, 0.02, 0.08), rng);
        m = light(blur(m, uniform(rng, 0.6, 1.0)), rng);
        return jpeg(noise(m, uniform(rng, 5.0, 10.0), rng));
    }
    }
    return printed.clone();
}

std::vector<std::uint8_t> encode(const cv::Mat& picture, const std::string& ext) {
    std::vector<std::uint8_t> bytes;
    std::vector<int> params;
    // Quality 60 applies to the exact extension ".jpg"; kinds other than these two get OpenCV's
    // defaults. PNG level 9 costs time, not picture quality.
    if (ext == ".jpg") params = {cv::IMWRITE_JPEG_QUALITY, 60};
    if (ext == ".png") params = {cv::IMWRITE_PNG_COMPRESSION, 9};
    cv::imencode(ext, picture, bytes, params);
    return bytes;
}

}  // namespace vekkura::bench
