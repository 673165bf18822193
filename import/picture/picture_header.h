// What a picture file's header says of it, read before anything is decoded: the format, the size
// in pixels, whether it may carry transparency and, for a TIFF, how many pages it holds. Plain
// C++ over the bytes, every read bounds-checked, so a hostile file meets nothing else first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vekkura::import {

enum class PictureFormat { Png, Jpeg, Tiff, Bmp };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    std::int64_t width = 0, height = 0;  // of the first page, the one that is read
    int pages = 1;                       // a TIFF's pages (directories); 1 for the others
    bool mayHaveAlpha = false;           // an alpha channel or a transparent colour is declared
};

// Above this many pixels a picture is refused before it is decoded (picture_decode.h). It holds
// every phone photo (12 MP usually; a 50 MP sensor's full resolution, up to 8192 x 6144) and an
// A4 page scanned at 600 dpi (35 MP). A picture of 50 MP took 1.6 s and 260 MB in the helper here.
inline constexpr std::int64_t kMaxPicturePixels = 52'000'000;

// nullopt when the bytes begin as none of the four formats, or the header is cut off or broken
// (a size of 0, a JPEG whose scan comes before its frame header). Width and height are at least 1.
std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace vekkura::import
