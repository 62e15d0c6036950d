// Images and drawing, checked on the pixels of the headless back buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/atlas.h"
#include "platform/fixtures.h"
#include "platform/internal.h"

namespace plat_test {
namespace {

constexpr Rgb kKey{234, 122, 98};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

class GraphicsTest : public testing::Test {
   protected:
    std::string Shot() { return dir_ / "shot.png"; }
    TempDir dir_;
    DrawingScope drawing_;
};

// Pixel checks run twice: through the built-in rasterizer that draws the
// headless frames, and through SDL's renderer, the path the window takes.
class DrawPathTest : public GraphicsTest, public testing::WithParamInterface<bool> {
   protected:
    void SetUp() override { plat::detail::SetBuiltInRasterizer(GetParam()); }
    void TearDown() override { plat::detail::SetBuiltInRasterizer(true); }
};

INSTANTIATE_TEST_SUITE_P(Renderers, DrawPathTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BuiltIn" : "SdlRenderer";
                         });

TEST_P(DrawPathTest, ColourKeyTurnsTransparentAndOpaqueDrawIgnoresIt) {
    // Left half key colour, right half green.
    WritePng(dir_ / "keyed.img", 8, 8, [](int x, int) { return x < 4 ? kKey : kGreen; });
    const int img = plat::LoadGraph("dat/keyed.img");
    ASSERT_GE(img, 0);
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 255), 1);
    plat::DrawGraph(100, 100, img, 1);
    plat::DrawGraph(200, 100, img, 0);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(101, 101), kBlue)) << s.At(101, 101);  // key: background shows
    EXPECT_TRUE(Near(s.At(105, 101), kGreen)) << s.At(105, 101);
    // Without transparency the keyed half covers the background.
    EXPECT_FALSE(Near(s.At(201, 101), kBlue, 40)) << s.At(201, 101);
    EXPECT_TRUE(Near(s.At(205, 101), kGreen)) << s.At(205, 101);
}

TEST_P(DrawPathTest, DivGraphNumbersCellsRowByRowAndLeavesMissingCellsInvalid) {
    // 3 columns x 2 rows of 8x8 cells, each its own colour.
    const Rgb cellColour[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                               {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    WritePng(dir_ / "strip.img", 24, 16, [&](int x, int y) { return cellColour[(y / 8) * 3 + x / 8]; });
    int handles[9];
    ASSERT_EQ(plat::LoadDivGraph("dat/strip.img", 9, 3, 3, 8, 8, handles), 0);
    for (int k = 0; k < 6; ++k) {
        ASSERT_GE(handles[k], 0) << "cell " << k;
        int w = 0, h = 0;
        EXPECT_EQ(plat::GetGraphSize(handles[k], &w, &h), 0);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 8);
        plat::DrawGraph(20 * k, 0, handles[k], 1);
    }
    for (int k = 6; k < 9; ++k) EXPECT_EQ(handles[k], -1) << "cell " << k << " lies below the image";
    Screen s(Shot());
    for (int k = 0; k < 6; ++k) {
        // Every pixel of the drawn cell, corners included, is that cell's colour.
        EXPECT_TRUE(Near(s.At(20 * k, 0), cellColour[k])) << "cell " << k << " " << s.At(20 * k, 0);
        EXPECT_TRUE(Near(s.At(20 * k + 7, 7), cellColour[k])) << "cell " << k << " " << s.At(20 * k + 7, 7);
        EXPECT_TRUE(Near(s.At(20 * k + 8, 7), kBlack)) << "cell " << k << " is wider than 8";
    }

    int missing[4] = {5, 5, 5, 5};
    EXPECT_EQ(plat::LoadDivGraph("dat/absent.img", 4, 2, 2, 8, 8, missing), -1);
    for (int h : missing) EXPECT_EQ(h, -1);
}

TEST_F(GraphicsTest, InvalidHandlesDrawNothing) {
    WriteText(dir_ / "not_an_image.img", "plain text, no picture");
    EXPECT_EQ(plat::LoadGraph("dat/not_an_image.img"), -1);
    EXPECT_EQ(plat::LoadGraph("dat/absent.img"), -1);
    int w = 7, h = 7;
    EXPECT_EQ(plat::GetGraphSize(-1, &w, &h), -1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    for (int bad : {-1, 1 << 20}) {
        EXPECT_EQ(plat::DrawGraph(10, 10, bad, 1), -1);
        EXPECT_EQ(plat::DrawGraphF(10, 10, bad, 1), -1);
        EXPECT_EQ(plat::DrawRotaGraphF(50, 50, 2.0, 1.0, bad, 1, 1), -1);
        EXPECT_EQ(plat::DrawRectGraphF(10, 10, 0, 0, 8, 8, bad, 1), -1);
        EXPECT_EQ(plat::DrawModiGraphF(0, 0, 100, 0, 100, 100, 0, 100, bad, 1), -1);
    }
    Screen s(Shot());
    for (int y = 0; y < 120; y += 7) {
        for (int x = 0; x < 120; x += 7) ASSERT_TRUE(Near(s.At(x, y), kBlack, 0)) << x << "," << y;
    }
}

TEST_P(DrawPathTest, DrawBrightIsClampedPerChannel) {
    WritePngSolid(dir_ / "white.img", 4, 4, kWhite);
    const int img = plat::LoadGraph("dat/white.img");
    ASSERT_GE(img, 0);
    struct Case {
        int r, g, b;
        Rgb expect;
    };
    const Case cases[] = {
        {300, -20, 128, {255, 0, 128}},
        {1000, 1000, 1000, {255, 255, 255}},
        {-1, 64, 256, {0, 64, 255}},
    };
    for (int i = 0; i < 3; ++i) {
        plat::SetDrawBright(cases[i].r, cases[i].g, cases[i].b);
        plat::DrawGraph(10 * i, 0, img, 1);
        plat::DrawBox(10 * i, 10, 10 * i + 4, 14, plat::GetColor(255, 255, 255), 1);
    }
    Screen s(Shot());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(s.At(10 * i + 1, 1), cases[i].expect))
            << "image case " << i << " " << s.At(10 * i + 1, 1);
        EXPECT_TRUE(Near(s.At(10 * i + 1, 11), cases[i].expect))
            << "box case " << i << " " << s.At(10 * i + 1, 11);
    }
}

