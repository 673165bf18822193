/*
 * Checks how a window's position and size are restored from the [Pos] section of an INI file and
 * saved back to it. FakeWindow stands in for the real window and logs the calls to its position
 * and size methods, so a test can compare the calls as well as the final numbers. readPlacement
 * takes its values from a ProfileFile and fits them to the screen area the window offers, while
 * writePlacement goes the other way, key by key. A round trip joins the two, and an unwritable
 * file must end the writing at its first key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/errors.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"
#include "files/settings/window_placement.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Logs every read and write; a height below 300 is enlarged as the resize layout does.
class FakeWindow : public PlacedWindow {
public:
    int t = 10, l = 20, h = 400, w = 500;
    // Mutable because the const getters log as well.
    mutable std::vector<std::string> log;

    int top() const override { return note("top", t); }
    int left() const override { return note("left", l); }
    int height() const override { return note("height", h); }
    int width() const override { return note("width", w); }
    void setTop(int v) override { t = note("setTop", v); }
    void setLeft(int v) override { l = note("setLeft", v); }
    // The log gets the height asked for and h the height kept: setHeight(100) logs "setHeight 100"
    // and leaves h at 300.
    void setHeight(int v) override { h = std::max(note("setHeight", v), 300); }
    void setWidth(int v) override { w = note("setWidth", v); }
    std::optional<ScreenArea> availableArea(int, int) const override { return area; }

    // Empty unless a test sets it, and then nothing is clamped; the round trip below needs that
    // for its left of -1200.
    std::optional<ScreenArea> area;
    // Keeps the order of the calls, so comparing the result also checks that top, left, height and
    // width are set in that order.
    std::vector<std::string> setters() const {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.rfind("set", 0) == 0) out.push_back(e);
        return out;
    }

private:
    int note(const char* what, int v) const {
        log.push_back(std::string(what) + " " + std::to_string(v));
        return v;
    }
};

class PlacementTest : public TempDirTest {
protected:
    std::string ini() const { return path("Vekkura.INI"); }
};

// The window starts at top 10, left 20, 400 high, 500 wide; heights below 300 become 300.
TEST_F(PlacementTest, AppliesOnlyTheKeysReadAndKeepsTheWindowOnItsScreen) {
    const ScreenArea screen{0, 0, 1024, 768};
    // The left edge comes first, then the top: a stored 0, 0 has to become top 30, left 100.
    const ScreenArea panelled{100, 30, 800, 570};  // panels above and to the left
    // A position is limited by the size the window will have. Top=700 with the current height of
    // 400 gives 768 - 400 = 368, and Left=900 with the stored width of 200 gives 1024 - 200 = 824.
    // A key that is missing, unreadable or outside 16 bits must cause no setter call.
    const struct {
        const char* name;
        std::string file;
        std::optional<ScreenArea> area;
        std::vector<std::string> applied;
    } cases[] = {
        {"top alone", "[Pos]\r\nTop=100\r\n", screen, {"setTop 100"}},
        {"left alone", "[Pos]\r\nLeft=100\r\n", screen, {"setLeft 100"}},
        {"bad and missing keys",
         "[Pos]\r\nTop=0x20\r\nLeft=abc\r\nHeight=100\r\nWidth=\r\n",
         screen,
         {"setTop 32", "setHeight 100"}},
        {"no 16-bit value",
         "[Pos]\r\nTop=-40000\r\nLeft=40000\r\nWidth=600\r\n",
         screen,
         {"setWidth 600"}},
        {"size beyond the screen",
         "[Pos]\r\nHeight=32767\r\nWidth=32767\r\n",
         screen,
         {"setHeight 768", "setWidth 1024"}},
        {"position beyond the screen",
         "[Pos]\r\nTop=5000\r\nLeft=-5000\r\nHeight=400\r\nWidth=500\r\n",
         screen,
         {"setTop 368", "setLeft 0", "setHeight 400", "setWidth 500"}},
        {"top kept in reach with the current height",
         "[Pos]\r\nTop=700\r\n",
         screen,
         {"setTop 368"}},
        {"left kept in reach with the stored width",
         "[Pos]\r\nLeft=900\r\nWidth=200\r\n",
         screen,
         {"setLeft 824", "setWidth 200"}},
        {"off the panels", "[Pos]\r\nTop=0\r\nLeft=0\r\n", panelled, {"setTop 30", "setLeft 100"}},
        {"fits: as stored",
         "[Pos]\r\nTop=50\r\nLeft=60\r\nHeight=500\r\nWidth=600\r\n",
         screen,
         {"setTop 50", "setLeft 60", "setHeight 500", "setWidth 600"}},
        {"no screen to go by",
         "[Pos]\r\nTop=-4\r\nLeft=-1200\r\nWidth=32767\r\n",
         std::nullopt,
         {"setTop -4", "setLeft -1200", "setWidth 32767"}},
        {"byte-order mark", "\xEF\xBB\xBF[Pos]\r\nTop=7\r\n", screen, {"setTop 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(ini(), c.file);
        FakeWindow win;
        win.area = c.area;
        readPlacement(win, ProfileFile(ini()));
        EXPECT_EQ(win.setters(), c.applied);
    }
}

TEST_F(PlacementTest, WithoutAFileTheWindowKeepsItsPlacement) {
    FakeWindow win;
    readPlacement(win, ProfileFile(ini()));
    EXPECT_EQ(win.t, 10);
    EXPECT_EQ(win.l, 20);
    EXPECT_EQ(win.h, 400);
    EXPECT_EQ(win.w, 500);
    // Reading must not create the file.
    EXPECT_FALSE(exists(ini()));
}

TEST_F(PlacementTest, WrittenPlacementIsReadBack) {
    FakeWindow a;
    a.t = -4;
    a.l = -1200;
    // Above the fake's minimum of 300, so setHeight gives it back unchanged.
    a.h = 600;
    a.w = 32767;
    ProfileFile f(ini());
    writePlacement(a, f);
    EXPECT_EQ(readBytes(ini()), "[Pos]\r\nTop=-4\r\nLeft=-1200\r\nHeight=600\r\nWidth=32767\r\n");
    FakeWindow b;
    readPlacement(b, f);
    EXPECT_EQ(b.t, -4);
    EXPECT_EQ(b.l, -1200);
    EXPECT_EQ(b.h, 600);
    EXPECT_EQ(b.w, 32767);

    // The copy closed last wins.
    b.t = 77;
    writePlacement(b, f);
    FakeWindow c;
    readPlacement(c, f);
    EXPECT_EQ(c.t, 77);
}

TEST_F(PlacementTest, UnwritableFileStopsTheWriting) {
    // The file has to exist before its mode can be changed, and its emptiness is compared at the
    // end.
    writeBytes(ini(), "");
    // Root may write despite this mode, so the failure needs an ordinary user.
    ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
    FakeWindow win;
    ProfileFile f(ini());
    EXPECT_RAISES(writePlacement(win, f), AppError,
                  HasMessage(cp932::lit("Vekkura.INI に書き込めません")));
    EXPECT_EQ(win.log, std::vector<std::string>{"top 10"});  // no key after the failing one
    EXPECT_EQ(readBytes(ini()), "");
}

}  // namespace
