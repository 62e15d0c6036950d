// Boss motion and behaviour scripts: the edge bounce, the eased moves, the
// hop and the wave, the attacks the scripts start, and the random choices
// that both bosses of a stage share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "boss/boss_fixture.h"
#include "core/random_draws.h"

namespace vm::testing {
namespace {

// Drives boss records through RunFrames, which runs the scripts and motion and then refits each
// box, and checks the results frame by frame. The areas covered are the bounce off the field's
// margins, the clock, eased moves whose speed falls by a fixed step each frame, hops and waves,
// the attacks the scripts hand to the first free shooter, and the variant one boss draws and its
// partner follows. Where a script draws, NextDrawGives seeds the generator so its next GetRand(1)
// is known, and tests set the frame counter directly to reach a cue without running a whole cycle.
// A script reads the frame before it advances, so a cue at frame 200 fires in the run that starts
// at 200. kNoScript is the behaviour given where only the motion should act.
constexpr int kNoScript = 0;

// The pattern of a running shooter (state above 0), or -1 for an idle one, so one value shows both
// whether an attack started and which.
int Pattern(const BossRecord& b, int shooter) {
    return b.shooters[shooter].state > 0 ? b.shooters[shooter].pattern : -1;
}

// ---------------------------------------------------------------- motion ---

using BossMotionTest = BossTest;

// Each case starts one pixel or half a pixel from a margin of half the box size. Moving right from
// 619 reaches 620 (640 - 20) and turns, while moving left from 21 reaches 20 and keeps going; only
// 19.5 turns it. Right and bottom thus turn on reaching the margin, left and top only past it.
TEST_F(BossMotionTest, TheVelocityTurnsAtTheEdgeMarginAndThePositionStays) {
    struct Case {
        const char* name;
        double size;
        double x, y, vx, vy;
        double endVx, endVy;
    };
    const Case cases[] = {
        {"right margin reached", 40, 619, 240, 1, 0, -1, 0},
        {"short of the right margin", 40, 618, 240, 1, 0, 1, 0},
        {"on the left margin", 40, 21, 240, -1, 0, -1, 0},
        {"past the left margin", 40, 20.5, 240, -1, 0, 1, 0},
        {"bottom margin reached", 40, 320, 459, 0, 1, 0, -1},
        {"on the top margin", 40, 320, 21, 0, -1, 0, -1},
        {"past the top margin", 40, 320, 20.5, 0, -1, 0, 1},
        {"large box, right margin", 100, 589, 240, 1, 0, -1, 0},
        {"large box, inside", 100, 588, 240, 1, 0, 1, 0},
        {"corner", 40, 619.5, 459.5, 1, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BossRecord& b = FightingBoss(0, c.x, c.y);
        b.behaviour = kNoScript;
        b.width = b.height = c.size;
        // The box is placed around the start point so that only this frame's move shows in it.
        b.boxX1 = c.x - c.size / 2;
        b.boxY1 = c.y - c.size / 2;
        b.vx = c.vx;
        b.vy = c.vy;
        RunFrames(1);
        EXPECT_EQ(b.x, c.x + c.vx);
        EXPECT_EQ(b.y, c.y + c.vy);
        // The new position carries the full step and the velocity is reversed afterwards, so the
        // turning frame still moves outward.
        EXPECT_EQ(b.vx, c.endVx);
        EXPECT_EQ(b.vy, c.endVy);
        // The box follows the move made, not the turned velocity.
        EXPECT_EQ(b.boxX1, c.x + c.vx - c.size / 2);
        EXPECT_EQ(b.boxY1, c.y + c.vy - c.size / 2);
    }
}

// From y 5, far past the top margin of 20, vy -2 takes the boss to 3 and reverses. Since 5 is
// still past the margin, vy reverses again each frame, and the boss shuttles between 3 and 5
// instead of coming back onto the field.
TEST_F(BossMotionTest, ABossLeftBeyondTheMarginKeepsTurningOnTheSpot) {
    BossRecord& b = FightingBoss(0, 320, 5);
    b.behaviour = kNoScript;
    b.vy = -2;
    const double ys[] = {3, 5, 3, 5};
    const double vys[] = {2, -2, 2, -2};
    for (int i = 0; i < 4; ++i) {
        RunFrames(1);
        EXPECT_EQ(b.y, ys[i]) << "frame " << i;
        EXPECT_EQ(b.vy, vys[i]) << "frame " << i;
        EXPECT_EQ(b.boxY1, ys[i] - 20) << "frame " << i;
        EXPECT_EQ(b.boxY2, ys[i] + 20) << "frame " << i;
    }
}

// Each case fits an animation frame of (frame / 5) % 4 taken after the clock advances: 14 becomes
// 15, which gives 3, and 19 becomes 20, which wraps to 0.
TEST_F(BossMotionTest, TheClockAndTheSpriteFrameCountOn) {
    const int cases[][3] = {{0, 1, 0}, {4, 5, 1}, {14, 15, 3}, {19, 20, 0}, {38, 39, 3}};
    for (const auto& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.behaviour = kNoScript;
        b.frame = c[0];
        RunFrames(1);
        EXPECT_EQ(b.frame, c[1]);
        EXPECT_EQ(b.animFrame, c[2]) << "from frame " << c[0];
    }
}

// Behaviour 4 would start attack 4 at frame 0 and vx 3 would move the boss. An unchanged x, box,
// frame and idle shooter 0 therefore show that neither the script nor the motion ran in any of
// these states.
TEST_F(BossMotionTest, OnlyFightingBossesRunTheirScriptsAndMove) {
    for (const int state : {kBossEmpty, kBossBeaten, kBossAbsent}) {
        Reset();
        BossRecord& b = FightingBoss(1, 320, 240);
        b.state = state;
        b.behaviour = 4;  // would start an attack at frame 0
        b.vx = 3;
        RunFrames(1);
        EXPECT_EQ(b.x, 320) << "state " << state;
        EXPECT_EQ(b.boxX1, 300) << "state " << state;
        EXPECT_EQ(b.frame, 0) << "state " << state;
        EXPECT_EQ(Pattern(b, 0), -1) << "state " << state;
    }
}

// ---------------------------------------------------------- eased moves ---

using EasedMoveTest = BossTest;

// Every window fits a speed that starts at 2d/N less one step and falls by 2d/N² each frame, with
// d the distance and N 80. For 140 that is 3.5 - 0.04375 per frame, so 80 frames cover 79/80 of
// the way and end at rest. Past frame 80 the speed keeps falling and turns the boss back: for the
// 500 to x 600, 12.5 - 0.15625 × 100 gives -3.125.
TEST_F(EasedMoveTest, AnEasedMoveStopsJustShortOrTurnsBackByItsWindow) {
    // Stage 1 boss A: N 80 over windows of 80, 60 and 100 frames.
    struct Case {
        const char* name;
        int frame;
        int frames;
        double x, y;
        bool alongX;
        double end;       // where the boss is after the window
        double endSpeed;  // its velocity on that axis
    };
    const Case cases[] = {
        // 79/80 of the 140 to y 240, then at rest.
        {"80-frame window", 600, 80, 600, 100, false, 238.25, 0},
        // 60 frames of the 80: still moving, 148.5 of the 160 covered.
        {"60-frame window", 1960, 60, 40, 400, false, 251.5, -1},
        // Peaks at 593.75 after 80 frames, then turns back.
        {"100-frame window, 80 in", 2620, 80, 100, 240, true, 593.75, 0},
        {"100-frame window", 2620, 100, 100, 240, true, 560.9375, -3.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BossRecord& b = FightingBoss(0, c.x, c.y);
        b.behaviour = 4;
        b.frame = c.frame;
        // Each case's frame is where one move begins; the run covers all of its window or only
        // part of it.
        RunFrames(c.frames);
        EXPECT_NEAR(c.alongX ? b.x : b.y, c.end, 1e-9);
        EXPECT_NEAR(c.alongX ? b.vx : b.vy, c.endSpeed, 1e-9);
        // The other axis is left alone.
        EXPECT_EQ(c.alongX ? b.y : b.x, c.alongX ? c.y : c.x);
    }
}

// The y distance to the player is truncated toward zero into scriptInt: 300.7 - 50 gives 250, and
// 99.5 - 400 gives -300, not -301. y then moves by that whole number, not the exact distance. Both
// axes ease for 60 frames to 59/60 of the way and stop, and mirrored is 1 for the move to the left
// side.
TEST_F(EasedMoveTest, TheDiagonalMoveTruncatesItsWholeAxis) {
    // Stage 6 boss A at the start of its cycle: level with the player, at the
    // side its draw picks; y is the whole-number axis.
    struct Case {
        int draw;
        double bossY, playerY;
        double endX, endY;
        int whole;
        int mirrored;
    };
    const Case cases[] = {
        {1, 50, 300.7, 600 - 570.0 * 59 / 60, 50 + 250.0 * 59 / 60, 250, 1},   // to x 30
        {0, 400, 99.5, 600 + 20.0 * 59 / 60, 400 - 300.0 * 59 / 60, -300, 0},  // to x 620
    };
    for (const Case& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 600, c.bossY);
        b.behaviour = 12;
        g_players[0].y = c.playerY;
        // The draw picks the side: 1 sends boss A to x 30, 0 to x 620.
        NextDrawGives(1, c.draw);
        RunFrames(60);
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        EXPECT_EQ(b.scriptInt, c.whole);
        EXPECT_EQ(b.mirrored, c.mirrored);
        EXPECT_NEAR(b.x, c.endX, 1e-9);
        EXPECT_NEAR(b.y, c.endY, 1e-9);
        EXPECT_NEAR(b.vx, 0, 1e-9);
        EXPECT_NEAR(b.vy, 0, 1e-9);
    }
}

// Boss B takes the side A drew this frame. When A leaves for x 30, B stays on the right at x 580;
// when A stays at 620, B crosses to x 60 and faces the other way.
TEST_F(EasedMoveTest, StageSixBossBGoesToTheSideBossALeft) {
    struct Case {
        int draw;
        int aMirrored;
        int bMirrored;
        double bEndX;
    };
    const Case cases[] = {
        {1, 1, 0, 600 - 20.0 * 59 / 60},   // A left for x 30; B stays right at 580
        {0, 0, 1, 600 - 540.0 * 59 / 60},  // A stays right; B crosses to x 60
    };
    for (const Case& c : cases) {
        Reset();
        // Stage 6 starts A at (600, 50) and B at (600, 150), the points these expected positions
        // ease from.
        SetUpBosses(5);
        NextDrawGives(1, c.draw);
        RunFrames(60);
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        EXPECT_EQ(g_bosses[0].mirrored, c.aMirrored);
        EXPECT_EQ(g_bosses[1].mirrored, c.bMirrored);
        EXPECT_NEAR(g_bosses[1].x, c.bEndX, 1e-9);
        // Both level with the only player, at y 240.
        EXPECT_NEAR(g_bosses[1].y, 150 + 90.0 * 59 / 60, 1e-9);
        EXPECT_NEAR(g_bosses[0].y, 50 + 190.0 * 59 / 60, 1e-9);
    }
}

// ---------------------------------------------------------- hop and wave ---

using HopAndWaveTest = BossTest;

// At frame 60 behaviour 4 zeroes vx and sets vy to 2 or -2 from GetRand(1), discarding the 3 and 1
// set before.
TEST_F(HopAndWaveTest, AHopStopsTheBossAndSendsItUpOrDown) {
    const double speeds[] = {2, -2};  // by GetRand(1): 0 goes down
    for (int draw = 0; draw <= 1; ++draw) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.behaviour = 4;  // stage 1 boss A hops every 60 frames
        b.frame = 60;
        b.vx = 3;
        b.vy = 1;
        NextDrawGives(1, draw);
        RunFrames(1);
        EXPECT_EQ(b.vx, 0) << "draw " << draw;
        EXPECT_EQ(b.vy, speeds[draw]) << "draw " << draw;
    }
}

// From y 30 the upward hop of 2 per frame reaches 20 after five frames without turning, because 20
// is not past the margin. The sixth frame reaches 18 and turns, and the seventh brings the boss
// back to 20 still heading down.
TEST_F(HopAndWaveTest, AnUpwardHopNearTheTopTurnsInTheFrameItPassesTheMargin) {
    BossRecord& b = FightingBoss(0, 320, 30);
    b.behaviour = 4;
    b.frame = 60;
    NextDrawGives(1, 1);
    RunFrames(5);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.vy, -2);
    RunFrames(1);
    EXPECT_EQ(b.y, 18);
    EXPECT_EQ(b.vy, 2);
    RunFrames(1);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.vy, 2);
}

