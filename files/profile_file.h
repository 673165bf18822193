// The settings file: an INI file read and written the way the system's private profile
// functions do it, everything else in the file left as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vekkura {

// $XDG_CONFIG_HOME/Vekkura.INI, else $HOME/.config/Vekkura.INI. The folder may not exist yet.
std::string settingsFilePath();

class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The key's value as the profile functions give it: blanks around it and one pair of
    // enclosing quotes removed, at most 255 bytes; empty for a missing file, section or key.
    // Section and key names match without regard to ASCII case; the first match counts.
    Text readString(std::string_view section, std::string_view key) const;

    // The value as an integer ("0x1F" read as "$1F"); `def` for anything that is not a number
    // or does not fit a window coordinate (-32768 to 32767). Never fails.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t def) const;

    // Replaces the key's value where it stands, or adds the key at the end of its section, or
    // the section at the end of the file; the file (and its folder) is created when missing.
    // The file is replaced as a whole, so a reader never sees half of it.
    // Throws AppError "Vekkura.INI に書き込めません" (the file's name) when it cannot be written.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    std::string path_;
};

}  // namespace vekkura
