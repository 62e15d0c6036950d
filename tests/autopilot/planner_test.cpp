// The autopilot's planner: when a projected box first touches a moving
// player, that the grid finds every box a full scan finds, and what it picks
// with a bullet on its line, an item in reach or an enemy ahead.
#include "autopilot/planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/item.h"
#include "core/world.h"
#include "enemy/enemy.h"
#include "player/player.h"
#include "support/records.h"

namespace vm::autopilot {
namespace {

using testing::Enemy;
using testing::Player;

constexpr int kNever = Planner::kLookAhead + 1;

// A 10 x 10 box centred at (x, y) moving by (vx, vy).
MovingBox Box10(float x, float y, float vx, float vy) {
    return MovingBox{x - 5, y - 5, x + 5, y + 5, vx, vy};
}

struct ContactCase {
    const char* name;
    double x, y;  // player centre
    int dx, dy;
    MovingBox box;
    int expected;
};

// A 10 x 10 hit box at speed 4. In frame t the player has taken t steps and
// the box t - 1; touching edges do not count.
TEST(PlannerContact, FirstTouchOfAMovingBox) {
    const ContactCase cases[] = {
        // Bullet 60 to the right closing at 5: edges 50 apart, the gap closes
        // past 0 after 11 moves.
        {"standing", 300, 200, 0, 0, Box10(360, 200, -5, 0), 12},
        // Flying at it: 9 per frame, 50 covered in the 7th frame.
        {"towards", 300, 200, 1, 0, Box10(360, 200, -5, 0), 7},
        // Flying away at 4 while it closes at 5: not within the look-ahead.
        {"away", 300, 200, -1, 0, Box10(360, 200, -5, 0), kNever},
        // Leaving the line upward: clear by the third step.
        {"up and out", 300, 200, 0, -1, Box10(360, 200, -5, 0), kNever},
        // Already overlapping in the first frame.
        {"inside", 300, 200, 0, 0, Box10(304, 204, 0, 0), 1},
        // Edges exactly touching, never moving: no contact.
        {"edge to edge", 300, 200, 0, 0, Box10(310, 200, 0, 0), kNever},
        // At the right limit the step to the right is refused: the box 16
        // to the right stays out of reach.
        {"held at the limit", 628, 200, 1, 0, Box10(644, 200, 0, 0), kNever},
        // A terrain column scrolling left by 1: edges 20 apart, touching after
        // 21 moves, past the look-ahead; flown into at 4, in the 5th frame.
        {"scrolling wall", 300, 200, 0, 0, MovingBox{325, 0, 365, 400, -1, 0}, kNever},
        {"wall flown into", 300, 200, 1, 0, MovingBox{325, 0, 365, 400, -1, 0}, 5},
        // Diagonal: 4 / sqrt(2) per axis, centres 30 apart on both axes.
        {"diagonal", 300, 200, 1, 1, Box10(330, 230, 0, 0), 8},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        Planner planner(1);
        planner.AddBox(c.box);
        EXPECT_EQ(planner.FirstContact(c.x, c.y, 5, 5, 4, c.dx, c.dy), c.expected);
    }
}

// The same test without the grid: every box, every frame.
int ScanContact(const MovingBox* boxes, int n, double x, double y, double speed, int dx, int dy) {
    const double step = dx != 0 && dy != 0 ? speed / std::sqrt(2.0) : speed;
    for (int t = 1; t <= Planner::kLookAhead; ++t) {
        if (dx != 0 && InsideLimits(x + dx * step, y)) x += dx * step;
        if (dy != 0 && InsideLimits(x, y + dy * step)) y += dy * step;
        for (int i = 0; i < n; ++i) {
            const MovingBox& b = boxes[i];
            const double s = t - 1;
            if (b.x2 + b.vx * s > x - 5 && b.y2 + b.vy * s > y - 5 && b.x1 + b.vx * s < x + 5 &&
                b.y1 + b.vy * s < y + 5) {
                return t;
            }
        }
    }
    return kNever;
}

// Fast bullets crossing many cells, large beams and boxes off the field: the
// grid must never lose one the full scan sees.
TEST(PlannerContact, GridAgreesWithAFullScan) {
    uint32_t state = 12345;
    auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    static MovingBox boxes[600];
    for (int round = 0; round < 20; ++round) {
        Planner planner(7);
        for (MovingBox& b : boxes) {
            const float x = next(-80, 720), y = next(-80, 560);
            const float w = next(2, 12) * (next(0, 1) < 0.05f ? 20.0f : 1.0f);
            b = MovingBox{x - w, y - 4, x + w, y + 4, next(-9, 9), next(-9, 9)};
            planner.AddBox(b);
        }
        for (int k = 0; k < 30; ++k) {
            const double x = next(10, 630), y = next(10, 420);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    ASSERT_EQ(planner.FirstContact(x, y, 5, 5, 4, dx, dy),
                              ScanContact(boxes, 600, x, y, 4, dx, dy))
                        << "round " << round << " at " << x << "," << y << " move " << dx << "," << dy;
                }
            }
        }
    }
}

class PlannerChoice : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        player_ = PlayerRecord{};
        player_.lifeState = 1;
        player_.stateFrame = 10;
        player_.speed = 4;
        player_.hitWidth = player_.hitHeight = 10;
        Player(player_).At(200, 200);
    }
    void TearDown() override { ResetWorld(); }
    PlayerRecord player_{};
};

