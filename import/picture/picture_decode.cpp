#include "import/picture/picture_decode.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

constexpr const char* kNoPicture = "the file is no picture that can be read";

DecodedPicture failed(DecodedPicture::Status s, const PictureHeader& header, std::string detail) {
    DecodedPicture d;
    d.status = s;
    d.header = header;
    d.detail = std::move(detail);
    return d;
}

// libjpeg's errors end the decoding through a jump; its warnings (a file cut off, corrupt data)
// are kept, the first one as its text.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool warned = false;
    char first[JMSG_LENGTH_MAX] = {};
};

void jpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegErrors*>(info->err);
    if (!e->warned) (*info->err->format_message)(info, e->first);
    std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    auto* e = reinterpret_cast<JpegErrors*>(info->err);
    if (level >= 0 || e->warned) return;  // trace messages, or a warning after the first
    e->warned = true;
    (*info->err->format_message)(info, e->first);
}

// What libjpeg warns or errs about in the whole file; empty when nothing. The pass runs at an
// eighth of the size: the entropy decoding, where these warnings arise, still reads every byte,
// while the transform and the colours cost next to nothing.
std::string jpegTrouble(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jpegError;
    errors.pub.emit_message = jpegMessage;
    std::vector<JSAMPLE> row;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.first[0] ? errors.first : "libjpeg failed";
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return errors.warned ? errors.first : "";
}

// Any depth and one to four channels to 8-bit gray; an alpha channel lays the picture on white
// paper (ink kept where the alpha is opaque). A wholly transparent alpha is taken for an unused
// one, as some writers leave it.
cv::Mat grayOnWhite(const cv::Mat& decoded) {
    cv::Mat eight;
    if (decoded.depth() == CV_8U) eight = decoded;
    else if (decoded.depth() == CV_16U) decoded.convertTo(eight, CV_8U, 1.0 / 257.0);
    else if (decoded.depth() == CV_32F || decoded.depth() == CV_64F)
        decoded.convertTo(eight, CV_8U, 255.0);
    else decoded.convertTo(eight, CV_8U);
    cv::Mat gray, alpha;
    switch (eight.channels()) {
    case 1: return eight;
    case 2: {
        cv::Mat parts[2];
        cv::split(eight, parts);
        gray = parts[0];
        alpha = parts[1];
        break;
    }
    case 3: cv::cvtColor(eight, gray, cv::COLOR_BGR2GRAY); return gray;
    default:
        cv::cvtColor(eight, gray, cv::COLOR_BGRA2GRAY);
        cv::extractChannel(eight, alpha, 3);
        break;
    }
    if (cv::countNonZero(alpha) == 0) return gray;
    // white - (white - gray) * alpha
    cv::Mat ink;
    cv::subtract(cv::Scalar(255), gray, ink);
    cv::multiply(ink, alpha, ink, 1.0 / 255.0);
    cv::subtract(cv::Scalar(255), ink, gray);
    return gray;
}

}  // namespace

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes) {
    const std::optional<PictureHeader> header = readPictureHeader(bytes);
    if (!header || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return failed(DecodedPicture::Status::NotAPicture, {}, kNoPicture);
    if (header->width > kMaxPicturePixels / header->height)
        return failed(DecodedPicture::Status::TooLarge, *header,
                      "the picture has " + std::to_string(header->width) + " x " +
                          std::to_string(header->height) + " pixels");
    if (header->format == PictureFormat::Jpeg) {
        const std::string trouble = jpegTrouble(bytes);
        if (!trouble.empty())
            return failed(DecodedPicture::Status::Damaged, *header, "libjpeg: " + trouble);
    }
    // The picture's own bytes, not a copy.
    const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8U,
                          const_cast<std::uint8_t*>(bytes.data()));
    cv::Mat decoded;
    try {
        decoded = cv::imdecode(encoded, header->mayHaveAlpha ? cv::IMREAD_UNCHANGED
                                                             : cv::IMREAD_GRAYSCALE);
        if (!decoded.empty()) decoded = grayOnWhite(decoded);
    } catch (const cv::Exception& e) {
        return failed(DecodedPicture::Status::NotAPicture, *header,
                      std::string("the picture could not be decoded: ") + e.what());
    }
    if (decoded.empty()) return failed(DecodedPicture::Status::NotAPicture, *header, kNoPicture);
    DecodedPicture d;
    d.status = DecodedPicture::Status::Ok;
    d.header = *header;
    d.gray = decoded;
    return d;
}

}  // namespace vekkura::import