TEST_P(DrawPathTest, BlendModesMixWithTheBackground) {
    WritePngSolid(dir_ / "white.img", 6, 6, kWhite);
    WritePngSolid(dir_ / "dim.img", 6, 6, Rgb{100, 50, 0});
    const int white = plat::LoadGraph("dat/white.img");
    const int dim = plat::LoadGraph("dat/dim.img");
    ASSERT_GE(white, 0);
    ASSERT_GE(dim, 0);
    struct Case {
        int mode, param, img;
        Rgb expect;
    };
    // Over a (100, 100, 100) background.
    const Case cases[] = {
        {plat::DX_BLENDMODE_ALPHA, 128, white, {178, 178, 178}},
        {plat::DX_BLENDMODE_ALPHA, 0, white, {100, 100, 100}},
        {plat::DX_BLENDMODE_ALPHA, 255, dim, {100, 50, 0}},
        {plat::DX_BLENDMODE_ADD, 255, dim, {200, 150, 100}},
        {plat::DX_BLENDMODE_ADD, 128, dim, {150, 125, 100}},
        {plat::DX_BLENDMODE_ADD, 255, white, {255, 255, 255}},
        {plat::DX_BLENDMODE_NOBLEND, 0, dim, {100, 50, 0}},
    };
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(100, 100, 100), 1);
    for (int i = 0; i < 7; ++i) {
        plat::SetDrawBlendMode(cases[i].mode, cases[i].param);
        plat::DrawGraph(10 * i, 0, cases[i].img, 1);
        // The same through the rotated path (geometry) and for boxes.
        plat::DrawRotaGraphF(10 * i + 3, 23, 1.0, 0.3, cases[i].img, 1);
    }
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 255);
    Screen s(Shot());
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(Near(s.At(10 * i + 2, 2), cases[i].expect, 3))
            << "copy case " << i << " " << s.At(10 * i + 2, 2);
        EXPECT_TRUE(Near(s.At(10 * i + 3, 23), cases[i].expect, 3))
            << "quad case " << i << " " << s.At(10 * i + 3, 23);
    }
}

TEST_P(DrawPathTest, BoxesExcludeTheirRightAndBottomEdges) {
    plat::DrawBox(10, 10, 20, 15, plat::GetColor(255, 0, 0), 1);
    plat::DrawBox(40, 30, 30, 40, plat::GetColor(0, 255, 0), 0);  // corners given in any order
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(10, 10), kRed));
    EXPECT_TRUE(Near(s.At(19, 14), kRed));
    EXPECT_TRUE(Near(s.At(20, 14), kBlack));
    EXPECT_TRUE(Near(s.At(19, 15), kBlack));
    // Outline: the border pixels only.
    EXPECT_TRUE(Near(s.At(30, 30), kGreen));
    EXPECT_TRUE(Near(s.At(39, 39), kGreen));
    EXPECT_TRUE(Near(s.At(30, 35), kGreen));
    EXPECT_TRUE(Near(s.At(39, 35), kGreen));
    EXPECT_TRUE(Near(s.At(35, 35), kBlack));
    EXPECT_TRUE(Near(s.At(40, 35), kBlack));
    EXPECT_TRUE(Near(s.At(35, 40), kBlack));
}

