/*
 * Tests the effect pool: how long a spawned effect stays active, how an explosion's fade and
 * growth change step by step, how spawns choose slots and draw random numbers, how the
 * player-following kinds track a player's charge, and how the screen shake draws its offsets.
 * Every test starts from ResetWorld and seed 1234 and resets again afterwards, so g_effects,
 * g_players, g_shake and the random state never carry over between tests. Make builds an effect
 * from a kind and a lifetime, and Steps runs StepEffects n times. Several tests reseed, draw the
 * numbers a spawn should draw, then reseed and spawn, so they pin down the order of the draws as
 * well as their ranges.
 */
#include "bullet/effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/world.h"
#include "core/random_draws.h"
#include "platform/platform.h"
#include "player/player.h"

namespace vm {
namespace {

class EffectPool : public ::testing::Test {
   protected:
    // A fixed seed after the reset makes the spawns that draw random numbers repeat exactly from
    // run to run.
    void SetUp() override {
        ResetWorld();
        plat::SRand(1234);
    }
    void TearDown() override { ResetWorld(); }
    // Value-initialisation leaves every field that is not set here at zero, including active,
    // which stays 0 until SpawnEffect places the effect.
    static Effect Make(int kind, int lifetime) {
        Effect e{};
        e.kind = kind;
        e.lifetime = lifetime;
        e.scale = 1.0;
        return e;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) StepEffects();
    }
};

// ---- lifetime -------------------------------------------------------------------

TEST_F(EffectPool, LifetimeLIsSteppedLPlusOneTimesAndMinusOneLivesOn) {
    struct Case {
        int lifetime;
        int stepsStillActive;  // active after this many steps, freed by the next
    };
    // A lifetime L stays active through L steps and is freed by step L + 1; for example, lifetime
    // 20 is still active after 20 steps and is gone after the 21st. Lifetime 0 is freed by the
    // first step.
    const Case cases[] = {{0, 0}, {1, 1}, {20, 20}, {120, 120}};
    for (const Case& c : cases) {
        ClearEffects();
        const Effect* spawned = SpawnEffect(Make(33, c.lifetime));
        // A cleared pool puts the first spawn in slot 0, which is why the checks below read
        // g_effects[0] directly.
        ASSERT_EQ(spawned, &g_effects[0]);
        Steps(c.stepsStillActive);
        EXPECT_EQ(g_effects[0].active, 1) << "lifetime " << c.lifetime;
        StepEffects();
        EXPECT_EQ(g_effects[0].active, 0) << "lifetime " << c.lifetime;
        // The step that frees the effect still counts toward its age, so age ends at lifetime + 1.
        EXPECT_EQ(g_effects[0].age, c.lifetime + 1);
    }

    ClearEffects();
    // A lifetime of -1 never expires, so 5000 steps leave the effect active.
    SpawnEffect(Make(33, -1));
    Steps(5000);
    EXPECT_EQ(g_effects[0].active, 1);
}

TEST_F(EffectPool, FadeBelowZeroLeavesTheEffectUntilItsLifetime) {
    Effect e = Make(0, 120);
    e.blendKind = 2;
    e.blendParam = 200;
    SpawnEffect(e);
    Steps(60);
    // After 60 steps the fade has pushed blendParam below zero, yet the effect stays active: only
    // the lifetime ends it.
    EXPECT_LT(g_effects[0].blendParam, 0);
    EXPECT_EQ(g_effects[0].active, 1);
    Steps(60);
    EXPECT_EQ(g_effects[0].active, 1);
    // Step 121, the first one past lifetime 120, frees it.
    StepEffects();
    EXPECT_EQ(g_effects[0].active, 0);
}

TEST_F(EffectPool, FadeTruncatesTowardZeroAtEveryStep) {
    // Kind 0 fades by a step that starts at 12.75 and shrinks by 0.25; the
    // strength is an integer, so each fade drops the fraction (toward zero,
    // also below 0). Values after the step of the given age.
    struct Point {
        int age;
        int blendParam;
    };
    // Up to age 4 the strength stays at 200. Age 5: 200 - 12.75 = 187.25, truncated to 187. Age 6:
    // 187 - 12.5 = 174.5, truncated to 174. Age 9: 149 - 11.75 = 137.25, truncated to 137. Below
    // zero the truncation rounds upward: -42 - 6.75 = -48.75 becomes -48 at age 29. Age 30 reads
    // the same as age 29, so that step applies no fade.
    const Point points[] = {{4, 200}, {5, 187},  {6, 174},  {7, 161},  {9, 137}, {14, 80},
                            {20, 20}, {25, -21}, {28, -42}, {29, -48}, {30, -48}};
    Effect e = Make(0, 120);
    e.blendKind = 2;
    e.blendParam = 200;
    e.scale = 0.2;
    SpawnEffect(e);
    // The first step runs while the effect is at age 0, so age holds the effect's age during the
    // latest step, and the inner loop stops right after the step of p.age.
    int age = -1;
    for (const Point& p : points) {
        while (age < p.age) {
            StepEffects();
            ++age;
        }
        EXPECT_EQ(g_effects[0].blendParam, p.blendParam) << "age " << p.age;
    }
    // Ages 0..14 grew the explosion by 1/30 each.
    EXPECT_NEAR(g_effects[0].scale, 0.2 + 15.0 / 30, 1e-9);
}

// ---- spawning -------------------------------------------------------------------

TEST_F(EffectPool, FullPoolCreatesNothingAndDrawsNoRandomNumbers) {
    // Every slot is filled with a marker (kind 33, x 7), so any spawn that overwrote a slot would
    // show in the loop at the end.
    for (Effect& e : g_effects) {
        e = Make(33, -1);
        e.active = 1;
        e.x = 7;
    }
    // The snapshot proves that none of the spawn helpers advance the generator when no slot is
    // free.
    const uint64_t randBefore = plat::GetRandState();

    EXPECT_EQ(FindFreeSlot(g_effects), -1);
    EXPECT_EQ(SpawnEffect(Make(5, 10)), nullptr);
    SpawnEnemyExplosion(1, 1);
    SpawnHitSpark(1, 1);
    SpawnBulletFlash(1, 1);
    SpawnBossAura(1, 1, 2, 0);
    SpawnEnemyAura(1, 1, 3);
    SpawnDustPuff(1, 1);
    SpawnDebris(1, 1);

    EXPECT_EQ(plat::GetRandState(), randBefore);
    for (const Effect& e : g_effects) {
        ASSERT_EQ(e.kind, 33);
        ASSERT_EQ(e.x, 7);
    }
}

TEST_F(EffectPool, SpawnTakesTheLowestFreeSlotAndSkipsWhatDoesNotFit) {
    for (Effect& e : g_effects) {
        e = Make(33, -1);
        e.active = 1;
    }
    // Only slots 7 and 300 are free. The explosion takes slot 7, the lowest, the first ring takes
    // slot 300, and the second ring finds no slot and is dropped.
    g_effects[300].active = 0;
    g_effects[7].active = 0;
    g_effects[7].blendParam = 99;  // stale fields are cleared by the spawn
    SpawnEnemyExplosion(50, 60);   // one explosion and two rings; room for two
    EXPECT_EQ(g_effects[7].kind, 0);
    // The spawn writes a fresh blendParam of 200 over the stale 99.
    EXPECT_EQ(g_effects[7].blendParam, 200);
    EXPECT_EQ(g_effects[7].lifetime, 120);
    EXPECT_EQ(g_effects[300].kind, 1);
    EXPECT_EQ(g_effects[300].blendKind, 1);
    EXPECT_EQ(FindFreeSlot(g_effects), -1);
}

TEST_F(EffectPool, HitSparkDrawsItsFrameThenTheVerticalThenTheHorizontalJitter) {
    const uint32_t seed = 77;
    plat::SRand(seed);
    const int frame = plat::GetRand(8);
    const int r1 = plat::GetRand(10000);
    const int r2 = plat::GetRand(10000);
    // Distinct draws make sure that swapping the x and y jitter would change the result and fail
    // the test.
    ASSERT_NE(r1, r2);

    plat::SRand(seed);
    SpawnHitSpark(100, 200);
    const Effect& e = g_effects[0];
    EXPECT_EQ(e.kind, 30);
    EXPECT_EQ(e.imageGroup, 3);
    EXPECT_EQ(e.frame, frame);
    EXPECT_EQ(e.blendKind, 1);
    EXPECT_EQ(e.blendParam, 255);
    EXPECT_EQ(e.lifetime, 20);
    // A draw r in 0..9999 maps to r * 10 / 10000 - 5, within [-5, 5); for example, r2 = 2500 gives
    // x = 100 + 2.5 - 5 = 97.5. Here x uses the second jitter draw and y the first.
    EXPECT_DOUBLE_EQ(e.x, 100 + r2 * 10.0 / 10000 - 5);
    EXPECT_DOUBLE_EQ(e.y, 200 + r1 * 10.0 / 10000 - 5);
}

// Each spawn draws its picture frame first, from its own range: an explosion
// and its rings from 0..7, a hit spark and a bullet flash from 0..8. Over a
// run of seeds a wrong range gives a wrong frame somewhere.
TEST_F(EffectPool, EachSpawnDrawsItsFrameFirstFromItsOwnRange) {
    struct Case {
        const char* name;
        void (*spawn)(double, double);
        int maxFrame;
    };
    const Case cases[] = {
        {"explosion", SpawnEnemyExplosion, 7},
        {"hit spark", SpawnHitSpark, 8},
        {"bullet flash", SpawnBulletFlash, 8},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ClearEffects();
            plat::SRand(seed);
            // Drawing from the same seed with the expected range gives the frame the spawn should
            // pick as its first draw.
            const int expected = plat::GetRand(c.maxFrame);
            plat::SRand(seed);
            c.spawn(100, 100);
            ASSERT_EQ(g_effects[0].frame, expected) << c.name << ", seed " << seed;
        }
    }
}