// At the loop's start vx is 0 and vy 2.7; a quarter in, at 120 frames, vx is the full -3.7 and vy
// 0. The facing flips only at 120 and 360, and after 480 frames the boss is back at (600, 240).
TEST_F(HopAndWaveTest, TheWaveDrawsAClosedLoopAndTurnsTheBossEveryHalfLoop) {
    // Stage 2 boss A's first wave, Ax -3.7 and Ay 2.7, from cycle position 740.
    BossRecord& b = FightingBoss(0, 600, 240);
    b.behaviour = 2;
    b.frame = 740;
    RunFrames(1);
    EXPECT_NEAR(b.vx, 0, 1e-9);
    EXPECT_NEAR(b.vy, 2.7, 1e-9);
    double leftmost = b.x;
    int turns = 0;
    unsigned char facing = b.mirrored;
    for (int k = 1; k < 480; ++k) {
        RunFrames(1);
        if (k == 120) {
            EXPECT_NEAR(b.vx, -3.7, 1e-6);
            EXPECT_NEAR(b.vy, 0, 1e-6);
        }
        // A change of mirrored counts as one turn; a turn at any frame but 120 or 360 fails.
        if (b.mirrored != facing) {
            EXPECT_TRUE(k == 120 || k == 360) << "turned at " << k;
            ++turns;
            facing = b.mirrored;
        }
        leftmost = std::min(leftmost, b.x);
    }
    EXPECT_EQ(turns, 2);
    // Back where it started, after a loop across most of the field.
    EXPECT_NEAR(b.x, 600, 0.01);
    EXPECT_NEAR(b.y, 240, 0.01);
    EXPECT_LT(leftmost, 100);
}

