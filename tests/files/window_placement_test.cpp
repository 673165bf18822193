#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/errors.h"
#include "tests/files/test_support.h"
#include "files/window_placement.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Logs every read and write; a height below 300 is enlarged as the resize layout does.
class FakeWindow : public PlacedWindow {
public:
    int t = 10, l = 20, h = 400, w = 500;
    mutable std::vector<std::string> log;

    int top() const override { return note("top", t); }
    int left() const override { return note("left", l); }
    int height() const override { return note("height", h); }
    int width() const override { return note("width", w); }
    void setTop(int v) override { t = note("setTop", v); }
    void setLeft(int v) override { l = note("setLeft", v); }
    void setHeight(int v) override { h = std::max(note("setHeight", v), 300); }
    void setWidth(int v) override { w = note("setWidth", v); }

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

TEST_F(PlacementTest, EachKeyIsReadWithTheCurrentValueAndAppliedAtOnce) {
    writeBytes(ini(), "[Pos]\r\nTop=0x20\r\nLeft=abc\r\nHeight=100\r\n");
    FakeWindow win;
    readPlacement(win, ProfileFile(ini()));
    const std::vector<std::string> expected = {
        "top 10",     "setTop 32",      "left 20",   "setLeft 20",
        "height 400", "setHeight 100",  "width 500", "setWidth 500",
    };
    EXPECT_EQ(win.log, expected);
    EXPECT_EQ(win.h, 300);
}

TEST_F(PlacementTest, WithoutAFileTheWindowKeepsItsPlacement) {
    FakeWindow win;
    readPlacement(win, ProfileFile(ini()));
    EXPECT_EQ(win.t, 10);
    EXPECT_EQ(win.l, 20);
    EXPECT_EQ(win.h, 400);
    EXPECT_EQ(win.w, 500);
    EXPECT_FALSE(exists(ini()));
}

TEST_F(PlacementTest, WrittenPlacementIsReadBack) {
    FakeWindow a;
    a.t = -4;
    a.l = -1200;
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
    writeBytes(ini(), "");
    ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
    FakeWindow win;
    ProfileFile f(ini());
    try {
        writePlacement(win, f);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), cp932::lit("Vekkura.INI に書き込めません"));
    }
    EXPECT_EQ(win.log, std::vector<std::string>{"top 10"});  // no key after the failing one
    EXPECT_EQ(readBytes(ini()), "");
}

}  // namespace
