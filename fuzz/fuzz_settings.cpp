// Any bytes as the settings file's text, in memory: reading never fails and gives nothing or a
// 16-bit value; writing a key changes that key alone.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "files/settings/profile_text.h"

using namespace vekkura;

namespace {

// Order matters: the entry point reads index 0 (Top) and 3 (Width) as the written keys, and 1, 2
// and 4 as those that must stay as they were.
constexpr std::array<const char*, 5> kKeys = {"Top", "Left", "Height", "Width", "Other"};

std::array<std::optional<std::int32_t>, kKeys.size()> readAll(std::string_view text) {
    std::array<std::optional<std::int32_t>, kKeys.size()> v{};
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        v[k] = profileInteger(text, "Pos", kKeys[k]);
        if (v[k] && (*v[k] < -32768 || *v[k] > 32767)) fuzz::broken("value range");
        // A missing key counts as an empty text here, so it passes.
        if (profileString(text, "Pos", kKeys[k]).value_or(Text()).size() > kCellBytes)
            fuzz::broken("value length");
    }
    return v;
}

// The new text arrives through the callback in pieces, which are joined in order.
std::string withValue(std::string_view text, const char* key, const char* value) {
    std::string out;
    setProfileString(text, "Pos", key, value, [&out](std::string_view v) { out.append(v); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto before = readAll(text);
    const auto elsewhere = profileString(text, "Other", "Top");

    // The second write runs on the result of the first, so it must also keep the new Top. The
    // inner temporary string lives until the whole statement ends, which keeps the view of it
    // valid.
    const std::string written = withValue(withValue(text, "Top", "-1234"), "Width", "640");
    const auto after = readAll(written);
    // An empty optional differs from any number, so a key that cannot be read back fails here too.
    if (after[0] != -1234 || after[3] != 640) fuzz::broken("written value");
    if (after[1] != before[1] || after[2] != before[2] || after[4] != before[4])
        fuzz::broken("other key changed");
    if (profileString(written, "Other", "Top") != elsewhere) fuzz::broken("other section changed");
    return 0;
}
