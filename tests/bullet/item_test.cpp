// Items: the drop into the table, the drift to the left, the area they may
// stay in, and the table surviving a new game.
#include "bullet/item.h"

#include <gtest/gtest.h>

#include "core/world.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "platform/platform.h"
#include "screens/front.h"

namespace vm {
namespace {

class ItemTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    static void Move(int frames) {
        for (int i = 0; i < frames; ++i) {
            MoveItems();
            MoveItemBoxes();
        }
    }
};

TEST_F(ItemTest, ADropFillsTheFirstFreeSlot) {
    DropItem(kItemPower, 300.5, 120);
    const Item& it = g_items[0];
    EXPECT_EQ(it.active, 1);
    EXPECT_EQ(it.age, 0);
    EXPECT_EQ(it.kind, kItemPower);
    EXPECT_EQ(it.scale, 1);
    EXPECT_DOUBLE_EQ(it.angle, 0);
    EXPECT_DOUBLE_EQ(it.x, 300.5);
    EXPECT_DOUBLE_EQ(it.y, 120);
    EXPECT_DOUBLE_EQ(it.vx, -2);
    EXPECT_DOUBLE_EQ(it.vy, 0);
    EXPECT_DOUBLE_EQ(it.boxX1, 285.5);
    EXPECT_DOUBLE_EQ(it.boxY1, 105);
    EXPECT_DOUBLE_EQ(it.boxX2, 315.5);
    EXPECT_DOUBLE_EQ(it.boxY2, 135);
    EXPECT_DOUBLE_EQ(it.width, 30);
    EXPECT_DOUBLE_EQ(it.height, 30);
}

TEST_F(ItemTest, DropsGoToTheLowestFreeSlotsAndAFullTableLosesTheDrop) {
    // Kind -1 means the enemy drops nothing.
    DropItem(-1, 100, 100);
    EXPECT_EQ(CountActiveItems(), 0);

    for (int i = 0; i < kItemSlots; ++i) DropItem(i % 3, 100 + i, 100);
    EXPECT_EQ(CountActiveItems(), kItemSlots);
    DropItem(kItemLife, 999, 100);
    for (const Item& it : g_items) EXPECT_NE(it.x, 999);

    // A freed slot in the middle takes the next drop; two drops of one frame
    // go into the free slots in slot order.
    g_items[5].active = 0;
    g_items[11].active = 0;
    DropItem(kItemSpeed, 500, 1);
    DropItem(kItemLife, 501, 2);
    EXPECT_DOUBLE_EQ(g_items[5].x, 500);
    EXPECT_EQ(g_items[5].kind, kItemSpeed);
    EXPECT_DOUBLE_EQ(g_items[11].x, 501);
    EXPECT_EQ(g_items[11].kind, kItemLife);
}

TEST_F(ItemTest, ItemsDriftLeftWithTheirBoxesAndCountTheirAge) {
    DropItem(kItemSpeed, 300, 200);
    MoveItems();
    // The centre moves first; the box follows in its own pass.
    EXPECT_DOUBLE_EQ(g_items[0].x, 298);
    EXPECT_DOUBLE_EQ(g_items[0].boxX1, 285);
    MoveItemBoxes();
    EXPECT_DOUBLE_EQ(g_items[0].boxX1, 283);
    EXPECT_DOUBLE_EQ(g_items[0].boxX2, 313);
    EXPECT_DOUBLE_EQ(g_items[0].boxY1, 185);
    EXPECT_EQ(g_items[0].age, 1);

    Move(9);
    EXPECT_DOUBLE_EQ(g_items[0].x, 280);
    EXPECT_DOUBLE_EQ(g_items[0].y, 200);
    EXPECT_DOUBLE_EQ(g_items[0].boxX1, 265);
    EXPECT_EQ(g_items[0].age, 10);
}

TEST_F(ItemTest, AnItemDroppedAtSixHundredDriftsFor325Frames) {
    DropItem(kItemPower, 600, 200);
    Move(325);
    EXPECT_EQ(g_items[0].active, 1);
    EXPECT_DOUBLE_EQ(g_items[0].x, -50);
    Move(1);
    EXPECT_EQ(g_items[0].active, 0);
    EXPECT_EQ(g_items[0].age, 326);  // the step that removes it still counts
}

TEST_F(ItemTest, TheAreaIncludesMinusFiftyAndExcludesItsFarEdges) {
    struct Case {
        const char* name;
        double x, y, vx, vy;  // the position after the move is (x + vx, y + vy)
        bool stays;
    };
    const Case cases[] = {
        {"x exactly -50", -48, 200, -2, 0, true},      {"x just below -50", -49, 200, -2, 0, false},
        {"x just below 690", 691.5, 200, -2, 0, true}, {"x exactly 690", 692, 200, -2, 0, false},
        {"y exactly -50", 300, -47, 0, -3, true},      {"y just below -50", 300, -47.5, 0, -3, false},
        {"y just below 530", 300, 527, 0, 2.5, true},  {"y exactly 530", 300, 528, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearItems();
        DropItem(kItemSpeed, c.x, c.y);
        g_items[0].vx = c.vx;
        g_items[0].vy = c.vy;
        MoveItems();
        EXPECT_EQ(g_items[0].active, c.stays ? 1 : 0);
    }
}

TEST_F(ItemTest, ANewGameLeavesItemsDriftingButStopsTheEmitters) {
    g_game = GameState{};
    g_game.scene = SCENE_START_GAME;
    g_game.playerCount = 1;
    DropItem(kItemLife, 400, 100);
    StartLifeSparkle(100, 467, 0);
    StartGame();
    EXPECT_EQ(g_items[0].active, 1);
    EXPECT_EQ(CountActiveEmitters(), 0);
    ClearEffects();
    g_game = GameState{};
}

}  // namespace
}  // namespace vm
