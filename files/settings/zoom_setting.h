// The grids' zoom, kept in a section of its own ("Zoom") of the settings file, which is written
// only once the user changed the zoom: a settings file of a run that never zoomed stays as it was.
#pragma once

#include "files/settings/profile_file.h"

namespace vekkura {

// The stored zoom in percent, brought into 50 to 400; 100 when none is stored or it is no
// number. Never fails.
int readZoom(const ProfileFile& f);

// Throws AppError "Vekkura.INI に書き込めません".
void writeZoom(ProfileFile& f, int percent);

}  // namespace vekkura
