#include "import/picture/picture_header.h"

#include <cstdint>
#include <cstring>
#include <set>

namespace vekkura::import {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Reads of fixed-size integers at an offset, false past the end.
struct Reader {
    Bytes b;
    bool little = false;

    bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
    std::uint64_t get(std::uint64_t at, int n) const {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t byte = b[at + (little ? n - 1 - i : i)];
            v = (v << 8) | byte;
        }
        return v;
    }
    bool u16(std::uint64_t at, std::uint64_t& v) const { return has(at, 2) && (v = get(at, 2), true); }
    bool u32(std::uint64_t at, std::uint64_t& v) const { return has(at, 4) && (v = get(at, 4), true); }
    bool u64(std::uint64_t at, std::uint64_t& v) const { return has(at, 8) && (v = get(at, 8), true); }
};

bool startsWith(Bytes b, const char* magic, std::size_t n) {
    return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

// No picture is wider or taller than 32-bit sizes say; beyond, a count is broken or hostile.
std::optional<PictureHeader> sized(PictureHeader h) {
    constexpr std::int64_t kLargest = INT32_MAX;
    if (h.width < 1 || h.height < 1 || h.width > kLargest || h.height > kLargest) return std::nullopt;
    return h;
}

// Chunks after the signature: IHDR first, then a tRNS before IDAT declares a transparent colour.
std::optional<PictureHeader> png(Bytes b) {
    const Reader r{b, false};
    std::uint64_t length = 0, w = 0, h = 0;
    if (!r.u32(8, length) || length != 13 || !startsWith(b.subspan(12), "IHDR", 4) ||
        !r.u32(16, w) || !r.u32(20, h) || !r.has(25, 1))
        return std::nullopt;
    PictureHeader out;
    out.format = PictureFormat::Png;
    out.width = static_cast<std::int64_t>(w);
    out.height = static_cast<std::int64_t>(h);
    const int colourType = b[25];
    out.mayHaveAlpha = colourType == 4 || colourType == 6;
    for (std::uint64_t at = 8 + 12 + 13; r.u32(at, length) && r.has(at + 4, 4);
         at += 12 + length) {
        const Bytes type = b.subspan(at + 4, 4);
        if (startsWith(type, "IDAT", 4) || startsWith(type, "IEND", 4)) break;
        if (startsWith(type, "tRNS", 4)) out.mayHaveAlpha = true;
    }
    return sized(out);
}

// Segments from SOI to the first frame header (SOF0 to SOF15, less DHT, JPG and DAC).
std::optional<PictureHeader> jpeg(Bytes b) {
    const Reader r{b, false};
    std::uint64_t at = 2;
    for (;;) {
        if (!r.has(at, 2) || b[at] != 0xFF) return std::nullopt;
        while (r.has(at + 1, 1) && b[at + 1] == 0xFF) ++at;  // fill bytes
        if (!r.has(at + 1, 1)) return std::nullopt;
        const int marker = b[at + 1];
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // ends or scans before a frame
        std::uint64_t length = 0;
        if (!r.u16(at, length) || length < 2 || !r.has(at, length)) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            std::uint64_t h = 0, w = 0;
            if (length < 8 || !r.u16(at + 3, h) || !r.u16(at + 5, w)) return std::nullopt;
            PictureHeader out;
            out.format = PictureFormat::Jpeg;
            out.width = static_cast<std::int64_t>(w);
            out.height = static_cast<std::int64_t>(h);  // 0: given later by a DNL, refused
            return sized(out);
        }
        at += length;
    }
}

