// Splitting a path of the system's own into its folder and its name.
#pragma once

#include <string>

namespace vekkura {

// After the last '/'; the whole path when there is none.
std::string namePart(const std::string& path);
// Up to the last '/', without it, except that the root keeps its "/"; empty when there is none.
std::string folderPart(const std::string& path);

}  // namespace vekkura
