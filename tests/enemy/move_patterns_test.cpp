// The 73 movement patterns: every entry's velocities at telling ages, every
// entry run through the motion step, and whole paths worked out by hand.
#include "enemy/move_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "enemy/enemy.h"
#include "enemy_fixture.h"

namespace vm::testing {
namespace {

constexpr double kPi = 3.14159263;  // the game's value
constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// The motion fields a pattern leaves after its call at `age`.
struct Checkpoint {
    int entry;
    int age;
    double vx, vy;
    double polarSpeed = kUnchecked;
};

// From the table of the movement patterns, one or more telling ages each.
// clang-format off
const Checkpoint kCheckpoints[] = {
    {0, 0, -3, 0}, {0, 159, -3, 0}, {0, 160, 3, 2}, {0, 400, 3, 2},
    {1, 160, 3, -2},
    {2, 0, -3, 0}, {2, 60, -3, 0.05}, {2, 119, -3, 3.0}, {2, 159, -3, 3.0}, {2, 219, -3, 0},
    {3, 119, -3, -3.0}, {3, 219, -3, 0},
    {4, 0, 3.5, 0}, {4, 150, -3.5, 3}, {4, 185, -3.5, 0},
    {5, 150, -3.5, -3}, {5, 185, -3.5, 0},
    // 5 sin((a mod 120) PI / 60): a = 30 and 150 give sin(PI/2), a = 90 sin(3PI/2).
    {6, 0, -2, 0}, {6, 30, -2, 5}, {6, 90, -2, -5}, {6, 150, -2, 5},
    {7, 30, -2, -5},
    // sin((a mod 360) PI / 180): a = 90 and 450 give 1, a = 270 gives -1.
    {8, 90, -3, 1}, {8, 270, -3, -1}, {8, 450, -3, 1},
    {9, 90, -3, -1},
    {10, 0, 3.5, 0}, {10, 160, 0, 3.5}, {10, 180, -3.5, 0},
    {11, 160, 0, 7.5},
    {12, 160, 0, -3.5},
    {13, 160, 0, -7.5}, {13, 180, -3.5, 0},
    // 14: after 30 steps of the bend -4 + 30/15 = -2 and 30 x 0.1 = 3; after 60, 0 and 6.
    {14, 0, -4, 0}, {14, 89, -2, 3}, {14, 119, 0, 6}, {14, 120, 0, 6},
    {15, 179, 0, 6}, {15, 180, 0, 6},
    {16, 239, 0, 6}, {16, 240, 0, 6},
    {17, 89, -2, -3}, {17, 120, 0, -6},
    {18, 179, 0, -6}, {18, 180, 0, -6},
    {19, 239, 0, -6}, {19, 240, 0, -6},
    {20, 0, 4, 0}, {20, 119, 4, 0}, {20, 600, -4, 0},
    {21, 0, 0, 5}, {21, 300, 0, 5},
    {22, 0, 0, -5},
    {23, 0, -4, 0}, {23, 30, 0, -4}, {23, 60, -4, 0}, {23, 90, 0, -4}, {23, 120, -4, 0}, {23, 300, -4, 0},
    {24, 30, 0, 4}, {24, 90, 0, 4},
    // -5 sin((a mod 120) PI / 60)
    {25, 0, 0, -1}, {25, 30, -5, -1}, {25, 90, 5, -1},
    {26, 30, -5, 1},
    {27, 0, -5, 0},
    {28, 0, 5, 0},
    {29, 0, 5, -3}, {29, 200, 5, -3},
    {30, 0, 5, 0, 0}, {30, 29, 5, 0, 0}, {30, 30, 0, 0, 0.95}, {30, 60, 0.06, 0, 0.95}, {30, 69, 0.6, 0, 0.95},
    // t = (a + 60) PI / 80: a = 100 gives 2 PI, a = 120 gives 2.25 PI.
    {31, 0, -4, 0}, {31, 99, -4, 0}, {31, 100, 3, 0}, {31, 120, 2.1213203, 2.1213203}, {31, 620, 3, 0},
    {32, 0, 4, 0}, {32, 100, -3, 0}, {32, 120, -2.1213203, 2.1213203}, {32, 620, -3, 0},
    // a = 0: t = 0.75 PI, 2 sin t = sqrt 2, 2 cos t = -sqrt 2; a = 20: t = PI.
    {33, 0, 0.41421356, -1.91421356}, {33, 20, -1, -2.5},
    {34, 0, 2.41421356, -1.91421356}, {34, 20, 1, -2.5},
    // 3 cos((a + 60) PI / 20): a = 0 gives cos 3PI, a = 100 cos 8PI, a = 120 cos 9PI.
    {35, 0, -3, -3, 0}, {35, 100, -3, 3, 0}, {35, 101, 0, 0, 4}, {35, 200, 0, 0, 4}, {35, 201, 3, -2, 0},
    {36, 0, 4, -3, 0}, {36, 120, 4, -3, 0}, {36, 121, 0, 0, 4}, {36, 201, -3, -2, 0},
    {37, 0, -3, 3}, {37, 10, 0, 3},
    {38, 0, -3, -3},
    {39, 0, 0, 0, 0}, {39, 500, 0, 0, 0},
    // 0.2 a before 70; at 80: -0.1 x 80 and vy base - cos(7 PI) = base + 1.
    {40, 10, 2, 0}, {40, 69, 13.8, 0}, {40, 70, 0, 0}, {40, 80, -8, -2},
    {41, 80, -8, 4},
    {42, 10, -2, 0}, {42, 80, 8, -2},
    {43, 80, 8, 4},
    // t = (a + 60) PI / 60: a = 0 gives PI, a = 30 gives 1.5 PI.
    {44, 0, 1.5, 0}, {44, 30, -1.5, -3},
    {45, 0, 4.5, 0}, {45, 30, 1.5, -3},
    {46, 0, 4, 3, 0}, {46, 120, 4, 3, 0}, {46, 121, 0, 0, 4}, {46, 201, -3, 2, 0},
    {47, 0, -3, 0, 0}, {47, 59, -3, 0, 0}, {47, 60, 0, 0, 3},
    {48, 59, 3, 0, 0}, {48, 60, 0, 0, 3},
    {49, 59, 0, -3, 0}, {49, 60, 0, 0, 3},
    {50, 59, 0, 3, 0}, {50, 60, 0, 0, 3},
    {51, 0, -5, 0}, {51, 40, -5, 5}, {51, 60, -5, 0}, {51, 90, -5, 5}, {51, 110, 5, 0},
    {52, 40, -5, -5}, {52, 90, -5, -5}, {52, 110, 5, 0},
    {53, 0, -6, 0}, {53, 20, 0, -6}, {53, 40, -6, 0}, {53, 60, 0, 6}, {53, 80, -6, 0},
    {54, 20, 0, 6}, {54, 60, 0, -6}, {54, 80, -6, 0},
    {55, 0, 0, 3},
    {56, 0, 0, -3},
    {57, 0, 0, 0, 1}, {57, 1000, 0, 0, 1},
    {58, 0, -3, 0},
    {59, 0, 3, 0},
    {60, 0, 3, 0}, {60, 60, 0, 3}, {60, 130, 3, 0},
    {61, 0, -3, 0}, {61, 59, -3, 0}, {61, 60, 0, 0}, {61, 89, 0, 0},
    {62, 0, 3, 0}, {62, 60, 0, 0},
    {63, 0, -3, 0}, {63, 80, 0, -3},
    {64, 80, 0, 3},
    {65, 0, 3, 0}, {65, 60, 0, -3},
    {66, 60, 0, 3},
    {67, 0, 0, 6}, {67, 40, 6, 0},
    {68, 0, 3, 0}, {68, 60, 0, -3}, {68, 120, 3, 0},
    {69, 0, 0, -3}, {69, 120, -3, 0},
    // -12 then + 0.2 in the same call; 60 additions bring it to 0.
    {70, 0, -1, -11.8}, {70, 59, -1, 0}, {70, 60, -3, 0},
    {71, 0, -5, 0}, {71, 40, -5, 3.5}, {71, 110, 5, 0}, {71, 150, -5, -3.5},
    {72, 40, -5, -3.5}, {72, 110, 5, 0}, {72, 150, -5, 3.5},
};
// clang-format on

TEST_F(EnemyTest, EveryEntrySetsTheTabledVelocitiesAtItsTellingAges) {
    bool covered[kMovePatterns] = {};
    for (const Checkpoint& c : kCheckpoints) covered[c.entry] = true;
    for (int i = 0; i < kMovePatterns; ++i) EXPECT_TRUE(covered[i]) << "entry " << i << " has no checkpoint";

    for (int entry = 0; entry < kMovePatterns; ++entry) {
        // Called age by age on a record that never moves (so the bouncing and
        // aiming entries see a fixed position in mid-field).
        EnemyRecord e{};
        e.alive = 1;
        e.movePattern = entry;
        e.x = 320;
        e.y = 240;
        int last = 0;
        for (const Checkpoint& c : kCheckpoints) last = c.entry == entry && c.age > last ? c.age : last;
        for (int age = 0; age <= last; ++age) {
            e.age = age;
            RunMovePattern(e);
            for (const Checkpoint& c : kCheckpoints) {
                if (c.entry != entry || c.age != age) continue;
                SCOPED_TRACE(::testing::Message() << "entry " << entry << " age " << age);
                EXPECT_NEAR(e.vx, c.vx, 1e-6);
                EXPECT_NEAR(e.vy, c.vy, 1e-6);
                if (!std::isnan(c.polarSpeed)) {
                    EXPECT_NEAR(e.polarSpeed, c.polarSpeed, 1e-12);
                }
            }
        }
    }
}

TEST_F(EnemyTest, EveryEntryRunsThroughTheMotionStepForHundredsOfFrames) {
    PlacePlayer(0, 100, 240);
    for (int entry = 0; entry < kMovePatterns; ++entry) {
        SCOPED_TRACE(::testing::Message() << "entry " << entry);
        ASSERT_NE(kMovePatternTable[entry], nullptr);
        Reset();
        PlacePlayer(0, 100, 240);
        EnemyRecord& e = g_enemies[Spawn(Entry(0, entry, 320, 240))];
        double lastX = e.x, lastY = e.y;
        int moved = 0;
        for (int frame = 0; frame < 400 && e.alive > 0; ++frame) {
            MoveEnemies();
            MoveEnemyBoxes();
            ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
            if (e.alive <= 0) break;  // gone past the area: its box moves no more
            // The box stays centred on the enemy.
            EXPECT_NEAR((e.boxX1 + e.boxX2) / 2, e.x, 1e-6);
            EXPECT_NEAR((e.boxY1 + e.boxY2) / 2, e.y, 1e-6);
            moved += (e.x != lastX || e.y != lastY) ? 1 : 0;
            lastX = e.x;
            lastY = e.y;
        }
        // Only entry 39 stands still.
        EXPECT_EQ(moved == 0, entry == 39);
    }
}

TEST_F(EnemyTest, AnIndexOutsideTheTableLeavesTheEnemyStill) {
    for (int pattern : {-1, 73, 1000}) {
        Reset();
        EnemyRecord& e = g_enemies[Spawn(Entry(0, pattern, 320, 240))];
        Move(10);
        EXPECT_EQ(e.x, 320);
        EXPECT_EQ(e.y, 240);
        EXPECT_EQ(e.age, 10);
    }
}

// ---- whole paths, worked out by hand -------------------------------------------
// Positions are after n motion steps (age n): the steps of ages 0 .. n - 1.

TEST_F(EnemyTest, Entry47GlidesInThenChasesItsTargetThenFliesStraightOn) {
    PlacePlayer(0, 20, 240);
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 47, 500, 240))];
    // Ages 0..59 at vx -3: 500 - 180 = 320.
    Move(60);
    EXPECT_NEAR(e.x, 320, 1e-9);
    EXPECT_NEAR(e.y, 240, 1e-9);
    // Ages 60..99, target straight left: heading PI, 40 x 3 = 120 to the left.
    Move(40);
    EXPECT_NEAR(e.x, 200, 1e-9);
    EXPECT_NEAR(e.y, 240, 1e-9);
    // Ages 100..119, target straight below: 20 x 3 = 60 down.
    PlacePlayer(0, 200, 440);
    Move(20);
    EXPECT_NEAR(e.x, 200, 1e-9);
    EXPECT_NEAR(e.y, 300, 1e-9);
    // Ages 120..299, target 1000 away along (0.8, -0.6), never reached:
    // 180 x 3 = 540 along it, (200 + 432, 300 - 324).
    PlacePlayer(0, 1000, -300);
    Move(180);
    EXPECT_NEAR(e.x, 632, 1e-6);
    EXPECT_NEAR(e.y, -24, 1e-6);
    // From age 300 it aims no more: the heading holds whatever the target does.
    PlacePlayer(0, 0, 0);
    Move(10);
    EXPECT_NEAR(e.x, 656, 1e-6);
    EXPECT_NEAR(e.y, -42, 1e-6);
}