// A fast bullet straight down the player's line: standing still or flying
// at it is a hit within the look-ahead; the chosen move must stay clear.
TEST_F(PlannerChoice, LeavesTheLineOfAnIncomingBullet) {
    Planner planner(3);
    planner.AddBox(Box10(260, 200, -6, 0));
    ASSERT_LE(planner.FirstContact(200, 200, 7, 7, 4, 0, 0), Planner::kLookAhead);
    const Choice c = planner.Choose(player_, false);
    EXPECT_EQ(planner.FirstContact(200, 200, 7, 7, 4, c.dx, c.dy), kNever) << c.dx << "," << c.dy;
}

// A corridor between two scrolling walls with a wall ahead: the only way out
// is up, through the gap above.
TEST_F(PlannerChoice, FindsTheOnlyGap) {
    Planner planner(3);
    // Floor and wall ahead, moving left with the scroll; open above.
    planner.AddBox(MovingBox{0, 215, 640, 480, -1, 0});
    planner.AddBox(MovingBox{225, 150, 265, 215, -1, 0});
    planner.AddBox(MovingBox{0, 0, 640, 40, -1, 0});
    planner.AddBox(Box10(260, 200, -8, 0));
    planner.AddBox(Box10(140, 200, 8, 0));
    const Choice c = planner.Choose(player_, false);
    EXPECT_EQ(planner.FirstContact(200, 200, 7, 7, 4, c.dx, c.dy), kNever) << c.dx << "," << c.dy;
    EXPECT_EQ(c.dy, -1);
}

TEST_F(PlannerChoice, FliesIntoAnItem) {
    Item& it = g_items[0];
    it = Item{};
    it.active = 1;
    it.x = 200;
    it.y = 320;
    it.vx = -2;
    Planner planner(3);
    const Choice c = planner.Choose(player_, false);
    EXPECT_EQ(c.dy, 1);
}

// Items are not moved in the boss battle: the player flies to where an item
// stands there, not to where its drift would take it in the stage.
TEST_F(PlannerChoice, MeetsADriftingItemAheadOfItInTheStageAndWhereItStandsInTheBattle) {
    Item& it = g_items[0];
    it = Item{};
    it.active = 1;
    it.x = 215;  // drifting left by 2: 28 pixels in the look-ahead, past the player at 200
    it.y = 200;
    it.vx = -2;
    const struct {
        int scene;
        int dx;
    } cases[] = {{SCENE_STAGE, -1}, {SCENE_BOSS, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        g_game.scene = c.scene;
        Planner planner(3);
        planner.Observe();
        EXPECT_EQ(planner.Choose(player_, false).dx, c.dx);
    }
}

struct LineCase {
    const char* name;
    double enemyY;
    int dy;
};

// An enemy ahead: the player moves onto its line, where the shots fly.
TEST_F(PlannerChoice, TakesTheLineOfAnEnemyAhead) {
    const LineCase cases[] = {{"above", 80, -1}, {"below", 330, 1}};
    for (const LineCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        ClearEnemies();
        Enemy(0).At(520, lc.enemyY).Box(20, 20);
        Planner planner(3);
        planner.Observe();
        EXPECT_EQ(planner.Choose(player_, false).dy, lc.dy);
    }
}

// In the boss battle the enemy steps do not run: an enemy and the enemy
// bullets left over from the scrolling part stand where they are. The planner
// sees them as still (deadly only where they stand), and does not take the
// line of an enemy that cannot be shot down there.
TEST_F(PlannerChoice, LeftoverEnemiesStandStillInTheBossBattle) {
    Enemy(2).At(520, 80).Box(20, 20).Moving(-3, 0);
    // A bullet 60 to the right closing at 5: a hit in the 12th frame while it moves.
    Bullet& b = g_enemies[7].shooter.bullets[0];
    PlaceBullet(b, 260, 200, 10, 10);
    b.vx = -5;
    const struct {
        int scene;
        int contact;
    } cases[] = {{SCENE_STAGE, 12}, {SCENE_BOSS, kNever}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        g_game.scene = c.scene;
        Planner planner(3);
        planner.Observe();
        EXPECT_EQ(planner.FirstContact(200, 200, 5, 5, 4, 0, 0), c.contact);
        // Standing on it, the frozen bullet still hits at once.
        EXPECT_EQ(planner.FirstContact(262, 200, 5, 5, 4, 0, 0), 1);
    }
    // Without the bullet: the enemy above is a target in the stage only.
    b.active = 0;
    g_game.scene = SCENE_STAGE;
    Planner stage(3);
    stage.Observe();
    EXPECT_EQ(stage.Choose(player_, false).dy, -1);
    g_game.scene = SCENE_BOSS;
    Planner battle(3);
    battle.Observe();
    EXPECT_NE(battle.Choose(player_, false).dy, -1);
}

// Fire is tapped: down when it was up, up when it was down, so that every
// press fires a volley.
TEST_F(PlannerChoice, TapsFire) {
    Planner planner(3);
    EXPECT_TRUE(planner.Choose(player_, false).shot);
    EXPECT_FALSE(planner.Choose(player_, true).shot);
}

}  // namespace
}  // namespace vm::autopilot