// --------------------------------------------------------------- attacks ---

using ScriptAttackTest = BossTest;

// With shooters 0 to 2 busy, the attack lands in shooter 3 with its full 480 frames. With 0 to 3
// busy, those shooters keep pattern 7, so a running attack is not overwritten.
TEST_F(ScriptAttackTest, AnAttackFindsTheFirstFreeShooterOrIsDropped) {
    for (const int busy : {3, 4}) {
        Reset();
        BossRecord& b = FightingBoss(0, 600, 50);
        b.behaviour = 4;  // stage 1 boss A: attack 4 for 480 at frame 0
        for (int i = 0; i < busy; ++i) {
            b.shooters[i].state = 1;
            b.shooters[i].pattern = 7;
            b.shooters[i].duration = 50;
        }
        RunFrames(1);
        for (int i = 0; i < busy; ++i) EXPECT_EQ(Pattern(b, i), 7) << busy << " busy, shooter " << i;
        if (busy == 3) {
            EXPECT_EQ(Pattern(b, 3), 4);
            EXPECT_EQ(b.shooters[3].duration, 480);
        }
    }
}

// Behaviour 5 is stage 1 boss B. Its opening at frame 0 takes pattern 6 on draw 1 and pattern 4 on
// draw 0, both for 600 frames.
TEST_F(ScriptAttackTest, StageOneBossesStartTheirAttacksOnCue) {
    struct Case {
        int behaviour;
        int frame;
        int draw;  // for boss B's first attack
        int pattern;
        int duration;
        int mirrored;  // -1: left as it was
    };
    const Case cases[] = {
        {4, 0, 0, 4, 480, 0},     {4, 680, 0, 5, 300, 0},  {4, 830, 0, 5, 300, 0},   {4, 1360, 0, 4, 480, 1},
        {4, 2020, 0, 4, 300, -1}, {4, 2720, 0, 4, 480, 0}, {5, 0, 1, 6, 600, 1},     {5, 0, 0, 4, 600, 1},
        {5, 680, 0, 6, 600, 0},   {5, 1360, 0, 4, 480, 0}, {5, 2170, 0, 21, 300, 1},
    };
    for (const Case& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.behaviour = c.behaviour;
        b.frame = c.frame;
        // Set opposite to the expected facing, so only a cue that sets it passes; a -1 case gets 1
        // here, which the cue must keep.
        b.mirrored = c.mirrored == 1 ? 0 : 1;
        NextDrawGives(1, c.draw);
        RunFrames(1);
        SCOPED_TRACE("behaviour " + std::to_string(c.behaviour) + " frame " + std::to_string(c.frame));
        EXPECT_EQ(Pattern(b, 0), c.pattern);
        EXPECT_EQ(b.shooters[0].duration, c.duration);
        EXPECT_EQ(b.mirrored, c.mirrored == -1 ? 1 : c.mirrored);
    }
}

