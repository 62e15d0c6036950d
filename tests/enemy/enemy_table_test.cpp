// Spawning, motion, the hit box, damage from the players' shots and death.
#include <gtest/gtest.h>

#include <cmath>

#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "enemy_fixture.h"

namespace vm::testing {
namespace {

// Sound number that the death tests expect `Requested` to report when an enemy dies, and never
// when it only leaves the area.
constexpr int kSeEnemyDeath = 6;
// Sound number requested whenever at least one shot's damage lands on an enemy.
constexpr int kSeEnemyHit = 16;
// A heading that is neither axis-aligned nor zero, so both the cosine and the sine of the polar
// part are nonzero: 3 cos 0.7 is about 2.2945 and 3 sin 0.7 is about 1.9327.
constexpr double kHeading = 0.7;

// Counts effects that are active and of the given kind across all of `g_effects`. The tests use it
// to check kind 4 (the aura) after a spawn, and kinds 0 and 1 after a death.
int CountEffectsOfKind(int kind) {
    int n = 0;
    for (const Effect& e : g_effects) n += (e.active > 0 && e.kind == kind) ? 1 : 0;
    return n;
}

// ---- spawning ---------------------------------------------------------------

TEST_F(EnemyTest, SpawnFillsTheFirstFreeSlotFromTheEntryWithItsAura) {
    // Slot 0 is taken, so the spawn has to land in slot 1. This shows the spawner takes the first
    // free slot, not slot 0.
    g_enemies[0].alive = 1;
    // The arguments are spawn frame, move pattern, x and y, in that order, as the later tests
    // confirm.
    EnemyScriptEntry s = Entry(3, 12, 500, 100);
    s.graphic = 2;
    s.hitPoints = 7;
    s.shotFrame = 40;
    s.shotPattern = 1;
    s.spareValue = 9;
    // The box is the centre plus or minus half the size: width 30 gives x 485 to 515, and height
    // 10 gives y 95 to 105.
    s.width = 30;
    s.height = 10;
    s.dropItem = 1;
    // Putting the entry at index 5 shows the spawner searches the whole table for due entries.
    g_enemyScript[5] = s;
    g_game.stageFrame = 3;
    SpawnEnemies();

    const EnemyRecord& e = g_enemies[1];
    EXPECT_EQ(e.alive, 1);
    EXPECT_EQ(e.slot, 1);
    EXPECT_EQ(e.scale, 1);
    EXPECT_EQ(e.movePattern, 12);
    EXPECT_EQ(e.graphic, 2);
    EXPECT_EQ(e.hitPoints, 7);
    EXPECT_EQ(e.shotFrame, 40);
    EXPECT_EQ(e.shotPattern, 1);
    EXPECT_EQ(e.spareValue, 9);
    EXPECT_EQ(e.dropItem, 1);
    EXPECT_EQ(e.x, 500);
    EXPECT_EQ(e.y, 100);
    EXPECT_EQ(e.boxX1, 485);
    EXPECT_EQ(e.boxY1, 95);
    EXPECT_EQ(e.boxX2, 515);
    EXPECT_EQ(e.boxY2, 105);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.vx, 0);