TEST_F(EffectPool, DebrisPiecesUseTheStagePictureAndStayInTheirRanges) {
    g_game.stageIndex = 4;
    SpawnDebris(300, 200);
    // The pool is empty, so the five debris pieces fill slots 0 to 4, which the loop reads.
    EXPECT_EQ(CountActiveEffects(), 5);
    for (int i = 0; i < 5; ++i) {
        const Effect& e = g_effects[i];
        EXPECT_EQ(e.kind, 33);
        EXPECT_EQ(e.imageGroup, 16);
        // The frame equals the stage index set above.
        EXPECT_EQ(e.frame, 4);
        EXPECT_GE(e.polarSpeed, 1.0);
        EXPECT_LE(e.polarSpeed, 2.0);
        EXPECT_GE(e.vy, -2.5);
        EXPECT_LE(e.vy, -1.5);
        EXPECT_LE(std::fabs(e.vx), 3.0);
        EXPECT_LE(std::fabs(e.x - 300), 5.0);
        EXPECT_LE(std::fabs(e.y - 200), 5.0);
    }
}

// ---- player-following kinds ---------------------------------------------------

TEST_F(EffectPool, PlayerRingSpinsFasterAsTheChargeGrows) {
    struct Case {
        int charge;
        double work;
        double scaleAfter;  // from 1.0
    };
    // The angle's step per StepEffects is 2π divided by work, which shrinks as the charge grows:
    // 360 at charges 0 and 3, 344 at charge 10 and 120 at charge 25. scaleAfter is the scale after
    // one step, starting from 1.0.
    const Case cases[] = {{0, 360, 0.8}, {3, 360, 1.0}, {10, 344, 1.04}, {25, 120, 1.0}};
    for (const Case& c : cases) {
        for (int kind : {6, 7}) {
            ClearEffects();
            // Kind 6 follows player 0 and kind 7 follows player 1, so kind - 6 picks the player
            // whose charge and position are set.
            PlayerRecord& p = g_players[kind - 6];
            p.charge = c.charge;
            p.x = 150;
            p.y = 220;
            Effect e = Make(kind, -1);
            e.angle = 1.0;
            SpawnEffect(e);
            StepEffects();
            const Effect& r = g_effects[0];
            EXPECT_NEAR(r.angle, 1.0 + 2 * PI / c.work, 1e-12) << "kind " << kind << " charge " << c.charge;
            EXPECT_NEAR(r.scale, c.scaleAfter, 1e-12) << "kind " << kind << " charge " << c.charge;
            EXPECT_DOUBLE_EQ(r.x, 150);
            EXPECT_DOUBLE_EQ(r.y, 220);
            // Clearing this player's charge leaves it at 0 while the other kind's run sets the
            // other player.
            p.charge = 0;
        }
    }
}