TEST_P(DrawPathTest, RotationScaleAndMirrorPlaceTheImageAroundItsCentre) {
    // Left half red, right half blue, 8x4.
    WritePng(dir_ / "halves.img", 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
    const int img = plat::LoadGraph("dat/halves.img");
    ASSERT_GE(img, 0);
    const double pi = 3.14159265358979;
    struct Case {
        double scale, angle;
        int turn;
        int probeX, probeY;  // offsets from the centre
        Rgb expect;
    };
    const Case cases[] = {
        {1.0, 0.0, 0, -3, 0, kRed},    {1.0, 0.0, 0, 2, 0, kBlue},     // as loaded
        {1.0, 0.0, 1, -3, 0, kBlue},   {1.0, 0.0, 1, 2, 0, kRed},      // mirrored
        {1.0, pi / 2, 0, 0, -3, kRed}, {1.0, pi / 2, 0, 0, 2, kBlue},  // quarter turn: right points down
        {2.0, 0.0, 0, -7, 0, kRed},    {2.0, 0.0, 0, 7, 0, kBlue},     // doubled
        {2.0, 0.0, 0, -9, 0, kBlack},  {1.0, pi, 0, 2, 0, kRed},       // outside; half turn
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        plat::ClearDrawScreen();
        plat::DrawRotaGraphF(100.0f, 100.0f, c.scale, c.angle, img, 1, c.turn);
        Screen s(Shot());
        EXPECT_TRUE(Near(s.At(100 + c.probeX, 100 + c.probeY), c.expect, 10))
            << "case " << i << " " << s.At(100 + c.probeX, 100 + c.probeY);
    }
}

TEST_P(DrawPathTest, RectAndModiDrawsTakeTheRightPartOfTheImage) {
    WritePng(dir_ / "halves.img", 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
    const int img = plat::LoadGraph("dat/halves.img");
    ASSERT_GE(img, 0);
    plat::DrawRectGraphF(10, 10, 4, 0, 4, 4, img, 1);                      // the blue half only
    plat::DrawRectGraphF(30, 10, 2, 0, 4, 4, img, 1, 1);                   // red|blue, mirrored: blue|red
    plat::DrawModiGraphF(100, 100, 180, 100, 180, 140, 100, 140, img, 1);  // stretched 10x
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(10, 10), kBlue));
    EXPECT_TRUE(Near(s.At(13, 13), kBlue));
    EXPECT_TRUE(Near(s.At(14, 13), kBlack));
    EXPECT_TRUE(Near(s.At(30, 11), kBlue));
    EXPECT_TRUE(Near(s.At(33, 11), kRed));
    EXPECT_TRUE(Near(s.At(105, 120), kRed, 10));
    EXPECT_TRUE(Near(s.At(175, 120), kBlue, 10));
    EXPECT_TRUE(Near(s.At(185, 120), kBlack));
}

TEST_P(DrawPathTest, BilinearFilteringBlendsNeighboursAndNearestDoesNot) {
    WritePng(dir_ / "pair.img", 2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
    const int img = plat::LoadGraph("dat/pair.img");
    ASSERT_GE(img, 0);
    plat::SetDrawMode(plat::DX_DRAWMODE_BILINEAR);
    plat::DrawGraphF(0, 0, img, 1);  // unscaled, right after a switch: still exact
    plat::DrawRotaGraphF(100, 50, 32.0, 0.0, img, 1);
    plat::SetDrawMode(plat::DX_DRAWMODE_NEAREST);
    plat::DrawRotaGraphF(100, 150, 32.0, 0.0, img, 1);
    Screen s(Shot());
    auto greys = [&](int y) {
        int n = 0;
        for (int x = 70; x < 130; ++x) n += s.At(x, y).r > 30 && s.At(x, y).r < 225;
        return n;
    };
    EXPECT_GT(greys(50), 8);
    EXPECT_EQ(greys(150), 0);
    EXPECT_TRUE(Near(s.At(1, 0), kWhite));
}

TEST_F(GraphicsTest, SmallImagesShareAnAtlasPageAndLargeOnesGetTheirOwn) {
    const int before = plat::detail::TextureCount();
    for (int i = 0; i < 5; ++i) {
        const std::string leaf = "small" + std::to_string(i) + ".img";
        WritePngSolid(dir_ / leaf, 16 + i, 16, Rgb{40 * i, 255 - 40 * i, 100});
        ASSERT_GE(plat::LoadGraph(("dat/" + leaf).c_str()), 0);
    }
    EXPECT_LE(plat::detail::TextureCount() - before, 1);

    // Wider than any page: a texture of its own, drawn like any other.
    WritePng(dir_ / "wide.img", 4100, 4, [](int x, int) { return x < 4096 ? kRed : kGreen; });
    const int wide = plat::LoadGraph("dat/wide.img");
    ASSERT_GE(wide, 0);
    int w = 0, h = 0;
    plat::GetGraphSize(wide, &w, &h);
    EXPECT_EQ(w, 4100);
    EXPECT_EQ(h, 4);
    plat::DrawGraph(600 - 4096, 0, wide, 1);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(590, 1), kRed));
    EXPECT_TRUE(Near(s.At(601, 1), kGreen));
    EXPECT_EQ(plat::DeleteGraph(wide), 0);
    EXPECT_EQ(plat::DeleteGraph(wide), -1);
    EXPECT_EQ(plat::DrawGraph(0, 0, wide, 1), -1);
}

