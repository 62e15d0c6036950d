// The second character: main shots with polar motion, the charge and the
// anchor attack, and the drawing of anchors on their chains.
#include "player/second_character.h"

#include <cmath>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/random_draws.h"
#include "platform/fixtures.h"
#include "player/player_draw.h"
#include "player_fixture.h"
#include "support/records.h"

namespace vm::testing {
namespace {

// The player's x that every expectation assumes after InitPlayer. Only the y (kPy) is passed in,
// so the tests rely on the player starting at x = 100.
constexpr double kPx = 100;
constexpr double kPy = 300;

// Each test starts with the second player set up by InitPlayer at height kPy and its history
// filled, so P() always refers to g_players[1] in a known state.
class SecondCharacter : public PlayerTest {
   protected:
    void SetUp() override {
        PlayerTest::SetUp();
        InitPlayer(g_players[1], 1, kPy);
        FillHistory(g_players[1], g_history[1]);
    }
    static PlayerRecord& P() { return g_players[1]; }

    // The shot part of a second-player frame in the stage frame's order, with
    // the shot button held for `shotFrames` frames (0 = up).
    static void Frame(int shotFrames) {
        // Sound requests are cleared first, so Requested() afterwards reports only what this one
        // frame asked for.
        ClearSeRequests();
        SetHeld(1, &ButtonMap::shot, shotFrames);
        PlayerRecord& p = P();
        // A shot fires only while the player is alive and only on the first held frame. Holding
        // the button therefore fires once, and later held frames only build charge.
        if (p.lifeState > 0 && shotFrames == 1) FireMainShot(p);
        // The order moves shots, then updates the charge, then updates the anchors. The tests
        // depend on it: a shot fired here has already moved 12 pixels in the same frame, and on
        // the release frame the anchor point is thrown and then aged once.
        MoveAnchorShots(p);
        UpdateCharge(p);
        UpdateAnchors(p);
    }

    // Holds the shot button for n frames, then releases it; returns after the
    // release frame.
    static void HoldAndRelease(int n) {
        // Frames are numbered 1..n so the held count grows by one each frame, as a real hold
        // would. The final Frame(0) is the release frame.
        for (int i = 1; i <= n; ++i) Frame(i);
        Frame(0);
    }

    static std::vector<const PlayerShot*> Anchors() {
        std::vector<const PlayerShot*> out;
        for (const PlayerShot& s : P().shots) {
            // Counts only live slots marked anchored, so plain shots sharing the pool are never
            // counted as anchors.
            if (s.active > 0 && s.anchored == 1) out.push_back(&s);
        }
        return out;
    }

    static std::vector<const Effect*> EffectsOfKind(int kind) {
        std::vector<const Effect*> out;
        for (const Effect& e : g_effects) {
            if (e.active && e.kind == kind) out.push_back(&e);
        }
        return out;
    }

    static double DistanceToPlayer(const PlayerShot& s) { return std::hypot(s.x - P().x, s.y - P().y); }

