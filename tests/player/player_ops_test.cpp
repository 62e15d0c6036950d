/*
 * Tests the player operations on the shared globals: the player records, their position histories,
 * the effect pool and the companion, with buttons set through SetHeld. Placing tests check the
 * state, position and hit box left by each way a record enters play. Steering tests drive
 * StepPlayerMotion against the field bounds and the state clock. Life-state tests step dying and
 * entering frame by frame. The history tests check its order and capacity. Each test starts from
 * the PlayerTest fresh world, and looping tests re-init the record or call Reset between cases.
 */
#include "player/player_ops.h"

#include <cmath>

#include "player_fixture.h"

namespace vm::testing {
namespace {

using PlayerOps = PlayerTest;

// The hit box is a 10-pixel square centred on the position, so a record at (100, 150) expects (95,
// 145, 105, 155).
void ExpectHitBox(const PlayerRecord& p, double x1, double y1, double x2, double y2) {
    EXPECT_DOUBLE_EQ(p.hitX1, x1);
    EXPECT_DOUBLE_EQ(p.hitY1, y1);
    EXPECT_DOUBLE_EQ(p.hitX2, x2);
    EXPECT_DOUBLE_EQ(p.hitY2, y2);
}

// ---- placing the records ---------------------------------------------------------

TEST_F(PlayerOps, InitPlayerStartsAFreshRecordAtItsStartHeight) {
    // Pad 0 starts at height 150 and pad 1 at 330, the same start heights used by the other tests
    // and by the new-game set-up.
    for (int pad : {0, 1}) {
        const double startY = pad == 0 ? 150 : 330;
        PlayerRecord& p = g_players[pad];
        // Leftovers of an earlier game that must not carry over.
        p.blinkCount = 37;
        p.power = 70;
        p.lives = -1;
        p.moveX = 4;
        p.shots[3].active = 1;
        p.options[0].active = 1;
        p.optionShots[29].active = 1;
        p.chargedShot.active = 1;

        // Every leftover set above must be overwritten; x is 100 for either pad, so only y tells
        // the slots apart.
        InitPlayer(p, pad, startY);
        EXPECT_EQ(p.lifeState, 1);
        EXPECT_EQ(p.stateFrame, 1);
        EXPECT_EQ(p.blinkCount, 0);
        EXPECT_EQ(p.power, 0);
        EXPECT_EQ(p.lives, 3);
        EXPECT_EQ(p.continues, 3);
        EXPECT_EQ(p.formation, 1);
        EXPECT_EQ(p.padIndex, pad);
        EXPECT_DOUBLE_EQ(p.speed, 4.0);
        EXPECT_DOUBLE_EQ(p.scale, 1.0);
        EXPECT_DOUBLE_EQ(p.x, 100);
        EXPECT_DOUBLE_EQ(p.y, startY);
        EXPECT_DOUBLE_EQ(p.moveX, 0);
        ExpectHitBox(p, 95, startY - 5, 105, startY + 5);
        EXPECT_EQ(CountActive(p.shots, kMainShots), 0);
        EXPECT_EQ(CountActive(p.optionShots, kOptionShots), 0);
        EXPECT_EQ(CountActiveOptions(p), 0);
        EXPECT_EQ(p.chargedShot.active, 0);
    }
}

// ClearPlayer keeps the pad index but builds the hit box around a zero position, giving corners of
// -5 and 5.
TEST_F(PlayerOps, ClearPlayerLeavesAnOutOfPlayRecordOnPadOne) {
    PlayerRecord& p = g_players[1];
    InitPlayer(p, 1, 330);
    p.options[1].active = 1;
    ClearPlayer(p);
    EXPECT_EQ(p.lifeState, 0);
    EXPECT_EQ(p.padIndex, 1);
    EXPECT_EQ(p.lives, 0);
    EXPECT_EQ(p.continues, 0);
    EXPECT_DOUBLE_EQ(p.speed, 0);
    EXPECT_DOUBLE_EQ(p.hitWidth, 10);
    ExpectHitBox(p, -5, -5, 5, 5);
    EXPECT_EQ(CountActiveOptions(p), 0);
}

// Stage index 6 drops the continues to 0, while indexes 0 and 5 keep 2; entry always starts at x
// -100, whatever the earlier life state or the x of 500.
TEST_F(PlayerOps, EnterStageBringsEveryPlayerInFromTheLeftAndTheExtraStageTakesContinues) {
    struct Case {
        int stageIndex;
        int lifeStateBefore;
        int continuesAfter;
    };
    const Case cases[] = {{0, 1, 2}, {5, 0, 2}, {6, 1, 0}};
    for (const Case& c : cases) {
        g_game.stageIndex = c.stageIndex;
        PlayerRecord& p = g_players[0];
        InitPlayer(p, 0, 150);
        p.continues = 2;
        p.lifeState = c.lifeStateBefore;
        p.charge = 44;
        p.animFrame = 9;
        p.x = 500;

        EnterStage(p, 330);
        EXPECT_EQ(p.lifeState, 3) << "stage " << c.stageIndex;
        EXPECT_EQ(p.stateFrame, 1);
        EXPECT_EQ(p.charge, 0);
        EXPECT_EQ(p.animFrame, 0);
        EXPECT_EQ(p.continues, c.continuesAfter) << "stage " << c.stageIndex;
        EXPECT_DOUBLE_EQ(p.x, -100);
        EXPECT_DOUBLE_EQ(p.y, 330);
        ExpectHitBox(p, -105, 325, -95, 335);
    }
}

// A dying record (life state 2) counts as in play: it becomes entering at clock 60, centred at
// (320, 200). A cleared record stays out of play at x 0.
TEST_F(PlayerOps, PlaceForBossMovesOnlyPlayersInPlay) {
    PlayerRecord& in = g_players[0];
    InitPlayer(in, 0, 150);
    in.lifeState = 2;
    PlaceForBoss(in);
    EXPECT_EQ(in.lifeState, 3);
    EXPECT_EQ(in.stateFrame, 60);
    EXPECT_DOUBLE_EQ(in.x, 320);
    EXPECT_DOUBLE_EQ(in.y, 200);
    ExpectHitBox(in, 315, 195, 325, 205);

    PlayerRecord& out = g_players[1];
    ClearPlayer(out);
    PlaceForBoss(out);
    EXPECT_EQ(out.lifeState, 0);
    EXPECT_DOUBLE_EQ(out.x, 0);
}

// With one player, slot 1's life state of 1, set before the reset, is cleared and no second aura
// is made. Aura kind 6 belongs to slot 0 and kind 7 to slot 1.
TEST_F(PlayerOps, NewGamePlacesBothSlotsWithTheirAurasAndTheCompanion) {
    for (int count : {1, 2}) {
        Reset();
        g_game.playerCount = count;
        g_players[1].lifeState = 1;
        ResetPlayersForNewGame();

        EXPECT_DOUBLE_EQ(g_players[0].y, 150);
        EXPECT_EQ(g_players[1].lifeState, count == 2 ? 1 : 0);
        EXPECT_DOUBLE_EQ(g_players[1].y, count == 2 ? 330 : 0);
        EXPECT_EQ(g_effects[0].active, 1);
        EXPECT_EQ(g_effects[0].kind, 6);
        EXPECT_DOUBLE_EQ(g_effects[0].x, 100);
        EXPECT_DOUBLE_EQ(g_effects[0].y, 150);
        EXPECT_EQ(g_effects[1].active, count == 2 ? 1 : 0);
        if (count == 2) {
            EXPECT_EQ(g_effects[1].kind, 7);
            EXPECT_DOUBLE_EQ(g_effects[1].y, 330);
        }
        EXPECT_EQ(g_companion.active, 1);
        EXPECT_EQ(g_companion.mode, 0);
        EXPECT_EQ(g_companion.alpha, 200);
        EXPECT_DOUBLE_EQ(g_companion.x, 50);
        EXPECT_DOUBLE_EQ(g_companion.y, 130);
        // The trail starts gathered at the start position.
        EXPECT_DOUBLE_EQ(g_history[0].x[99], 100);
        EXPECT_DOUBLE_EQ(g_history[0].y[99], 150);
    }
}

// ---- steering ------------------------------------------------------------------------

struct MoveCase {
    // Both x and y set the start position; dx and dy are the expected moves for one step.
    const char* name;
    double x, y;
    bool left, up, right, down;
    double dx, dy;
    int animFrame;  // with stateFrame 7: level 1, climbing 5, diving 9
};

TEST_F(PlayerOps, SteeringMovesWithinTheFieldAxisByAxis) {
    // Each axis of a diagonal move gets 4/√2, about 2.83, so the diagonal step is still 4 long.
    const double diag = 4 / std::sqrt(2.0);
    const MoveCase cases[] = {
        {"right", 300, 200, false, false, true, false, 4, 0, 1},
        {"left and up", 300, 200, true, true, false, false, -diag, -diag, 5},
        {"right and down", 300, 200, false, false, true, true, diag, diag, 9},
        {"left and right cancel", 300, 200, true, false, true, false, 0, 0, 1},
        {"up wins the pose over down", 300, 200, false, true, false, true, 0, 0, 5},
        {"at the right edge only down", 630, 200, false, false, true, true, 0, diag, 9},
        {"corner holds", 630, 420, false, false, true, true, 0, 0, 9},
        {"slides along the left wall", 10, 200, true, true, false, false, 0, -diag, 5},
        {"lands exactly on x 10", 14, 200, true, false, false, false, -4, 0, 1},
        {"lands exactly on y 420", 300, 416, false, false, false, true, 0, 4, 9},
        {"stops short of x 10", 13, 200, true, false, false, false, 0, 0, 1},
        {"lands exactly on x 630", 626, 200, false, false, true, false, 4, 0, 1},
        {"lands exactly on y 10", 300, 14, false, true, false, false, 0, -4, 5},
        {"stops short of y 10", 300, 13, false, true, false, false, 0, 0, 5},
    };
    for (const MoveCase& c : cases) {
        // Buttons from the previous case are released first, and RecomputeHitBox is needed because
        // x is written directly after InitPlayer placed the box.
        ReleaseAllInput();
        PlayerRecord& p = g_players[0];
        InitPlayer(p, 0, c.y);
        p.x = c.x;
        RecomputeHitBox(p);
        // The pose is (stateFrame / 5) % 4, plus 4 when climbing and 8 when diving. Clock 7 gives
        // 1, so level is 1, climbing 5 and diving 9.
        p.stateFrame = 7;
        SetHeld(0, &ButtonMap::left, c.left ? 3 : 0);
        SetHeld(0, &ButtonMap::up, c.up ? 3 : 0);
        SetHeld(0, &ButtonMap::right, c.right ? 3 : 0);
        SetHeld(0, &ButtonMap::down, c.down ? 3 : 0);

        // The field runs from 10 to 630 in x and 10 to 420 in y. A move is dropped only on the
        // axis it would take past a bound: 14 - 4 lands on 10 and is kept, but 13 - 4 would reach
        // 9, so x stays 13.
        StepPlayerMotion(p);
        EXPECT_NEAR(p.x, c.x + c.dx, 1e-12) << c.name;
        EXPECT_NEAR(p.y, c.y + c.dy, 1e-12) << c.name;
        EXPECT_NEAR(p.moveX, c.dx, 1e-12) << c.name;
        EXPECT_NEAR(p.moveY, c.dy, 1e-12) << c.name;
        EXPECT_EQ(p.animFrame, c.animFrame) << c.name;
        EXPECT_NEAR(p.hitX1, c.x + c.dx - 5, 1e-12) << c.name;
        EXPECT_NEAR(p.hitY2, c.y + c.dy + 5, 1e-12) << c.name;
    }
}

// Pad 0's up is ignored; pad 1's down moves the second record from 330 to 334 at speed 4.
TEST_F(PlayerOps, SecondRecordSteersWithItsOwnPad) {
    PlayerRecord& p = g_players[1];
    InitPlayer(p, 1, 330);
    SetHeld(0, &ButtonMap::up, 1);
    SetHeld(1, &ButtonMap::down, 1);
    StepPlayerMotion(p);
    EXPECT_DOUBLE_EQ(p.y, 334);
}

TEST_F(PlayerOps, AnimationCyclesEveryFiveFramesOfTheStateClock) {
    PlayerRecord& p = g_players[0];
    InitPlayer(p, 0, 200);
    // Worked values: 14/5 = 2 gives 2, 243/5 = 48 gives 48 % 4 = 0, and 256/5 = 51 gives 3.
    const int expected[][2] = {{0, 0}, {4, 0}, {5, 1}, {14, 2}, {19, 3}, {20, 0}, {243, 0}, {256, 3}};
    for (const auto& e : expected) {
        p.stateFrame = e[0];
        MovePlayer(p);
        EXPECT_EQ(p.animFrame, e[1]) << "stateFrame " << e[0];
    }
}

TEST_F(PlayerOps, EnteringPlayerFliesInWithoutBoundsUntilFrameSixty) {
    PlayerRecord& p = g_players[0];
    g_game.stageIndex = 0;
    InitPlayer(p, 0, 150);
    EnterStage(p, 150);
    SetHeld(0, &ButtonMap::up, 5);  // ignored while the flight is automatic

    StepPlayerMotion(p);  // no stored motion yet; sets the 3-pixel flight
    EXPECT_DOUBLE_EQ(p.x, -100);
    // The next 59 steps each add 3: -100 + 177 = 77. After 60 steps from clock 1, the clock reads
    // 61.
    for (int i = 0; i < 59; ++i) StepPlayerMotion(p);
    EXPECT_DOUBLE_EQ(p.x, -100 + 3 * 59);
    EXPECT_DOUBLE_EQ(p.y, 150);
    EXPECT_EQ(p.stateFrame, 61);
    EXPECT_DOUBLE_EQ(p.hitX1, p.x - 5);

    StepPlayerMotion(p);  // frame 61: steering replaces the automatic flight
    EXPECT_DOUBLE_EQ(p.y, 146);
    EXPECT_DOUBLE_EQ(p.x, -100 + 3 * 59);
}

// In every life state, a fresh skip press (held count 1) turns formation 2 into 0 and zeroes each
// option's moveFrame. A held count of 2 leaves the formation alone.
TEST_F(PlayerOps, SkipPressSwitchesFormationInEveryLifeStateAndRestartsTheGlide) {
    for (int lifeState : {0, 1, 2, 3}) {
        PlayerRecord& p = g_players[0];
        InitPlayer(p, 0, 150);
        p.lifeState = lifeState;
        p.stateFrame = 5;
        p.formation = 2;
        for (PlayerOption& o : p.options) o.moveFrame = 44;

        SetHeld(0, &ButtonMap::skip, 1);
        StepPlayerMotion(p);
        EXPECT_EQ(p.formation, 0) << "lifeState " << lifeState;
        for (const PlayerOption& o : p.options) EXPECT_EQ(o.moveFrame, 0);

        SetHeld(0, &ButtonMap::skip, 2);  // held, not pressed again
        StepPlayerMotion(p);
        EXPECT_EQ(p.formation, 0);
    }
}

// ---- dying and entering ------------------------------------------------------------

TEST_F(PlayerOps, DeathCostsPowerAndALifeThenReentersAtHeight240) {
    struct Case {
        int power, powerAfter;
    };
    // Death takes 10 power, floored at 0: 25 becomes 15 and 6 becomes 0.
    for (const Case c : {Case{25, 15}, Case{6, 0}}) {
        PlayerRecord& p = g_players[0];
        InitPlayer(p, 0, 150);
        p.power = c.power;
        p.lives = 0;
        p.speed = 6.5;
        p.x = 400;
        SetHeld(0, &ButtonMap::down, 7);
        p.moveY = 4;  // this frame's steering, before the hit
        // A hit found in this frame's test.
        p.lifeState = 2;
        // Life state 2 at clock 0 is the hit frame. That StepLifeState takes the life and power,
        // resets speed from 6.5 to 4, and moves the record at once to (-100, 240) with the clock
        // at 1.
        p.stateFrame = 0;
        StepLifeState(p);
        EXPECT_EQ(p.power, c.powerAfter);
        EXPECT_EQ(p.lives, -1);
        EXPECT_DOUBLE_EQ(p.speed, 4.0);
        EXPECT_DOUBLE_EQ(p.x, -100);
        EXPECT_DOUBLE_EQ(p.y, 240);
        EXPECT_EQ(p.stateFrame, 1);

        // 29 more steps bring the clock to 30 while still dying. The next step switches to
        // entering at clock 1 without taking another life.
        for (int i = 1; i < 30; ++i) StepPlayerMotion(p);
        EXPECT_EQ(p.lifeState, 2);
        EXPECT_EQ(p.stateFrame, 30);
        EXPECT_EQ(p.lives, -1);  // charged once only
        StepPlayerMotion(p);
        EXPECT_EQ(p.lifeState, 3);
        EXPECT_EQ(p.stateFrame, 1);

        // Three entering steps move x from -100 to -94. The first only sets the 3-pixel flight,
        // and the held down button does not change y.
        StepPlayerMotion(p);
        StepPlayerMotion(p);
        StepPlayerMotion(p);
        EXPECT_DOUBLE_EQ(p.x, -94);
        EXPECT_DOUBLE_EQ(p.y, 240);
    }
}

// While entering, blinkCount rises by one each step. At clock 240 the record turns to playing with
// blinkCount 0.
TEST_F(PlayerOps, EnteringBlinksUntilFrame240ThenPlays) {
    PlayerRecord& p = g_players[0];
    InitPlayer(p, 0, 150);
    EnterStage(p, 150);
    p.stateFrame = 238;
    p.blinkCount = 10;
    StepLifeState(p);
    EXPECT_EQ(p.blinkCount, 11);
    EXPECT_EQ(p.stateFrame, 239);
    StepLifeState(p);
    EXPECT_EQ(p.blinkCount, 12);
    EXPECT_EQ(p.stateFrame, 240);
    StepLifeState(p);  // the frame of the change leaves the clock at 240
    EXPECT_EQ(p.lifeState, 1);
    EXPECT_EQ(p.blinkCount, 0);
    EXPECT_EQ(p.stateFrame, 240);
    StepLifeState(p);
    EXPECT_EQ(p.stateFrame, 241);
}

// The first step after boss placement applies the stored moveX of -4 (320 to 316) instead of
// steering. From the second step, the held right button moves it back to 320.
TEST_F(PlayerOps, BossPlacementSteersFromTheSecondFrame) {
    PlayerRecord& p = g_players[0];
    InitPlayer(p, 0, 150);
    p.moveX = -4;  // the last displacement before the boss set-up
    PlaceForBoss(p);
    SetHeld(0, &ButtonMap::right, 9);
    StepPlayerMotion(p);
    EXPECT_DOUBLE_EQ(p.x, 316);
    StepPlayerMotion(p);
    EXPECT_DOUBLE_EQ(p.x, 320);
    EXPECT_EQ(p.lifeState, 3);
}

// ---- history ---------------------------------------------------------------------------

TEST_F(PlayerOps, HistoryKeepsTheNewestPointFirstAndIgnoresTinyMoves) {
    // The newest point goes to index 0 and older ones shift up. A point is recorded only when its
    // squared distance from the newest is above 0.01: 0.1 in x gives 0.01 and is skipped, while
    // 0.11 in y gives 0.0121 and is kept.
    PlayerRecord& p = g_players[0];
    PositionHistory& h = g_history[0];
    p.x = 1;
    p.y = 2;
    RecordHistory(p, h);
    p.x = 5;
    RecordHistory(p, h);
    EXPECT_DOUBLE_EQ(h.x[0], 5);
    EXPECT_DOUBLE_EQ(h.x[1], 1);
    EXPECT_DOUBLE_EQ(h.y[1], 2);
    EXPECT_DOUBLE_EQ(h.x[2], 0);

    p.x = 5.1;  // 0.1 pixel: squared distance 0.01, not above it
    RecordHistory(p, h);
    EXPECT_DOUBLE_EQ(h.x[0], 5);
    EXPECT_DOUBLE_EQ(h.x[1], 1);
    p.y = 2.11;
    RecordHistory(p, h);
    EXPECT_DOUBLE_EQ(h.y[0], 2.11);
    EXPECT_DOUBLE_EQ(h.x[1], 5);

    // A full history drops its oldest point.
    for (int i = 0; i < 150; ++i) {
        p.x = 100 + i;
        RecordHistory(p, h);
    }
    // History holds 100 points. After x runs from 100 to 249, index 0 holds 249 and index 99 holds
    // 249 - 99 = 150.
    EXPECT_DOUBLE_EQ(h.x[0], 249);
    EXPECT_DOUBLE_EQ(h.x[99], 150);
}

}  // namespace
}  // namespace vm::testing