TEST_P(DrawPathTest, ScreenCopyKeepsTheFrameForLater) {
    plat::DrawBox(0, 0, 320, 480, plat::GetColor(255, 0, 0), 1);
    const int copy = plat::MakeScreen(640, 480);
    ASSERT_GE(copy, 0);
    ASSERT_EQ(plat::GetDrawScreenGraph(0, 0, 640, 480, copy), 0);
    plat::ClearDrawScreen();
    plat::DrawGraph(0, 0, copy, 0);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(100, 100), kRed));
    EXPECT_TRUE(Near(s.At(400, 100), kBlack));
    EXPECT_EQ(plat::DeleteGraph(copy), 0);
    EXPECT_EQ(plat::GetDrawScreenGraph(0, 0, 640, 480, copy), -1);
    // Only images made by MakeScreen take a copy.
    WritePngSolid(dir_ / "white.img", 4, 4, kWhite);
    const int loaded = plat::LoadGraph("dat/white.img");
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(plat::GetDrawScreenGraph(0, 0, 4, 4, loaded), -1);
}

TEST_F(GraphicsTest, NothingIsDrawnWhileDrawingIsOff) {
    WritePngSolid(dir_ / "white.img", 4, 4, kWhite);
    const int img = plat::LoadGraph("dat/white.img");
    ASSERT_GE(img, 0);
    plat::headless::SetDrawingEnabled(false);
    EXPECT_FALSE(plat::headless::DrawingEnabled());
    EXPECT_EQ(plat::DrawGraph(0, 0, img, 1), 0);
    EXPECT_EQ(plat::DrawBox(0, 0, 50, 50, plat::GetColor(255, 255, 255), 1), 0);
    plat::headless::SetDrawingEnabled(true);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(1, 1), kBlack, 0));
    EXPECT_TRUE(Near(s.At(20, 20), kBlack, 0));
}

// An off-centre disc with a black rim on the colour key: the part of it
// that leaves a mark is smaller than its box, and smaller again when drawn
// additively (black adds nothing).
Rgb Disc(int x, int y) {
    const int dx = x - 13, dy = y - 15, r2 = dx * dx + dy * dy;
    if (r2 > 11 * 11) return kKey;
    if (r2 > 8 * 8) return kBlack;
    return Rgb{120 + 4 * x, 60 + 5 * y, 200};
}

// Whether point q lies in the convex polygon p (either winding), with a
// little room for rounding.
bool Inside(const plat::detail::Hull& h, float x, float y) {
    int sign = 0;
    for (int i = 0; i < h.n; ++i) {
        const SDL_FPoint a = h.p[i], b = h.p[(i + 1) % h.n];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fabs(cross) <= 1e-3f * len) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST(DrawnOutline, HoldsEveryPixelThatLeavesAMarkAndItsFilteredReach) {
    // The disc's cell sits in a larger picture, at (5, 3).
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pic, nullptr);
    const SDL_Rect cell{5, 3, 32, 32};
    auto at = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pic->pixels) + y * pic->pitch)[x];
    };
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inCell = x >= cell.x && y >= cell.y && x < cell.x + cell.w && y < cell.y + cell.h;
            const Rgb c = inCell ? Disc(x - cell.x, y - cell.y) : kWhite;  // the neighbours are opaque
            const bool clear = c.r == kKey.r && c.g == kKey.g && c.b == kKey.b;
            at(x, y) = clear ? 0u : 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
        }
    }
    for (const bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "alpha");
        const plat::detail::Hull h = plat::detail::MakeHull(pic, cell, additive);
        ASSERT_GE(h.n, 3) << "a disc leaves its box's corners empty";
        EXPECT_LT(plat::detail::PolygonArea(h.p.data(), h.n), 0.85f * 32 * 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Rgb c = Disc(x, y);
                const bool key = c.r == kKey.r && c.g == kKey.g && c.b == kKey.b;
                const bool black = c.r == 0 && c.g == 0 && c.b == 0;
                if (key || (additive && black)) continue;
                // A filtered sample reaches half a pixel past the pixel's square.
                for (const float dx : {-0.5f, 1.5f}) {
                    for (const float dy : {-0.5f, 1.5f}) {
                        ASSERT_TRUE(Inside(h, x + dx, y + dy)) << "pixel " << x << "," << y;
                    }
                }
            }
        }
        for (int i = 0; i < h.n; ++i) {
            EXPECT_GE(h.p[i].x, 0.0f);
            EXPECT_LE(h.p[i].x, 32.0f) << "the outline stays in the cell";
            EXPECT_GE(h.p[i].y, 0.0f);
            EXPECT_LE(h.p[i].y, 32.0f) << "the outline stays in the cell";
        }
    }
    // Black adds nothing: an additive draw of a black cell leaves no mark,
    // an alpha-blended one does.
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        for (int x = cell.x; x < cell.x + cell.w; ++x) at(x, y) = 0xFF000000u;
    }
    EXPECT_EQ(plat::detail::MakeHull(pic, cell, true).n, -1);
    EXPECT_NE(plat::detail::MakeHull(pic, cell, false).n, -1);
    SDL_FreeSurface(pic);
}