// Behaviour 8 at frame 0 starts two attacks at once: pattern 10 for 200 frames in shooter 0 and
// pattern 11 for 800 in shooter 1.
TEST_F(ScriptAttackTest, StageFourStartsItsStreamFirstAndTurnsAtEachSide) {
    BossRecord& a = FightingBoss(0, 600, 50);
    a.behaviour = 8;
    RunFrames(1);
    EXPECT_EQ(Pattern(a, 0), 10);
    EXPECT_EQ(a.shooters[0].duration, 200);
    EXPECT_EQ(Pattern(a, 1), 11);
    EXPECT_EQ(a.shooters[1].duration, 800);

    // Headings at each side's start, by behaviour and the boss's own variant.
    struct Case {
        int behaviour;
        int variant;
        int frame;
        double heading;
    };
    // Behaviour 8 changes side every 200 frames from 100, and behaviour 9 every 250 from 125. The
    // variant in scriptInt can flip the heading, as at frame 100, where variant 0 gives -π/2 and
    // variant 1 gives π/2.
    const Case cases[] = {
        {8, 0, 100, -PI / 2}, {8, 1, 100, PI / 2}, {8, 0, 300, 0},      {8, 1, 500, -PI / 2}, {8, 0, 700, PI},
        {9, 0, 125, -PI / 2}, {9, 1, 375, 0},      {9, 0, 625, PI / 2}, {9, 1, 875, PI},
    };
    for (const Case& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.behaviour = c.behaviour;
        b.frame = c.frame;
        b.scriptInt = c.variant;
        // Heading 99 and speeds of 5 are values no side start gives, so all three must be
        // overwritten.
        b.heading = 99;
        b.vx = b.vy = 5;
        RunFrames(1);
        SCOPED_TRACE("behaviour " + std::to_string(c.behaviour) + " frame " + std::to_string(c.frame));
        EXPECT_EQ(b.heading, c.heading);
        // The side runs along one axis only.
        const bool alongX = std::abs(std::sin(c.heading)) > 0.5;
        EXPECT_EQ(alongX ? b.vy : b.vx, 0);
    }
}

