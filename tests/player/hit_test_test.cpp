// The player's hit test: what counts as a touch, what kills, what a death
// costs, and the pick-up of items.
#include <functional>
#include <string>

#include "player/hit_fixture.h"
#include "support/temp_dat_dir.h"

namespace vm::testing {
namespace {

// Rows of a block map padded to `width`, each ended by a line feed, then the
// closing line of `width` characters that sets the columns in use.
std::string MapText(std::initializer_list<std::string> rows, int width) {
    std::string text;
    for (const std::string& row : rows) {
        text += row;
        text.append(static_cast<size_t>(width) - row.size(), ' ');
        text += '\n';
    }
    text.append(static_cast<size_t>(width), ' ');
    return text;
}

class PlayerHitTestTest : public HitTest {
   protected:
    // A map whose row 0, column 20 (world 800..840) is a turret, so it owns
    // a bullet bank, and whose row 3, column 12 (world 480..520 x 120..160)
    // is a plain block; 30 columns, 6 rows.
    void LoadTerrain() {
        dat_.Write("blockmat/stage0.map",
                   MapText({"                    E", "", "", "            #", "", ""}, 30));
        ReadBlockMap(0);
        ASSERT_EQ(g_blockMap.mapColumns, 30);
        ASSERT_EQ(g_blockMap.mapRows, 6);
        ASSERT_NE(TurretBullets(Turret()), nullptr);
    }
    static BlockCell& Turret() { return CellAt(0, 20); }
    vmtest::TempDatDir dat_;
};

// --- what touches ---------------------------------------------------------------

TEST_F(PlayerHitTestTest, OnlyAStrictOverlapIsAHit) {
    // The player's box is 95..105 on both axes.
    struct Case {
        const char* name;
        Box box;
        bool hit;
    };
    const Case cases[] = {
        {"touches the left edge", {85, 95, 95, 105}, false},
        {"touches the right edge", {105, 95, 115, 105}, false},
        {"touches the top edge", {95, 85, 105, 95}, false},
        {"touches the bottom edge", {95, 105, 105, 115}, false},
        {"touches a corner", {105, 105, 115, 115}, false},
        {"overlaps the left edge by a hair", {85, 95, 95.01, 105}, true},
        {"overlaps the bottom edge by a hair", {95, 104.99, 105, 115}, true},
        {"lies inside", {99, 99, 101, 101}, true},
        {"encloses the player", {0, 0, 640, 480}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        PlaceEnemy(7, c.box);
        PlayerHitTest(P1());
        EXPECT_EQ(P1().lifeState, c.hit ? 2 : 1);
    }
}

TEST_F(PlayerHitTestTest, EverySourceUsesTheStrictOverlap) {
    // Terrain is tested with the view scrolled, so a source that forgot the
    // scroll offset misses.
    const double sx = 400;
    const double sy = 40;
    struct Source {
        const char* name;
        std::function<void(Box)> place;  // box in screen coordinates
    };
    const Source sources[] = {
        {"enemy body", [](Box b) { PlaceEnemy(3, b); }},
        {"bullet of a live enemy",
         [](Box b) {
             PlaceEnemy(3, {600, 0, 610, 10});
             PlaceBullet(g_enemies[3].shooter.bullets[9], b);
         }},
        {"block",
         [&](Box b) {
             BlockCell& cell = CellAt(2, 20);
             cell.solid = 1;
             cell.boxX1 = b.x1 + sx;
             cell.boxY1 = b.y1 + sy;
             cell.boxX2 = b.x2 + sx;
             cell.boxY2 = b.y2 + sy;
         }},
        {"turret bullet",
         [&](Box b) {
             PlaceBullet(TurretBullets(Turret())[4], {b.x1 + sx, b.y1 + sy, b.x2 + sx, b.y2 + sy});
         }},
        // The last slot of boss B's last shooter: every bank of both bosses is tested.
        {"boss bullet", [](Box b) { PlaceBullet(g_bosses[1].shooters[3].bullets[999], b); }},
        {"touch-kill boss body", [](Box b) { PlaceBoss(0, b, 1); }},
    };
    struct Placement {
        const char* name;
        Box box;
        bool hit;
    };
    const Placement placements[] = {
        {"touching the right edge", {105, 90, 120, 110}, false},
        {"touching the left edge", {80, 90, 95, 110}, false},
        {"overlapping the right edge", {104, 90, 120, 110}, true},
    };
    for (const Source& s : sources) {
        for (const Placement& at : placements) {
            SCOPED_TRACE(std::string(s.name) + ", " + at.name);
            Reset();
            LoadTerrain();
            CellAt(3, 12).solid = 0;  // only the placed box may touch
            Turret().solid = 0;
            g_scroll.scrollX = sx;
            g_scroll.scrollY = sy;
            s.place(at.box);
            PlayerHitTest(P1());
            EXPECT_EQ(P1().lifeState, at.hit ? 2 : 1);
        }
    }
}

TEST_F(PlayerHitTestTest, BossBulletsKillFromEveryShooterOfBothBosses) {
    struct Case {
        int boss, shooter, slot;
    };
    const Case cases[] = {{0, 0, 0}, {0, 3, 500}, {1, 0, 999}, {1, 2, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "boss " << c.boss << " shooter " << c.shooter << " slot " << c.slot);
        Reset();
        // The bullet kills whatever its boss is doing: a beaten boss's bullets
        // are cleared only at its next attack step.
        g_bosses[c.boss].state = kBossBeaten;
        Bullet& b = g_bosses[c.boss].shooters[c.shooter].bullets[c.slot];
        PlaceBullet(b, {98, 98, 102, 102});
        b.active = 0;  // a free slot does not kill
        PlayerHitTest(P1());
        EXPECT_EQ(P1().lifeState, 1);
        b.active = 1;
        PlayerHitTest(P1());
        EXPECT_EQ(P1().lifeState, 2);
        EXPECT_EQ(CountEffects(5), 2);
        EXPECT_TRUE(Requested(2));
    }
}

TEST_F(PlayerHitTestTest, OnlyAFightingTouchKillBossKillsByContact) {
    struct Case {
        const char* name;
        int state, touchKills;
        bool hit;
    };
    const Case cases[] = {
        {"fighting, touch-kill", kBossFighting, 1, true},
        {"fighting, no touch-kill", kBossFighting, 0, false},
        {"beaten, touch-kill", kBossBeaten, 1, false},
        {"absent, touch-kill", kBossAbsent, 1, false},
        {"empty record, touch-kill", kBossEmpty, 1, false},
    };
    for (const Case& c : cases) {
        for (const int index : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", boss " << index);
            Reset();
            // The extra-stage boss's 100 x 100 box, over the player.
            BossRecord& boss = PlaceBoss(index, {50, 50, 150, 150}, c.touchKills);
            boss.state = c.state;
            PlayerHitTest(P1());
            EXPECT_EQ(P1().lifeState, c.hit ? 2 : 1);
        }
    }
}

TEST_F(PlayerHitTestTest, TerrainIsTestedThroughTheScrollOffset) {
    LoadTerrain();
    // Unscrolled, the player's box lies over empty cells.
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 1);
    // Scrolled by (400, 40) the box is at world 495..505 x 135..145, inside
    // the block at row 3, column 12.
    g_scroll.scrollX = 400;
    g_scroll.scrollY = 40;
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 2);
}