TEST_P(DrawPathTest, AnImageWithOneClearPixelKeepsItAndOpaqueImagesStillBlend) {
    WritePng(dir_ / "holed.img", 8, 8, [](int x, int y) { return x == 5 && y == 6 ? kKey : kGreen; });
    WritePngSolid(dir_ / "solid.img", 8, 8, kRed);
    const int holed = plat::LoadGraph("dat/holed.img");
    const int solid = plat::LoadGraph("dat/solid.img");
    ASSERT_GE(holed, 0);
    ASSERT_GE(solid, 0);
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 255), 1);
    plat::DrawGraph(0, 0, holed, 1);
    plat::DrawRotaGraphF(24, 4, 1.0, 0.0, holed, 1, 1);  // mirrored: the clear pixel at column 2
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 128);
    plat::DrawGraph(40, 0, solid, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, 255);
    plat::DrawGraph(60, 0, solid, 1);
    DrawingScope::Reset();
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(5, 6), kBlue)) << s.At(5, 6);
    EXPECT_TRUE(Near(s.At(4, 6), kGreen)) << s.At(4, 6);
    EXPECT_TRUE(Near(s.At(22, 6), kBlue)) << s.At(22, 6);
    EXPECT_TRUE(Near(s.At(42, 2), Rgb{128, 0, 127}, 3)) << s.At(42, 2);
    EXPECT_TRUE(Near(s.At(62, 2), Rgb{255, 0, 255})) << s.At(62, 2);
}

TEST_F(GraphicsTest, AFileLoadedTwiceIsReadOnceAndSharedByBothHandles) {
    plat::detail::SetAtlasEnabled(false);  // each file a texture of its own
    WritePngSolid(dir_ / "tile.img", 6, 6, kRed);
    const int first = plat::LoadGraph("dat/tile.img");
    const int second = plat::LoadGraph("dat/tile.img");
    int cells[2];
    ASSERT_EQ(plat::LoadDivGraph("dat/tile.img", 2, 2, 1, 3, 6, cells), 0);
    plat::detail::SetAtlasEnabled(true);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    int w = 0, h = 0;
    plat::GetGraphSize(cells[1], &w, &h);
    EXPECT_EQ(w, 3) << "a different cut of the same file is cut as asked";

    // Either handle outlives the other.
    EXPECT_EQ(plat::DeleteGraph(first), 0);
    plat::DrawGraph(0, 0, second, 1);
    EXPECT_EQ(plat::DeleteGraph(second), 0);
    EXPECT_EQ(plat::DeleteGraph(cells[0]), 0);
    EXPECT_EQ(plat::DeleteGraph(cells[1]), 0);
    // Once every image of it is gone, loading the file reads it afresh.
    WritePngSolid(dir_ / "tile.img", 6, 6, kBlue);
    const int again = plat::LoadGraph("dat/tile.img");
    ASSERT_GE(again, 0);
    plat::DrawGraph(10, 0, again, 1);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(2, 2), kRed)) << s.At(2, 2);
    EXPECT_TRUE(Near(s.At(12, 2), kBlue)) << s.At(12, 2);
}

