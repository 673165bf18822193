// Reads the small printed numbers of many cells in one go: the cells' digit crops are laid out
// as words on one sheet, so Tesseract starts once per picture instead of once per cell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace tesseract {
class TessBaseAPI;
}

namespace vekkura::import {

struct DigitReading {
    std::string text;         // the digits read, "" when none
    float confidence = 0.0f;  // 0 to 1
};

class DigitReader {
public:
    DigitReader();
    ~DigitReader();
    DigitReader(const DigitReader&) = delete;
    DigitReader& operator=(const DigitReader&) = delete;

    // Without Tesseract's digit data (it could not be loaded), every reading is empty.
    // Each crop: dark digits on white, 8 bits, any size. Gives one reading per crop.
    std::vector<DigitReading> readAll(const std::vector<cv::Mat>& crops);
    // One crop read alone, for a second opinion on an unsure cell.
    DigitReading readOne(const cv::Mat& crop);

private:
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    bool ready_ = false;  // the digit data loaded
};

// Brings a crop to the height Tesseract reads best, with a white margin.
cv::Mat normalisedCrop(const cv::Mat& crop);

}  // namespace vekkura::import
