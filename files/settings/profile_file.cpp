/*
 * Holds the settings text in memory for the life of the object. The first access loads it and
 * notes how that went; reads look keys up in that text, and a write builds a new text, replaces
 * the file and then keeps the new text, so later reads see it.
 */
#include "files/settings/profile_file.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/io/io_error.h"
#include "files/io/paths.h"
#include "files/io/posix_file.h"
#include "files/settings/profile_text.h"

namespace vekkura {

namespace {

constexpr std::string_view kFileName = "Vekkura.INI";

}  // namespace

std::string settingsFilePath() {
    const std::string folder = userFolder("XDG_CONFIG_HOME", ".config");
    // With no home the bare name is used, relative to the current directory.
    if (folder.empty()) return std::string(kFileName);
    return folder + "/" + std::string(kFileName);
}

void ProfileFile::load() const {
    // Failures are remembered too: the file is not tried again by this object.
    if (content_ != Content::NotRead) return;
    try {
        text_ = readWholeFile(path_, kMaxSettingsBytes);
        content_ = Content::Present;
    } catch (const FileTooLargeError&) {
        content_ = Content::TooLarge;
    } catch (const InOutError& e) {
        // Also for want of its folder.
        const bool missing = e.code() == ioCodeFromErrno(ENOENT) || e.code() == kInvalidNameCode;
        content_ = missing ? Content::Missing : Content::Unreadable;
    }
}

Text ProfileFile::readString(std::string_view section, std::string_view key) const {
    load();
    if (content_ != Content::Present) return Text();
    return profileString(text_, section, key).value_or(Text());
}

std::optional<std::int32_t> ProfileFile::readInteger(std::string_view section,
                                                     std::string_view key) const {
    load();
    if (content_ != Content::Present) return std::nullopt;
    return profileInteger(text_, section, key);
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    load();
    if (content_ == Content::TooLarge) return;
    try {
        // text_ is empty here, so going on would replace an existing file with this one key.
        // Thrown inside the try to leave as the message below.
        if (content_ == Content::Unreadable) throw InOutError(ioCodeFromErrno(EACCES));
        std::string out;
        out.reserve(text_.size() + key.size() + section.size() + 32);
        // A missing file counts as empty text: Percent 150 in section Zoom gives "[Zoom]" and
        // "Percent=150", each ended by CR LF.
        setProfileString(text_, section, key, std::to_string(value),
                         [&out](std::string_view piece) { out.append(piece); });
        makeFoldersFor(path_);
        replaceFile(path_, out);
        // Only once the file is replaced, so after a failure reads still give the old values.
        text_ = std::move(out);
        content_ = Content::Present;
    } catch (const AppError&) {
        // The message names the file without its folder, wherever it lies.
        throw AppError(std::string(kFileName) + cp932::lit(" に書き込めません"));
    }
}

}  // namespace vekkura