TEST_P(DrawPathTest, PicturesLoadedOnDemandAreReadWhenDrawnAndAfterTheyWereLetGo) {
    WritePng(dir_ / "pair.img", 16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; });
    int cells[2] = {-1, -1};
    plat::SetLoadOnDemand(true);
    const int status = plat::LoadDivGraph("dat/pair.img", 2, 2, 1, 8, 8, cells);
    const int absent = plat::LoadGraph("dat/absent.img");
    plat::SetLoadOnDemand(false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(absent, -1);
    int w = 0, h = 0;
    EXPECT_EQ(plat::GetGraphSize(cells[1], &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    plat::DrawGraph(0, 0, cells[1], 1);
    {
        Screen s(Shot());
        EXPECT_TRUE(Near(s.At(3, 3), kGreen)) << s.At(3, 3);
    }
    // Not drawn for a while, the picture is let go; drawn again, it is read
    // again (here, the file as it is now).
    WritePng(dir_ / "pair.img", 16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
    for (int i = 0; i < 120; ++i) plat::ScreenFlip();
    plat::DrawGraph(20, 0, cells[1], 1);
    plat::DrawGraph(40, 0, cells[0], 1);
    Screen s(Shot());
    EXPECT_TRUE(Near(s.At(23, 3), kBlue)) << s.At(23, 3);
    EXPECT_TRUE(Near(s.At(43, 3), kRed)) << s.At(43, 3);
}

TEST_P(DrawPathTest, AStripWiderThanAnAtlasPageHasEveryCellInPlace) {
    // Ten cells of 256 x 8, each its own shade: 2560 wide, more than a page.
    WritePng(dir_ / "long.img", 2560, 8, [](int x, int) {
        return Rgb{20 * (x / 256), 255 - 20 * (x / 256), 60};
    });
    int cells[10];
    ASSERT_EQ(plat::LoadDivGraph("dat/long.img", 10, 10, 1, 256, 8, cells), 0);
    for (int k = 0; k < 10; ++k) {
        ASSERT_GE(cells[k], 0) << "cell " << k;
        plat::DrawGraph(0, 10 * k, cells[k], 1);
    }
    Screen s(Shot());
    for (int k = 0; k < 10; ++k) {
        const Rgb want{20 * k, 255 - 20 * k, 60};
        EXPECT_TRUE(Near(s.At(0, 10 * k), want)) << "cell " << k << " " << s.At(0, 10 * k);
        EXPECT_TRUE(Near(s.At(255, 10 * k + 7), want)) << "cell " << k << " " << s.At(255, 10 * k + 7);
        EXPECT_TRUE(Near(s.At(256, 10 * k), kBlack)) << "cell " << k << " is wider than 256";
    }
}

// The window's way of holding images, on the headless renderer for the
// length of a test: textures only, drawn by SDL, no pixels kept in memory.
class TexturesOnly {
   public:
    TexturesOnly() : renderer_(plat::detail::Renderer()), target_(plat::detail::CpuTarget()) {
        plat::detail::DetachRenderer();
        plat::detail::AttachRenderer(renderer_, kPage, false, nullptr);
    }
    ~TexturesOnly() {
        plat::detail::DetachRenderer();
        plat::detail::AttachRenderer(renderer_, kPage, false, target_);
    }
    TexturesOnly(const TexturesOnly&) = delete;
    TexturesOnly& operator=(const TexturesOnly&) = delete;

    static constexpr int kPage = 2048;

   private:
    SDL_Renderer* renderer_;
    SDL_Surface* target_;
};

// Starting a renderer with an off-screen frame draws once in every state
// (so that a software GL compiles them then, not mid-game), into the frame
// and into the window. None of it may show, and the game's draws must go
// to the frame afterwards, not to the window.
TEST_F(GraphicsTest, StartingAnOffscreenFrameLeavesItBlackAndDrawnInto) {
    SDL_Renderer* renderer = plat::detail::Renderer();
    SDL_Surface* target = plat::detail::CpuTarget();
    plat::detail::DetachRenderer();
    plat::detail::AttachRenderer(renderer, TexturesOnly::kPage, true, nullptr);
    SDL_Texture* frame = SDL_GetRenderTarget(renderer);
    Uint32 corner[16] = {};
    const SDL_Rect area{0, 0, 4, 4};
    const int read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, corner, 16);
    plat::detail::DetachRenderer();
    plat::detail::AttachRenderer(renderer, TexturesOnly::kPage, false, target);

    ASSERT_NE(frame, nullptr) << "drawing goes to the window, not the frame";
    ASSERT_EQ(read, 0) << SDL_GetError();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(corner[i], 0xFF000000u) << "pixel " << i % 4 << "," << i / 4;
}

TEST_F(GraphicsTest, ImagesLoadedTogetherShareAPageNoTallerThanWhatItHolds) {
    TexturesOnly window;
    // Loaded short ones first, as a catalogue might: packed in that order
    // they would leave the page's room scattered.
    const Rgb shades[6] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
    for (int i = 0; i < 6; ++i) WritePngSolid(dir_ / ("small" + std::to_string(i) + ".img"), 40, 40, shades[i]);
    WritePng(dir_ / "halves.img", 600, 400, [](int x, int) { return x < 300 ? kRed : kBlue; });
    // Wider than a page: its cells are packed one by one.
    WritePng(dir_ / "strip.img", 2560, 64, [](int x, int) { return Rgb{20 * (x / 256), 255 - 20 * (x / 256), 60}; });

    const int texturesBefore = plat::detail::TextureCount();
    const long pixelsBefore = plat::detail::TexturePixels();
    int small[6] = {};
    int again = -1, halves = -1, missing = 0;
    int cells[10] = {};
    plat::LoadPacked([&] {
        for (int i = 0; i < 6; ++i) small[i] = plat::LoadGraph(("dat/small" + std::to_string(i) + ".img").c_str());
        again = plat::LoadGraph("dat/small2.img");
        missing = plat::LoadGraph("dat/none.img");
        halves = plat::LoadGraph("dat/halves.img");
        if (plat::LoadDivGraph("dat/strip.img", 10, 10, 1, 256, 64, cells) != 0) cells[0] = -1;
    });
    EXPECT_EQ(missing, -1);
    ASSERT_GE(halves, 0);
    ASSERT_GE(again, 0);
    EXPECT_EQ(plat::detail::TextureCount() - texturesBefore, 1) << "everything fits one page";
    EXPECT_LT(plat::detail::TexturePixels() - pixelsBefore, TexturesOnly::kPage * TexturesOnly::kPage / 2)
        << "the page is only as tall as what it holds";

    plat::DrawGraph(0, 0, halves, 1);
    {
        Screen s(Shot());
        EXPECT_TRUE(Near(s.At(0, 0), kRed)) << s.At(0, 0);
        EXPECT_TRUE(Near(s.At(299, 399), kRed)) << s.At(299, 399);
        EXPECT_TRUE(Near(s.At(300, 0), kBlue)) << s.At(300, 0);
        EXPECT_TRUE(Near(s.At(599, 399), kBlue)) << s.At(599, 399);
        EXPECT_TRUE(Near(s.At(600, 0), kBlack)) << s.At(600, 0);
        EXPECT_TRUE(Near(s.At(0, 400), kBlack)) << s.At(0, 400);
    }
    plat::ClearDrawScreen();
    for (int i = 0; i < 6; ++i) {
        ASSERT_GE(small[i], 0) << "image " << i;
        plat::DrawGraph(50 * i, 0, small[i], 1);
    }
    plat::DrawGraph(0, 50, again, 1);
    for (int k = 0; k < 10; ++k) {
        ASSERT_GE(cells[k], 0) << "cell " << k;
        plat::DrawGraph(300, 40 * k, cells[k], 1);
    }
    Screen s(Shot());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Near(s.At(50 * i, 0), shades[i])) << "image " << i << " " << s.At(50 * i, 0);
        EXPECT_TRUE(Near(s.At(50 * i + 39, 39), shades[i])) << "image " << i << " " << s.At(50 * i + 39, 39);
    }
    EXPECT_TRUE(Near(s.At(20, 70), shades[2])) << "the file loaded twice " << s.At(20, 70);
    for (int k = 0; k < 10; ++k) {
        const Rgb want{20 * k, 255 - 20 * k, 60};
        EXPECT_TRUE(Near(s.At(300, 40 * k), want)) << "cell " << k << " " << s.At(300, 40 * k);
        EXPECT_TRUE(Near(s.At(555, 40 * k + 39), want)) << "cell " << k << " " << s.At(555, 40 * k + 39);
    }
}

