// A picture file's bytes decoded into the gray picture the import reads, safely: the size is
// checked from the header before anything is decoded, a JPEG its decoder warns about counts as
// damaged (libjpeg fills a cut-off file with gray and calls that a warning), and transparent
// paper is laid on white.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <span>
#include <string>

#include "import/picture_header.h"

namespace vekkura::import {

// Above this many pixels a picture is refused before it is decoded. It holds every phone photo
// (12 MP usually; a 50 MP sensor's full resolution, up to 8192 x 6144) and an A4 page scanned at
// 600 dpi (35 MP). A picture of 50 MP took 1.6 s and 260 MB in the helper here.
inline constexpr std::int64_t kMaxPicturePixels = 52'000'000;

struct DecodedPicture {
    enum class Status { Ok, NotAPicture, TooLarge, Damaged };
    Status status = Status::NotAPicture;
    PictureHeader header;  // as read; width and height 0 when NotAPicture
    cv::Mat gray;          // CV_8UC1 when Ok
    std::string detail;    // why not Ok, in English, for developers
};

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes);

}  // namespace vekkura::import
