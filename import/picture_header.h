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

// nullopt when the bytes begin as none of the four formats, or the header is cut off or broken
// (a size of 0, a JPEG whose scan comes before its frame header). Width and height are at least 1.
std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace vekkura::import