// At 2500 hp, behaviour 14 places a gather emitter at the boss's position at frames 600 and 1200
// without attacking. It starts attacks at 680, 800, 1280 and 1600, and does nothing at frames 0
// and 2000. At 680, draw 0 gives pattern 31 for 200 frames and draw 1 gives 33 for 600.
TEST_F(ScriptAttackTest, TheExtraBossCuesAndAttacksOnlyAtTheFirstMatchingEntry) {
    struct Case {
        int frame;
        int draw;
        bool gather;
        int pattern;
        int duration;
    };
    const Case cases[] = {
        {0, 0, false, -1, 0},      {600, 0, true, -1, 0},      {680, 0, false, 31, 200},
        {680, 1, false, 33, 600},  {800, 0, false, 32, 1500},  {1200, 0, true, -1, 0},
        {1280, 1, false, 33, 600}, {1600, 0, false, 32, 1500}, {2000, 0, false, -1, 0},
    };
    for (const Case& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.behaviour = 14;
        b.hp = 2500;
        b.frame = c.frame;
        NextDrawGives(1, c.draw);
        RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(CountActiveEmitters(), c.gather ? 1 : 0);
        if (c.gather) {
            EXPECT_EQ(g_emitters[0].kind, kEmitterGather);
            EXPECT_EQ(g_emitters[0].owner, 0);
            EXPECT_EQ(g_emitters[0].x, 320);
        }
        EXPECT_EQ(Pattern(b, 0), c.pattern);
        if (c.pattern >= 0) {
            EXPECT_EQ(b.shooters[0].duration, c.duration);
        }
    }
}

