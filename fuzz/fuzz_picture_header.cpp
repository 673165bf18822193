// A picture file's header read from hostile bytes: no read past them (the sanitizers watch), and
// what it gives is a size the decoder may be asked for.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "import/picture/picture_header.h"

using namespace vekkura;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto h = import::readPictureHeader(std::span<const std::uint8_t>(data, size));
    if (!h) return 0;
    if (h->width < 1 || h->height < 1 || h->width > INT32_MAX || h->height > INT32_MAX)
        fuzz::broken("size out of range");
    if (h->pages < 1) fuzz::broken("no page");
    if (h->pages > 1 && h->format != import::PictureFormat::Tiff) fuzz::broken("pages of no TIFF");
    return 0;
}
