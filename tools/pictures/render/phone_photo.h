// A printed page as a phone photographs it: lying on a textured table, the whole page in the frame
// or the phone held over the grid, turned, seen at a slant, the page curled up towards one edge, a
// soft shadow across it, blurred, noisy and saved as JPEG.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <opencv2/core.hpp>

#include "tools/pictures/render/page_picture.h"

namespace vekkura::bench {

enum class Table { Wood, Dark, Light, Cloth };

struct PhotoStyle {
    int width = 3024, height = 4032;
    bool closeUp = false;    // the phone over the grid, the page running off the frame
    double share = 0.75;     // the page's height (close-up: the grid's width) in the frame's
    double rotation = 0;     // degrees
    double perspective = 0;  // how far each corner moves, as a share of the frame's side
    double curl = 0;         // how much nearer the camera the lifted edge is, as a share
    double shadow = 0;       // how much light the soft shadow takes where it is darkest
    double light = 0;        // how much the light falls across the frame
    double blur = 0.8;       // sigma in pixels
    double noise = 5;        // sigma in grey levels
    int quality = 70;        // JPEG
    Table table = Table::Wood;
};

// A photo drawn at random: whole page 60-90 % of the frame's height, or the grid 70-95 % of its
// width; turned up to 5 degrees either way, slanted up to 5 %, a gentle curl, a soft shadow on
// half of them, blur sigma 0.6-1.4, noise sigma 3-8, JPEG 70. `scale` 2 doubles the frame's sides
// (a 48-megapixel phone), blur included.
PhotoStyle randomPhotoStyle(bool closeUp, std::mt19937& rng, int scale = 1);

// The resolution to draw the page at so that the photo shows it without scaling it further.
double photoDpi(const PhotoStyle& style, const PageGeometry& page);

// The photo (colour) of `page`, drawn at photoDpi(style, ...).
cv::Mat takePhoto(const PrintedPage& page, const PhotoStyle& style, std::mt19937& rng);

// A colour or grey picture as a JPEG file at `quality`.
std::vector<std::uint8_t> encodeJpeg(const cv::Mat& picture, int quality);

}  // namespace vekkura::bench
