// The typefaces of tools/pictures/typefaces.txt as the digit and kana readers' trainers and check
// draw them: the faces of the typeface pool (tools/pictures/render/typeface_pool.h: loaded by path from
// the folder scripts/fetch-fonts.sh fills, nothing installed), each with its digits' outlines at
// hand, so that a number can be drawn at any ink height whatever the face's proportions.
#pragma once

#include <QPainterPath>
#include <QRawFont>

#include <array>
#include <string>
#include <vector>

namespace vekkura::bench {

struct Typeface {
    std::string package, group;
    bool heldOut = false;
    std::string name;  // family and style, "DejaVu Sans Bold"
    std::string file;
    QRawFont font;  // at kFacePixels; for the thread that loaded the faces only
    // The digits' outlines at kFacePixels, with their pen advances; each with its baseline at 0.
    std::array<QPainterPath, 10> digits;
    std::array<double, 10> advances{};
    double digitHeight = 0;   // the ink height of the digits' tallest, in the same pixels
    double strokeShare = 0;   // the digits' strokes' width, as a share of that height
    std::u16string katakana;  // the katakana a given may be that it has; empty for most Latin faces
};

inline constexpr int kFacePixels = 200;

// The faces of `fontsDir` (the folder scripts/fetch-fonts.sh printed), in the order of
// tools/pictures/typefaces.txt, each face once. Needs a QGuiApplication. Reports on stderr why
// it finds none.
std::vector<Typeface> loadTypefaces(const std::string& fontsDir);

}  // namespace vekkura::bench
