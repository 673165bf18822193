// Any bytes as the settings file: reading never fails and gives the default or a 16-bit value;
// writing a key changes that key alone.
#include <array>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "files/profile_file.h"

using namespace vekkura;

namespace {

constexpr std::int32_t kDefault = 40000;  // no stored value can read as this
constexpr std::array<const char*, 5> kKeys = {"Top", "Left", "Height", "Width", "Other"};

std::array<std::int32_t, kKeys.size()> readAll(const ProfileFile& f) {
    std::array<std::int32_t, kKeys.size()> v{};
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        v[k] = f.readInteger("Pos", kKeys[k], kDefault);
        if (v[k] != kDefault && (v[k] < -32768 || v[k] > 32767)) fuzz::broken("value range");
        if (f.readString("Pos", kKeys[k]).size() > kCellBytes) fuzz::broken("value length");
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::scratchPath("Vekkura.INI");
    fuzz::putFile(path, data, size);
    ProfileFile f(path);
    const auto before = readAll(f);
    const std::string elsewhere = f.readString("Other", "Top");

    try {
        f.writeInteger("Pos", "Top", -1234);
        f.writeInteger("Pos", "Width", 640);
    } catch (const AppError&) {
        fuzz::broken("write failed");
    }
    const auto after = readAll(f);
    if (after[0] != -1234 || after[3] != 640) fuzz::broken("written value");
    if (after[1] != before[1] || after[2] != before[2] || after[4] != before[4])
        fuzz::broken("other key changed");
    if (f.readString("Other", "Top") != elsewhere) fuzz::broken("other section changed");
    return 0;
}