    // Each spawn also starts an aura effect of kind 4. It is owned by the new slot, sits at the
    // enemy's x, and has lifetime -1.
    ASSERT_EQ(CountEffectsOfKind(4), 1);
    EXPECT_EQ(g_effects[0].owner, 1);
    EXPECT_EQ(g_effects[0].x, 500);
    EXPECT_EQ(g_effects[0].lifetime, -1);
}

TEST_F(EnemyTest, EntriesSpawnOnlyInTheFrameOfTheirSpawnFrameInTableOrder) {
    g_enemyScript[0] = Entry(2, 39, 100, 100);
    // Frame 1 spawns entry 2 (x 300). Frame 2 spawns entries 0 and 3 in table order, so they fill
    // slots 1 and 2.
    g_enemyScript[1] = Entry(0, 39, 200, 100);  // the counter starts at 1: never
    g_enemyScript[2] = Entry(1, 39, 300, 100);
    g_enemyScript[3] = Entry(2, 39, 400, 100);
    for (int frame = 1; frame <= 4; ++frame) {
        g_game.stageFrame = frame;
        SpawnEnemies();
    }
    EXPECT_EQ(CountAliveEnemies(), 3);
    EXPECT_EQ(g_enemies[0].x, 300);  // frame 1
    EXPECT_EQ(g_enemies[1].x, 100);  // frame 2, table order
    EXPECT_EQ(g_enemies[2].x, 400);
}

TEST_F(EnemyTest, AnEntryDueWhileAll64SlotsAreBusyIsLostForGood) {
    // With every one of the 64 slots busy, the entry due at frame 10 finds no room.
    for (EnemyRecord& e : g_enemies) e.alive = 1;
    g_enemyScript[0] = Entry(10, 39, 100, 100);
    g_game.stageFrame = 10;
    SpawnEnemies();
    EXPECT_EQ(CountAliveEnemies(), 64);
    // Slot 0 keeps its zeroed x, which proves nothing was written over a busy record.
    EXPECT_EQ(g_enemies[0].x, 0);

    // A slot freed at frame 11 does not bring the entry back, because entries match only their
    // exact spawn frame. The count therefore drops to 63.
    g_enemies[7].alive = 0;
    g_game.stageFrame = 11;
    SpawnEnemies();
    EXPECT_EQ(CountAliveEnemies(), 63);
}

TEST_F(EnemyTest, ASpawnClearsTheSlotsShooterAndTheBulletsStillInFlight) {
    EnemyRecord& e = g_enemies[0];
    e.shooter.state = 2;
    e.shooter.counter = 99;
    e.shooter.bullets[3].active = 1;
    e.shooter.bullets[3].x = 50;
    e.angle = 1.5;
    // `Spawn` returns the slot index it used, here 0. It resets the shooter, the shooter's bullets
    // and the angle, so nothing left from an earlier enemy in that slot carries over.
    Spawn(Entry(0, 39, 100, 100));
    EXPECT_EQ(e.shooter.state, 0);
    EXPECT_EQ(e.shooter.counter, 0);
    EXPECT_EQ(e.shooter.bullets[3].active, 0);
    EXPECT_EQ(e.shooter.bullets[3].x, 0);
    EXPECT_EQ(e.angle, 0);
    EXPECT_EQ(CountEnemyBullets(), 0);
}

// ---- motion -----------------------------------------------------------------

TEST_F(EnemyTest, TheMotionStepAddsStraightAndPolarPartsToCentreAndBox) {
    // Centre (300, 200) with width 20 and height 10, giving a box from (290, 195) to (310, 205).
    EnemyRecord& e = StillEnemy(300, 200, 20, 10);
    e.vx = 1;
    e.vy = -2;
    e.heading = kHeading;
    e.polarSpeed = 3;
    // `MoveEnemies` moves the centre and `MoveEnemyBoxes` shifts the box by the same step. Both
    // are needed for the box to follow.
    MoveEnemies();
    MoveEnemyBoxes();
    // The step adds the straight velocity and the polar part speed times (cos, sin) of the
    // heading: dx is about 3.2945 and dy about -0.0673.
    const double dx = 1 + std::cos(kHeading) * 3;
    const double dy = -2 + std::sin(kHeading) * 3;
    EXPECT_DOUBLE_EQ(e.x, 300 + dx);
    EXPECT_DOUBLE_EQ(e.y, 200 + dy);
    EXPECT_DOUBLE_EQ(e.boxX1, 290 + dx);
    EXPECT_DOUBLE_EQ(e.boxY1, 195 + dy);
    EXPECT_DOUBLE_EQ(e.boxX2, 310 + dx);
    EXPECT_DOUBLE_EQ(e.boxY2, 205 + dy);
    EXPECT_EQ(e.age, 1);
}

TEST_F(EnemyTest, EachAnimationFrameShowsForSixFrames) {
    EnemyRecord& e = StillEnemy(300, 200);
    // The frame is age / 6 mod 3, taken after the age has gone up. Ages 1 to 5 give 0, 6 to 11
    // give 1, 12 to 17 give 2, and at 18 it wraps back to 0.
    const int expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0};  // ages 1..19
    for (int age = 1; age <= 19; ++age) {
        MoveEnemies();
        EXPECT_EQ(e.animFrame, expected[age - 1]) << "age " << age;
    }
}

