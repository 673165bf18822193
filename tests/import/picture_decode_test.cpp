// A picture's header read before decoding (formats, sizes, pages, transparency, broken headers),
// and the decoding itself: the pixel cap, a cut-off JPEG, transparent paper and the pages of a
// TIFF. Headers are built here byte by byte; pictures come from the tests' fixtures.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "import/picture/picture_decode.h"
#include "import/picture/picture_header.h"
#include "import/picture_import.h"

namespace vekkura::import {
namespace {

const std::string kDir = VEKKURA_PICTURES;

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty result, not
// an error.
Bytes fileBytes(const std::string& name) {
    std::ifstream in(kDir + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes put together from pieces: text, single bytes, and integers of a given width and order.
struct Build {
    Bytes b;
    // Byte order used by n(); the formats that store the low byte first set it before their first
    // integer.
    bool little = false;
    // A literal passed here ends at its first NUL, so zero bytes have to come from bytes(), n() or
    // zeros().
    Build& text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Build& bytes(std::initializer_list<int> v) {
        for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    // Writes the low `width` bytes of v. For n(42, 2) the shifts are 8 then 0 in big-endian order,
    // giving 00 2A, and 0 then 8 in little-endian order, giving 2A 00. Higher bits are dropped.
    Build& n(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (little ? i : width - 1 - i);
            b.push_back(static_cast<std::uint8_t>(v >> shift));
        }
        return *this;
    }
    Build& zeros(std::size_t count) {
        b.insert(b.end(), count, 0);
        return *this;
    }
};

Bytes png(std::uint32_t w, std::uint32_t h, int colourType, bool trns = false) {
    Build p;
    // The length 13 covers two 4-byte sizes and five single bytes, of which the first is the bit
    // depth of 8. Width lies at offset 16 and height at 20, which the truncated case below relies
    // on.
    p.text("\x89PNG\r\n\x1A\n").n(13, 4).text("IHDR").n(w, 4).n(h, 4).bytes({8, colourType, 0, 0, 0});
    p.n(0, 4);  // CRC, not checked by the header
    if (trns) p.n(1, 4).text("tRNS").bytes({0}).n(0, 4);
    // Four zero bytes are no valid compressed data, so the header can be read but the picture
    // can't be decoded.
    p.n(4, 4).text("IDAT").zeros(4).n(0, 4);
    return p.b;
}

// SOI, an APP0 segment, fill bytes, then a frame header of the given marker.
Bytes jpeg(int sof, std::uint16_t w, std::uint16_t h) {
    Build j;
    // The APP0 length of 16 counts from its own first byte at offset 4, so the segment ends at
    // offset 20. That takes in the first of the three 0xFF bytes that follow; the second is a fill
    // byte and the third starts the frame marker.
    j.bytes({0xFF, 0xD8, 0xFF, 0xE0}).n(16, 2).text("JFIF").zeros(9);
    // Height comes before width in a frame header. The length 11 is 2 for itself, 1 for the
    // precision, 4 for the sizes, 1 for the component count and 3 for the single component.
    j.bytes({0xFF, 0xFF, 0xFF, sof}).n(11, 2).bytes({8}).n(h, 2).n(w, 2).bytes({1, 1, 0x11, 0});
    j.bytes({0xFF, 0xDA}).n(8, 2).zeros(6);
    return j.b;
}

// Classic TIFF: `pages` directories chained, the first with the given size (width as LONG,
// height as SHORT) and the further SHORT tags given. `loop`: the last directory points back at
// the first.
using Tags = std::vector<std::pair<int, int>>;
Bytes tiff(bool little, std::uint32_t w, std::uint32_t h, int pages, const Tags& tags = {},
           bool loop = false) {
    Build t;
    t.little = little;
    t.text(little ? "II" : "MM").n(42, 2).n(8, 4);
    for (int p = 0; p < pages; ++p) {
        // Further pages carry only a width, which is enough for them to be counted; the size must
        // come from the first.
        const int entries = p == 0 ? 2 + static_cast<int>(tags.size()) : 1;
        const std::uint64_t here = t.b.size();
        // A directory is a 2-byte count, 12 bytes for each entry and a 4-byte link. The first
        // starts at 8, so with two entries the next one starts at 8 + 2 + 24 + 4 = 38.
        const std::uint64_t next = here + 2 + 12 * entries + 4;
        t.n(entries, 2);
        t.n(256, 2).n(4, 2).n(1, 4).n(w, 4);
        if (p == 0) {
            // A SHORT fills the first two bytes of the 4-byte value field in either byte order, so
            // the padding goes after it. The height is cut to 16 bits here.
            t.n(257, 2).n(3, 2).n(1, 4).n(h, 2).n(0, 2);
            // Entries of a directory are sorted by tag, so callers pass tags above 257 in rising
            // order.
            for (const auto& [tag, value] : tags) t.n(tag, 2).n(3, 2).n(1, 4).n(value, 2).n(0, 2);
        }
        // The link of the last directory is 0, which ends the chain, or 8, which leads back to the
        // first.
        t.n(p + 1 < pages ? next : loop ? 8 : 0, 4);
    }
    return t.b;
}

Bytes bigTiff(std::uint64_t w, std::uint64_t h) {
    Build t;
    t.little = true;
    // BigTIFF has the number 43 in place of 42, then the offset size of 8, a zero and an 8-byte
    // offset to the directory, which starts right after this 16-byte header.
    t.text("II").n(43, 2).n(8, 2).n(0, 2).n(16, 8);
    t.n(2, 8);
    // Entries take 20 bytes here, with an 8-byte count and an 8-byte value field. The width is
    // stored as a LONG8 and the height as a LONG padded to fill the field, so both types get read.
    t.n(256, 2).n(16, 2).n(1, 8).n(w, 8);
    t.n(257, 2).n(4, 2).n(1, 8).n(h, 4).n(0, 4);
    t.n(0, 8);
    return t.b;
}

Bytes bmp(int infoSize, std::int32_t w, std::int32_t h, int bits) {
    Build m;
    m.little = true;
    // The file header takes 14 bytes, so infoSize starts at offset 14, where a test below
    // overwrites it.
    m.text("BM").n(0, 4).n(0, 4).n(54, 4).n(infoSize, 4);
    // The 12-byte core header has 16-bit sizes. The longer headers have signed 32-bit ones, where
    // a negative height means that the rows run from the top down.
    if (infoSize == 12) m.n(w, 2).n(h, 2).n(1, 2).n(bits, 2);
    else m.n(static_cast<std::uint32_t>(w), 4).n(static_cast<std::uint32_t>(h), 4).n(1, 2).n(bits, 2).zeros(infoSize - 16);
    return m.b;
}

// Takes its own copy, so the caller's bytes stay whole. An n above the size would pad with zeros
// instead of cutting.
Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

TEST(PictureHeader, FormatsSizesPagesAndTransparency) {
    // Four samples mean alpha only where the colours need three: tag 262 (the colour model) with 2
    // is RGB and leaves one over, while 5 is CMYK and uses all four. The looping TIFF must count 2
    // pages, so the walk has to stop at a directory it has already seen.
    const struct {
        const char* what;
        Bytes bytes;
        PictureFormat format;
        std::int64_t width, height;
        int pages;
        bool alpha;
    } cases[] = {
        {"PNG, 1 MB that would decode to 900 MP", png(30000, 30000, 2), PictureFormat::Png, 30000, 30000, 1, false},
        {"PNG with alpha", png(640, 480, 6), PictureFormat::Png, 640, 480, 1, true},
        {"PNG gray with alpha", png(640, 480, 4), PictureFormat::Png, 640, 480, 1, true},
        {"PNG with a transparent colour", png(64, 32, 3, true), PictureFormat::Png, 64, 32, 1, true},
        {"JPEG, baseline", jpeg(0xC0, 4032, 3024), PictureFormat::Jpeg, 4032, 3024, 1, false},
        {"JPEG, progressive", jpeg(0xC2, 65535, 65535), PictureFormat::Jpeg, 65535, 65535, 1, false},
        {"TIFF, little-endian, 3 pages", tiff(true, 30000, 20000, 3), PictureFormat::Tiff, 30000, 20000, 3, false},
        {"TIFF, big-endian", tiff(false, 1200, 900, 1), PictureFormat::Tiff, 1200, 900, 1, false},
        {"TIFF with ExtraSamples", tiff(true, 10, 20, 1, {{338, 2}}), PictureFormat::Tiff, 10, 20, 1, true},
        {"TIFF, RGB with a fourth sample", tiff(true, 10, 20, 1, {{262, 2}, {277, 4}}), PictureFormat::Tiff, 10, 20, 1, true},
        {"TIFF, gray with a second sample", tiff(false, 10, 20, 1, {{262, 1}, {277, 2}}), PictureFormat::Tiff, 10, 20, 1, true},
        {"TIFF, CMYK", tiff(true, 10, 20, 1, {{262, 5}, {277, 4}}), PictureFormat::Tiff, 10, 20, 1, false},
        {"TIFF whose pages loop", tiff(true, 10, 20, 2, {}, true), PictureFormat::Tiff, 10, 20, 2, false},
        {"BigTIFF", bigTiff(70000, 50000), PictureFormat::Tiff, 70000, 50000, 1, false},
        {"BMP, rows top-down", bmp(40, 8000, -7000, 24), PictureFormat::Bmp, 8000, 7000, 1, false},
        {"BMP, 32 bits", bmp(124, 30, 40, 32), PictureFormat::Bmp, 30, 40, 1, true},
        {"BMP, core header", bmp(12, 300, 200, 8), PictureFormat::Bmp, 300, 200, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PictureHeader> h = readPictureHeader(c.bytes);
        // Stops the whole test, since the checks after it dereference h.
        ASSERT_TRUE(h);
        EXPECT_EQ(h->format, c.format);
        EXPECT_EQ(h->width, c.width);
        EXPECT_EQ(h->height, c.height);
        EXPECT_EQ(h->pages, c.pages);
        EXPECT_EQ(h->mayHaveAlpha, c.alpha);
    }
}

TEST(PictureHeader, BrokenHeadersAreNoPicture) {
    // The length at offsets 4 and 5 goes from 16 to 255, so the segment would end at 259, while
    // the picture has only 44 bytes.
    Bytes badLength = jpeg(0xC0, 100, 100);
    badLength[5] = 0xFF;  // the APP0 segment runs past the end
    Bytes noMarker = jpeg(0xC0, 100, 100);
    noMarker[20] = 0x00;  // where the next marker should start
    Bytes unknownBmp = bmp(40, 10, 10, 24);
    unknownBmp[14] = 200;  // no header of the format is 200 bytes long
    // The cuts fall just before a needed value. 20 bytes of the PNG hold its width but not its
    // height, 26 bytes of the JPEG end after the precision, and 12 bytes of the TIFF end inside
    // the first directory entry.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"text", Build{}.text("hello, world").b},
        {"empty", {}},
        {"PNG cut in its IHDR", cut(png(100, 100, 2), 20)},
        {"PNG of width 0", png(0, 100, 2)},
        {"PNG of height above 2^31", png(100, 0x80000000u, 2)},
        {"JPEG with a scan before any frame", Build{}.bytes({0xFF, 0xD8, 0xFF, 0xDA}).n(8, 2).zeros(6).b},
        {"JPEG of height 0 (given later by DNL)", jpeg(0xC0, 100, 0)},
        {"JPEG cut in its frame header", cut(jpeg(0xC0, 100, 100), 26)},
        {"JPEG with a segment past the end", badLength},
        {"JPEG with no marker where one belongs", noMarker},
        {"JPEG, only SOI", Build{}.bytes({0xFF, 0xD8}).b},
        {"TIFF with its directory past the end", cut(tiff(true, 10, 10, 1), 12)},
        {"TIFF without a height", Build{{}, true}.text("II").n(42, 2).n(8, 4).n(1, 2).n(256, 2).n(4, 2).n(1, 4).n(10, 4).n(0, 4).b},
        {"TIFF of another version", Build{{}, true}.text("II").n(41, 2).n(8, 4).b},
        {"BMP with an unknown header size", unknownBmp},
        {"BMP of width 0", bmp(40, 0, 10, 24)},
        {"BMP of height 0", bmp(40, 10, 0, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readPictureHeader(c.bytes));
    }
}

// The fixtures' own headers, against the size their decoders find.
TEST(PictureHeader, RealPicturesGiveTheirDecodedSize) {
    const cv::Mat gray = cv::imread(kDir + "/grids/clean_gothic_6x7.png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(gray.empty());
    cv::Mat colour;
    // Three channels, so that the encoders write colour files.
    cv::cvtColor(gray, colour, cv::COLOR_GRAY2BGR);
    for (const char* ext : {".png", ".jpg", ".tif", ".bmp"}) {
        SCOPED_TRACE(ext);
        Bytes bytes;
        ASSERT_TRUE(cv::imencode(ext, colour, bytes));
        const std::optional<PictureHeader> h = readPictureHeader(bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->width, gray.cols);
        EXPECT_EQ(h->height, gray.rows);
        EXPECT_EQ(h->pages, 1);
    }
    const std::optional<PictureHeader> photo = readPictureHeader(fileBytes("photos/photo_6x6.jpg"));
    const cv::Mat decoded = cv::imread(kDir + "/photos/photo_6x6.jpg", cv::IMREAD_GRAYSCALE);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, decoded.cols);
    EXPECT_EQ(photo->height, decoded.rows);
}

TEST(PictureDecode, PixelCapIsCheckedFromTheHeaderBeforeDecoding) {
    const struct {
        const char* what;
        Bytes bytes;
        DecodedPicture::Status status;
    } cases[] = {
        // The header passes; the bytes after it are no picture.
        {"PNG at the cap", png(52000, 1000, 2), DecodedPicture::Status::NotAPicture},
        {"PNG one column past it", png(52001, 1000, 2), DecodedPicture::Status::TooLarge},
        {"PNG of 30000 x 30000", png(30000, 30000, 2), DecodedPicture::Status::TooLarge},
        {"JPEG of 65535 x 65535", jpeg(0xC0, 65535, 65535), DecodedPicture::Status::TooLarge},
        {"TIFF of 30000 x 20000", tiff(true, 30000, 20000, 1), DecodedPicture::Status::TooLarge},
        {"BMP of 8000 x 7000", bmp(40, 8000, 7000, 24), DecodedPicture::Status::TooLarge},
    };
    // Stops the build when the cap changes, because the first two cases are chosen to lie on
    // either side of it.
    static_assert(kMaxPicturePixels == 52000 * 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture d = decodePicture(c.bytes);
        EXPECT_EQ(d.status, c.status) << d.detail;
        EXPECT_TRUE(d.gray.empty());
        // A refused picture still reports its size, in the header and as text such as "52001 x
        // 1000" in the detail.
        if (c.status == DecodedPicture::Status::TooLarge) {
            const std::optional<PictureHeader> h = readPictureHeader(c.bytes);
            EXPECT_EQ(d.header.width, h->width);
            EXPECT_EQ(d.header.height, h->height);
            EXPECT_NE(d.detail.find(std::to_string(h->width) + " x " + std::to_string(h->height)),
                      std::string::npos)
                << d.detail;
        }
    }
}

TEST(PictureDecode, TwelveMegapixelPhotoPasses) {
    // Rows come first in this constructor, so the photo is 4032 wide and 3024 high: 12,192,768
    // pixels, well below the cap of 52,000,000.
    cv::Mat photo(3024, 4032, CV_8UC3, cv::Scalar(250, 250, 250));
    cv::rectangle(photo, cv::Rect(1000, 800, 2000, 1400), cv::Scalar(0, 0, 0), 9);
    Bytes bytes;
    ASSERT_TRUE(cv::imencode(".jpg", photo, bytes));
    const DecodedPicture d = decodePicture(bytes);
    ASSERT_EQ(d.status, DecodedPicture::Status::Ok) << d.detail;
    EXPECT_EQ(d.gray.cols, 4032);
    EXPECT_EQ(d.gray.rows, 3024);
    EXPECT_EQ(d.gray.type(), CV_8UC1);
}

// libjpeg fills what is missing with gray and only warns; the import must not read that.
TEST(PictureDecode, CutOffOrCorruptJpegIsDamaged) {
    const Bytes whole = fileBytes("photos/photo_6x6.jpg");
    // The untouched photo must decode, or the failures below would prove nothing about the damage
    // done to it.
    ASSERT_EQ(decodePicture(whole).status, DecodedPicture::Status::Ok);
    Bytes corrupt = whole;
    // Entropy-coded bytes in the middle of the scan turned into a marker that does not belong.
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 8; ++i) corrupt[i] = 0xFF;
    // With the 0xFF before it this reads as FF D3, a restart marker; the other 0xFF bytes pass for
    // fill.
    corrupt[corrupt.size() / 2 + 8] = 0xD3;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut at 60 %", cut(whole, whole.size() * 6 / 10)},
        {"cut before its end marker", cut(whole, whole.size() - 2)},
        {"corrupt in the middle", corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture d = decodePicture(c.bytes);
        EXPECT_EQ(d.status, DecodedPicture::Status::Damaged) << d.detail;
        // True only when the detail begins with this prefix, which shows that the failure came
        // from the JPEG library.
        EXPECT_EQ(d.detail.rfind("libjpeg: ", 0), 0u) << d.detail;
        // The importer has to pass the status on and return no cells, not a grid read from half a
        // picture.
        const ImportResult r = importPictureBytes(c.bytes);
        EXPECT_EQ(r.status, ImportResult::Status::Damaged);
        EXPECT_TRUE(r.cells.empty());
    }
}

// The same gray picture, whatever the format and whether an alpha channel is there: opaque
// alpha changes nothing, transparent paper becomes white.
TEST(PictureDecode, FormatsAndAlphaGiveTheSameGray) {
    const cv::Mat gray = cv::imread(kDir + "/grids/clean_gothic_6x7.png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(gray.empty());
    cv::Mat bgr, opaque, paperClear, alphaBlack;
    cv::cvtColor(gray, bgr, cv::COLOR_GRAY2BGR);
    // The conversion sets the new alpha channel to 255 throughout.
    cv::cvtColor(gray, opaque, cv::COLOR_GRAY2BGRA);
    // Ink as black of the alpha the ink had, paper wholly transparent (and black beneath).
    const cv::Mat inkAlpha = 255 - gray;
    // Laid over white, black of alpha 255 - g gives g again: a gray of 40 gets alpha 215, and 255
    // - 215 = 40. The expected picture is therefore the original one.
    const cv::Mat planes[] = {cv::Mat::zeros(gray.size(), CV_8U), cv::Mat::zeros(gray.size(), CV_8U),
                              cv::Mat::zeros(gray.size(), CV_8U), inkAlpha};
    cv::merge(planes, 4, paperClear);
    // A fourth channel wholly 0 is an unused one.
    const cv::Mat unused[] = {gray, gray, gray, cv::Mat::zeros(gray.size(), CV_8U)};
    // Blending by this alpha would turn the page wholly white; the gray beneath must come through
    // instead.
    cv::merge(unused, 4, alphaBlack);
    // JPEG is left out, since its lossy coding could shift the grays by more than the tolerance
    // below.
    const struct {
        const char* what;
        const char* ext;
        cv::Mat picture;
    } cases[] = {
        {"PNG, gray", ".png", gray},         {"PNG, colour", ".png", bgr},
        {"PNG, opaque alpha", ".png", opaque}, {"PNG, transparent paper", ".png", paperClear},
        {"PNG, alpha wholly 0", ".png", alphaBlack}, {"TIFF, colour", ".tif", bgr},
        {"TIFF, transparent paper", ".tif", paperClear}, {"BMP, colour", ".bmp", bgr},
        {"BMP, 32 bits", ".bmp", opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes;
        ASSERT_TRUE(cv::imencode(c.ext, c.picture, bytes));
        const DecodedPicture d = decodePicture(bytes);
        ASSERT_EQ(d.status, DecodedPicture::Status::Ok) << d.detail;
        // Type and size are asserted first because absdiff throws when they differ.
        ASSERT_EQ(d.gray.type(), CV_8UC1);
        ASSERT_EQ(d.gray.size(), gray.size());
        cv::Mat diff;
        cv::absdiff(d.gray, gray, diff);
        double most = 0;
        cv::minMaxLoc(diff, nullptr, &most);
        EXPECT_LE(most, 2.0);  // rounding of the colour and alpha arithmetic
    }
}

// A transparent PNG of a puzzle is read as the opaque one is.
TEST(PictureDecode, TransparentPngReadsAsItsGrid) {
    const cv::Mat gray = cv::imread(kDir + "/grids/clean_gothic_6x7.png", cv::IMREAD_GRAYSCALE);
    // Black ink whose alpha is the darkness of the original, on transparent paper. A reader that
    // ignored the alpha would see only black.
    const cv::Mat planes[] = {cv::Mat::zeros(gray.size(), CV_8U), cv::Mat::zeros(gray.size(), CV_8U),
                              cv::Mat::zeros(gray.size(), CV_8U), 255 - gray};
    cv::Mat clear;
    cv::merge(planes, 4, clear);
    Bytes bytes;
    ASSERT_TRUE(cv::imencode(".png", clear, bytes));
    // The opaque file is imported as well, so the grids are compared with each other and no
    // expected digits are written down here.
    const ImportResult want = importPictureBytes(fileBytes("grids/clean_gothic_6x7.png"));
    const ImportResult got = importPictureBytes(bytes);
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.cols, want.cols);
    for (std::size_t i = 0; i < want.cells.size(); ++i) {
        EXPECT_EQ(got.cells[i].black, want.cells[i].black) << i;
        EXPECT_EQ(got.cells[i].text, want.cells[i].text) << i;
    }
}

// Of a TIFF of two puzzles, the first page is read, and the result says how many there were.
TEST(PictureDecode, MultiPageTiffReadsItsFirstPage) {
    // The two grids differ in size, so the 6 rows and 7 columns expected below show that the first
    // page was read and not the second.
    const std::vector<cv::Mat> pages = {
        cv::imread(kDir + "/grids/clean_gothic_6x7.png", cv::IMREAD_GRAYSCALE),
        cv::imread(kDir + "/grids/clean_mincho_5x5.png", cv::IMREAD_GRAYSCALE)};
    const std::string path = ::testing::TempDir() + "/two_pages.tif";
    ASSERT_TRUE(cv::imwritemulti(path, pages));
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Removed before the assertions, which could leave the test early.
    std::remove(path.c_str());
    const ImportResult r = importPictureBytes(bytes);
    ASSERT_EQ(r.status, ImportResult::Status::Ok) << r.message;
    EXPECT_EQ(r.picture.format, PictureFormat::Tiff);
    EXPECT_EQ(r.picture.pages, 2);
    EXPECT_EQ(r.rows, 6);
    EXPECT_EQ(r.cols, 7);
    // A format without pages counts as one page.
    EXPECT_EQ(importPictureBytes(fileBytes("grids/clean_gothic_6x7.png")).picture.pages, 1);
}

}  // namespace
}  // namespace vekkura::import