TEST_F(EnemyTest, TheChasersAimAtTheNearerRecordWhenNeitherIsPlaying) {
    // Entry 57 from (320, 240): 1P far away, 2P at (+30, +40); neither playing.
    PlacePlayer(0, 0, 0, 0);
    PlacePlayer(1, 350, 280, 0);
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 57, 320, 240))];
    MoveEnemies();
    EXPECT_NEAR(e.x, 320.6, 1e-12);  // 1 px along (0.6, 0.8)
    EXPECT_NEAR(e.y, 240.8, 1e-12);
}

TEST_F(EnemyTest, Entry30FlutterWithAFixedSeed) {
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 30, 100, 240))];
    // The seven headings of ages 30, 40, ..., 90, drawn in that order:
    // h = r x (PI/2) / 10000 - PI/4.
    plat::SRand(12345);
    double h[7];
    for (double& v : h) v = plat::GetRand(10000) * (kPi / 2) / 10000 - kPi / 4;
    plat::SRand(12345);

    // Ages 0..29 at vx 5: 100 + 150.
    Move(30);
    EXPECT_NEAR(e.x, 250, 1e-9);
    EXPECT_NEAR(e.y, 240, 1e-9);
    // Ages 30..39: vx 0 and 0.95 along h0, ten times.
    Move(10);
    EXPECT_NEAR(e.x, 250 + 9.5 * std::cos(h[0]), 1e-9);
    EXPECT_NEAR(e.y, 240 + 9.5 * std::sin(h[0]), 1e-9);
    // Ages 40..99: 9.5 along each of h1..h6, and vx = 0.06 (a - 59) from
    // age 60: 0.06 x (1 + 2 + ... + 40) = 0.06 x 820 = 49.2.
    Move(60);
    double sumCos = 0, sumSin = 0;
    for (double v : h) {
        sumCos += std::cos(v);
        sumSin += std::sin(v);
    }
    EXPECT_NEAR(e.x, 250 + 9.5 * sumCos + 49.2, 1e-6);
    EXPECT_NEAR(e.y, 240 + 9.5 * sumSin, 1e-6);
    for (double v : h) EXPECT_LE(std::fabs(v), kPi / 4);

    // Faster and faster to the right, until it is removed past x = 840.
    int frames = 0;
    while (e.alive > 0 && frames < 1000) {
        MoveEnemies();
        ++frames;
    }
    EXPECT_EQ(e.alive, 0);
    EXPECT_GT(e.x, 840);
}

