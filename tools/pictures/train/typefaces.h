// The typefaces of tools/pictures/typefaces.txt, read from the private folder that
// scripts/fetch-fonts.sh unpacks them into (nothing is installed): every upright face that has
// the ten digits, with its package, its group and whether the group is held out of training.
// Each face is loaded by path (QRawFont), so the machine's own fonts play no part.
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
    QRawFont font;  // at kFacePixels
    // The digits' outlines at kFacePixels, with their pen advances; each with its baseline at 0.
    std::array<QPainterPath, 10> digits;
    std::array<double, 10> advances{};
    std::array<char16_t, 10> digitChars{};  // the characters drawn: ASCII or full-width digits
    std::array<double, 10> digitShift{};    // how far each outline was moved left to set it close
    double digitHeight = 0;   // the ink height of the digits' tallest, in the same pixels
    double strokeShare = 0;   // the digits' strokes' width, as a share of that height
    std::u16string katakana;  // the katakana a given may be that it has; empty for most Latin faces
};

inline constexpr int kFacePixels = 200;

// The faces of `fontsDir` (the folder scripts/fetch-fonts.sh printed), listed by `list`
// (tools/pictures/typefaces.txt), in the list's order, each face once. Needs a QGuiApplication.
// Reports what it leaves out on stderr; empty when the folder holds none of the packages.
std::vector<Typeface> loadTypefaces(const std::string& fontsDir, const std::string& list);

}  // namespace vekkura::bench