// The beam cue belongs to frame 120: the run that handles 119 starts nothing, and the next one
// places the gather emitter. Frame 200 then starts pattern 15 for 220 frames.
TEST_F(ScriptAttackTest, StageSixBossACuesItsGreatBeam) {
    BossRecord& a = FightingBoss(0, 30, 240);
    a.behaviour = 12;
    a.frame = 119;
    RunFrames(1);
    EXPECT_EQ(CountActiveEmitters(), 0);
    RunFrames(1);
    ASSERT_EQ(CountActiveEmitters(), 1);
    EXPECT_EQ(g_emitters[0].kind, kEmitterGather);
    EXPECT_EQ(g_emitters[0].owner, 0);
    a.frame = 200;
    RunFrames(1);
    EXPECT_EQ(Pattern(a, 0), 15);
    EXPECT_EQ(a.shooters[0].duration, 220);
}

// From frame 2560 the boss eases for 60 frames toward the player's y of 300. Its x stays put,
// since the vx of 4 is dropped, and its facing is set for its side. The 61st frame starts the
// aimed beam for 70 frames and stops the vertical motion.
TEST_F(ScriptAttackTest, StageSixBossesLevelWithThePlayerBeforeEachAimedBeam) {
    struct Case {
        int behaviour;
        double x;
        int mirrored;
        int pattern;
    };
    const Case cases[] = {{12, 30, 1, 29}, {13, 630, 0, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE("behaviour " + std::to_string(c.behaviour));
        Reset();
        BossRecord& b = FightingBoss(0, c.x, 100);
        b.behaviour = c.behaviour;
        b.mirrored = c.mirrored == 0 ? 1 : 0;
        b.frame = 2560;
        b.vx = 4;
        g_players[0].y = 300;
        RunFrames(60);
        EXPECT_EQ(b.mirrored, c.mirrored);
        EXPECT_EQ(b.x, c.x);
        EXPECT_NEAR(b.y, 100 + 200.0 * 59 / 60, 1e-9);
        EXPECT_EQ(Pattern(b, 0), -1);
        RunFrames(1);
        EXPECT_EQ(Pattern(b, 0), c.pattern);
        EXPECT_EQ(b.shooters[0].duration, 70);
        EXPECT_EQ(b.vy, 0);
        // The next hundred aims afresh at where the player is now.
        g_players[0].y = 200;
        const double from = b.y;
        RunFrames(99);
        // The expected y is 59/60 of the way to 200 and no further, so this second move has
        // finished and stopped within the 99 frames.
        EXPECT_NEAR(b.y, from + (200 - from) * 59 / 60, 1e-9);
    }
}

// ------------------------------------------------------- shared choices ---

using SharedChoiceTest = BossTest;

// SetUpBosses(1) is stage 2. At frame 0 and again at 1700, draw 1 gives both bosses attack 20,
// while draw 0 gives A attack 0 and B attack 1, all for 300 frames. B's pattern is checked against
// A's draw of the same frame.
TEST_F(SharedChoiceTest, StageTwoBossBMatchesBossAsAttack) {
    struct Case {
        int frame;
        int draw;
        int aPattern;
        int bPattern;
    };
    const Case cases[] = {{0, 1, 20, 20}, {0, 0, 0, 1}, {1700, 1, 20, 20}, {1700, 0, 0, 1}};
    for (const Case& c : cases) {
        Reset();
        SetUpBosses(1);
        for (BossRecord& b : g_bosses) b.frame = c.frame;
        // Boss A's value from before is the other one: B must follow this frame's draw.
        g_bosses[0].scriptInt = c.aPattern == 20 ? 0 : 20;
        NextDrawGives(1, c.draw);
        RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " draw " + std::to_string(c.draw));
        EXPECT_EQ(Pattern(g_bosses[0], 0), c.aPattern);
        EXPECT_EQ(Pattern(g_bosses[1], 0), c.bPattern);
        EXPECT_EQ(g_bosses[0].shooters[0].duration, 300);
        EXPECT_EQ(g_bosses[1].shooters[0].duration, 300);
    }
}

