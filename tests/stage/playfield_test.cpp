#include "stage/playfield.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/assets.h"
#include "platform/fixtures.h"
#include "stage_fixture.h"

namespace vm {
namespace {

using plat_test::Near;
using plat_test::Rgb;
using vmtest::MapText;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};

class PlayfieldDrawing : public vmtest::StageTest {
   protected:
    void SetUp() override {
        StageTest::SetUp();
        ClearAssets();
        g_shake = ShakeState{};
    }
    void TearDown() override {
        ClearAssets();
        g_shake = ShakeState{};
    }

    // A plain w x h image of one colour, loaded.
    int Image(const std::string& name, int w, int h, Rgb colour) {
        const std::string path = "dat/" + name + ".img";
        plat_test::WritePngSolid(plat::ResolvePath(path.c_str()), w, h, colour);
        return plat::LoadGraph(path.c_str());
    }

    // Draws with `draw` on a black screen and reads the frame back.
    template <typename Fn>
    std::unique_ptr<plat_test::Screen> Draw(Fn&& draw) {
        plat_test::DrawingScope drawing;
        draw();
        return std::make_unique<plat_test::Screen>(plat::ResolvePath("dat/shot.png"));
    }
};

TEST_F(PlayfieldDrawing, TerrainIsDrawnFromWorldToScreenWithTheShakeAndItsBulletsOnTop) {
    // "#" at cell (2, 3) = world (120, 80); "E" at (2, 4) = (160, 80); an
    // additive "N" at (5, 3) = (120, 200).
    LoadMap(MapText({"", "", "   #E", "", "", "   N"}, 30));
    g_assets.stageTileImage[0][0] = Image("rock", 40, 40, kRed);
    g_assets.stageTileImage[0][2] = Image("glass", 40, 40, kWhite);
    const Rgb turretColours[4] = {kYellow, kMagenta, kGreen, kWhite};
    for (int i = 0; i < 4; ++i) {
        g_assets.turretSprite[i] = Image("turret" + std::to_string(i), 32, 32, turretColours[i]);
    }
    g_assets.turretBulletImage = Image("tama", 8, 8, kBlue);
    CellAt(2, 4).frame = 25;  // animation frame 2
    CellAt(5, 3).blendKind = 1;
    CellAt(5, 3).blendParam = 128;
    g_scroll = ScrollState{40, 20, 0, 0};
    g_shake.shakeX = 2;
    g_shake.shakeY = -1;
    // A turret bullet over the rock: on screen at (110, 70).
    Bullet& b = TurretBullets(CellAt(2, 4))[0];
    PlaceBullet(b, 110 + 40 - 2, 70 + 20 + 1, 16, 16);
    b.scale = 1.0;

    const auto s = Draw([] { DrawTerrain(); });
    // Rock: top-left at (120 - 40 + 2, 80 - 20 - 1) = (82, 59), 40 x 40.
    EXPECT_TRUE(Near(s->At(82, 59), kRed)) << s->At(82, 59);
    EXPECT_TRUE(Near(s->At(121, 98), kRed)) << s->At(121, 98);
    EXPECT_TRUE(Near(s->At(81, 59), kBlack)) << s->At(81, 59);
    EXPECT_TRUE(Near(s->At(82, 58), kBlack)) << s->At(82, 58);
    // Turret: 4 pixels further in, frame (25 mod 40) div 10 = 2.
    EXPECT_TRUE(Near(s->At(122, 62), kBlack)) << s->At(122, 62);
    EXPECT_TRUE(Near(s->At(126, 63), kGreen)) << s->At(126, 63);
    EXPECT_TRUE(Near(s->At(157, 94), kGreen)) << s->At(157, 94);
    EXPECT_TRUE(Near(s->At(125, 63), kBlack)) << s->At(125, 63);
    // The bullet is drawn after the blocks.
    EXPECT_TRUE(Near(s->At(110, 70), kBlue)) << s->At(110, 70);
    // Additive with strength 128 over black.
    EXPECT_TRUE(Near(s->At(90, 190), Rgb{128, 128, 128}, 3)) << s->At(90, 190);
}

TEST_F(PlayfieldDrawing, TerrainCoversTheMiddleEffectsAndDustCoversTheTerrain) {
    LoadMap(MapText({"", "", "   #"}, 30));  // rock on screen at x 120..160, y 80..120
    g_assets.stageTileImage[0][0] = Image("rock", 40, 40, kRed);
    g_assets.effectImage[3][0] = Image("spark", 8, 8, kYellow);
    g_assets.effectImage[14][5] = Image("dust", 8, 8, kMagenta);
    g_scroll = ScrollState{0, 0, 0, 0};
    Effect spark{};
    spark.kind = 30;
    spark.imageGroup = 3;
    spark.scale = 1.0;
    spark.lifetime = -1;
    spark.x = 130;
    spark.y = 100;
    ASSERT_GE(SpawnEffect(spark), 0);
    Effect dust = spark;
    dust.kind = 32;
    dust.imageGroup = 14;
    dust.frame = 5;
    dust.x = 150;
    ASSERT_GE(SpawnEffect(dust), 0);

    const auto s = Draw([] { DrawPlayfield(); });
    EXPECT_TRUE(Near(s->At(130, 100), kRed)) << s->At(130, 100);
    EXPECT_TRUE(Near(s->At(150, 100), kMagenta)) << s->At(150, 100);
}

}  // namespace
}  // namespace vm