// A picture of one colour (a flash over the whole screen) takes one texel in
// the window, whether packed with others or read on demand, and every way of
// drawing it still covers the picture's size.
TEST_F(GraphicsTest, APictureOfOneColourIsOneTexelAndDrawsAtItsFullSize) {
    TexturesOnly window;
    constexpr Rgb kOlive{90, 160, 30};
    WritePngSolid(dir_ / "flash.img", 200, 100, kOlive);
    WritePngSolid(dir_ / "fade.img", 200, 100, kBlue);
    WritePngSolid(dir_ / "dot.img", 20, 20, kRed);  // too small to be worth it

    const long pixelsBefore = plat::detail::TexturePixels();
    int flash = -1, dot = -1;
    plat::LoadPacked([&] {
        flash = plat::LoadGraph("dat/flash.img");
        dot = plat::LoadGraph("dat/dot.img");
    });
    plat::SetLoadOnDemand(true);
    const int fade = plat::LoadGraph("dat/fade.img");
    plat::SetLoadOnDemand(false);
    ASSERT_GE(flash, 0);
    ASSERT_GE(dot, 0);
    ASSERT_GE(fade, 0);
    int w = 0, h = 0;
    plat::GetGraphSize(flash, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);

    plat::DrawGraph(0, 0, flash, 1);                                 // a copy
    plat::DrawRotaGraphF(320, 60, 0.5, 3.14159265, flash, 1);       // turned round, half size
    plat::DrawRectGraphF(420, 0, 150, 50, 40, 30, flash, 1);         // a part of it
    plat::DrawModiGraphF(0, 120, 100, 120, 100, 170, 0, 170, flash, 1);  // stretched
    plat::DrawGraph(0, 200, fade, 1);
    plat::DrawRectGraphF(300, 200, 10, 10, 50, 50, fade, 1);
    plat::DrawGraph(400, 200, dot, 1);
    // One texel for each one-colour picture, and a page only as tall as the
    // small one.
    EXPECT_LT(plat::detail::TexturePixels() - pixelsBefore, TexturesOnly::kPage * 50);

    Screen s(Shot());
    struct Spot {
        int x, y;
        Rgb want;
    };
    const Spot spots[] = {
        {0, 0, kOlive},     {199, 99, kOlive},  {200, 50, kBlack},  // the copy and just past it
        {271, 36, kOlive},  {368, 84, kOlive},  {373, 60, kBlack},  // half size: 100 x 50 round (320, 60)
        {420, 0, kOlive},   {459, 29, kOlive},  {460, 10, kBlack},  // the 40 x 30 part
        {0, 120, kOlive},   {99, 169, kOlive},  {100, 150, kBlack},  // stretched to 100 x 50
        {0, 200, kBlue},    {199, 299, kBlue},  {200, 250, kBlack},  // read on demand
        {300, 200, kBlue},  {349, 249, kBlue},  {350, 225, kBlack},
        {400, 200, kRed},   {419, 219, kRed},
    };
    for (const Spot& p : spots) {
        EXPECT_TRUE(Near(s.At(p.x, p.y), p.want)) << p.x << "," << p.y << " " << s.At(p.x, p.y);
    }
}

template <typename Packer>
class AtlasPacker : public testing::Test {};
using Packers = testing::Types<plat::detail::SkylinePacker, plat::detail::FreeRectPacker>;
TYPED_TEST_SUITE(AtlasPacker, Packers);

TYPED_TEST(AtlasPacker, PlacesRectanglesWithoutOverlapUntilThePageIsFull) {
    TypeParam packer(256, 256);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 2000; ++i) {
        Placed p{0, 0, 1 + next(40), 1 + next(40)};
        if (!packer.Place(p.w, p.h, &p.x, &p.y)) continue;
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.w, 256);
        ASSERT_LE(p.y + p.h, 256);
        for (const Placed& q : placed) {
            const bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
            ASSERT_TRUE(apart) << "overlap at " << p.x << "," << p.y;
        }
        placed.push_back(p);
    }
    int area = 0;
    for (const Placed& p : placed) area += p.w * p.h;
    EXPECT_GT(area, 256 * 256 * 3 / 4) << "the page is mostly wasted";
    int x, y;
    EXPECT_FALSE(packer.Place(257, 1, &x, &y));
}