struct AreaCase {
    double x, y;
    bool stays;
};

TEST_F(EnemyTest, LeavingTheAreaRemovesTheEnemySilently) {
    // The area runs from -200 to 840 in x and from -200 to 680 in y, edges included. Half a pixel
    // beyond an edge removes the enemy.
    const AreaCase cases[] = {
        {840, 240, true}, {840.5, 240, false}, {-200, 240, true}, {-200.5, 240, false},
        {320, 680, true}, {320, 680.5, false}, {320, -200, true}, {320, -200.5, false},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        Reset();
        EnemyRecord& e = StillEnemy(c.x, c.y);
        // Negative hit points would normally mean death, but `MoveEnemies` only clears `alive`. It
        // makes no explosion, item or death sound.
        e.hitPoints = -5;  // removal is not death: no explosion even so
        e.dropItem = 2;
        MoveEnemies();
        EXPECT_EQ(e.alive > 0, c.stays);
        EXPECT_EQ(CountEffectsOfKind(0), 0);
        EXPECT_EQ(CountActiveItems(), 0);
        EXPECT_FALSE(Requested(kSeEnemyDeath));
    }
}

TEST_F(EnemyTest, EveryEnemyVanishesOneFrameBeforeTheLastStageFrame) {
    // With a stage length of 100, every enemy is cleared at stage frame 99, which is length minus
    // 1, and no explosion is made.
    g_game.stageLength = 100;
    StillEnemy(100, 100);
    StillEnemy(200, 100);
    g_game.stageFrame = 98;
    MoveEnemies();
    EXPECT_EQ(CountAliveEnemies(), 2);
    g_game.stageFrame = 99;
    MoveEnemies();
    EXPECT_EQ(CountAliveEnemies(), 0);
    EXPECT_EQ(CountEffectsOfKind(0), 0);
}

TEST_F(EnemyTest, TheShooterStartsOnTheShotFrameThStepOnlyWhenFree) {
    struct Case {
        int shotFrame;
        int startsAtAge;  // 0 = never within 5 steps
    };
    // A shot frame of 1 starts the shooter at age 1, and 3 starts it at age 3. Zero and negative
    // shot frames never start it within the five steps.
    const Case cases[] = {{1, 1}, {3, 3}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotFrame);
        Reset();
        EnemyScriptEntry s = Entry(0, 39, 300, 200);
        s.shotFrame = c.shotFrame;
        s.shotPattern = 2;
        EnemyRecord& e = g_enemies[Spawn(s)];
        int started = 0;
        for (int i = 0; i < 5 && started == 0; ++i) {
            MoveEnemies();
            if (e.shooter.state == 1) started = e.age;
        }
        EXPECT_EQ(started, c.startsAtAge);
        if (started) {
            EXPECT_EQ(e.shooter.pattern, 2);
        }
    }

    // A shooter still busy at the shot frame is not restarted.
    Reset();
    EnemyScriptEntry s = Entry(0, 39, 300, 200);
    s.shotFrame = 1;
    s.shotPattern = 3;
    EnemyRecord& e = g_enemies[Spawn(s)];
    // A shooter whose state is not free (2 here) keeps its state, counter and bullets even though
    // the shot frame arrives.
    e.shooter.state = 2;
    e.shooter.counter = 17;
    e.shooter.bullets[0].active = 1;
    MoveEnemies();
    EXPECT_EQ(e.shooter.state, 2);
    EXPECT_EQ(e.shooter.counter, 17);
    EXPECT_EQ(e.shooter.bullets[0].active, 1);
}

// ---- damage -----------------------------------------------------------------

