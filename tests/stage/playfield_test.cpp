#include "stage/playfield.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/assets.h"
#include "boss/boss.h"
#include "core/world.h"
#include "platform/fixtures.h"
#include "stage_fixture.h"
#include "support/records.h"

namespace vm {
namespace {

using plat_test::Near;
using plat_test::Rgb;
using testing::Boss;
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
    }
    void TearDown() override {
        ClearAssets();
        ResetWorld();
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
    ASSERT_NE(SpawnEffect(spark), nullptr);
    Effect dust = spark;
    dust.kind = 32;
    dust.imageGroup = 14;
    dust.frame = 5;
    dust.x = 150;
    ASSERT_NE(SpawnEffect(dust), nullptr);

    const auto s = Draw([] { DrawPlayfield(); });
    EXPECT_TRUE(Near(s->At(130, 100), kRed)) << s->At(130, 100);
    EXPECT_TRUE(Near(s->At(150, 100), kMagenta)) << s->At(150, 100);
}

// ---- bosses -------------------------------------------------------------------------

TEST_F(PlayfieldDrawing, OnlyFightingBossesAreDrawnWithTheirFrameMirrorFlagAndTheShake) {
    // A 20 x 20 sprite, red on its left half and green on its right.
    auto split = [this](const std::string& name) {
        const std::string path = "dat/" + name + ".img";
        plat_test::WritePng(plat::ResolvePath(path.c_str()), 20, 20,
                            [](int x, int) { return x < 10 ? kRed : kGreen; });
        return plat::LoadGraph(path.c_str());
    };
    g_assets.bossSprite[2][1] = split("boss");
    g_assets.bossSprite[2][0] = Image("wrongframe", 20, 20, kBlue);
    g_shake.shakeX = 3;
    g_shake.shakeY = -2;
    Boss(0).At(100, 100).Sprite(2, 1).Shown();
    Boss(1).At(300, 100).Sprite(2, 1).Shown().Mirrored();
    const auto s = Draw([] { DrawBosses(); });
    // Centred at (103, 98): red left of x 103, green right of it.
    EXPECT_TRUE(Near(s->At(95, 98), kRed)) << s->At(95, 98);
    EXPECT_TRUE(Near(s->At(111, 98), kGreen)) << s->At(111, 98);
    EXPECT_TRUE(Near(s->At(103, 109), kBlack)) << s->At(103, 109);
    // The mirrored boss is green on its left.
    EXPECT_TRUE(Near(s->At(295, 98), kGreen)) << s->At(295, 98);
    EXPECT_TRUE(Near(s->At(311, 98), kRed)) << s->At(311, 98);

    for (const int state : {kBossEmpty, kBossBeaten, kBossAbsent}) {
        g_bosses[0].state = state;
        g_bosses[1].state = state;
        const auto gone = Draw([] { DrawBosses(); });
        EXPECT_TRUE(Near(gone->At(95, 98), kBlack)) << "state " << state;
        EXPECT_TRUE(Near(gone->At(311, 98), kBlack)) << "state " << state;
    }
}

TEST_F(PlayfieldDrawing, ABossDimmedByItsBrightnessDarkensWhatIsDrawnAfterIt) {
    g_assets.bossSprite[0][0] = Image("boss", 20, 20, kWhite);
    g_assets.bulletImage[1][3] = Image("ball", 10, 10, kWhite);
    Boss(0).At(100, 100).Sprite(0, 0).Shown(128);
    BossShooter& shooter = g_bosses[0].shooters[2];
    shooter.state = 1;
    Bullet& b = shooter.bullets[700];
    PlaceBullet(b, 200, 100, 10, 10);
    b.graphic = 1;
    b.colour = 3;
    b.scale = 1.0;
    const auto s = Draw([] { DrawPlayfield(); });
    EXPECT_TRUE(Near(s->At(100, 100), Rgb{128, 128, 128}, 3)) << s->At(100, 100);
    EXPECT_TRUE(Near(s->At(200, 100), Rgb{128, 128, 128}, 3)) << s->At(200, 100);
}

TEST_F(PlayfieldDrawing, BossBulletsAreDrawnOnlyFromRunningShooters) {
    g_assets.bulletImage[0][0] = Image("ball", 10, 10, kYellow);
    // A live bullet in boss B's running last shooter, and one left in a free
    // shooter of boss A.
    BossShooter& running = g_bosses[1].shooters[3];
    running.state = 1;
    PlaceBullet(running.bullets[999], 200, 200, 10, 10);
    running.bullets[999].scale = 1.0;
    BossShooter& free = g_bosses[0].shooters[0];
    PlaceBullet(free.bullets[0], 300, 200, 10, 10);
    free.bullets[0].scale = 1.0;
    // Bosses that no longer fight still have their bullets drawn until cleared.
    g_bosses[1].state = kBossBeaten;
    const auto s = Draw([] { DrawBossBullets(); });
    EXPECT_TRUE(Near(s->At(200, 200), kYellow)) << s->At(200, 200);
    EXPECT_TRUE(Near(s->At(300, 200), kBlack)) << s->At(300, 200);
}

}  // namespace
}  // namespace vm
