// The four shot patterns, their volley timing and the enemy shooter states.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy/enemy.h"
#include "enemy_fixture.h"

namespace vm::testing {
namespace {

class ShotPatternTest : public EnemyTest {
   protected:
    // A motionless enemy at (x, y) whose shooter starts in its spawn frame.
    static EnemyRecord& Shooting(double x, double y, int pattern) {
        EnemyScriptEntry s = Entry(0, 39, x, y);
        s.shotFrame = 1;
        s.shotPattern = pattern;
        s.hitPoints = 100;
        return g_enemies[Spawn(s)];
    }
    // One stage frame of the enemy steps after the spawn.
    static void Frame() {
        MoveEnemies();
        MoveEnemyBoxes();
        KillEnemies();
        StepEnemyShooters();
    }
};

TEST_F(ShotPatternTest, AnAimedBulletLeavesTheCentreTowardsTheTargetAtThreePixels) {
    PlacePlayer(0, 330, 240);  // 30 right, 40 down: a 3-4-5 line
    EnemyRecord& e = Shooting(300, 200, 0);
    plat::SRand(5);
    const int colour = plat::GetRand(8);  // the only random draw of the volley
    plat::SRand(5);
    Frame();
    const Bullet& b = e.shooter.bullets[0];
    ASSERT_EQ(b.active, 1);
    EXPECT_EQ(b.graphic, 0);
    EXPECT_EQ(b.colour, colour);
    EXPECT_EQ(b.blendKind, 2);
    EXPECT_EQ(b.blendParam, 255);
    EXPECT_EQ(b.scale, 1.0);
    EXPECT_EQ(b.width, 10);
    EXPECT_DOUBLE_EQ(b.heading, std::atan2(40.0, 30.0));
    EXPECT_EQ(b.angle, b.heading);
    EXPECT_EQ(b.polarSpeed, 3);
    // Fired and moved once in the same step: 3 px along (0.6, 0.8).
    EXPECT_NEAR(b.x, 301.8, 1e-12);
    EXPECT_NEAR(b.y, 202.4, 1e-12);
    EXPECT_NEAR(b.boxX1, 296.8, 1e-12);
    EXPECT_NEAR(b.boxY2, 207.4, 1e-12);
    EXPECT_EQ(b.age, 1);
}

// How many volleys come over the first 300 steps.
struct VolleyCase {
    int pattern;
    double x;
    int volleys;
};

TEST_F(ShotPatternTest, VolleysComeEverySixtyFramesWhileABulletIsInFlight) {
    const VolleyCase cases[] = {
        {0, 320, 1}, {1, 320, 3}, {2, 100, 5},  // from x < 180 the first bullet still flies at counter 60
        {2, 179, 5}, {2, 180, 1},  // gone at counter 59: the shooter ends before its second volley
        {2, 300, 1}, {3, 630, 5},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern << " from x " << c.x);
        Reset();
        PlacePlayer(0, 320, 100);  // aimed bullets go straight up and stay 60+ frames
        EnemyRecord& e = Shooting(c.x, 240, c.pattern);
        int fired = 0;
        for (int step = 0; step < 300; ++step) {
            const int counter = e.shooter.counter;
            Frame();
            // A bullet fired in this step has moved once.
            for (const Bullet& b : e.shooter.bullets) {
                if (!b.active || b.age != 1) continue;
                ++fired;
                EXPECT_EQ(counter % 60, 0) << "fired at counter " << counter;
            }
        }
        EXPECT_EQ(fired, c.volleys);
    }
}

TEST_F(ShotPatternTest, PatternTwoFromX300EndsWhenItsFirstBulletReachesX660) {
    EnemyRecord& e = Shooting(300, 240, 2);
    for (int step = 1; step <= 44; ++step) Frame();
    EXPECT_EQ(e.shooter.state, 1);
    EXPECT_EQ(e.shooter.bullets[0].x, 300 + 8 * 44);
    Frame();  // 300 + 8 x 45 = 660: removed, nothing left in flight
    EXPECT_EQ(e.shooter.state, 0);
    EXPECT_EQ(CountEnemyBullets(), 0);
    for (int step = 46; step <= 130; ++step) Frame();
    EXPECT_EQ(CountEnemyBullets(), 0);
}

TEST_F(ShotPatternTest, StraightVolleysFlyAtEightPixelsEachWay) {
    EnemyRecord& right = Shooting(300, 200, 2);
    EnemyRecord& left = Shooting(400, 300, 3);
    Frame();
    const Bullet& r = right.shooter.bullets[0];
    const Bullet& l = left.shooter.bullets[0];
    EXPECT_EQ(r.vx, 8);
    EXPECT_EQ(l.vx, -8);
    for (const Bullet* b : {&r, &l}) {
        EXPECT_EQ(b->vy, 0);
        EXPECT_EQ(b->heading, 0);
        EXPECT_EQ(b->polarSpeed, 0);
    }
    EXPECT_EQ(r.x, 308);
    EXPECT_EQ(l.x, 392);
    EXPECT_EQ(l.y, 300);
}

TEST_F(ShotPatternTest, PatternOneAimsAnewAtEachVolley) {
    PlacePlayer(0, 300, 100);  // straight up
    EnemyRecord& e = Shooting(300, 240, 1);
    Frame();
    PlacePlayer(0, 100, 240);  // straight left
    for (int step = 1; step <= 60; ++step) Frame();
    EXPECT_NEAR(e.shooter.bullets[0].heading, -std::acos(-1.0) / 2, 1e-12);
    ASSERT_EQ(e.shooter.bullets[1].active, 1);
    EXPECT_NEAR(e.shooter.bullets[1].heading, std::acos(-1.0), 1e-12);
}

TEST_F(ShotPatternTest, PatternMinusOneStartsFiresNothingAndEndsInTheSameFrame) {
    EnemyRecord& e = Shooting(300, 240, -1);
    MoveEnemies();
    EXPECT_EQ(e.shooter.state, 1);
    StepEnemyShooters();
    EXPECT_EQ(e.shooter.state, 0);
    EXPECT_EQ(CountEnemyBullets(), 0);
}

TEST_F(ShotPatternTest, BulletsOfADeadEnemyFlyOnAndTheShooterEndsWithTheLast) {
    EnemyRecord& e = Shooting(560, 240, 2);
    Frame();
    e.hitPoints = -1;
    Frame();  // killed: state 2, the bullet flies on
    EXPECT_EQ(e.alive, 0);
    EXPECT_EQ(e.shooter.state, 2);
    EXPECT_EQ(e.shooter.bullets[0].x, 576);
    // 560 + 8 k >= 660 at k = 13: the last bullet leaves, the shooter ends,
    // and no volley ever came at counter 60.
    int steps = 2;
    while (e.shooter.state == 2 && steps < 100) {
        StepEnemyShooters();
        ++steps;
    }
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(e.shooter.state, 0);
    EXPECT_EQ(CountEnemyBullets(), 0);
}

TEST_F(ShotPatternTest, AFreeSlotOfADeadEnemyPassesThroughOwnerGoneBackToFree) {
    StepEnemyShooters();
    for (const EnemyRecord& e : g_enemies) EXPECT_EQ(e.shooter.state, 0);
}

TEST_F(ShotPatternTest, AFullBankFiresNothingAndKeepsTheVolleyTiming) {
    EnemyRecord& e = Shooting(300, 240, 1);
    Frame();
    for (Bullet& b : e.shooter.bullets) {
        b.active = 1;
        b.x = 300;
        b.y = 240;
        b.vx = b.vy = b.polarSpeed = 0;
    }
    while (e.shooter.counter < 60) StepEnemyShooters();
    const Bullet before = e.shooter.bullets[9];
    StepEnemyShooters();  // counter 60: the volley finds no free slot
    EXPECT_EQ(e.shooter.counter, 61);
    EXPECT_EQ(e.shooter.bullets[9].age, before.age + 1);
    EXPECT_EQ(e.shooter.bullets[9].polarSpeed, 0);
    e.shooter.bullets[4].active = 0;
    while (e.shooter.counter < 120) StepEnemyShooters();
    StepEnemyShooters();  // counter 120: fired into the freed slot
    EXPECT_EQ(e.shooter.bullets[4].active, 1);
    EXPECT_EQ(e.shooter.bullets[4].polarSpeed, 3);
}

}  // namespace
}  // namespace vm::testing