// The first directory's size and samples, and the chain of directories counted. A BigTIFF
// (version 43) has 8-byte counts and offsets.
std::optional<PictureHeader> tiff(Bytes b) {
    const Reader r{b, b[0] == 'I'};
    std::uint64_t version = 0, first = 0;
    if (!r.u16(2, version)) return std::nullopt;
    const bool big = version == 43;
    if (!big && version != 42) return std::nullopt;
    if (big) {
        std::uint64_t offsetSize = 0;
        if (!r.u16(4, offsetSize) || offsetSize != 8 || !r.u64(8, first)) return std::nullopt;
    } else if (!r.u32(4, first)) {
        return std::nullopt;
    }
    const int countSize = big ? 8 : 2, entrySize = big ? 20 : 12, offsetSize = big ? 8 : 4;
    PictureHeader out;
    out.format = PictureFormat::Tiff;
    out.pages = 0;
    std::set<std::uint64_t> seen;  // a chain that loops back ends there
    constexpr int kMostPages = 100000;
    for (std::uint64_t ifd = first; ifd != 0 && out.pages < kMostPages && seen.insert(ifd).second;) {
        std::uint64_t count = 0;
        if (!r.has(ifd, countSize)) break;
        count = r.get(ifd, countSize);
        const std::uint64_t entries = ifd + countSize;
        if (count > b.size() / entrySize || !r.has(entries, count * entrySize + offsetSize)) break;
        if (out.pages == 0) {
            std::uint64_t photometric = 99, samples = 1;
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint64_t e = entries + i * entrySize;
                const std::uint64_t tag = r.get(e, 2), type = r.get(e + 2, 2);
                const std::uint64_t n = r.get(e + 4, big ? 8 : 4);
                const std::uint64_t valueAt = e + (big ? 12 : 8);
                // SHORT, LONG or LONG8 values, one of them, in the entry itself.
                std::uint64_t value = 0;
                if (type == 3) value = r.get(valueAt, 2);
                else if (type == 4) value = r.get(valueAt, 4);
                else if (type == 16 && big) value = r.get(valueAt, 8);
                else continue;
                if (n != 1 && tag != 338) continue;
                if (tag == 256) out.width = static_cast<std::int64_t>(value);
                if (tag == 257) out.height = static_cast<std::int64_t>(value);
                if (tag == 262) photometric = value;
                if (tag == 277) samples = value;
                if (tag == 338) out.mayHaveAlpha = true;  // ExtraSamples
            }
            // A sample more than the colours need is alpha too, as some writers leave out
            // ExtraSamples; CMYK (photometric 5) has four samples and no alpha.
            if ((photometric <= 1 && samples >= 2) || (photometric == 2 && samples >= 4))
                out.mayHaveAlpha = true;
            if (out.width < 1 || out.height < 1) return std::nullopt;
        }
        ++out.pages;
        ifd = r.get(entries + count * entrySize, offsetSize);
    }
    if (out.pages == 0) return std::nullopt;
    return sized(out);
}

// BITMAPCOREHEADER (12 bytes, 16-bit sizes) or one of the later ones (32-bit sizes, a negative
// height for rows stored top-down).
std::optional<PictureHeader> bmp(Bytes b) {
    const Reader r{b, true};
    std::uint64_t infoSize = 0, w = 0, h = 0, bits = 0;
    if (!r.u32(14, infoSize)) return std::nullopt;
    PictureHeader out;
    out.format = PictureFormat::Bmp;
    if (infoSize == 12) {
        if (!r.u16(18, w) || !r.u16(20, h) || !r.u16(24, bits)) return std::nullopt;
        out.width = static_cast<std::int64_t>(w);
        out.height = static_cast<std::int64_t>(h);
    } else if (infoSize >= 16 && infoSize <= 124) {
        if (!r.u32(18, w) || !r.u32(22, h) || !r.u16(28, bits)) return std::nullopt;
        out.width = static_cast<std::int32_t>(static_cast<std::uint32_t>(w));
        const std::int64_t signedHeight = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
        out.height = signedHeight < 0 ? -signedHeight : signedHeight;
    } else {
        return std::nullopt;
    }
    out.mayHaveAlpha = bits == 32;
    return sized(out);
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) return png(bytes);
    if (startsWith(bytes, "\xFF\xD8", 2)) return jpeg(bytes);
    if (startsWith(bytes, "II", 2) || startsWith(bytes, "MM", 2)) return tiff(bytes);
    if (startsWith(bytes, "BM", 2)) return bmp(bytes);
    return std::nullopt;
}

}  // namespace vekkura::import