TEST_F(EnemyTest, Entry31LoopsOnceEvery160FramesAndLeavesToTheRight) {
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 31, 320, 200))];
    // Ages 0..99 at vx -4: 320 - 400.
    Move(100);
    EXPECT_NEAR(e.x, -80, 1e-9);
    EXPECT_NEAR(e.y, 200, 1e-9);
    // Ages 100..179, t = 2 PI + k PI/80 for k = 0..79 (theta = PI/80):
    //   sum cos(k theta) = sin(80 theta/2) / sin(theta/2) x cos(79 theta/2)
    //                    = (1 / sin(PI/160)) x sin(PI/160) = 1
    //   sum sin(k theta) = (1 / sin(PI/160)) x cos(PI/160) = cot(PI/160) = 50.92304
    // so x = -80 + 3, y = 200 + 3 x 50.92304 = 352.76911: the loop's diameter.
    Move(80);
    EXPECT_NEAR(e.x, -77, 1e-4);
    EXPECT_NEAR(e.y, 352.76911, 1e-4);
    // Ages 180..259 close the loop: back where it started.
    Move(80);
    EXPECT_NEAR(e.x, -80, 1e-4);
    EXPECT_NEAR(e.y, 200, 1e-4);
    // Ages 100..619: three loops and ages 580..619, t = 8 PI + k theta, k = 0..39:
    //   R = sin(PI/4) / sin(PI/160) = 36.01463
    //   sum cos = R cos(39 PI/160) = 25.96152, sum sin = R sin(39 PI/160) = 24.96152
    Move(360);
    EXPECT_NEAR(e.x, -80 + 3 * 25.96152, 1e-4);
    EXPECT_NEAR(e.y, 200 + 3 * 24.96152, 1e-4);
    // Ages 620..639 at vx 3, vy 0: +60.
    Move(20);
    EXPECT_NEAR(e.x, -80 + 3 * 25.96152 + 60, 1e-4);
    EXPECT_NEAR(e.y, 200 + 3 * 24.96152, 1e-4);
}