TEST_F(PlayerHitTestTest, OnlyCellsOfTheActiveWindowAreTested) {
    LoadTerrain();
    // A destroyed turret's bullet still kills while its cell is in the
    // window (columns 8..26 with the view at x = 400)...
    Turret().solid = 0;
    Bullet* bank = TurretBullets(Turret());
    g_scroll.scrollX = 400;
    PlaceBullet(bank[0], {490, 90, 510, 110});
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 2);

    // ...but not while its cell lies outside it (columns 0..16 at x = 0).
    InitPlayer(P1(), 0, 100);
    g_scroll.scrollX = 0;
    PlaceBullet(bank[0], {90, 90, 110, 110});
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 1);

    // A view far off the map reads no cell at all.
    g_scroll.scrollX = -1e9;
    g_scroll.scrollY = 1e9;
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 1);
}

TEST_F(PlayerHitTestTest, AGoneEnemyNoLongerKillsButItsBulletsDo) {
    EnemyRecord& e = PlaceEnemy(0, {90, 90, 110, 110});
    e.alive = 0;
    PlaceBullet(e.shooter.bullets[3], {500, 500, 510, 510});
    PlaceBullet(e.shooter.bullets[5], {90, 90, 110, 110});
    e.shooter.bullets[5].active = 0;  // inactive, over the player
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 1);

    PlaceBullet(e.shooter.bullets[8], {100, 100, 101, 101});
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 2);
}

