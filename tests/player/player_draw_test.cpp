// The player objects on the headless back buffer: which image is drawn,
// where, and when nothing is drawn at all.
#include "player/player_draw.h"

#include "assets/assets.h"
#include "platform/fixtures.h"
#include "player_fixture.h"

namespace vm::testing {
namespace {

using plat_test::Near;
using plat_test::Rgb;

// Black is what a case expects where nothing should be drawn; the other colours each mark one
// image.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

// SetUp fills whole asset tables with red 8×8 images and marks only the slot each test expects
// with another colour. A pixel read back then shows which slot was drawn. TearDown restores the
// saved tables.
class PlayerDraw : public PlayerTest {
   protected:
    void SetUp() override {
        PlayerTest::SetUp();
        saved_ = g_assets;
        red_ = Solid("red.img", kRed);
        green_ = Solid("green.img", kGreen);
        blue_ = Solid("blue.img", kBlue);
        white_ = Solid("white.img", kWhite);
        for (int& h : g_assets.playerSprite[0]) h = red_;
        g_assets.playerSprite[0][5] = green_;
        g_assets.playerSprite[1][0] = blue_;
        for (int& h : g_assets.companionImage) h = red_;
        g_assets.companionImage[2] = green_;
        for (int& h : g_assets.companionAttackImage) h = red_;
        g_assets.companionAttackImage[2] = blue_;
        for (int& h : g_assets.shotImageSet1) h = red_;
        g_assets.shotImageSet1[2] = green_;
        g_assets.shotImageSet1[5] = white_;
    }
    void TearDown() override {
        g_assets = saved_;
        PlayerTest::TearDown();
    }

    // Writes an 8×8 single-colour PNG into the temp dir and returns the handle LoadGraph gives for
    // "dat/" plus the name.
    int Solid(const char* name, Rgb colour) {
        plat_test::WritePngSolid(dir_ / name, 8, 8, colour);
        return plat::LoadGraph((std::string("dat/") + name).c_str());
    }
    // Reads one pixel from the screenshot saved as shot.png in the temp dir; each call opens the
    // file anew.
    Rgb PixelAt(int x, int y) {
        plat_test::Screen s(dir_ / "shot.png");
        return s.At(x, y);
    }

    plat_test::TempDir dir_;
    Assets saved_;
    int red_ = -1, green_ = -1, blue_ = -1, white_ = -1;
};

TEST_F(PlayerDraw, SpriteShowsThePoseOfItsPadOnEvenBlinksOnly) {
    struct Case {
        const char* name;
        int pad, lifeState, blinkCount, animFrame;
        Rgb expected;
    };
    // Odd blink counts hide an entering sprite. Pad 1 draws from the second sprite sheet, and
    // animFrame picks the cell (5 is green on pad 0).
    const Case cases[] = {
        {"playing", 0, 1, 0, 5, kGreen},
        {"entering, even blink", 0, 3, 12, 5, kGreen},
        {"entering, odd blink", 0, 3, 13, 5, kBlack},
        {"out of play", 0, 0, 0, 5, kBlack},
        {"second player's sheet", 1, 1, 0, 0, kBlue},
    };
    for (const Case& c : cases) {
        plat_test::DrawingScope drawing;
        PlayerRecord p{};
        InitPlayer(p, c.pad, 200);
        p.lifeState = c.lifeState;
        p.blinkCount = c.blinkCount;
        p.animFrame = c.animFrame;
        g_shake.shakeX = 3;
        g_shake.shakeY = -2;
        DrawPlayerSprite(p);
        // The sample point is offset by the shake of (3, -2) set above.
        EXPECT_TRUE(Near(PixelAt(103 + 3, 198 - 2), c.expected)) << c.name;
        EXPECT_TRUE(Near(PixelAt(103 + 5, 198), kBlack)) << c.name;  // shifted by the shake
    }
}

TEST_F(PlayerDraw, CompanionShowsItsPoseAlphaBlendedAndHidesInModeZero) {
    struct Case {
        const char* name;
        int mode, frame, animFrame;
        Rgb colour;
    };
    const Case cases[] = {
        {"hidden", 0, 10, 2, kBlack},
        {"shown", 1, 10, 2, kGreen},
        {"attack opening", 2, 1, 0, kBlue},  // cell 3 - frame
        {"attack held", 2, 9, 1, kRed},      // cell 0 from frame 4 on
    };
    for (const Case& c : cases) {
        plat_test::DrawingScope drawing;
        g_companion = CompanionRecord{1, c.frame, c.animFrame, c.mode, 1, 200, 300, 300, 0};
        DrawCompanion();
        // The companion's alpha of 200 blends over black, so each channel scales by 200/255: green
        // gives (0, 200, 0), checked within 3.
        const Rgb expected{c.colour.r * 200 / 255, c.colour.g * 200 / 255, c.colour.b * 200 / 255};
        EXPECT_TRUE(Near(PixelAt(300, 300), expected, 3)) << c.name << " " << PixelAt(300, 300);
    }
}

TEST_F(PlayerDraw, ChargedShotDrawsFromTheFourCellsAfterTheMainShot) {
    struct Case {
        int imageIndex;
        Rgb colour;
    };
    for (const Case& c : {Case{0, kGreen}, Case{3, kWhite}}) {
        plat_test::DrawingScope drawing;
        PlayerRecord& p = g_players[0];
        InitPlayer(p, 0, 200);
        // Blend kind 0 and the image index are forced after firing. Index 0 then shows cell 2
        // (green) and index 3 shows cell 5 (white), so the cell is 2 plus the index.
        FireChargedShot(p);
        p.chargedShot.blendKind = 0;
        p.chargedShot.imageIndex = c.imageIndex;
        DrawPlayerShots1P();
        EXPECT_TRUE(Near(PixelAt(100, 200), c.colour)) << "image index " << c.imageIndex;
    }
}

}  // namespace
}  // namespace vm::testing
