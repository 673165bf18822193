/*
 * Splits paths with std::filesystem and picks a user's base folder from the environment or the
 * password database. It only builds the name; no folder is checked or made.
 */
#include "files/io/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vekkura {

std::string namePart(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string folderPart(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string userFolder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    // Unset, empty and relative values all fall through to the home folder.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return std::string(home) + "/" + underHome;
}

}  // namespace vekkura
