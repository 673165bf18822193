#include "files/io/paths.h"

#include <filesystem>

namespace vekkura {

std::string namePart(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string folderPart(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace vekkura