TEST_F(EnemyTest, OnlyAStrictBoxOverlapHits) {
    // The enemy's box is (90, 90) - (110, 110).
    struct Case {
        double x1, y1, x2, y2;
        bool hits;
    };
    // Overlap must be strict on every side. Edges that only touch at 110 or 90 miss, while 0.1 of
    // overlap hits.
    const Case cases[] = {
        {110, 95, 120, 105, false},                               // touching the right edge
        {109.9, 95, 120, 105, true}, {80, 95, 90, 105, false},    // touching the left edge
        {80, 95, 90.1, 105, true},   {95, 110, 105, 120, false},  // touching the bottom edge
        {95, 80, 105, 90, false},                                 // touching the top edge
        {95, 80, 105, 90.1, true},   {80, 80, 120, 120, true},    // covering it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        Reset();
        EnemyRecord& e = StillEnemy(100, 100);
        e.hitPoints = 10;
        g_players[0].shots[0] = Shot().Spanning(c.x1, c.y1, c.x2, c.y2).Damage(3);
        HitEnemy(e.slot);
        EXPECT_EQ(e.hitPoints, c.hits ? 7 : 10);
        // A normal shot is used up by its hit, so `active` drops to 0.
        EXPECT_EQ(g_players[0].shots[0].active, c.hits ? 0 : 1);
        EXPECT_EQ(Requested(kSeEnemyHit), c.hits);
    }
}

TEST_F(EnemyTest, MainAndOptionShotsOfBothPlayersAreUsedUpAndEachCounts) {
    EnemyRecord& e = StillEnemy(100, 100);
    e.hitPoints = 100;
    // The damages 2, 4, 8 and 16 are distinct powers of two, so the total of 30 shows each shot
    // counted exactly once. The inactive shot's 32 is left out.
    const PlayerShot on = Shot().Spanning(95, 95, 105, 105).Damage(1);
    g_players[0].shots[15] = on;
    g_players[0].shots[15].damage = 2;
    g_players[0].optionShots[29] = on;
    g_players[0].optionShots[29].damage = 4;
    g_players[1].shots[0] = on;
    g_players[1].shots[0].damage = 8;
    g_players[1].optionShots[0] = on;
    g_players[1].optionShots[0].damage = 16;
    g_players[1].shots[1] = on;
    g_players[1].shots[1].active = 0;  // a free slot never hits
    g_players[1].shots[1].damage = 32;
    HitEnemy(e.slot);
    EXPECT_EQ(e.hitPoints, 100 - 30);
    EXPECT_EQ(g_players[0].shots[15].active, 0);
    EXPECT_EQ(g_players[0].optionShots[29].active, 0);
    EXPECT_EQ(g_players[1].shots[0].active, 0);
    EXPECT_EQ(g_players[1].optionShots[0].active, 0);
    EXPECT_TRUE(Requested(kSeEnemyHit));
}

TEST_F(EnemyTest, AChargedShotHurtsInEveryFrameOfOverlapAndFliesOn) {
    EnemyRecord& e = StillEnemy(100, 100);
    e.hitPoints = 1000;
    // Charged shots stay active and hit in every frame: 100 + 200 per frame over 3 frames is 900.
    g_players[0].chargedShot = Shot().Spanning(0, 0, 200, 200).Damage(100);
    g_players[1].chargedShot = Shot().Spanning(0, 0, 200, 200).Damage(200);
    for (int frame = 0; frame < 3; ++frame) HitEnemy(e.slot);
    EXPECT_EQ(e.hitPoints, 1000 - 3 * 300);
    EXPECT_EQ(g_players[0].chargedShot.active, 1);
    EXPECT_EQ(g_players[1].chargedShot.active, 1);
    EXPECT_TRUE(Requested(kSeEnemyHit));
}

TEST_F(EnemyTest, AFreeSlotIsNotHit) {
    EnemyRecord& e = StillEnemy(100, 100);
    // A slot with `alive` 0 is skipped: no damage, the shot stays active and no sound is
    // requested.
    e.alive = 0;
    e.hitPoints = 5;
    g_players[0].shots[0] = Shot().Spanning(95, 95, 105, 105).Damage(3);
    HitEnemy(e.slot);
    EXPECT_EQ(e.hitPoints, 5);
    EXPECT_EQ(g_players[0].shots[0].active, 1);
    EXPECT_FALSE(Requested(kSeEnemyHit));
}

// ---- death ------------------------------------------------------------------