// --- who can be hit -------------------------------------------------------------

TEST_F(PlayerHitTestTest, OnlyAPlayingPlayerPastItsFirstFrameAndNotBlinkingIsHit) {
    struct Case {
        const char* name;
        int lifeState, stateFrame, blinkCount;
        bool hit;
    };
    const Case cases[] = {
        {"playing", 1, 1, 0, true},
        {"playing, state frame 0", 1, 0, 0, false},
        {"playing, blink count left over", 1, 240, 7, false},
        {"entering", 3, 100, 99, false},
        {"dying", 2, 10, 0, false},
        {"out of play", 0, 50, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        PlaceEnemy(0, {90, 90, 110, 110});
        P1().lifeState = c.lifeState;
        P1().stateFrame = c.stateFrame;
        P1().blinkCount = c.blinkCount;
        PlayerHitTest(P1());
        EXPECT_EQ(P1().lifeState, c.hit ? 2 : c.lifeState);
        EXPECT_EQ(CountEffects(5), c.hit ? 2 : 0);
        EXPECT_EQ(Requested(2), c.hit);
    }
}

// --- what a hit does ---------------------------------------------------------------

TEST_F(PlayerHitTestTest, AHitStartsDyingWithTheDeathBurstAndSound) {
    P1().stateFrame = 500;
    PlaceEnemy(0, {90, 90, 110, 110});
    PlayerHitTest(P1());
    EXPECT_EQ(P1().lifeState, 2);
    EXPECT_EQ(P1().stateFrame, 0);
    EXPECT_TRUE(Requested(2));
    // The life itself is taken by the life-state step, not here.
    EXPECT_EQ(P1().lives, 3);

    const Effect* burst[2] = {};
    int n = 0;
    for (const Effect& e : g_effects) {
        if (e.active && n < 2) burst[n++] = &e;
    }
    ASSERT_EQ(n, 2);
    const int blend[2] = {2, 1};  // alpha first, then additive
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Effect& e = *burst[i];
        EXPECT_EQ(e.kind, 5);
        EXPECT_EQ(e.imageGroup, 5);
        EXPECT_EQ(e.frame, 0);
        EXPECT_DOUBLE_EQ(e.scale, 0.4);
        EXPECT_EQ(e.blendKind, blend[i]);
        EXPECT_EQ(e.blendParam, 150);
        EXPECT_EQ(e.lifetime, 120);
        EXPECT_DOUBLE_EQ(e.x, 100);
        EXPECT_DOUBLE_EQ(e.y, 100);
    }
}

TEST_F(PlayerHitTestTest, TwoHitsInOneFrameCostOneLife) {
    P1().power = 25;
    P1().speed = 6;
    PlaceEnemy(0, {90, 90, 110, 110});
    PlaceBullet(g_enemies[1].shooter.bullets[0], {99, 99, 101, 101});
    StepPlayerMotion(P1());
    // Every contact shows its own burst...
    EXPECT_EQ(CountEffects(5), 4);
    // ...but the life-state step of the same frame takes one life.
    EXPECT_EQ(P1().lifeState, 2);
    EXPECT_EQ(P1().stateFrame, 1);
    EXPECT_EQ(P1().lives, 2);
    EXPECT_EQ(P1().power, 15);
    EXPECT_DOUBLE_EQ(P1().speed, 4.0);
}

