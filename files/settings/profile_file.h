// The settings file: an INI file read and written the way the system's private profile
// functions do it, everything else in the file left as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vekkura {

// $XDG_CONFIG_HOME/Vekkura.INI, else $HOME/.config/Vekkura.INI. The folder may not exist yet.
std::string settingsFilePath();

// A settings file larger than this is none of ours: it is not read, and never written.
inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Lives within one handler: the file is read once, at the first read or write, and each write
// puts the whole file back at once.
class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The key's value as the profile functions give it (see profileString); empty for a missing
    // or unreadable file, section or key.
    Text readString(std::string_view section, std::string_view key) const;

    // The value as an integer ("0x1F" read as "$1F"); nullopt for anything that is not a number
    // or does not fit a window coordinate (-32768 to 32767). Never fails.
    std::optional<std::int32_t> readInteger(std::string_view section, std::string_view key) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const {
        return readInteger(section, key).value_or(def);
    }

    // Replaces the key's value where it stands, or adds the key at the end of its section, or
    // the section at the end of the file; the file (and its folder) is created when missing.
    // The file is replaced as a whole (see replaceFile). A file too large to be ours is left
    // alone. Throws AppError "Vekkura.INI に書き込めません" (the file's name) when it cannot be
    // written or read.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    enum class Content { NotRead, Missing, Present, Unreadable, TooLarge };
    void load() const;

    std::string path_;
    mutable Content content_ = Content::NotRead;
    mutable std::string text_;
};

}  // namespace vekkura
