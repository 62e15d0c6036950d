/*
 * Tests for bullet motion, removal at the field edges, slot and shooter allocation, the boss
 * shooter's lifetime, bullet image lookup and target picking. Most cases start from MakeBullet and
 * drive StepBullet, the edge checks or the shooter step and finish calls one frame at a time, then
 * inspect the bullet or shooter fields directly. The global assets and players are reset around
 * the tests that fill them, so values set for one case do not carry into another.
 */
#include "bullet/bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "assets/assets.h"
#include "core/random_draws.h"
#include "bullet/targeting.h"
#include "player/player.h"

namespace vm {
namespace {

// Places a zeroed bullet at (x, y) with a 10 by 6 box, so the box edges sit 5 px left and right of
// the centre and 3 px above and below it, as the motion test checks.
Bullet MakeBullet(double x, double y) {
    Bullet b{};
    PlaceBullet(b, x, y, 10, 6);
    return b;
}

// ---- motion -------------------------------------------------------------------

TEST(BulletMotion, StraightAndPolarPartsAddAndTheBoxFollowsTheCentre) {
    // Each case gives the straight velocity, the polar heading and speed, and the expected move
    // after one step; for example {1, 1, PI, 2} adds the polar part (2cos PI, 2sin PI) = (-2, 0)
    // to (1, 1), giving (-1, 1).
    struct Case {
        double vx, vy, heading, polarSpeed;
        double dx, dy;
    };
    const Case cases[] = {
        {2, -1, 0, 0, 2, -1},             // straight only
        {0, 0, 0, 3, 3, 0},               // polar, pointing right
        {0, 0, PI / 2, 3, 0, 3},          // polar, pointing down
        {1, 1, PI, 2, -1, 1},             // both: polar to the left
        {-8, 0, -PI / 2, 0.5, -8, -0.5},  // both: polar upwards
    };
    for (const Case& c : cases) {
        Bullet b = MakeBullet(100, 200);
        b.vx = c.vx;
        b.vy = c.vy;
        b.heading = c.heading;
        b.polarSpeed = c.polarSpeed;
        StepBullet(b);
        // A tolerance is used because cos and sin of PI/2 and PI do not give exact zeros in
        // floating point.
        EXPECT_NEAR(b.x, 100 + c.dx, 1e-6) << c.vx << " " << c.heading;
        EXPECT_NEAR(b.y, 200 + c.dy, 1e-6) << c.vy << " " << c.heading;
        EXPECT_DOUBLE_EQ(b.boxX1, b.x - 5);
        EXPECT_DOUBLE_EQ(b.boxX2, b.x + 5);
        EXPECT_DOUBLE_EQ(b.boxY1, b.y - 3);
        EXPECT_DOUBLE_EQ(b.boxY2, b.y + 3);
        EXPECT_EQ(b.age, 1);
    }
}

// ---- removal at the edge of the field ---------------------------------------

TEST(BulletRemoval, EnemyBulletEdges) {
    struct Case {
        double x, y;
        bool removed;
    };
    // The cases bracket the limits: kept at y = 500, x = 659.99 and x or y = -20, removed just
    // past each of these.
    const Case cases[] = {
        {100, 500, false}, {100, 500.01, true}, {660, 100, true},  {659.99, 100, false},
        {-20, 100, false}, {-20.01, 100, true}, {100, -20, false}, {100, -20.01, true},
        {-20, -20, false}, {659.9, 500, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnemyBulletLeftField(MakeBullet(c.x, c.y)), c.removed) << c.x << ", " << c.y;
    }
}

TEST(BulletRemoval, BossBulletEdgesApplyOnlyWhileAgeIsBelowTheCullWindow) {
    struct Case {
        double x, y;
        int age, cullWindow;
        bool removed;
    };
    // The edge rule holds only while age is below cullWindow: x = 700 is removed at age 99 with a
    // window of 100 but kept at age 100, and a window of 0 never removes anything.
    const Case cases[] = {
        {700, 100, 99, 100, true},   {700, 100, 100, 100, false}, {5000, 5000, 150, 100, false},
        {699.9, 100, 5, 100, false}, {-60, 100, 5, 100, false},   {-60.1, 100, 5, 100, true},
        {100, 540, 5, 100, true},    {100, 539.9, 5, 100, false}, {100, -60, 5, 100, false},
        {100, -60.1, 5, 100, true},  {800, 800, 0, 0, false},     {800, 800, 1, 0, false},
    };
    for (const Case& c : cases) {
        Bullet b = MakeBullet(c.x, c.y);
        b.age = c.age;
        b.cullWindow = c.cullWindow;
        EXPECT_EQ(BossBulletLeftField(b), c.removed)
            << c.x << ", " << c.y << " age " << c.age << " window " << c.cullWindow;
    }
}

TEST(BulletRemoval, BossBulletStillInsideAtItsCullAgeFliesOnForever) {
    auto shooter = std::make_unique<BossShooter>();
    ClearShooter(*shooter);
    shooter->state = 1;
    Bullet& b = shooter->bullets[0];
    b = MakeBullet(600, 240);
    b.cullWindow = 100;
    b.vx = 1;  // reaches x = 700 at age 100, when the edge rule no longer applies
    // After 300 steps of 1 px the bullet is at x = 900, far outside the field, yet still active
    // because it crossed x = 700 only at age 100.
    for (int frame = 0; frame < 300; ++frame) StepBossShooterBullets(*shooter, false);
    EXPECT_EQ(b.active, 1);
    EXPECT_DOUBLE_EQ(b.x, 900);

    // One frame earlier the same bullet would have been culled.
    b = MakeBullet(601, 240);
    b.cullWindow = 100;
    b.vx = 1;
    for (int frame = 0; frame < 99; ++frame) StepBossShooterBullets(*shooter, false);
    EXPECT_EQ(b.active, 0);
}

TEST(BulletRemoval, EnemyShooterEndsWhenItsLastBulletLeaves) {
    // A bullet flying right at 8 px from x = 300 reaches x = 660 after 45 frames.
    EnemyShooter s;
    StartEnemyShooter(s, 2);
    s.bullets[0] = MakeBullet(300, 240);
    s.bullets[0].vx = 8;
    // After 44 frames the bullet is at 300 + 8 * 44 = 352 + 300 = 652, still inside; the 45th step
    // brings it to 660, removes it and, with no bullet left, sets the shooter's state to 0.
    for (int frame = 0; frame < 44; ++frame) StepEnemyShooterBullets(s);
    EXPECT_EQ(s.bullets[0].active, 1);
    EXPECT_EQ(s.state, 1);
    StepEnemyShooterBullets(s);
    EXPECT_EQ(s.bullets[0].active, 0);
    EXPECT_EQ(s.state, 0);
}

TEST(BulletRemoval, OwnerGoneShooterKeepsItsStateWhileABulletFlies) {
    EnemyShooter s;
    StartEnemyShooter(s, 0);
    s.state = 2;
    s.bullets[3] = MakeBullet(100, 100);
    s.bullets[3].vx = 1;
    StepEnemyShooterBullets(s);
    EXPECT_EQ(s.state, 2);
    // Moving the bullet far outside lets the next step remove it; only then does the shooter drop
    // from state 2 to 0.
    s.bullets[3].x = 1000;
    StepEnemyShooterBullets(s);
    EXPECT_EQ(s.state, 0);
}

// ---- slots and shooters -------------------------------------------------------

TEST(BulletSlots, FindFreeSlotTakesTheLowestFreeSlotOrGivesMinusOne) {
    // FindFreeSlot returns the lowest inactive index, or -1 when every slot is active, and accepts
    // the turret bank's array length as well.
    EnemyShooter s;
    ClearShooter(s);
    EXPECT_EQ(FindFreeSlot(s.bullets), 0);
    s.bullets[0].active = 1;
    s.bullets[1].active = 1;
    s.bullets[3].active = 1;
    EXPECT_EQ(FindFreeSlot(s.bullets), 2);
    for (Bullet& b : s.bullets) b.active = 1;
    EXPECT_EQ(FindFreeSlot(s.bullets), -1);
    s.bullets[9].active = 0;
    EXPECT_EQ(FindFreeSlot(s.bullets), 9);

    Bullet turretBank[kTurretBulletSlots] = {};
    turretBank[0].active = 1;
    EXPECT_EQ(FindFreeSlot(turretBank), 1);
}

TEST(BulletSlots, PlaceBulletKeepsThePreviousBulletsOtherFields) {
    Bullet b{};
    b.graphic = 4;
    b.workInt = 17;
    b.mirrored = 1;
    b.age = 250;
    // PlaceBullet sets active, resets age and builds the box from the centre and size (50 ± 10, 60
    // ± 4), leaving graphic, workInt and mirrored as they were, so a reused slot keeps its old
    // values unless the caller sets them.
    PlaceBullet(b, 50, 60, 20, 8);
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(b.graphic, 4);
    EXPECT_EQ(b.workInt, 17);
    EXPECT_EQ(b.mirrored, 1);
    EXPECT_DOUBLE_EQ(b.boxX1, 40);
    EXPECT_DOUBLE_EQ(b.boxY1, 56);
    EXPECT_DOUBLE_EQ(b.boxX2, 60);
    EXPECT_DOUBLE_EQ(b.boxY2, 64);
}

// The four shooters of one boss (too big for the stack).
class BossShooters : public ::testing::Test {
   protected:
    struct Banks {
        BossShooter shooters[kBossShooters];
    };
    void SetUp() override { banks_ = std::make_unique<Banks>(); }
    // Returns the array by reference so its length reaches StartShooter and FindFreeSlot.
    BossShooter (&Shooters())[kBossShooters] { return banks_->shooters; }
    std::unique_ptr<Banks> banks_;
};

TEST_F(BossShooters, AFifthAttackIsDroppedAndAFreedShooterIsTakenFirst) {
    auto& s = Shooters();
    // StartShooter takes the lowest idle shooter and returns its index; with all four busy it
    // returns -1 and changes none of them.
    for (int i = 0; i < kBossShooters; ++i) EXPECT_EQ(StartShooter(s, 10 + i, 100 * i), i);
    EXPECT_EQ(FindFreeSlot(s, ShooterIdle{}), -1);
    EXPECT_EQ(StartShooter(s, 33, 999), -1);
    for (int i = 0; i < kBossShooters; ++i) {
        EXPECT_EQ(s[i].state, 1);
        EXPECT_EQ(s[i].pattern, 10 + i);
        EXPECT_EQ(s[i].duration, 100 * i);
    }

    // A cleared shooter counts as idle again, so the next start takes slot 1 before any later
    // slot.
    ClearShooter(s[1]);
    s[1].counter = 55;  // stale values are reset by the start
    s[1].flag = 1;
    EXPECT_EQ(StartShooter(s, 7, 400), 1);
    EXPECT_EQ(s[1].counter, 0);
    EXPECT_EQ(s[1].flag, 0);
    EXPECT_EQ(s[1].pattern, 7);
    EXPECT_EQ(s[1].duration, 400);
}

TEST_F(BossShooters, AttackOfDurationDLastsDPlusOneFramesAndEndsAllZeros) {
    auto& s = Shooters();
    ASSERT_EQ(StartShooter(s, 5, 3), 0);
    s[0].patternWork[59] = 9;
    s[0].bullets[999] = MakeBullet(300, 300);
    // With duration 3, the counter reaches 3 after three finished frames and the shooter still
    // runs with its bullet in flight.
    for (int frame = 0; frame < 3; ++frame) {
        StepBossShooterBullets(s[0], false);
        FinishBossShooterFrame(s[0]);
    }
    EXPECT_EQ(s[0].state, 1);
    EXPECT_EQ(s[0].counter, 3);
    EXPECT_EQ(s[0].bullets[999].active, 1);

    StepBossShooterBullets(s[0], false);
    FinishBossShooterFrame(s[0]);
    // The fourth finish leaves the whole shooter zeroed byte for byte, pattern work and the bullet
    // still flying included.
    static const BossShooter kZero{};
    EXPECT_EQ(std::memcmp(&s[0], &kZero, sizeof(BossShooter)), 0);
}

TEST_F(BossShooters, BeatenBossBulletsStillMoveOnceThenAreGone) {
    auto& s = Shooters();
    StartShooter(s, 0, 100);
    s[0].bullets[4] = MakeBullet(300, 300);
    s[0].bullets[4].vx = 2;
    // With the beaten flag set the bullet still takes its step (x 300 to 302, box and age
    // following) before it is deactivated.
    StepBossShooterBullets(s[0], true);
    EXPECT_EQ(s[0].bullets[4].active, 0);
    EXPECT_DOUBLE_EQ(s[0].bullets[4].x, 302);
    EXPECT_DOUBLE_EQ(s[0].bullets[4].boxX1, 297);
    EXPECT_EQ(s[0].bullets[4].age, 1);
}

TEST(BulletDrawing, SaucerAnimatesEveryTenFramesAndOtherRowsAreBoundsChecked) {
    ClearAssets();
    for (int i = 0; i < 4; ++i) g_assets.ufoImage[i] = 100 + i;
    g_assets.bulletImage[7][9] = 79;
    struct Case {
        int graphic, colour, age, image;
    };
    // Graphic 10 cycles the four saucer images by age / 10, whatever the colour: age 39 gives
    // image 3 and age 40 wraps back to 0; the other cases read bulletImage[graphic][colour] or
    // give -1.
    const Case cases[] = {
        {10, 3, 0, 100},  {10, 3, 9, 100},  {10, 3, 10, 101}, {10, 0, 29, 102},
        {10, 0, 39, 103}, {10, 0, 40, 100}, {7, 9, 0, 79},    {8, 0, 0, -1},
        {9, 0, 0, -1},    {-1, 0, 0, -1},   {3, 10, 0, -1},
    };
    for (const Case& c : cases) {
        Bullet b{};
        b.graphic = c.graphic;
        b.colour = c.colour;
        b.age = c.age;
        EXPECT_EQ(BossBulletImage(b), c.image) << c.graphic << "/" << c.colour << " age " << c.age;
    }
    Bullet enemy{};
    enemy.colour = 10;
    EXPECT_EQ(EnemyBulletImage(enemy), -1);
    // Clears the images set above so they do not reach other tests.
    ClearAssets();
}

// ---- aiming -------------------------------------------------------------------

TEST(Targeting, PicksTheOnlyPlayingPlayerOtherwiseTheNearerOneFirstPlayerOnATie) {
    struct Case {
        int life1, life2;
        double x1, x2;  // both players at y = 0; the shooter at (0, 0)
        int expected;
    };
    // With the shooter at the origin and both players on y = 0, distance is |x|; a lifeState of 1
    // counts as playing, and a tie goes to player 0.
    const Case cases[] = {
        {1, 0, 500, 10, 0},  // only 1P playing, although farther
        {2, 1, 10, 500, 1},  // only 2P playing (1P dying)
        {1, 1, 50, -40, 1},  // both: 2P nearer
        {1, 1, 40, -40, 0},  // tie
        {0, 3, 30, 20, 1},   // neither playing: nearer
    };
    for (const Case& c : cases) {
        // Zeroes both players so fields left by an earlier case or test cannot sway the pick.
        std::memset(static_cast<void*>(g_players), 0, sizeof(g_players));
        g_players[0].lifeState = c.life1;
        g_players[1].lifeState = c.life2;
        g_players[0].x = c.x1;
        g_players[1].x = c.x2;
        EXPECT_EQ(&PickTargetPlayer(0, 0), &g_players[c.expected]) << c.life1 << c.life2 << " " << c.x1;
    }
    std::memset(static_cast<void*>(g_players), 0, sizeof(g_players));
}

}  // namespace
}  // namespace vm