TEST_F(PlayerHitTestTest, TheTestUsesTheBoxAfterThisFramesMove) {
    // Just right of the player's box; holding right moves it 4 pixels in.
    PlaceEnemy(0, {106, 95, 116, 105});
    SetHeld(0, &ButtonMap::right, 1);
    StepPlayerMotion(P1());
    EXPECT_EQ(P1().lifeState, 2);
    EXPECT_EQ(P1().lives, 2);
}

// --- items ---------------------------------------------------------------------------

TEST_F(PlayerHitTestTest, PickingUpAnItemGivesItsBonusAndSound) {
    struct Case {
        const char* name;
        int kind;
        double speed;
        int power, lives;
        int sound;  // -1 none
    };
    const Case cases[] = {
        {"speed", kItemSpeed, 4.5, 10, 3, 8},
        {"power", kItemPower, 4.0, 14, 3, 7},
        {"life", kItemLife, 4.0, 10, 4, 3},
        {"unknown kind", 5, 4.0, 10, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        P1().power = 10;
        Item& it = PlaceItem(c.kind, 110, 100);  // box 95..125, over the player's right half
        PlayerHitTest(P1());
        EXPECT_EQ(it.active, 0);
        EXPECT_EQ(P1().lifeState, 1);  // an item never kills
        EXPECT_DOUBLE_EQ(P1().speed, c.speed);
        EXPECT_EQ(P1().power, c.power);
        EXPECT_EQ(P1().lives, c.lives);
        for (const int se : {3, 7, 8}) EXPECT_EQ(Requested(se), se == c.sound) << "sound " << se;
        EXPECT_EQ(CountActiveEmitters(), c.kind == kItemLife ? 1 : 0);
    }
}

TEST_F(PlayerHitTestTest, ALifeItemSparklesAtTheNewLifeMarkAndStopsAtSeven) {
    struct Case {
        const char* name;
        int slot;
        int livesBefore, livesAfter;
        double sparkleX;
    };
    const Case cases[] = {
        {"1P, fourth life", 0, 3, 4, 4 * 18 + 22},
        {"2P, seventh life", 1, 6, 7, 276 + 7 * 18 + 22},
        {"1P already at seven", 0, 7, 7, 7 * 18 + 22},
        {"2P with lives below zero", 1, -1, 0, 276 + 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        PlayerRecord& p = g_players[c.slot];
        InitPlayer(p, c.slot, 100);
        p.lives = c.livesBefore;
        PlaceItem(kItemLife, 100, 100);
        PlayerHitTest(p);
        EXPECT_EQ(p.lives, c.livesAfter);
        EXPECT_TRUE(Requested(3));
        const Emitter& em = g_emitters[0];
        ASSERT_EQ(em.active, 1);
        EXPECT_EQ(em.kind, kEmitterLifeSparkle);
        EXPECT_EQ(em.owner, c.slot);
        EXPECT_DOUBLE_EQ(em.x, c.sparkleX);
        EXPECT_DOUBLE_EQ(em.y, 467);
    }
}

TEST_F(PlayerHitTestTest, ABlinkingPlayerLeavesItemsWhereTheyAre) {
    Item& it = PlaceItem(kItemPower, 100, 100);
    P1().lifeState = 3;
    P1().stateFrame = 120;
    P1().blinkCount = 119;
    PlayerHitTest(P1());
    EXPECT_EQ(it.active, 1);
    EXPECT_EQ(P1().power, 0);
    EXPECT_FALSE(Requested(7));

    // Still there when the player can be hit again.
    P1().lifeState = 1;
    P1().stateFrame = 240;
    P1().blinkCount = 0;
    PlayerHitTest(P1());
    EXPECT_EQ(it.active, 0);
    EXPECT_EQ(P1().power, 4);
    EXPECT_TRUE(Requested(7));
}

TEST_F(PlayerHitTestTest, AnItemTouchedOnlyAtItsEdgeStays) {
    Item& it = PlaceItem(kItemSpeed, 120, 100);  // box 105..135: shares the player's right edge
    PlayerHitTest(P1());
    EXPECT_EQ(it.active, 1);
    EXPECT_DOUBLE_EQ(P1().speed, 4.0);
}

}  // namespace
}  // namespace vm::testing
