/*
 * Keeps the zoom between runs, clamped on reading as well as writing, so a hand-edited percentage
 * stays in range.
 */
#include "files/settings/zoom_setting.h"

#include "puzzle/layout/zoom.h"

namespace vekkura {

namespace {
constexpr const char* kSection = "Zoom";
constexpr const char* kKey = "Percent";
}  // namespace

int readZoom(const ProfileFile& f) { return clampZoom(f.readInteger(kSection, kKey, kNoZoom)); }

void writeZoom(ProfileFile& f, int percent) { f.writeInteger(kSection, kKey, clampZoom(percent)); }

}  // namespace vekkura