TEST_F(EnemyTest, Entry35WavesInLoopsFromAge101AndLeavesFromAge201) {
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 35, 600, 240))];
    // Ages 0..9: vx -3; vy = 3 cos(3 PI + k PI/20) = -3 cos(k PI/20), k = 0..9:
    //   sum cos(k PI/20) = sin(PI/4) / sin(PI/40) x cos(9 PI/40) = 6.85310
    Move(10);
    EXPECT_NEAR(e.x, 570, 1e-9);
    EXPECT_NEAR(e.y, 240 - 3 * 6.85310, 1e-4);
    // Ages 0..100: x 600 - 303. The wave has period 40: ages 0..79 cancel;
    // ages 80..100 give -3 sum cos(k PI/20), k = 0..20
    //   = -3 sin(21 PI/40) / sin(PI/40) x cos(PI/2) = 0.
    Move(91);
    EXPECT_NEAR(e.x, 297, 1e-9);
    EXPECT_NEAR(e.y, 240, 1e-4);
    // Ages 101..200: the loop, heading -0.03 PI a at 4 px. With phi = 0.03 PI,
    // N = 100 and the middle age 150.5:
    //   sum cos(phi a) = sin(1.5 PI) / sin(0.015 PI) x cos(4.515 PI) = 1
    //   -sum sin(phi a) = -(sin(1.5 PI) / sin(0.015 PI)) x sin(4.515 PI) = cot(0.015 PI) = 21.20495
    Move(100);
    EXPECT_NEAR(e.x, 297 + 4, 1e-4);
    EXPECT_NEAR(e.y, 240 + 4 * 21.20495, 1e-4);
    EXPECT_EQ(e.polarSpeed, 4);
    // From age 201: heading 0, polar 0, (3, -2).
    Move(10);
    EXPECT_NEAR(e.x, 331, 1e-4);
    EXPECT_NEAR(e.y, 240 + 4 * 21.20495 - 20, 1e-4);
    EXPECT_EQ(e.polarSpeed, 0);
    EXPECT_EQ(e.heading, 0);
}