TEST_F(SharedChoiceTest, StageThreeBossBTakesBossAsVariant) {
    // Variant 0 opens with attack 7 at frame 1; variant 1 sweeps an edge.
    for (int draw = 0; draw <= 1; ++draw) {
        Reset();
        SetUpBosses(2);
        NextDrawGives(1, draw);
        // Two frames run. The variant is drawn and copied into B's scriptInt; then variant 0 opens
        // both bosses with attack 7, and variant 1 starts B's sweep with no attack.
        RunFrames(2);
        SCOPED_TRACE("draw " + std::to_string(draw));
        EXPECT_EQ(g_bosses[1].scriptInt, draw);
        EXPECT_EQ(Pattern(g_bosses[0], 0), draw == 0 ? 7 : -1);
        EXPECT_EQ(Pattern(g_bosses[1], 0), draw == 0 ? 7 : -1);
        // The sweep of boss B heads for y 410.
        EXPECT_EQ(g_bosses[1].vy > 0, draw == 1);
    }
    // With boss A beaten after its beam move, its work value is a distance:
    // boss B takes that as variant 1.
    Reset();
    SetUpBosses(2);
    g_bosses[0].state = kBossBeaten;
    // A beaten boss A keeps the -37 left by its beam move, which B reads as variant 1: no attack,
    // and a downward sweep.
    g_bosses[0].scriptInt = -37;
    RunFrames(2);
    EXPECT_EQ(g_bosses[1].scriptInt, 1);
    EXPECT_EQ(Pattern(g_bosses[1], 0), -1);
    EXPECT_GT(g_bosses[1].vy, 0);
}

