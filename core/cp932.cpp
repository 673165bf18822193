#include "core/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace vekkura::cp932 {
namespace {

// One descriptor per direction for the whole run: iconv_open is far dearer than a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-8");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; on an invalid or unmappable sequence calls onBad(out) and skips
    // `skip` input bytes, unless onBad returns false, which aborts with false.
    template <class OnBad>
    bool convert(std::string_view in, std::string& out, OnBad onBad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[256];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                if (!onBad(out)) return false;
                ++src;
                --srcLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

}  // namespace

std::string toUtf8(std::string_view bytes) {
    std::string out;
    decoder().convert(bytes, out, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    return out;
}

std::optional<Text> fromUtf8(std::string_view utf8) {
    Text out;
    if (!encoder().convert(utf8, out, [](std::string&) { return false; })) return std::nullopt;
    return out;
}

Text lit(std::string_view utf8) {
    auto t = fromUtf8(utf8);
    if (!t) throw std::logic_error("literal has no CP932 form");
    return *t;
}

}  // namespace vekkura::cp932
