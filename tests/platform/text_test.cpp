// Fonts, formatted text and the debug text.
#include <algorithm>

#include "platform/fixtures.h"

namespace plat_test {
namespace {

// The face the game asks for; whatever is installed stands in for it.
constexpr const char* kFace = "HGPｺﾞｼｯｸE";

// The three handles share the face and differ only in the second or third argument: 18 and 2 for
// body text, a larger third argument for the bold one, and 15 for the small one. The widths below
// compare these handles against each other.
TEST(Text, FontsMeasureFormattedUtf8Text) {
    const int text = plat::CreateFontToHandle(kFace, 18, 2, 3);
    const int bold = plat::CreateFontToHandle(kFace, 18, 3, 3);
    const int small = plat::CreateFontToHandle(kFace, 15, 2, 3);
    ASSERT_GE(text, 0);
    ASSERT_GE(bold, 0);
    ASSERT_GE(small, 0);
    const int one = plat::GetDrawFormatStringWidthToHandle(text, "あ");
    const int three = plat::GetDrawFormatStringWidthToHandle(text, "あいう");
    EXPECT_GT(one, 10) << "a Japanese glyph at 18 px is not a blank";
    // Three kana should measure about three single kana, within 3 px. So the width grows per UTF-8
    // character, not per byte.
    EXPECT_NEAR(three, 3 * one, 3);
    EXPECT_GT(plat::GetDrawFormatStringWidthToHandle(bold, "ポーズ"),
              plat::GetDrawFormatStringWidthToHandle(text, "ポーズ"));
    EXPECT_LT(plat::GetDrawFormatStringWidthToHandle(small, "あいう"), three);
    // The format is expanded before measuring, so "%d/%s" with 12345 and "ab" must measure exactly
    // like the literal "12345/ab".
    EXPECT_EQ(plat::GetDrawFormatStringWidthToHandle(text, "%d/%s", 12345, "ab"),
              plat::GetDrawFormatStringWidthToHandle(text, "12345/ab"));
    EXPECT_EQ(plat::GetDrawFormatStringWidthToHandle(text, "%s", ""), 0);
    // A negative handle measures nothing and reports -1, the same failure value
    // DrawFormatStringToHandle returns below.
    EXPECT_EQ(plat::GetDrawFormatStringWidthToHandle(-1, "x"), -1);
}

TEST(Text, DrawnTextTakesItsColourWithADarkEdge) {
    TempDir dir;
    DrawingScope drawing;
    const int font = plat::CreateFontToHandle(kFace, 18, 2, 3);
    ASSERT_GE(font, 0);
    // A blue background lets the red glyph pixels and the near-black edge pixels both be counted
    // apart from it.
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 255), 1);
    EXPECT_EQ(plat::DrawFormatStringToHandle(100, 100, plat::GetColor(255, 0, 0), font, "続ける %d", 3), 0);
    // The bad-handle call at y 200 must leave the 180..230 band untouched, which the second loop
    // checks pixel by pixel.
    EXPECT_EQ(plat::DrawFormatStringToHandle(100, 200, plat::GetColor(255, 0, 0), -1, "x"), -1);
    Screen s(dir / "shot.png");
    int red = 0, dark = 0, outside = 0;
    // This window, 90..260 by 90..140, covers the line drawn at (100, 100).
    for (int y = 90; y < 140; ++y) {
        for (int x = 90; x < 260; ++x) {
            const Rgb c = s.At(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
            if (c.r < 40 && c.g < 40 && c.b < 40) ++dark;
        }
    }
    for (int y = 180; y < 230; ++y) {
        for (int x = 90; x < 200; ++x) outside += !Near(s.At(x, y), Rgb{0, 0, 255});
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(dark, 40) << "the edge of type-3 fonts is missing";
    EXPECT_EQ(outside, 0);
}

TEST(Text, PrintfDxIsLoggedAndShownOverTheFrame) {
    TempDir dir;
    DrawingScope drawing;
    // The log may already hold lines from earlier tests, so the new lines are indexed from its
    // size before.
    const size_t before = plat::DebugTextLog().size();
    plat::printfDx("enemy read error\n");
    plat::printfDx("value %d\n", 42);
    ASSERT_EQ(plat::DebugTextLog().size(), before + 2);
    EXPECT_EQ(plat::DebugTextLog()[before], "enemy read error\n");
    EXPECT_EQ(plat::DebugTextLog()[before + 1], "value 42\n");
    Screen s(dir / "shot.png");
    int bright = 0;
    // The overlay sits in the top-left corner; pixels with both red and green above 200 count as
    // its bright text.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) bright += s.At(x, y).r > 200 && s.At(x, y).g > 200;
    }
    EXPECT_GT(bright, 30) << "the debug text is not on the screenshot";
    // The overlay is on the picture, not in the frame: a copy of the frame's
    // corner, drawn elsewhere, is still black.
    const int copy = plat::MakeScreen(200, 60);
    ASSERT_GE(copy, 0);
    ASSERT_EQ(plat::GetDrawScreenGraph(0, 0, 200, 60, copy), 0);
    plat::DrawGraph(300, 300, copy, 0);
    Screen again(dir / "again.png");
    for (int y = 300; y < 360; y += 3) {
        for (int x = 300; x < 500; x += 3)
            ASSERT_TRUE(Near(again.At(x, y), Rgb{0, 0, 0}, 0)) << x << "," << y;
    }
    plat::DeleteGraph(copy);
    // Free the screen handle and clear the debug text before the next test.
    plat::clsDx();
}

}  // namespace
}  // namespace plat_test