// A fighting boss A draws into g_sharedVariant at frame 1000, while a beaten A leaves the earlier
// value there even when the seeded draw differs. Variant 1 sends B toward (20, 240) and variant 0
// toward (600, 400). Its 59-frame move from (600, 150) covers 58/59 of the way.
TEST_F(SharedChoiceTest, StageFourBossBFollowsTheSharedDraw) {
    struct Case {
        const char* name;
        bool aFights;
        int before;  // sharedVariant left from earlier
        int draw;
        int shared;
        double bX, bY;  // where B's first finishing move heads
    };
    const Case cases[] = {
        {"A draws 1", true, 0, 1, 1, 20, 240},
        {"A draws 0", true, 1, 0, 0, 600, 400},
        {"A beaten, 1 left", false, 1, 0, 1, 20, 240},
        {"A beaten, 0 left", false, 0, 1, 0, 600, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        SetUpBosses(3);
        if (!c.aFights) g_bosses[0].state = kBossBeaten;
        g_sharedVariant = c.before;
        for (BossRecord& b : g_bosses) b.frame = 1000;
        NextDrawGives(1, c.draw);
        RunFrames(60);  // 1000, then the 59-frame move
        EXPECT_EQ(g_sharedVariant, c.shared);
        const BossRecord& b = g_bosses[1];
        EXPECT_NEAR(b.x, 600 + (c.bX - 600) * 58 / 59, 1e-9);
        EXPECT_NEAR(b.y, 150 + (c.bY - 150) * 58 / 59, 1e-9);
    }
}

// Frames 60 to 120 hold the draw and each boss's first attack. Draw 0 gives both bosses pattern
// 12, B's for 1480 frames; draw 1 gives A pattern 28 and B pattern 6 for 600. With A beaten, A
// starts nothing and B follows the value left in g_sharedVariant.
TEST_F(SharedChoiceTest, StageFiveBossBFollowsTheSharedDraw) {
    struct Case {
        const char* name;
        bool aFights;
        int before;
        int draw;
        int aPattern;
        int bPattern;
        int bDuration;
    };
    const Case cases[] = {
        {"A draws 0", true, 1, 0, 12, 12, 1480},
        {"A draws 1", true, 0, 1, 28, 6, 600},
        {"A beaten, 1 left", false, 1, 0, -1, 6, 600},
        {"A beaten, 0 left", false, 0, 1, -1, 12, 1480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        SetUpBosses(4);
        if (!c.aFights) g_bosses[0].state = kBossBeaten;
        g_sharedVariant = c.before;
        for (BossRecord& b : g_bosses) b.frame = 60;
        NextDrawGives(1, c.draw);
        RunFrames(61);  // 60 .. 120
        EXPECT_EQ(Pattern(g_bosses[0], 0), c.aPattern);
        EXPECT_EQ(Pattern(g_bosses[1], 0), c.bPattern);
        EXPECT_EQ(g_bosses[1].shooters[0].duration, c.bDuration);
    }
}

// ------------------------------------------------------------ extra boss ---

using ExtraBossTest = BossTest;

// The base speed is 3 down to 2000 hp and 4 from 1999 to 1000. Below 1000 it is a fresh 5 + r -
// 0.5, with r = GetRand(10000) / 10000. Each axis adds a jitter of 2r - 1 from its own later draw:
// at 1500 hp with r1 0.25, vy is 4 - 0.5 = 3.5.
TEST_F(ExtraBossTest, TheBaseSpeedRisesAsTheBossIsHurt) {
    struct Case {
        int hp;
        double base;  // 0: random, 4.5 .. 5.5
    };
    const Case cases[] = {{2500, 3}, {2000, 3}, {1999, 4}, {1000, 4}, {999, 0}, {0, 0}};
    for (const Case& c : cases) {
        Reset();
        BossRecord& b = FightingBoss(0, 320, 240);
        b.width = b.height = 100;
        b.behaviour = 14;
        b.hp = c.hp;
        // The draws of the frame: the base speed's (only when hurt), then r1 and r2.
        const int first = c.base == 0 ? 1 : 0;
        // PeekDraw reads ahead and restores the generator, so RunFrames still sees these same
        // draws.
        const double r1 = PeekDraw(10000, first) / 10000.0;
        const double r2 = PeekDraw(10000, first + 1) / 10000.0;
        const double base = c.base != 0 ? c.base : 5 + PeekDraw(10000, 0) / 10000.0 - 0.5;
        RunFrames(1);
        SCOPED_TRACE("hp " + std::to_string(c.hp));
        EXPECT_NEAR(b.vx - (2 * r2 - 1), base, 1e-12);
        EXPECT_NEAR(b.vy - (2 * r1 - 1), base, 1e-12);
        if (c.base == 0) {
            EXPECT_GE(base, 4.5);
            EXPECT_LE(base, 5.5);
        }
    }
}

// From frame 1, past the cycle's start, the speeds set here survive 50 frames. They carry the boss
// from (320, 240) to (395, 115), inside the 50-pixel margins of its 100 box, so no bounce reverses
// them either.
TEST_F(ExtraBossTest, TheVelocityChangesOnlyAtTheStartOfTheCycle) {
    BossRecord& b = FightingBoss(0, 320, 240);
    b.width = b.height = 100;
    b.behaviour = 14;
    b.hp = 500;
    b.frame = 1;
    b.vx = 1.5;
    b.vy = -2.5;
    RunFrames(50);
    EXPECT_EQ(b.vx, 1.5);
    EXPECT_EQ(b.vy, -2.5);
}

// ---------------------------------------------------------- whole scripts ---

using WholeScriptTest = BossTest;

// Each stage's bosses run 7000 frames under three seeds. A fighting boss outside the open
// rectangle 0..640 x 0..480 adds a failure and ends that seed's run.
TEST_F(WholeScriptTest, EveryStagesBossesStayOnTheFieldForTwoCycles) {
    // 7000 frames cover two cycles of the longest script (3400).
    for (int stage = 0; stage <= 6; ++stage) {
        for (const uint32_t seed : {1u, 2u, 3u}) {
            Reset();
            SetUpBosses(stage);
            plat::SRand(seed);
            for (int f = 0; f < 7000; ++f) {
                RunFrames(1);
                for (const BossRecord& b : g_bosses) {
                    if (b.state != kBossFighting) continue;
                    const bool inside = b.x > 0 && b.x < 640 && b.y > 0 && b.y < 480;
                    if (!inside) {
                        ADD_FAILURE() << "stage " << stage << " seed " << seed << " boss " << b.slot << " at "
                                      << b.x << ", " << b.y << " in frame " << f;
                        // Setting f to 7000 ends the frame loop once the break leaves the boss
                        // loop, so a stray boss is reported only once per seed.
                        f = 7000;
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vm::testing
