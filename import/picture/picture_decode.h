// A picture file's bytes decoded into the gray picture the import reads, safely: the size is
// checked from the header before anything is decoded, a JPEG its decoder warns about counts as
// damaged (libjpeg fills a cut-off file with gray and calls that a warning), and transparent
// paper is laid on white.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <span>
#include <string>

#include "import/picture/picture_header.h"

namespace vekkura::import {

struct DecodedPicture {
    enum class Status { Ok, NotAPicture, TooLarge, Damaged };
    Status status = Status::NotAPicture;
    PictureHeader header;  // as read; width and height 0 when NotAPicture
    cv::Mat gray;          // CV_8UC1 when Ok
    std::string detail;    // why not Ok, in English, for developers
};

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes);

}  // namespace vekkura::import