    // Expects a square hitbox of half-width `half` centred on the shot's current position.
    static void ExpectBoxAround(const PlayerShot& s, double half) {
        EXPECT_NEAR(s.boxX1, s.x - half, 1e-9);
        EXPECT_NEAR(s.boxX2, s.x + half, 1e-9);
        EXPECT_NEAR(s.boxY1, s.y - half, 1e-9);
        EXPECT_NEAR(s.boxY2, s.y + half, 1e-9);
    }
};

// ---- main shots ----------------------------------------------------------------------

TEST_F(SecondCharacter, MainShotsMoveByVelocityPlusPolarPartAndTheirBoxesFollow) {
    struct Case {
        double vx, vy, polarSpeed, heading;
        double dx, dy;
    };
    // Each case gives the expected step as velocity plus polarSpeed along heading. In the third
    // case, polarSpeed -10 at heading PI adds +10 to x, so dx = 3 + 10 = 13, and the sine term
    // leaves dy at -1.
    const Case cases[] = {
        {12, 0, 0, 0, 12, 0},
        {0, 0, 12, PI / 2, 0, 12},
        {3, -1, -10, PI, 13, -1},
        {1, 2, 5, PI / 4, 1 + 5 * std::cos(PI / 4), 2 + 5 * std::sin(PI / 4)},
    };
    for (const Case& c : cases) {
        PlayerShot& s = P().shots[0];
        // A 32 by 16 box around (300, 200) has half-sizes 16 and 8, giving boxX1 = 284 and boxY2 =
        // 208 before the step. The box must move by the same dx and dy as the shot.
        s = Shot(300, 200).Box(32, 16).Moving(c.vx, c.vy).Polar(c.polarSpeed, c.heading);
        MoveAnchorShots(P());
        EXPECT_EQ(s.age, 1);
        EXPECT_NEAR(s.x, 300 + c.dx, 1e-6) << c.polarSpeed << " at " << c.heading;
        EXPECT_NEAR(s.y, 200 + c.dy, 1e-6) << c.polarSpeed << " at " << c.heading;
        EXPECT_NEAR(s.boxX1, 284 + c.dx, 1e-6);
        EXPECT_NEAR(s.boxY2, 208 + c.dy, 1e-6);
    }
}

TEST_F(SecondCharacter, OnlyUnanchoredShotsAreBoundedAnchorsGoWithTheAnchorPoint) {
    struct Case {
        const char* name;
        int anchored;
        int pointActive;
        double x;
        int survives;
    };
    // A plain shot starting at x 670 survives one 12-pixel step and one at 685 is removed, so the
    // right-hand bound lies between them. Anchored shots ignore position entirely: they live
    // exactly as long as the anchor point (chargedShot) is active.
    const Case cases[] = {
        {"shot inside", 0, 0, 670, 1},
        {"shot past the right margin", 0, 0, 685, 0},
        {"anchor far outside, point alive", 1, 1, 900, 1},
        {"anchor inside, point gone", 1, 0, 300, 0},
    };
    for (const Case& c : cases) {
        PlayerShot& s = P().shots[0];
        s = Shot(c.x, 200).Moving(12, 0).Anchored(c.anchored);
        P().chargedShot.active = c.pointActive;
        MoveAnchorShots(P());
        EXPECT_EQ(s.active, c.survives) << c.name;
    }
}

TEST_F(SecondCharacter, VolleyClearsThePolarFieldsLeftInItsSlot) {
    // The slot is dirtied with polar and anchor fields. A new volley must reset them, or the fresh
    // shot would move on a heading or count as an anchor.
    PlayerShot& old = P().shots[0];
    old.heading = 1.0;
    old.angle = 1.0;
    old.polarSpeed = 12;
    old.anchored = 1;
    Frame(1);
    const PlayerShot& s = P().shots[0];
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.anchored, 0);
    EXPECT_DOUBLE_EQ(s.heading, 0);
    EXPECT_DOUBLE_EQ(s.angle, 0);
    EXPECT_DOUBLE_EQ(s.polarSpeed, 0);
    // Firing happens before the move inside Frame, so the new shot is already 12 pixels right of
    // the player at kPx.
    EXPECT_DOUBLE_EQ(s.x, kPx + 12);  // fired and moved straight right in the same frame
    EXPECT_DOUBLE_EQ(s.y, kPy);
    EXPECT_TRUE(Requested(0));
}

// ---- charge --------------------------------------------------------------------------

TEST_F(SecondCharacter, ReleaseKeepsASmallChargeResetsAMiddleOneAndThrowsFromEighty) {
    struct Case {
        int held;
        int chargeAfter;
        bool thrown;
    };
    // Holding 4 frames keeps the charge at 4, holding 5 to 79 frames resets it to 0 on release,
    // and holding 80 or more throws the anchor point. The cases sit on both sides of the 5 and 80
    // boundaries.
    const Case cases[] = {{4, 4, false}, {5, 0, false}, {79, 0, false}, {80, 0, true}, {150, 0, true}};
    for (const Case& c : cases) {
        // SetUp is run again for each case so charge, shots and sound requests from the previous
        // hold do not carry over.
        SetUp();
        HoldAndRelease(c.held);
        EXPECT_EQ(P().charge, c.chargeAfter) << "held " << c.held;
        EXPECT_EQ(P().chargedShot.active, c.thrown ? 1 : 0) << "held " << c.held;
        // The first anchor leaves in the release frame itself, with its sound.
        EXPECT_EQ(Anchors().size(), c.thrown ? 1u : 0u) << "held " << c.held;
        EXPECT_EQ(Requested(15), c.thrown) << "held " << c.held;
    }
}

TEST_F(SecondCharacter, AnchorPointSitsInFrontOfThePlayerAndStaysPut) {
    HoldAndRelease(80);
    const PlayerShot& point = P().chargedShot;
    // The thrown point is placed 100 pixels in front of the player with no velocity and a 10-pixel
    // half-box.
    EXPECT_EQ(point.damage, 200);
    EXPECT_EQ(point.blendKind, 1);
    EXPECT_EQ(point.age, 1);  // counted once by the anchors' step of the release frame
    EXPECT_DOUBLE_EQ(point.x, kPx + 100);
    EXPECT_DOUBLE_EQ(point.y, kPy);
    EXPECT_DOUBLE_EQ(point.vx, 0);
    EXPECT_DOUBLE_EQ(point.vy, 0);
    ExpectBoxAround(point, 10);
    // The point keeps its own position and box. Its x is checked again after five more frames to
    // show it never tracks the player.
    P().x += 40;  // the player moves away; the anchor point does not follow
    for (int i = 0; i < 5; ++i) Frame(0);
    EXPECT_DOUBLE_EQ(point.x, kPx + 100);
    ExpectBoxAround(point, 10);
}

TEST_F(SecondCharacter, ChargingSoundStartsAtTwentyAndAnyUpFrameStopsIt) {
    for (int i = 1; i <= 25; ++i) {
        Frame(i);
        // The charging sound (request 14) is asked for exactly once, on the 20th held frame.
        EXPECT_EQ(Requested(14), i == 20) << "frame " << i;
    }

    plat_test::TempDir dir;
    // A long sound is written so it is still playing when the release frame runs. Stopping can
    // then be seen through CheckSoundMem.
    plat_test::WriteWav(dir / "long.wav", 5000);
    // A hold of 40 is a real charge; a hold of 2 is below 5, so its charge is kept on release.
    // Both must stop the sound on release.
    for (int held : {40, 2}) {  // a real charge and one that is kept
        SetUp();
        g_sound.seHandle[14] = plat::LoadSoundMem("dat/long.wav", 3, -1);
        ASSERT_GE(g_sound.seHandle[14], 0);
        for (int i = 1; i <= held; ++i) Frame(i);
        // The sound is started by hand after the hold. One more held frame leaves it playing, and
        // only the up frame stops it.
        plat::PlaySoundMem(g_sound.seHandle[14], plat::DX_PLAYTYPE_BACK);
        Frame(held + 1);
        EXPECT_EQ(plat::CheckSoundMem(g_sound.seHandle[14]), 1) << "still held";
        Frame(0);
        EXPECT_EQ(plat::CheckSoundMem(g_sound.seHandle[14]), 0) << "released after " << held;
        plat::DeleteSoundMem(g_sound.seHandle[14]);
    }
    // Leaves the handle at 0 so later tests do not touch the deleted sound.
    g_sound.seHandle[14] = 0;
}

TEST_F(SecondCharacter, ChargeParticlesComeInRingsEveryTenFramesWithSparksFromEighty) {
    struct Case {
        int charge;
        size_t rings, sparks;
    };
    // Rings (kind 9) appear when the charge reaches a multiple of 10, so charges 5, 15 and 85 show
    // none. Sparks (kind 26) appear only on those multiples from 80 on.
    const Case cases[] = {{5, 0, 0},  {10, 5, 0}, {15, 0, 0}, {20, 5, 0}, {70, 5, 0},
                          {80, 5, 5}, {85, 0, 0}, {90, 5, 5}, {100, 5, 5}};
    for (const Case& c : cases) {
        ClearEffects();
        // Set one below the target because a held frame increments the charge before spawning. The
        // ASSERT confirms the increment happened.
        P().charge = c.charge - 1;
        // A held count of 2 is a continuing hold, not the press frame.
        SetHeld(1, &ButtonMap::shot, 2);
        UpdateCharge(P());
        ASSERT_EQ(P().charge, c.charge);
        EXPECT_EQ(EffectsOfKind(9).size(), c.rings) << "charge " << c.charge;
        EXPECT_EQ(EffectsOfKind(26).size(), c.sparks) << "charge " << c.charge;
    }
}

// With the effect pool full, holding the charge leaves the game's random
// sequence alone: each particle searches the pool before drawing.
TEST_F(SecondCharacter, ChargeParticlesSearchThePoolBeforeDrawingRandomNumbers) {
    // Every effect slot is taken, so no particle can spawn. An unchanged random state proves no
    // number was drawn for the failed spawns.
    for (Effect& e : g_effects) e.active = 1;
    P().charge = 89;  // the next frame spawns a ring and the sparks
    SetHeld(1, &ButtonMap::shot, 2);
    const uint64_t before = plat::GetRandState();
    UpdateCharge(P());
    EXPECT_EQ(P().charge, 90);
    EXPECT_EQ(plat::GetRandState(), before);
}

TEST_F(SecondCharacter, ChargeRingsCloseInOnThePlayer) {
    struct Case {
        int charge;
        double radius, phase;
    };
    // At charge 20 the ring has radius 100 and phase 0; at charge 30 it has radius 90 and phase
    // PI/5.
    for (const Case& c : {Case{20, 100, 0}, Case{30, 90, PI / 5}}) {
        ClearEffects();
        P().charge = c.charge - 1;
        SetHeld(1, &ButtonMap::shot, 2);
        UpdateCharge(P());
        const auto rings = EffectsOfKind(9);
        ASSERT_EQ(rings.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const Effect& e = *rings[i];
            const double a = 2 * PI * i / 5 + c.phase;
            // Each ring particle starts at the player minus r·(cos a, sin a) and moves at speed 5
            // along heading a, which carries it back toward the player.
            EXPECT_NEAR(e.x, kPx - c.radius * std::cos(a), 1e-9) << "charge " << c.charge << " i " << i;
            EXPECT_NEAR(e.y, kPy - c.radius * std::sin(a), 1e-9);
            EXPECT_NEAR(e.heading, a, 1e-12);
            EXPECT_DOUBLE_EQ(e.polarSpeed, 5);
            EXPECT_EQ(e.imageGroup, 16);
            EXPECT_EQ(e.frame, 5);
            EXPECT_EQ(e.lifetime, 20);
            EXPECT_EQ(e.blendKind, 1);
            EXPECT_EQ(e.blendParam, 120);
            EXPECT_DOUBLE_EQ(e.scale, 0.7);
            EXPECT_DOUBLE_EQ(e.work, 5.0);
            EXPECT_TRUE(e.owner == 0 || e.owner == 1);
        }
    }

    // No SetHeld here; the hold set in the loop above still applies, so charge 79 becomes 80 and
    // the sparks spawn.
    ClearEffects();
    P().charge = 79;
    UpdateCharge(P());
    const auto sparks = EffectsOfKind(26);
    ASSERT_EQ(sparks.size(), 5u);
    for (const Effect* e : sparks) {
        EXPECT_DOUBLE_EQ(e->x, kPx);
        EXPECT_DOUBLE_EQ(e->y, kPy - 20);
        EXPECT_DOUBLE_EQ(e->polarSpeed, 0);
        EXPECT_EQ(e->imageGroup, 14);
        EXPECT_EQ(e->frame, 4);
        EXPECT_EQ(e->lifetime, 30);
        EXPECT_EQ(e->blendParam, 100);
        EXPECT_DOUBLE_EQ(e->scale, 0.1);
        // Spark headings are random, so only their range is checked.
        EXPECT_GE(e->heading, -2 * PI);
        EXPECT_LE(e->heading, 2 * PI);
    }
}

TEST_F(SecondCharacter, ChargeHoldsStillWhileTheAnchorPointLivesAndOutOfPlay) {
    HoldAndRelease(80);
    // While the thrown point is alive, holding shot does not build charge.
    for (int i = 1; i <= 30; ++i) Frame(i);
    EXPECT_EQ(P().charge, 0);

    SetUp();
    // With lifeState 0, a 100-frame hold and release neither charges nor throws.
    P().lifeState = 0;
    for (int i = 1; i <= 100; ++i) Frame(i);
    Frame(0);
    EXPECT_EQ(P().charge, 0);
    EXPECT_EQ(P().chargedShot.active, 0);
}

// ---- anchors -------------------------------------------------------------------------

TEST_F(SecondCharacter, AnchorsLeaveOnePerFrameIntoAFullCircle) {
    HoldAndRelease(80);
    for (int f = 1; f <= 9; ++f) {
        // After the release frame's first anchor, each up frame adds one more until there are ten.
        // The throw sound plays only with the first.
        Frame(0);
        EXPECT_EQ(Anchors().size(), static_cast<size_t>(f + 1)) << "frame " << f;
        EXPECT_FALSE(Requested(15)) << "frame " << f;
    }
    Frame(0);
    EXPECT_EQ(Anchors().size(), 10u);

    // Ten frames after the release anchor k is 10 - k frames old; the oldest
    // has flown 12 pixels a frame out from 50.
    const auto anchors = Anchors();
    for (int k = 0; k < 10; ++k) {
        const PlayerShot& s = *anchors[k];
        // Anchor k leaves at angle k·2PI/10 and has flown 12 pixels per frame from 50. For
        // example, anchor 0 is 10 frames old at r = 170 and x = 270, and anchor 3 is 7 frames old
        // at r = 134.
        const double a = k * 2 * PI / 10;
        const double r = 50 + 12 * (10 - k);
        EXPECT_EQ(s.age, 10 - k);
        EXPECT_NEAR(s.heading, a, 1e-12) << "anchor " << k;
        EXPECT_NEAR(s.angle, a, 1e-12);
        EXPECT_NEAR(s.x, kPx + r * std::cos(a), 1e-9) << "anchor " << k;
        EXPECT_NEAR(s.y, kPy + r * std::sin(a), 1e-9) << "anchor " << k;
        EXPECT_EQ(s.damage, 50);
        EXPECT_EQ(s.imageIndex, 1);
        EXPECT_EQ(s.blendKind, 2);
        ExpectBoxAround(s, 50);
    }
}

TEST_F(SecondCharacter, AnchorsFlyOutThenArePulledBackThenStopAndGoWithThePoint) {
    // Thrown near the right edge: the first anchor leaves the screen and
    // comes back on its chain.
    P().x = 500;
    HoldAndRelease(80);
    const PlayerShot& first = *Anchors()[0];
    double expected = 50;
    bool leftTheScreen = false;
    for (int age = 1; age <= 44; ++age) {
        Frame(0);
        if (age <= 20) {
            expected = 50 + 12 * age;
        } else if (age <= 40) {
            // Ages 21 to 40 each pull the anchor in by 1/20 of its distance, so r becomes
            // 290·0.95^20, about 104 (x near 604). From age 41 it holds still.
            expected *= 19.0 / 20.0;
        }
        ASSERT_EQ(first.age, age);
        EXPECT_NEAR(first.x, 500 + expected, 1e-6) << "age " << age;
        EXPECT_NEAR(first.y, kPy, 1e-6) << "age " << age;
        EXPECT_NEAR(first.boxX1, first.x - 50, 1e-6) << "age " << age;
        leftTheScreen = leftTheScreen || first.x > 690;
    }
    EXPECT_TRUE(leftTheScreen);
    EXPECT_LT(first.x, 690);
    // The release frame plus 44 up frames counts 45, so the point is gone. The anchors are removed
    // only on the following move step.
    EXPECT_EQ(P().chargedShot.active, 0);  // 45 frames counted
    EXPECT_EQ(Anchors().size(), 10u);      // freed only by the next move
    Frame(0);
    EXPECT_EQ(Anchors().size(), 0u);
}

TEST_F(SecondCharacter, PullFollowsAMovingPlayer) {
    HoldAndRelease(80);
    for (int age = 1; age <= 20; ++age) Frame(0);
    P().x = 150;
    P().y = 350;
    // At age 21 the pull is recomputed from the player's current position.
    Frame(0);  // the pull now aims at the player's new place
    const PlayerShot& first = *Anchors()[0];
    const double d = std::hypot(first.x - 150, first.y - 350);
    const double h = std::atan2(first.y - 350, first.x - 150);
    EXPECT_NEAR(first.heading, h, 1e-12);
    // The heading points from the player to the anchor. A negative polarSpeed of d/20 moves the
    // anchor 1/20 of the way back along it, as the next frame's expected position confirms.
    EXPECT_NEAR(first.polarSpeed, -d / 20, 1e-12);
    const double x0 = first.x, y0 = first.y;
    Frame(0);
    EXPECT_NEAR(first.x, x0 - d / 20 * std::cos(h), 1e-9);
    EXPECT_NEAR(first.y, y0 - d / 20 * std::sin(h), 1e-9);
}

TEST_F(SecondCharacter, AnchorsFlyingOutLeaveATrailEveryFrame) {
    HoldAndRelease(80);
    const PlayerShot& first = *Anchors()[0];
    const auto trails = EffectsOfKind(12);
    ASSERT_EQ(trails.size(), 1u);  // anchor 0 in the release frame
    const Effect& e = *trails[0];
    EXPECT_DOUBLE_EQ(e.x, first.x);
    EXPECT_DOUBLE_EQ(e.y, first.y);
    EXPECT_EQ(e.imageGroup, 15);
    EXPECT_EQ(e.frame, 3);
    EXPECT_EQ(e.lifetime, 10);
    EXPECT_EQ(e.blendKind, 1);
    EXPECT_EQ(e.blendParam, 70);
    EXPECT_DOUBLE_EQ(e.scale, 1.0);
    EXPECT_DOUBLE_EQ(e.heading, first.heading);
    EXPECT_DOUBLE_EQ(e.angle, first.heading);
    // A trail effect copies the anchor's position and heading, with a small negative polarSpeed.
    EXPECT_DOUBLE_EQ(e.polarSpeed, -0.5);

    // One trail per anchor and frame while it is 0..19 frames old; the effects
    // are not stepped here, so they add up. Twenty frames on, anchor k (k >= 1)
    // has been out for 21 - k frames and anchor 0 has stopped leaving them.
    for (int f = 1; f <= 20; ++f) Frame(0);
    // Anchor 0 has left trails at ages 0 to 19 (20 in total), and anchor k has left 21 - k. That
    // gives 20 + (20 + 19 + … + 12) = 20 + 144 = 164.
    EXPECT_EQ(EffectsOfKind(12).size(), 20u + 20 + 19 + 18 + 17 + 16 + 15 + 14 + 13 + 12);
    for (int f = 1; f <= 10; ++f) Frame(0);
    // Ten frames later every one of the ten anchors has left its 20 trails: 200.
    EXPECT_EQ(EffectsOfKind(12).size(), 200u);
}

TEST_F(SecondCharacter, BusySlotsLeaveGapsInTheCircle) {
    for (PlayerShot& s : P().shots) {
        // Every slot is reset and then held active with no motion, so no anchor can find a free
        // slot.
        s = PlayerShot{};
        s.active = 1;  // parked in the field, never leaving
        s.x = 300;
        s.y = 200;
    }
    HoldAndRelease(80);
    EXPECT_EQ(Anchors().size(), 0u);
    Frame(0);
    Frame(0);
    // Anchors 0, 1 and 2 were due while the pool was full and were dropped. Freeing slot 7 on the
    // frame anchor 3 is due gives it that anchor's angle 3·2PI/10.
    P().shots[7].active = 0;  // one slot frees before anchor 3 is due
    Frame(0);
    ASSERT_EQ(Anchors().size(), 1u);
    EXPECT_NEAR(P().shots[7].heading, 3 * 2 * PI / 10, 1e-12);
    for (int f = 0; f < 10; ++f) Frame(0);
    // Dropped anchors are not retried later; the circle keeps its gaps.
    EXPECT_EQ(Anchors().size(), 1u);
}

// ---- drawing -------------------------------------------------------------------------

class SecondCharacterDraw : public SecondCharacter {
   protected:
    void SetUp() override {
        SecondCharacter::SetUp();
        // The global assets are saved here and restored in TearDown, because the three solid
        // images below replace shot set 2's entries 0 (blue), 1 (green) and 2 (red).
        saved_ = g_assets;
        plat_test::WritePngSolid(dir_ / "red.img", 8, 8, {255, 0, 0});
        plat_test::WritePngSolid(dir_ / "green.img", 8, 8, {0, 255, 0});
        plat_test::WritePngSolid(dir_ / "blue.img", 8, 8, {0, 0, 255});
        g_assets.shotImageSet2[0] = plat::LoadGraph("dat/blue.img");
        g_assets.shotImageSet2[1] = plat::LoadGraph("dat/green.img");
        g_assets.shotImageSet2[2] = plat::LoadGraph("dat/red.img");
    }
    void TearDown() override {
        g_assets = saved_;
        SecondCharacter::TearDown();
    }
    // A chain link is drawn from the red image, so its pixels are pure red at a reduced, blended
    // strength between 98 and 202.
    static bool IsLink(const plat_test::Rgb& c) { return c.r >= 98 && c.r <= 202 && c.g == 0 && c.b == 0; }