// A wide rectangle laid over a short one's row hides the room beside the
// short one from a skyline; the free-rectangle packer still fills it.
TEST(FreeRectPacker, UsesTheRoomBesideEarlierRectanglesThatASkylineCovers) {
    plat::detail::SkylinePacker skyline(100, 100);
    plat::detail::FreeRectPacker freeRects(100, 100);
    int x = 0, y = 0;
    ASSERT_TRUE(skyline.Place(60, 40, &x, &y));
    ASSERT_TRUE(skyline.Place(100, 30, &x, &y));
    EXPECT_FALSE(skyline.Place(40, 40, &x, &y));

    ASSERT_TRUE(freeRects.Place(60, 40, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(freeRects.Place(100, 30, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 40);
    ASSERT_TRUE(freeRects.Place(40, 40, &x, &y));
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 0);
    // What is left: 100 x 30 along the bottom.
    EXPECT_TRUE(freeRects.Place(100, 30, &x, &y));
    EXPECT_EQ(y, 70);
    EXPECT_FALSE(freeRects.Place(1, 1, &x, &y));
}

}  // namespace
}  // namespace plat_test

namespace plat_test {
namespace {

// What one channel of a pixel becomes when a texel (colour c, alpha a) is
// drawn with colour modulation m and strength p over the channel value d,
// by the blend formulas of SDL's renderers (values 0..255).
double Straight(SDL_BlendMode mode, int c, int a, int m, int p, int d) {
    const double src = c * (m / 255.0);
    const double srcA = (a / 255.0) * (p / 255.0);
    switch (mode) {
        case SDL_BLENDMODE_BLEND:
            return src * srcA + d * (1 - srcA);
        case SDL_BLENDMODE_ADD:
            return std::min(255.0, src * srcA + d);
        default:
            return src;
    }
}

// The same through the premultiplied path: the texel stored premultiplied,
// the tint from PremultipliedTint, and the one blend ONE, ONE_MINUS_SRC_ALPHA.
double Premultiplied(SDL_BlendMode mode, int c, int a, int m, int p, int d) {
    Uint32 texel = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(c) << 16);
    plat::detail::PremultiplyPixels(&texel, 1, 1, 1);
    const double stored = (texel >> 16) & 0xFF;
    const SDL_Color tint = plat::detail::PremultipliedTint(
        mode, SDL_Color{static_cast<Uint8>(m), 0, 0, static_cast<Uint8>(p)});
    const double srcA = (a / 255.0) * (tint.a / 255.0);
    return std::min(255.0, stored * (tint.r / 255.0) + d * (1 - srcA));
}

TEST(PremultipliedDrawing, GivesThePictureOfEachBlendModeWithOneBlendFunction) {
    const int values[] = {0, 1, 37, 128, 200, 254, 255};
    struct Mode {
        SDL_BlendMode mode;
        bool opaqueOnly;  // unblended draws are made only of opaque pictures
    };
    const Mode modes[] = {
        {SDL_BLENDMODE_BLEND, false}, {SDL_BLENDMODE_ADD, false}, {SDL_BLENDMODE_NONE, true}};
    for (const Mode& mode : modes) {
        for (int c : values) {
            for (int a : values) {
                if (mode.opaqueOnly && a != 255) continue;
                for (int m : values) {
                    for (int p : values) {
                        if (mode.mode == SDL_BLENDMODE_NONE && p != 255) continue;
                        for (int d : {0, 90, 255}) {
                            // Two roundings to whole levels: the texel's and the tint's.
                            EXPECT_NEAR(Premultiplied(mode.mode, c, a, m, p, d),
                                        Straight(mode.mode, c, a, m, p, d), 2.0)
                                << "mode " << mode.mode << " c " << c << " a " << a << " m " << m << " p "
                                << p << " d " << d;
                        }
                    }
                }
            }
        }
    }
}

TEST(PremultipliedDrawing, PixelsAreMultipliedByTheirAlphaAndRowPaddingIsLeftAlone) {
    struct Case {
        Uint32 in, out;
    };
    const Case cases[] = {
        {0xFF336699u, 0xFF336699u},  // opaque: unchanged
        {0x00FFFFFFu, 0x00000000u},  // clear: no colour left
        {0x80FF8000u, 0x80804000u},  // half: 255 -> 128, 128 -> 64
        {0x01FFFFFFu, 0x01010101u},
    };
    // Two rows of four pixels in rows of five; the fifth is padding.
    Uint32 px[10];
    for (int i = 0; i < 4; ++i) px[i] = px[5 + i] = cases[i].in;
    px[4] = px[9] = 0x12345678u;
    plat::detail::PremultiplyPixels(px, 4, 2, 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(px[i], cases[i].out) << i;
        EXPECT_EQ(px[5 + i], cases[i].out) << i;
    }
    EXPECT_EQ(px[4], 0x12345678u);
    EXPECT_EQ(px[9], 0x12345678u);
}

}  // namespace
}  // namespace plat_test
