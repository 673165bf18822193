/*
 * Splits a path at its last '/': "/a" gives folder "/" and name "a", "a/b/" gives "a/b" and an
 * empty name.
 */
#include "files/paths.h"

namespace vekkura {

std::string namePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderPart(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace vekkura