    plat_test::TempDir dir_;
    Assets saved_;
};

TEST_F(SecondCharacterDraw, AnchorHangsOnLinksEighteenPixelsApartFromThePlayer) {
    plat_test::DrawingScope drawing;
    P().x = 100;
    P().y = 200;
    // The shake offsets every drawn position by (2, -3). Links near the player are therefore
    // sampled at x 102 + 18k and y 197, and the anchor at 269 is sampled at 271.
    g_shake.shakeX = 2;
    g_shake.shakeY = -3;
    // 110 behind the anchor lies 59 pixels from the player: three links.
    P().shots[4] = Shot(100 + 110 + 59, 200).Anchored().Image(1).Blend(2, 255);
    DrawShots2P();
    plat_test::Screen screen(dir_ / "shot.png");
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(IsLink(screen.At(102 + 18 * k, 197)))
            << "link " << k << " " << screen.At(102 + 18 * k, 197);
    }
    EXPECT_TRUE(plat_test::Near(screen.At(102 + 18 * 3, 197), {0, 0, 0})) << "no fourth link";
    // The anchor is drawn with image 1 (green) at blend parameter 255, separately from its chain.
    EXPECT_TRUE(plat_test::Near(screen.At(271, 197), {0, 255, 0})) << "the anchor keeps its own blend";
}

TEST_F(SecondCharacterDraw, PlainShotsHaveNoChainAndTheAnchorPointIsNotDrawn) {
    plat_test::DrawingScope drawing;
    P().x = 100;
    P().y = 200;
    P().chargedShot = Shot(400, 100);
    // A plain shot uses image 0 (blue). Black at the player's position shows no chain was drawn,
    // and black at (400, 100) shows the charged point is not drawn.
    P().shots[0] = Shot(300, 200).Blend(2, 255);
    DrawShots2P();
    plat_test::Screen screen(dir_ / "shot.png");
    EXPECT_TRUE(plat_test::Near(screen.At(300, 200), {0, 0, 255}));
    EXPECT_TRUE(plat_test::Near(screen.At(100, 200), {0, 0, 0}));
    EXPECT_TRUE(plat_test::Near(screen.At(400, 100), {0, 0, 0}));
}

}  // namespace
}  // namespace vm::testing
