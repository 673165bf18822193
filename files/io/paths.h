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

// A folder of the user's after the XDG rules: $`variable` when it is an absolute path, else
// $HOME/`underHome` (the home from the password database when HOME is not set); empty when
// there is no home at all.
std::string userFolder(const char* variable, const char* underHome);

}  // namespace vekkura