TEST_F(EffectPool, ChargeParticleMovesWithThePlayerAndEndsWhenTheChargeIsReleased) {
    PlayerRecord& p = g_players[0];
    p.charge = 12;
    p.moveX = 3;
    p.moveY = -2;
    Effect e = Make(8, -1);
    e.x = 100;
    e.y = 100;
    e.blendKind = 1;
    e.blendParam = 10;
    SpawnEffect(e);

    StepEffects();
    const Effect& r = g_effects[0];
    EXPECT_EQ(r.active, 1);
    EXPECT_DOUBLE_EQ(r.vx, 3);
    EXPECT_DOUBLE_EQ(r.vy, -2);
    // After one step the heading is π/120. The particle takes the player's move (3, -2) and then
    // drifts 0.044 along that heading.
    EXPECT_DOUBLE_EQ(r.heading, PI / 120);
    EXPECT_DOUBLE_EQ(r.angle, r.heading);
    EXPECT_NEAR(r.x, 100 + 3 + std::cos(PI / 120) * 0.044, 1e-12);
    EXPECT_NEAR(r.y, 100 - 2 + std::sin(PI / 120) * 0.044, 1e-12);
    EXPECT_EQ(r.blendParam, 12);  // brightened by 2.5, truncated

    // Released: the particle ends, but still takes this frame's move and age.
    p.charge = 0;
    p.moveX = -1;
    const double xBefore = r.x;
    StepEffects();
    // At age 2 the heading is 2π/120 and the drift 0.088, twice the first step's, with the
    // player's move now -1 in x.
    EXPECT_EQ(r.active, 0);
    EXPECT_EQ(r.age, 2);
    EXPECT_NEAR(r.x, xBefore - 1 + std::cos(2 * PI / 120) * 0.088, 1e-12);
}

