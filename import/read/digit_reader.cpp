/*
 * Turns small crops of printed digits into text and a confidence from 0 to 1, using one Tesseract
 * engine set up in the constructor. Both reading methods scale crops to one height and put them on
 * white paper. The batch method tiles them into a sheet of equal slots, recognises it once and
 * uses each word's position to find its crop; the single method recognises one padded crop. If
 * setup or recognition fails, readings stay empty with confidence 0.
 */
#include "import/read/digit_reader.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cctype>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

constexpr int kDigitHeight = 32;  // Tesseract's models read text of this size well
constexpr int kSlotW = 128, kSlotH = 72, kSlotsPerLine = 16;

std::string digitsOnly(const char* utf8) {
    std::string s;
    if (!utf8) return s;
    for (const char* p = utf8; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) s += *p;
    return s;
}

}  // namespace

cv::Mat normalisedCrop(const cv::Mat& crop) {
    const double scale = static_cast<double>(kDigitHeight) / std::max(1, crop.rows);
    // A crop 20 wide and 40 high becomes 26 by 32. Longer ones are squeezed to 112 wide, so that
    // at least 8 white pixels remain on either side in a slot.
    const int w = std::clamp(static_cast<int>(crop.cols * scale + 0.5), 1, kSlotW - 16);
    cv::Mat scaled;
    cv::resize(crop, scaled, cv::Size(w, kDigitHeight), 0, 0, cv::INTER_AREA);
    return scaled;
}

DigitReader::DigitReader() : api_(std::make_unique<tesseract::TessBaseAPI>()) {
    // No dictionaries: the words are numbers, and loading the word lists costs start time.
    const std::vector<std::string> names = {"load_system_dawg",  "load_freq_dawg",
                                            "load_punc_dawg",    "load_number_dawg",
                                            "load_unambig_dawg", "load_bigram_dawg"};
    const std::vector<std::string> values(names.size(), "0");
    // The word-list switches take effect only during Init, so they are passed here and not through
    // SetVariable.
    ready_ = api_->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                        false) == 0;
    if (!ready_) return;
    api_->SetVariable("tessedit_char_whitelist", "0123456789");
    api_->SetVariable("debug_file", "/dev/null");
}

DigitReader::~DigitReader() {
    if (api_) api_->End();
}

std::vector<DigitReading> DigitReader::readAll(const std::vector<cv::Mat>& crops) {
    std::vector<DigitReading> out(crops.size());
    if (!ready_ || crops.empty()) return out;
    // Rounded up: 17 crops need 2 lines.
    const int lines = static_cast<int>((crops.size() + kSlotsPerLine - 1) / kSlotsPerLine);
    cv::Mat sheet(lines * kSlotH, kSlotsPerLine * kSlotW, CV_8U, cv::Scalar(255));
    for (std::size_t i = 0; i < crops.size(); ++i) {
        const cv::Mat d = normalisedCrop(crops[i]);
        const int x = static_cast<int>(i % kSlotsPerLine) * kSlotW + (kSlotW - d.cols) / 2;
        const int y = static_cast<int>(i / kSlotsPerLine) * kSlotH + (kSlotH - d.rows) / 2;
        d.copyTo(sheet(cv::Rect(x, y, d.cols, d.rows)));
    }
    api_->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api_->SetImage(sheet.data, sheet.cols, sheet.rows, 1, static_cast<int>(sheet.step));
    api_->SetSourceResolution(300);
    if (api_->Recognize(nullptr) != 0) return out;
    std::vector<bool> seen(crops.size(), false);
    std::unique_ptr<tesseract::ResultIterator> it(api_->GetIterator());
    if (!it) return out;
    do {
        int x0, y0, x1, y1;
        // In a do-while, continue still runs the condition, so the iterator moves on.
        if (!it->BoundingBox(tesseract::RIL_WORD, &x0, &y0, &x1, &y1)) continue;
        const int slot = ((y0 + y1) / 2 / kSlotH) * kSlotsPerLine + (x0 + x1) / 2 / kSlotW;
        // The last line may have slots with no crop behind them.
        if (slot < 0 || slot >= static_cast<int>(crops.size())) continue;
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        const std::string digits = digitsOnly(text.get());
        const float conf = std::clamp(it->Confidence(tesseract::RIL_WORD) / 100.0f, 0.0f, 1.0f);
        DigitReading& r = out[slot];
        if (seen[slot]) {
            // Two words in one slot: the crop was read apart; keep both, and doubt them.
            r.text += digits;
            // Readings of 0.9 and 0.8 give 0.4; a third word halves it again.
            r.confidence = std::min(r.confidence, conf) * 0.5f;
        } else {
            r.text = digits;
            r.confidence = conf;
            seen[slot] = true;
        }
    } while (it->Next(tesseract::RIL_WORD));
    return out;
}

DigitReading DigitReader::readOne(const cv::Mat& crop) {
    DigitReading r;
    if (!ready_) return r;
    const cv::Mat d = normalisedCrop(crop);
    cv::Mat padded(d.rows + 32, d.cols + 32, CV_8U, cv::Scalar(255));
    d.copyTo(padded(cv::Rect(16, 16, d.cols, d.rows)));
    // Set on each call, because readAll leaves the shared engine in block mode.
    api_->SetPageSegMode(tesseract::PSM_SINGLE_WORD);
    api_->SetImage(padded.data, padded.cols, padded.rows, 1, static_cast<int>(padded.step));
    api_->SetSourceResolution(300);
    if (api_->Recognize(nullptr) != 0) return r;
    std::unique_ptr<char[]> text(api_->GetUTF8Text());
    r.text = digitsOnly(text.get());
    r.confidence = std::clamp(api_->MeanTextConf() / 100.0f, 0.0f, 1.0f);
    return r;
}

}  // namespace vekkura::import