TEST_F(EnemyTest, Entry61DriftsAtRandomEvery180FramesAndBouncesOffY16AndY480) {
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 61, 600, 300))];
    // Ages 0..59 at vx -3: 600 - 180; then it stops.
    Move(60);
    EXPECT_NEAR(e.x, 420, 1e-9);
    Move(30);  // ages 60..89
    EXPECT_NEAR(e.x, 420, 1e-9);
    EXPECT_NEAR(e.y, 300, 1e-9);
    // Age 90 draws vy = r x 6 / 10000 - 3, one draw, and only at ages 90, 270, ...
    plat::SRand(99);
    const int r = plat::GetRand(10000);
    plat::SRand(99);
    Move(1);
    EXPECT_NEAR(e.y, 300 + (r * 6.0 / 10000 - 3), 1e-9);
    for (int age = 91; age < 300; ++age) {
        const uint64_t before = plat::GetRandState();
        e.y = 300;  // keep it between the lines
        MoveEnemies();
        EXPECT_EQ(plat::GetRandState() != before, age == 270) << "age " << age;
    }

    // The bounce: checked before the move, y >= 480 or y < 16 turns vy over.
    struct Case {
        double y, vy;
        double vyAfter;
    };
    const Case cases[] = {{481, 2, -2}, {480, 2, -2}, {479.9, 2, 2}, {16, -2, -2}, {15.9, -2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        e.alive = 1;
        e.age = 100;
        e.y = c.y;
        e.vy = c.vy;
        MoveEnemies();
        EXPECT_EQ(e.vy, c.vyAfter);
        EXPECT_NEAR(e.y, c.y + c.vyAfter, 1e-12);
    }
}

TEST_F(EnemyTest, Entry70HopsSpinningThenFliesLeftUpright) {
    EnemyRecord& e = g_enemies[Spawn(Entry(0, 70, 400, 400))];
    // Ages 0..59: vx -1; vy = -12 + 0.2 (k + 1) in the call of age k, so
    //   sum vy = -12 x 60 + 0.2 x (1 + ... + 60) = -720 + 366 = -354;
    //   angle = 60 x PI/5 = 12 PI.
    Move(60);
    EXPECT_NEAR(e.x, 340, 1e-9);
    EXPECT_NEAR(e.y, 46, 1e-9);
    EXPECT_NEAR(e.angle, 12 * kPi, 1e-9);
    // Age 60: vx -3, vy 0, angle 0.
    Move(10);
    EXPECT_NEAR(e.x, 310, 1e-9);
    EXPECT_NEAR(e.y, 46, 1e-9);
    EXPECT_EQ(e.angle, 0);
}

}  // namespace
}  // namespace vm::testing
