/*
 * Exercises one frame of the stage step as driven by StageControlStep: timed scroll events, the
 * window of map cells kept active around the screen, turret firing and bullet banks, moving
 * pillars, player shots against blocks, and freeing turret bullets that leave the screen. Each
 * test loads a map through the vmtest::StageTest fixture, sets the global scroll, game and player
 * records, steps, and then inspects cells, bullet banks, effect counts and sound requests. All of
 * this state is global, so tests that loop over cases clear the block map or the effects before
 * each case.
 */
#include "stage/stage_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stage_fixture.h"
#include "support/records.h"

namespace vm {
namespace {

using testing::Shot;
using vmtest::MapText;

// Empty subclasses of the shared fixture that only group the tests by topic.
class StageEvents : public vmtest::StageTest {};
class ActiveWindowTest : public vmtest::StageTest {};
class Turrets : public vmtest::StageTest {};
class Pillars : public vmtest::StageTest {};
class ShotsAgainstBlocks : public vmtest::StageTest {};
class TurretBulletFlight : public vmtest::StageTest {};

// One step of the terrain in a frame of its own (sound requests are per frame).
void Step() {
    // Sound requests would otherwise pile up across frames, and checks such as SeRequested(23)
    // only at frame 60 would then fail in later frames.
    ClearSeRequests();
    StageControlStep();
}

// ---- events ---------------------------------------------------------------------

TEST_F(StageEvents, ApplyInTheFrameTheyNameAndTheLaterEntryWins) {
    g_stageEvents[0] = StageEvent{1, 1, 2, 0};
    g_stageEvents[1] = StageEvent{1, 3, 0, 1};
    g_stageEvents[2] = StageEvent{1, 3, 5, 5};
    g_stageEvents[3] = StageEvent{0, 2, 9, 9};  // not loaded
    // Traced per step. Frame 1 sets the velocity (2, 0), giving (2, 0). Frame 2 keeps it, giving
    // (4, 0). In frame 3 both entries apply and the later (5, 5) wins, giving (9, 5). Frame 4
    // gives (14, 10). The inactive entry at frame 2 is ignored.
    const double expected[][2] = {{2, 0}, {4, 0}, {9, 5}, {14, 10}};
    for (const auto& e : expected) {
        StageControlStep();
        EXPECT_EQ(g_scroll.scrollX, e[0]) << g_game.stageFrame;
        EXPECT_EQ(g_scroll.scrollY, e[1]) << g_game.stageFrame;
    }
    EXPECT_EQ(g_game.stageFrame, 5);
}

TEST_F(StageEvents, AnEventBeforeTheCurrentFrameNeverApplies) {
    g_game.stageFrame = 10;
    // The event's frame 5 is never met counting up from 10, so the default velocity (1, 0) holds:
    // 20 steps give x 20.
    g_stageEvents[0] = StageEvent{1, 5, 3, 3};
    for (int i = 0; i < 20; ++i) StageControlStep();
    EXPECT_EQ(g_scroll.scrollVX, 1);
    EXPECT_EQ(g_scroll.scrollVY, 0);
    EXPECT_EQ(g_scroll.scrollX, 20);
}

// ---- active window --------------------------------------------------------------

TEST_F(ActiveWindowTest, SpansTheScreenWithItsMarginsInsideTheMap) {
    std::string rows;
    for (int r = 0; r < 20; ++r) rows += "\n";
    // Twenty line feeds give 20 rows, and the final line sets the width of 100 columns.
    LoadMap(rows + std::string(100, '#'));  // 20 rows, 100 columns
    struct Case {
        double sx, sy;
        int c0, c1, r0, r1;
    };
    // The cases follow begin = trunc(scroll / 40 - 2), clamped at 0, and end = trunc((scroll +
    // 700) / 40) for columns (+ 500 for rows), clamped at the map size. For example, x 3700 gives
    // 92.5 - 2 = 90 and 110 cut to 100.
    const Case cases[] = {
        {0, 0, 0, 17, 0, 12},         // 700 / 40 = 17.5, 500 / 40 = 12.5
        {119.9, 0, 0, 20, 0, 12},     // 2.9975 - 2 truncates to 0
        {120, 80, 1, 20, 0, 14},      // two cells of margin on the left and top
        {-100, -100, 0, 15, 0, 10},   // before the map: cut at 0
        {3700, 400, 90, 100, 8, 20},  // past the right and bottom ends: cut at the map
        {-750, 0, 0, 0, 0, 12},       // entirely left of the map: no column
    };
    for (const Case& c : cases) {
        g_scroll.scrollX = c.sx;
        g_scroll.scrollY = c.sy;
        const ActiveWindow w = CurrentActiveWindow();
        EXPECT_EQ(w.columnBegin, c.c0) << c.sx;
        EXPECT_EQ(w.columnEnd, c.c1) << c.sx;
        EXPECT_EQ(w.rowBegin, c.r0) << c.sy;
        EXPECT_EQ(w.rowEnd, c.r1) << c.sy;
    }
    // Far beyond the map the window is empty, not out of bounds.
    g_scroll.scrollX = 1e12;
    g_scroll.scrollY = -1e12;
    const ActiveWindow w = CurrentActiveWindow();
    // With begin at or past end, any loop over the window's columns runs zero times.
    EXPECT_GE(w.columnBegin, w.columnEnd);
}

// ---- turrets ----------------------------------------------------------------------

const Bullet* FirstActive(const Bullet* bank) {
    // Returns the lowest active slot of a turret's bank, or null when every slot is free.
    for (int i = 0; i < kTurretBulletSlots; ++i) {
        if (bank[i].active) return &bank[i];
    }
    return nullptr;
}

TEST_F(Turrets, FirstShotInTheFirstActiveFrameAimedFromTheCellCorner) {
    LoadMap(MapText({"", "", "     E"}, 30));  // cell (2, 5): world (200, 80)
    // Zero velocities keep the scroll, and with it the aim, fixed during the step.
    g_scroll = ScrollState{40, 20, 0, 0};
    g_players[0].lifeState = 1;
    g_players[0].x = 100;
    g_players[0].y = 300;
    Step();
    const Bullet* bank = TurretBullets(CellAt(2, 5));
    const Bullet* b = FirstActive(bank);
    ASSERT_EQ(b, &bank[0]);
    // Aim: (player + scroll - cell corner) = (-60, 240).
    const double a = std::atan2(240.0, -60.0);
    EXPECT_DOUBLE_EQ(b->heading, a);
    EXPECT_DOUBLE_EQ(b->vx, 5 * std::cos(a));
    EXPECT_DOUBLE_EQ(b->vy, 5 * std::sin(a));
    // Spawned at the cell centre, then moved once in the same step.
    EXPECT_DOUBLE_EQ(b->x, 220 + b->vx);
    EXPECT_DOUBLE_EQ(b->y, 100 + b->vy);
    // Age 1 marks a bullet fired in this very step, because the firing step also moves it once.
    EXPECT_EQ(b->age, 1);
    EXPECT_DOUBLE_EQ(b->boxX1, b->x - 8);
    EXPECT_DOUBLE_EQ(b->boxY2, b->y + 8);
    EXPECT_EQ(b->width, 16);
    EXPECT_EQ(b->scale, 1.0);
    EXPECT_EQ(b->blendParam, 255);
    // The turret's own frame count advances only in steps where it is inside the window.
    EXPECT_EQ(CellAt(2, 5).frame, 1);

    // The next shot comes 180 active frames later.
    for (int frame = 1; frame < 180; ++frame) {
        Step();
        for (int i = 0; i < kTurretBulletSlots; ++i) {
            // No bullet of age 1 may appear until the 180th active frame.
            ASSERT_FALSE(bank[i].active && bank[i].age == 1) << "fired at frame " << frame;
        }
    }
    Step();
    bool fresh = false;
    for (int i = 0; i < kTurretBulletSlots; ++i) fresh |= bank[i].active && bank[i].age == 1;
    EXPECT_TRUE(fresh);
}

TEST_F(Turrets, AimAtTheOnlyPlayingRecordOtherwiseTheNearerOne) {
    struct Case {
        int state1;
        double x1, y1;
        int state2;
        double x2, y2;
        bool second;
        const char* what;
    };
    // Distances are measured to the corner (200, 80). In the both-play case, 2P is 10² + 10² = 200
    // away and 1P is 100² + 20² = 10400 away. With neither playing, 2P at (0, 0) is 46400 away and
    // 1P is 115600 away. In the tie, both are 100 away and 1P wins.
    const Case cases[] = {
        {1, 100, 100, 0, 190, 90, false, "only 1P plays, though 2P is nearer"},
        {2, -100, 240, 1, 600, 400, true, "only 2P plays"},
        {1, 100, 100, 1, 190, 90, true, "both play: the nearer"},
        {2, -100, 240, 0, 0, 0, true, "neither plays: the nearer, even the empty record"},
        {1, 100, 80, 1, 300, 80, false, "equal distances: 1P"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh cell and bank, so that slot 0 is the shot just fired.
        ClearBlockMap();
        LoadMap(MapText({"", "", "     E"}, 30));  // corner (200, 80)
        g_players[0].lifeState = c.state1;
        g_players[0].x = c.x1;
        g_players[0].y = c.y1;
        g_players[1].lifeState = c.state2;
        g_players[1].x = c.x2;
        g_players[1].y = c.y2;
        BlockCell& cell = CellAt(2, 5);
        // Fired directly without a step, so the bullet stays at the cell centre x 220, unmoved.
        FireTurret(cell);
        const Bullet& b = TurretBullets(cell)[0];
        const double tx = c.second ? c.x2 : c.x1;
        const double ty = c.second ? c.y2 : c.y1;
        EXPECT_DOUBLE_EQ(b.heading, std::atan2(ty - 80, tx - 200)) << c.what;
        EXPECT_EQ(b.x, 220) << c.what;
    }
}

TEST_F(Turrets, ATurretJustRightOfTheScreenFiresBeforeItIsVisible) {
    // Columns 16 (x 640..680) and 17 (x 680..720) of row 3; the window ends
    // before column 17 at scroll 0.
    LoadMap(MapText({"", "", "", std::string(16, ' ') + "EE"}, 30));
    // Freezing the scroll keeps the window at scroll 0 for this step.
    g_scroll.scrollVX = 0;
    Step();
    // Column 16 fired: its first slot was filled and moved once. Spawned at
    // x 660, more than 10 pixels right of the screen, the bullet was freed
    // in the same step.
    const Bullet& shot = TurretBullets(CellAt(3, 16))[0];
    EXPECT_EQ(shot.age, 1);
    EXPECT_EQ(shot.active, 0);
    EXPECT_LT(shot.x, 660);
    EXPECT_EQ(CellAt(3, 16).frame, 1);
    // At scroll 0 the window ends at column 17, which is exclusive, so that turret neither fired
    // nor counted a frame.
    EXPECT_EQ(TurretBullets(CellAt(3, 17))[0].age, 0);
    EXPECT_EQ(CellAt(3, 17).frame, 0);
}

TEST_F(Turrets, OutsideTheWindowATurretAndItsBulletsStandStill) {
    LoadMap(MapText({"", "", "", std::string(20, ' ') + "E"}, 40));  // x 800
    g_scroll.scrollVX = 0;
    BlockCell& cell = CellAt(3, 20);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(cell.frame, 0);
    EXPECT_EQ(FirstActive(TurretBullets(cell)), nullptr);

    // At x 200 the window spans columns 200 / 40 - 2 = 3 up to 900 / 40 = 22, which includes
    // column 20.
    g_scroll.scrollX = 200;  // now inside: fires at once
    Step();
    const Bullet* b = FirstActive(TurretBullets(cell));
    ASSERT_NE(b, nullptr);
    const Bullet before = *b;

    g_scroll.scrollX = 0;  // out again: frozen where it stopped
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_EQ(cell.frame, 1);
    EXPECT_EQ(b->x, before.x);
    EXPECT_EQ(b->age, before.age);
    // The next shot is not due for 180 active frames, so only the existing bullet advances.
    g_scroll.scrollX = 200;  // back: resumes with its own count, no new shot
    Step();
    EXPECT_EQ(cell.frame, 2);
    EXPECT_EQ(b->age, before.age + 1);
}

TEST_F(Turrets, AFullBankFiresNothingUntilASlotIsFree) {
    LoadMap(MapText({"", "", "     E"}, 30));
    g_scroll.scrollVX = 0;
    BlockCell& cell = CellAt(2, 5);
    Bullet* bank = TurretBullets(cell);
    for (int i = 0; i < kTurretBulletSlots; ++i) {
        bank[i] = Bullet{};
        bank[i].active = 1;
        bank[i].age = 100;
        bank[i].x = 300;
        bank[i].y = 200;
    }
    Step();  // frame 0: a shot is due, but there is no room
    // Every slot aged by one shows that the due shot overwrote none of them.
    for (int i = 0; i < kTurretBulletSlots; ++i) EXPECT_EQ(bank[i].age, 101) << i;

    bank[3].active = 0;
    // Setting the count to 180 makes a shot due again, and it takes the lowest free slot, 3.
    cell.frame = 180;
    Step();
    EXPECT_EQ(bank[3].active, 1);
    EXPECT_EQ(bank[3].age, 1);
    EXPECT_EQ(bank[4].age, 102);
}

// ---- pillars ----------------------------------------------------------------------

TEST_F(Pillars, MoveTwoHundredPixelsFromTheSixtiethToTheThreeHundredthFrame) {
    struct Case {
        char ch;
        double direction;
        bool sounds;
    };
    const Case cases[] = {{'V', 1, true}, {'A', -1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(1, k.ch));
        ClearBlockMap();
        ClearEffects();
        LoadMap(MapText({"", "", "", "", "", "", "", "", std::string("  ") + k.ch}, 30));  // cell (8, 2)
        // The fixed scroll (40, 40) puts the world centre (100, 340) on screen at (60, 300).
        g_scroll = ScrollState{40, 40, 0, 0};
        BlockCell& cell = CellAt(8, 2);
        const double y0 = cell.y;
        const double boxY10 = cell.boxY1;
        for (int frame = 0; frame <= 310; ++frame) {
            const int dustBefore = CountEffects(32);
            Step();
            // Moving in steps 60 to 299 spreads the 200 pixels over 240 frames. A dust puff (kind
            // 32) is added in each of those frames, while only 'V' requests the start and stop
            // sounds.
            const bool moving = frame >= 60 && frame < 300;
            ASSERT_EQ(CountEffects(32) - dustBefore, moving ? 1 : 0) << frame;
            ASSERT_EQ(SeRequested(23), k.sounds && frame == 60) << frame;
            ASSERT_EQ(SeRequested(24), k.sounds && frame == 300) << frame;
            if (frame == 60) {
                // The first puff rises at the pillar's fixed centre on screen.
                for (const Effect& e : g_effects) {
                    if (!e.active || e.kind != 32) continue;
                    EXPECT_NEAR(e.x, 100 - 40, 5);
                    EXPECT_NEAR(e.y, 340 - 40, 5);
                }
            }
        }
        EXPECT_NEAR(cell.y - y0, 200 * k.direction, 1e-9);
        EXPECT_NEAR(cell.boxY1 - boxY10, 200 * k.direction, 1e-9);
        EXPECT_EQ(cell.vy, 0);
        // The centre stays where the pillar was loaded, even after it has moved.
        EXPECT_EQ(cell.centreY, 340);
    }
}

// ---- shots against blocks ---------------------------------------------------------

// Cell (3, 12) covers world x 480..520, y 120..160; with the view at x 400 it
// is on screen at x 80..120.
class BlockTarget : public ShotsAgainstBlocks {
   protected:
    // Scroll velocity zero keeps the cell at screen x 80..120 for the whole step.
    BlockCell& Load(char ch) {
        LoadMap(MapText({"", "", "", std::string(12, ' ') + ch}, 30));
        g_scroll = ScrollState{400, 0, 0, 0};
        return CellAt(3, 12);
    }
};

TEST_F(BlockTarget, EveryShotTouchingInTheSameFrameCountsEvenPastZero) {
    BlockCell& cell = Load('N');
    for (int i = 0; i < 10; ++i) g_players[0].shots[i] = Shot(100, 140).Box(32, 16).Damage(10);
    g_players[0].shots[10] = Shot(64, 140).Box(32, 16).Damage(10);  // right edge at 80: only touches
    g_players[0].optionShots[0] = Shot(100, 150).Box(30, 30).Damage(10);
    g_players[1].shots[0] = Shot(110, 130).Box(32, 16).Damage(10);
    Step();
    // Twelve overlapping shots of 10 each take the block from 100 to 100 - 120 = -20. The shot
    // whose edge only touches x 80 is not counted.
    EXPECT_EQ(cell.hitPoints, -20);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g_players[0].shots[i].active, 0) << i;
    EXPECT_EQ(g_players[0].shots[10].active, 1);
    EXPECT_EQ(g_players[0].optionShots[0].active, 0);
    EXPECT_EQ(g_players[1].shots[0].active, 0);
    EXPECT_EQ(CountEffects(30), 12);  // a hit spark per shot
    EXPECT_TRUE(SeRequested(19));
    // Destroyed in the same step: the break sound and debris at its corner.
    EXPECT_EQ(cell.solid, 0);
    EXPECT_TRUE(SeRequested(17));
    // Sound 6 belongs to a turret's destruction, which the next test shows; a plain block gives
    // sound 17 instead.
    EXPECT_FALSE(SeRequested(6));
    EXPECT_EQ(CountEffects(33), 5);
    for (const Effect& e : g_effects) {
        if (!e.active || e.kind != 33) continue;
        EXPECT_NEAR(e.x, 80, 5);
        EXPECT_NEAR(e.y, 120, 5);
    }
}

TEST_F(BlockTarget, ATurretTakesFiveSingleShots) {
    BlockCell& cell = Load('E');
    for (int hit = 1; hit <= 5; ++hit) {
        // Shots hitting a block are removed, so the shot is re-armed before every step. At 50 hit
        // points, the turret breaks on the fifth hit.
        g_players[0].shots[0] = Shot(100, 140).Box(32, 16).Damage(10);
        Step();
        EXPECT_EQ(cell.solid, hit < 5 ? 1 : 0) << hit;
    }
    EXPECT_TRUE(SeRequested(6));
    EXPECT_FALSE(SeRequested(17));
    EXPECT_EQ(CountEffects(0), 1);  // the large explosion
    EXPECT_EQ(CountEffects(1), 2);
    // Its bullet (fired in the first frame) flies on.
    EXPECT_NE(FirstActive(TurretBullets(cell)), nullptr);
    Step();
    EXPECT_NE(FirstActive(TurretBullets(cell)), nullptr);
}

TEST_F(BlockTarget, TheChargedShotBreaksABlockInOneFrameAndFliesOn) {
    BlockCell& cell = Load('N');
    g_players[0].chargedShot = Shot(100, 140).Box(200, 200).Damage(100);
    Step();
    EXPECT_EQ(cell.solid, 0);
    EXPECT_EQ(g_players[0].chargedShot.active, 1);
    EXPECT_TRUE(SeRequested(19));
    // The charged shot still requests the hit sound but adds no spark, unlike ordinary shots.
    EXPECT_EQ(CountEffects(30), 0);  // no spark
}

TEST_F(BlockTarget, RockStopsShotsWithoutDamageButLetsChargedShotsAndAnchorsPass) {
    BlockCell& cell = Load('#');
    g_players[0].shots[0] = Shot(100, 140).Box(32, 16).Damage(10);
    g_players[0].optionShots[5] = Shot(90, 125).Box(30, 30).Damage(3);
    g_players[0].chargedShot = Shot(100, 140).Box(200, 200).Damage(100);
    g_players[1].shots[0] = Shot(100, 140).Box(32, 16).Damage(10);
    g_players[1].shots[1] = Shot(100, 140).Box(100, 100).Damage(50).Anchored();
    g_players[1].chargedShot = Shot(100, 140).Box(20, 20).Damage(200);
    Step();
    EXPECT_EQ(g_players[0].shots[0].active, 0);
    EXPECT_EQ(g_players[0].optionShots[5].active, 0);
    EXPECT_EQ(g_players[1].shots[0].active, 0);
    EXPECT_EQ(g_players[0].chargedShot.active, 1);
    EXPECT_EQ(g_players[1].shots[1].active, 1);
    EXPECT_EQ(g_players[1].chargedShot.active, 1);
    // One spark for each stopped shot: 1P's shot, 1P's option shot and 2P's shot.
    EXPECT_EQ(CountEffects(30), 3);
    EXPECT_FALSE(SeRequested(19));
    EXPECT_EQ(cell.hitPoints, 100);
    EXPECT_EQ(cell.solid, 1);
}

// ---- turret bullets ---------------------------------------------------------------

TEST_F(TurretBulletFlight, FreedOnlyMoreThanTenPixelsOutsideTheScreen) {
    // A destroyed turret (cell 5, 12) whose bullets fly on; view at (400, 100).
    LoadMap(MapText({"", "", "", "", "", std::string(12, ' ') + "E"}, 30));
    BlockCell& cell = CellAt(5, 12);
    // A destroyed turret keeps its bank, so the bullets are still stepped.
    cell.solid = 0;
    g_scroll = ScrollState{400, 100, 0, 0};
    struct Case {
        double x, y;  // where the step leaves the bullet
        bool freed;
    };
    const Case cases[] = {
        {390, 200, false}, {389.9, 200, true}, {1050, 200, false}, {1050.1, 200, true},
        {500, 90, false},  {500, 89.9, true},  {500, 590, false},  {500, 590.1, true},
    };
    Bullet* bank = TurretBullets(cell);
    for (const Case& c : cases) {
        Bullet& b = bank[0];
        b = Bullet{};
        // Placed one move back, so the step's move by (2, -1) leaves it exactly at (x, y) before
        // the bounds check.
        PlaceBullet(b, c.x - 2, c.y + 1, 16, 16);
        b.vx = 2;
        b.vy = -1;
        Step();
        EXPECT_EQ(b.active == 0, c.freed) << c.x << ", " << c.y;
        EXPECT_NEAR(b.x, c.x, 1e-9);
        EXPECT_EQ(b.age, 1);
        // The box is checked only for kept bullets, where it is centred on the moved position with
        // a half size of 8.
        if (!c.freed) {
            EXPECT_NEAR(b.boxX1, c.x - 8, 1e-9);
            EXPECT_NEAR(b.boxY1, c.y - 8, 1e-9);
        }
    }
}

}  // namespace
}  // namespace vm
