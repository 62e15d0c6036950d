// The attack step: how long an attack runs, a beaten boss's bullets, full
// banks, busy shooters and the patterns' own-shooter check.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_fixture.h"

namespace vm::testing {
namespace {

class AttackStepTest : public BossTest {
   protected:
    // One boss frame of the attacks, with the frame's sound requests fresh.
    static void Frame() {
        ClearSeRequests();
        StepBossAttacks();
    }
};

TEST_F(AttackStepTest, AnAttackOfDFramesIsLastCalledAtCounterDAndClearedInThatStep) {
    // Pattern 7 sounds at every counter divisible by 80 and fires at 80..98.
    BossRecord& boss = FightingBoss(0, 320, 240);
    ASSERT_EQ(StartShooter(boss.shooters, 7, 80), 0);
    Frame();  // counter 0: called in the frame it was started
    EXPECT_TRUE(Requested(28));
    EXPECT_EQ(Live(boss, 0), 1);
    while (boss.shooters[0].counter < 80) Frame();
    EXPECT_GT(Live(boss, 0), 0);  // part of the first burst is still on screen
    Frame();                      // counter 80: the last call, then cleared
    EXPECT_TRUE(Requested(28));
    const BossShooter& s = boss.shooters[0];
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.counter, 0);
    EXPECT_EQ(s.duration, 0);
    EXPECT_EQ(s.pattern, 0);
    EXPECT_EQ(Live(boss, 0), 0);
    Frame();
    EXPECT_FALSE(Requested(28));
    EXPECT_EQ(Live(boss, 0), 0);
}

TEST_F(AttackStepTest, BoxesTravelWithTheirBulletsThroughTheFrame) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 21, 300);
    for (int f = 0; f < 25; ++f) Frame();
    int checked = 0;
    for (const Bullet& b : boss.shooters[0].bullets) {
        if (!b.active) continue;
        ++checked;
        EXPECT_NEAR(b.boxX1, b.x - 8, 1e-9);
        EXPECT_NEAR(b.boxX2, b.x + 8, 1e-9);
        EXPECT_NEAR(b.boxY1, b.y - 8, 1e-9);
        EXPECT_NEAR(b.boxY2, b.y + 8, 1e-9);
    }
    EXPECT_GT(checked, 0);
}

TEST_F(AttackStepTest, ABeatenBossLosesItsBulletsInTheSameStepButItsPatternsStillSoundAndFlash) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 7, 400);
    while (boss.shooters[0].counter < 40) Frame();
    ASSERT_EQ(Live(boss, 0), 10);
    boss.state = kBossBeaten;
    Frame();
    EXPECT_EQ(Live(boss, 0), 0);
    while (boss.shooters[0].counter < 80) Frame();
    const int flashes = CountActiveEffects();
    Frame();  // counter 80: the second burst opens
    EXPECT_TRUE(Requested(28));
    EXPECT_GT(CountActiveEffects(), flashes);  // its bullet's spawn flash
    EXPECT_EQ(Live(boss, 0), 0);
    EXPECT_EQ(boss.shooters[0].state, 1);
    while (boss.shooters[0].counter < 400) Frame();
    EXPECT_EQ(boss.shooters[0].state, 1);  // runs out its 400 frames
    Frame();
    EXPECT_EQ(boss.shooters[0].state, 0);
}

TEST_F(AttackStepTest, AFullBankInTheMiddleOfARingLeavesAGapInThatRingOnly) {
    // Pattern 5: a ring of eight every other frame, ring n at angle k PI/4 + n PI/20.
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 5, 300);
    Frame();  // ring 0 in slots 0..7
    BossShooter& s = boss.shooters[0];
    // Fill every slot but the last five with bullets that stand still.
    for (int k = 8; k < 995; ++k) {
        Bullet& b = s.bullets[k];
        b = Bullet{};
        b.active = 1;
        b.mode = 99;
        b.x = 320;
        b.y = 240;
    }
    Frame();  // counter 1: no ring
    Frame();  // counter 2: ring 1 finds five slots
    int ring1 = 0;
    for (int k = 995; k < 1000; ++k) {
        const Bullet& b = s.bullets[k];
        ASSERT_EQ(b.active, 1);
        EXPECT_NEAR(b.heading, (k - 995) * 0.7853981575 + 0.15707963149999998, 1e-12);
        ++ring1;
    }
    EXPECT_EQ(ring1, 5);
    for (int k = 8; k < 995; ++k) s.bullets[k].active = 0;
    Frame();  // counter 3
    Frame();  // counter 4: ring 2 complete, on time
    int ring2 = 0;
    for (int k = 0; k < 1000; ++k) {
        const Bullet& b = s.bullets[k];
        if (!b.active || b.age != 1) continue;
        EXPECT_NEAR(b.heading, ring2 * 0.7853981575 + 2 * 0.15707963149999998, 1e-12);
        // Spawned 93.3 px out, then moved once at 2.1 px.
        EXPECT_NEAR(std::hypot(b.x - 320, b.y - 240), 100 - 2 * 3.3333333333333335 + 2.1, 1e-9);
        ++ring2;
    }
    EXPECT_EQ(ring2, 8);
}

TEST_F(AttackStepTest, AFifthAttackIsDroppedAndNeverRuns) {
    BossRecord& boss = FightingBoss(1, 320, 240);
    for (const int p : {21, 7, 5, 4}) ASSERT_GE(StartShooter(boss.shooters, p, 300), 0);
    EXPECT_EQ(StartShooter(boss.shooters, 20, 300), -1);  // the fan would sound 13 at once
    Frame();
    EXPECT_FALSE(Requested(13));
    for (const int se : {26, 28, 25, 10}) EXPECT_TRUE(Requested(se)) << "sound " << se;
    for (const BossShooter& s : boss.shooters) EXPECT_NE(s.pattern, 20);
}

TEST_F(AttackStepTest, APatternActsOnlyForAShooterRunningThatPattern) {
    // Each routine called for a free shooter and for one running another pattern.
    const int mine[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23};
    for (const int p : mine) {
        SCOPED_TRACE(::testing::Message() << "pattern " << p);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        boss.shooters[1].state = 1;
        boss.shooters[1].pattern = p == 0 ? 1 : 0;
        for (int c : {0, 30, 90, 150}) {
            boss.shooters[0].counter = c;
            boss.shooters[1].counter = c;
            kBossAttacks[p](boss, 0);
            kBossAttacks[p](boss, 1);
        }
        EXPECT_EQ(CountBossBullets(boss), 0);
        EXPECT_EQ(CountActiveEmitters(), 0);
        for (const SeRequest& r : g_sound.seRequest) EXPECT_EQ(r.play, 0);
    }
}

}  // namespace
}  // namespace vm::testing

namespace vm::testing {

TEST(AttackTable, EveryPatternButThirtyHasItsRoutine) {
    for (int p = 0; p < kBossAttackCount; ++p) {
        EXPECT_EQ(kBossAttacks[p] == nullptr, p == 30) << "pattern " << p;
    }
}

}  // namespace vm::testing