TEST_F(EnemyTest, DeathBelowZeroExplodesDropsTheItemAndSounds) {
    EnemyRecord& e = StillEnemy(250, 150);
    e.dropItem = 1;
    e.hitPoints = 0;
    KillEnemies();
    // Death needs hit points below zero. Exactly 0 survives `KillEnemies`.
    EXPECT_EQ(e.alive, 1);  // 0 hit points is not dead

    e.hitPoints = -1;
    KillEnemies();
    EXPECT_EQ(e.alive, 0);
    // A death makes one kind-0 effect and two kind-1 effects, all at the enemy's x.
    EXPECT_EQ(CountEffectsOfKind(0), 1);
    EXPECT_EQ(CountEffectsOfKind(1), 2);
    for (const Effect& fx : g_effects) {
        if (fx.active && fx.kind <= 1) {
            EXPECT_EQ(fx.x, 250);
        }
    }
    // The item takes its kind from `dropItem` and appears at the enemy's centre.
    ASSERT_EQ(CountActiveItems(), 1);
    EXPECT_EQ(g_items[0].kind, 1);
    EXPECT_EQ(g_items[0].x, 250);
    EXPECT_EQ(g_items[0].y, 150);
    EXPECT_TRUE(Requested(kSeEnemyDeath));
}

TEST_F(EnemyTest, NoItemForDropItemMinusOne) {
    // The test relies on `StillEnemy` leaving `dropItem` at the value the test name gives, which
    // drops no item.
    EnemyRecord& e = StillEnemy(250, 150);
    e.hitPoints = -1;
    KillEnemies();
    EXPECT_EQ(e.alive, 0);
    EXPECT_EQ(CountActiveItems(), 0);
    EXPECT_TRUE(Requested(kSeEnemyDeath));
}

TEST_F(EnemyTest, AnEnemyWrittenWithNegativeHitPointsDiesInItsSpawnFrame) {
    EnemyScriptEntry s = Entry(1, 39, 300, 200);
    s.hitPoints = -3;
    s.dropItem = 2;
    g_enemyScript[0] = s;
    // `StepEnemies` spawns and kills within one call, so hit points of -3 from the script end the
    // enemy in its spawn frame. It still drops item kind 2.
    StepEnemies();
    EXPECT_EQ(CountAliveEnemies(), 0);
    EXPECT_EQ(CountActiveItems(), 1);
    EXPECT_TRUE(Requested(kSeEnemyDeath));
}

TEST_F(EnemyTest, ShotsKillInTheFrameTheyHitThroughTheWholeEnemyStep) {
    EnemyScriptEntry s = Entry(1, 39, 300, 200);
    s.hitPoints = 2;
    s.dropItem = 0;
    g_enemyScript[0] = s;
    StepEnemies();
    // The shot covers the spawned centre at (300, 200). Damage 3 against 2 hit points leaves -1,
    // and the same `StepEnemies` call removes the enemy.
    g_players[0].shots[0] = Shot().Spanning(295, 195, 305, 205).Damage(3);
    g_game.stageFrame = 2;
    StepEnemies();
    EXPECT_EQ(CountAliveEnemies(), 0);
    // A `dropItem` of 0 still drops an item, of kind 0.
    EXPECT_EQ(g_items[0].kind, 0);
}

// ---- the aura ---------------------------------------------------------------

TEST_F(EnemyTest, TheAuraFollowsItsEnemyAndEndsInTheStepAfterItDies) {
    EnemyRecord& e = StillEnemy(300, 200);
    e.vx = -2;
    MoveEnemies();
    StepEffects();
    ASSERT_EQ(CountEffectsOfKind(4), 1);
    // The aura is moved in `StepEffects` to its owner's new centre: 300 minus 2 is 298.
    EXPECT_EQ(g_effects[0].x, 298);
    EXPECT_EQ(g_effects[0].y, 200);
    e.alive = 0;
    // Once the owner is no longer alive, the next `StepEffects` ends the aura.
    StepEffects();
    EXPECT_EQ(CountEffectsOfKind(4), 0);
}

}  // namespace
}  // namespace vm::testing
