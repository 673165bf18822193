// The zoom's own section of the settings file: read back as written, brought into range, and
// written beside the placement without touching it.
#include <gtest/gtest.h>

#include "files/settings/window_placement.h"
#include "files/settings/zoom_setting.h"
#include "tests/files/test_support.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

class ZoomSetting : public TempDirTest {};

TEST_F(ZoomSetting, ReadsWhatIsStoredWithinRange) {
    // A number out of range goes to the nearer bound, 20 to 50 and 9000 to 400, but text that is
    // no number gives the default of 100, as a missing key or file does.
    const struct {
        const char* file;
        int zoom;
    } cases[] = {
        {nullptr, 100},
        {"[Pos]\r\nTop=5\r\n", 100},
        {"[Zoom]\r\nPercent=150\r\n", 150},
        {"[Zoom]\r\nPercent=20\r\n", 50},
        {"[Zoom]\r\nPercent=9000\r\n", 400},
        {"[Zoom]\r\nPercent=much\r\n", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        ::unlink(path("Vekkura.INI").c_str());
        // With a null entry the file stays deleted, so nothing of the previous case can be read.
        if (c.file) writeBytes(path("Vekkura.INI"), c.file);
        EXPECT_EQ(readZoom(ProfileFile(path("Vekkura.INI"))), c.zoom);
    }
}

TEST_F(ZoomSetting, WrittenInASectionOfItsOwn) {
    writeBytes(path("Vekkura.INI"), "[Pos]\r\nTop=5\r\nLeft=6\r\n");
    {
        // The block ends the life of f before the bytes on disk are compared.
        ProfileFile f(path("Vekkura.INI"));
        writeZoom(f, 175);
    }
    // The new section goes after the old one, set off by a blank line.
    EXPECT_EQ(readBytes(path("Vekkura.INI")),
              "[Pos]\r\nTop=5\r\nLeft=6\r\n\r\n[Zoom]\r\nPercent=175\r\n");
    EXPECT_EQ(readZoom(ProfileFile(path("Vekkura.INI"))), 175);
}

}  // namespace