// ---- screen shake ---------------------------------------------------------------

TEST_F(EffectPool, ShakeRedrawsIntegerOffsetsForItsDurationThenStops) {
    const uint32_t seed = 4242;
    plat::SRand(seed);
    int expectedX[60], expectedY[60];
    for (int i = 0; i < 60; ++i) {
        // Each frame draws x and then y, and the cast truncates toward zero; for example, r = 1234
        // gives 1.234 - 5 = -3.766, which becomes -3.
        expectedX[i] = static_cast<int>(plat::GetRand(10000) * 10.0 / 10000 - 5);
        expectedY[i] = static_cast<int>(plat::GetRand(10000) * 10.0 / 10000 - 5);
    }

    plat::SRand(seed);
    StartShake(5, 60);
    bool moved = false;
    // Only 59 frames are checked here, because the 60th step of a 60-frame shake ends it.
    for (int frame = 0; frame < 59; ++frame) {
        StepEffects();
        // A start while a shake is running changes neither the amplitude nor the offsets, as the
        // checks below confirm.
        StartShake(9, 10);  // ignored while the shake runs
        ASSERT_EQ(g_shake.shaking, 1);
        EXPECT_EQ(g_shake.shakeAmplitude, 5);
        EXPECT_EQ(g_shake.shakeX, expectedX[frame]) << "frame " << frame;
        EXPECT_EQ(g_shake.shakeY, expectedY[frame]) << "frame " << frame;
        EXPECT_LE(std::abs(g_shake.shakeX), 5);
        EXPECT_LE(std::abs(g_shake.shakeY), 5);
        moved = moved || g_shake.shakeX != 0 || g_shake.shakeY != 0;
    }
    EXPECT_TRUE(moved);
    StepEffects();
    EXPECT_EQ(g_shake.shaking, 0);
    EXPECT_EQ(g_shake.shakeX, 0);
    EXPECT_EQ(g_shake.shakeY, 0);

    // The 60th frame drew its offsets too (two draws a frame), and a step
    // after the shake draws none.
    const uint64_t afterShake = plat::GetRandState();
    StepEffects();
    EXPECT_EQ(plat::GetRandState(), afterShake);
    plat::SRand(seed);
    // 120 draws are 60 frames of two draws each, which brings the generator to the state left by
    // the shake.
    for (int i = 0; i < 120; ++i) plat::GetRand(10000);
    EXPECT_EQ(plat::GetRandState(), afterShake);

    // Once stopped, a new shake may start.
    StartShake(3, 10);
    EXPECT_EQ(g_shake.shaking, 1);
    EXPECT_EQ(g_shake.shakeAmplitude, 3);
}

}  // namespace
}  // namespace vm
