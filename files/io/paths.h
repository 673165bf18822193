// Splitting a path of the system's own into its folder and its name.
#pragma once

#include <string>

namespace vekkura {

// The file name and the folder of a path, as std::filesystem splits it: after the last '/' (the
// whole path when there is none), and up to it without the '/', except that the root keeps its
// "/" (empty when there is none). Named here, as the dialogs, the save's folder and the settings
// folder all split a path alike.
std::string namePart(const std::string& path);
std::string folderPart(const std::string& path);

}  // namespace vekkura
