#include "stage/terrain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "stage/stage_step.h"
#include "stage_fixture.h"

namespace vm {
namespace {

using vmtest::MapText;

class BlockMapReader : public vmtest::StageTest {};
class ControlScriptReader : public vmtest::StageTest {};
class StageTerrainLoad : public vmtest::StageTest {};

// ---- block map: rows, columns and format errors -------------------------------

TEST_F(BlockMapReader, RowsCountLineFeedsAndColumnsTheFinalLine) {
    struct Case {
        std::string text;
        int rows, columns;
    };
    std::string twelveRows;
    for (int i = 0; i < 12; ++i) twelveRows += "##########\n";
    const Case cases[] = {
        {twelveRows + "0123456789", 12, 10},
        {twelveRows, 12, 0},          // ends with a line feed: no columns in use
        {"#####\n#####\n###", 2, 3},  // the final line alone sets the width
        {"", 0, 0},
        {std::string(298, '#') + "\n" + std::string(298, '#'), 1, 298},  // longest lines
        {std::string(99, '\n') + "#", 99, 1},                            // most rows
        {"##\n###\xFF"
         "abc\ndef",
         1, 3},  // 0xFF ends the file
    };
    for (const Case& c : cases) {
        g_blockMap.mapColumns = -1;
        g_blockMap.mapRows = -1;
        LoadMap(c.text);
        EXPECT_EQ(g_blockMap.mapRows, c.rows) << c.text.size();
        EXPECT_EQ(g_blockMap.mapColumns, c.columns) << c.text.size();
    }
}

TEST_F(BlockMapReader, FormatErrorsStopReadingAndKeepThePreviousCounts) {
    const std::string cases[] = {
        "#N\n" + std::string(299, '#') + "\n##",  // a line of 299 cells and its line feed
        "#N\n" + std::string(400, '#'),           // a final line that is too long
        "#N\n" + std::string(99, '\n') + "#",     // a hundredth line feed
    };
    for (const std::string& text : cases) {
        ClearBlockMap();
        LoadMap(MapText({"###"}, 5));
        ASSERT_EQ(g_blockMap.mapRows, 1);
        ASSERT_EQ(g_blockMap.mapColumns, 5);
        ClearBlockMap();
        LoadMap(text);
        EXPECT_EQ(g_blockMap.mapRows, 1) << text.size();
        EXPECT_EQ(g_blockMap.mapColumns, 5) << text.size();
        // The cells read before the error stay.
        EXPECT_EQ(CellAt(0, 1).destructible, 1);
    }
}

TEST_F(BlockMapReader, MissingMapShowsTheMessageBoxAndLeavesNoTerrain) {
    LoadMap(MapText({"#N", "E "}, 4));
    ASSERT_EQ(CellAt(0, 0).solid, 1);
    dat_.Remove("blockmat/stage0.map");
    const size_t before = plat::MessageBoxLog().size();
    LoadStageTerrain();
    EXPECT_EQ(vmtest::BoxesSince(before), std::vector<std::string>{"error: ステージデータが見つかりません"});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_EQ(CellAt(r, c).solid, 0) << r << "," << c;
    }
    EXPECT_EQ(TurretBullets(CellAt(1, 0)), nullptr);
}

// ---- block map: cell kinds ------------------------------------------------------

TEST_F(BlockMapReader, EachCharacterMakesItsKindOfCell) {
    struct Case {
        char ch;
        int solid, destructible, hitPoints, imageType, behaviour, explodeKind;
        double boxY1, boxY2, height;  // box relative to the cell's top (x always 0..40)
        bool pillar;
    };
    const Case cases[] = {
        {' ', 0, 0, 100, 19, 0, 0, 0, 0, 0, false},
        {'#', 1, 0, 100, 0, 0, 0, 0, 40, 40, false},
        {'N', 1, 1, 100, 2, 0, 0, 0, 40, 40, false},
        {'E', 1, 1, 50, 3, 1, 1, 0, 40, 40, false},
        {'A', 1, 0, 100, 1, 3, 0, 0, 240, 240, true},
        {'V', 1, 0, 100, 1, 2, 0, -200, 40, 240, true},
        {'x', 0, 0, 100, 19, 0, 0, 0, 0, 0, false},
        {'t', 0, 0, 100, 19, 0, 0, 0, 0, 0, false},  // lower case is not a block
    };
    for (const Case& k : cases) {
        ClearBlockMap();
        // Row 7, column 3: x0 = 120, y0 = 280.
        LoadMap(std::string(7, '\n') + "   " + k.ch + "\n####");
        const BlockCell& cell = CellAt(7, 3);
        SCOPED_TRACE(std::string(1, k.ch));
        EXPECT_EQ(cell.x, 120);
        EXPECT_EQ(cell.y, 280);
        EXPECT_EQ(cell.solid, k.solid);
        EXPECT_EQ(cell.destructible, k.destructible);
        EXPECT_EQ(cell.hitPoints, k.hitPoints);
        EXPECT_EQ(cell.imageType, k.imageType);
        EXPECT_EQ(cell.behaviour, k.behaviour);
        EXPECT_EQ(cell.explodeKind, k.explodeKind);
        EXPECT_EQ(cell.vx, 0);
        EXPECT_EQ(cell.vy, 0);
        EXPECT_EQ(cell.frame, 0);
        EXPECT_EQ(cell.blendKind, 0);
        if (k.solid) {
            EXPECT_EQ(cell.boxX1, 120);
            EXPECT_EQ(cell.boxX2, 160);
            EXPECT_EQ(cell.boxY1, 280 + k.boxY1);
            EXPECT_EQ(cell.boxY2, 280 + k.boxY2);
            EXPECT_EQ(cell.width, 40);
            EXPECT_EQ(cell.height, k.height);
        }
        EXPECT_EQ(cell.centreX, k.pillar ? 140 : 0);
        EXPECT_EQ(cell.centreY, k.pillar ? 300 : 0);
        // Only turrets carry a bullet bank.
        EXPECT_EQ(TurretBullets(cell) != nullptr, k.behaviour == 1);
    }
}

TEST_F(BlockMapReader, TheThreeRockCharactersGiveIdenticalCells) {
    BlockCell cells[3];
    const char rock[3] = {'T', '#', '_'};
    for (int i = 0; i < 3; ++i) {
        ClearBlockMap();
        LoadMap(std::string("  ") + rock[i] + "\n###");
        cells[i] = CellAt(0, 2);
    }
    EXPECT_EQ(std::memcmp(&cells[0], &cells[1], sizeof(BlockCell)), 0);
    EXPECT_EQ(std::memcmp(&cells[0], &cells[2], sizeof(BlockCell)), 0);
}

TEST_F(BlockMapReader, LineFeedAndEndOfFileTakeACellPositionAsEmptyCells) {
    LoadMap("#\nNN");
    // Row 0: "#" then the line feed at column 1. Row 1: "NN" then the end at column 2.
    EXPECT_EQ(CellAt(0, 1).imageType, 19);
    EXPECT_EQ(CellAt(0, 1).x, 40);
    EXPECT_EQ(CellAt(1, 2).imageType, 19);
    EXPECT_EQ(CellAt(1, 2).x, 80);
    EXPECT_EQ(CellAt(1, 2).y, 40);
    // Beyond the end nothing was written: the cleared zero cell.
    EXPECT_EQ(CellAt(1, 3).imageType, 0);
}

TEST_F(BlockMapReader, EveryTurretGetsABankOfItsOwn) {
    LoadMap(MapText({"EE", " E"}, 3));
    Bullet* a = TurretBullets(CellAt(0, 0));
    Bullet* b = TurretBullets(CellAt(0, 1));
    Bullet* c = TurretBullets(CellAt(1, 1));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // Banks are cleared with the map: a bullet left from a former stage is gone.
    a[4].active = 1;
    EXPECT_EQ(CountActiveTurretBullets(), 1);
    ClearBlockMap();
    LoadMap(MapText({"E"}, 1));
    EXPECT_EQ(CountActiveTurretBullets(), 0);
}

// ---- stage control script -------------------------------------------------------

struct ExpectedEvent {
    int frame;
    double vx, vy;
};

void ExpectEvents(std::initializer_list<ExpectedEvent> expected) {
    int i = 0;
    for (const ExpectedEvent& e : expected) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_stageEvents[i].active, 1);
        EXPECT_EQ(g_stageEvents[i].frame, e.frame);
        EXPECT_EQ(g_stageEvents[i].scrollVX, e.vx);
        EXPECT_EQ(g_stageEvents[i].scrollVY, e.vy);
        ++i;
    }
    for (; i < kStageEvents; ++i) EXPECT_EQ(g_stageEvents[i].active, 0) << i;
}

TEST_F(ControlScriptReader, ReadsSignedIntegersAfterTheTwoHeaderLines) {
    LoadScript("600,9,9\nheader 2\n600,2,0\n1200,1,-1\n  +5, -3 ,x\n7.9,2abc,\n");
    ExpectEvents({{600, 2, 0}, {1200, 1, -1}, {5, -3, 0}, {7, 2, 0}});
}

TEST_F(ControlScriptReader, CommentsDropTheRestOfTheLineAndTheFieldGoesOnInTheNextLine) {
    // Whole comment lines between events are harmless.
    LoadScript("h\nh\n/ first turn\n600,2,0\n/ second\n700,1,0\n");
    ExpectEvents({{600, 2, 0}, {700, 1, 0}});
    // A note after the last value: the third field is taken from the next
    // line, and every later event is shifted by one field.
    LoadScript("h\nh\n600,2,0/ speed up\n700,3,0\n800,1,0\n");
    ExpectEvents({{600, 2, 700}, {3, 0, 800}});
}

TEST_F(ControlScriptReader, EndOfFileEndsReading) {
    struct Case {
        std::string text;
        int activeEvents;
    };
    const Case cases[] = {
        {"h\nh\n600,2,0\n700,1", 1},           // in the middle of an event: it stays inactive
        {"h\nh\n600,2,0\n700,1,/ no end", 1},  // inside a comment
        {"h\nh\n600,2,0\n700,1,0", 2},         // the last line without its line feed still counts
        {"h\nh\n", 0},
        {"only one header line", 0},
    };
    for (const Case& c : cases) {
        LoadScript(c.text);
        int active = 0;
        for (const StageEvent& e : g_stageEvents) active += e.active;
        EXPECT_EQ(active, c.activeEvents) << c.text;
    }
}

TEST_F(ControlScriptReader, FieldsAreCutAtSixtyFourCharacters) {
    // 64 blanks make a whole field (value 0); the "5" after them is the next field.
    LoadScript("h\nh\n" + std::string(64, ' ') + "5,6,7\n8,9\n");
    ExpectEvents({{0, 5, 6}, {7, 8, 9}});
    // A field of exactly 64 characters keeps its separator.
    LoadScript("h\nh\n" + std::string(61, '0') + "600,2,0\n");
    ExpectEvents({{600, 2, 0}});
}

TEST_F(ControlScriptReader, OnlyTheFirstTenEventsAreLoaded) {
    std::string text = "h\nh\n";
    for (int i = 1; i <= 12; ++i) text += std::to_string(i * 100) + "," + std::to_string(i) + ",0\n";
    LoadScript(text);
    for (int i = 0; i < kStageEvents; ++i) {
        EXPECT_EQ(g_stageEvents[i].active, 1);
        EXPECT_EQ(g_stageEvents[i].frame, (i + 1) * 100);
    }
}

TEST_F(ControlScriptReader, MissingScriptPrintsTheErrorAndTheViewKeepsScrollingRight) {
    LoadMap(MapText({"#"}, 30));
    dat_.Remove("stc");
    const size_t before = plat::DebugTextLog().size();
    LoadStageTerrain();
    ASSERT_EQ(plat::DebugTextLog().size(), before + 1);
    EXPECT_EQ(plat::DebugTextLog().back(), "stc read error\n");
    for (int i = 0; i < 50; ++i) StageControlStep();
    EXPECT_EQ(g_scroll.scrollX, 50);
    EXPECT_EQ(g_scroll.scrollY, 0);
    EXPECT_EQ(g_scroll.scrollVX, 1);
    EXPECT_EQ(g_scroll.scrollVY, 0);
}

// ---- stage load -------------------------------------------------------------------

TEST_F(StageTerrainLoad, SetsTheStageLengthCountersAndScrollAndClearsTheOldEvents) {
    struct Case {
        int stageIndex, length;
    };
    const Case cases[] = {{0, 8500}, {4, 8500}, {5, 1500}, {6, 1300}};
    for (const Case& c : cases) {
        dat_.Write("stc/stage_" + std::to_string(c.stageIndex) + ".stc", "h\nh\n1,3,0\n");
        dat_.Write("blockmat/stage" + std::to_string(c.stageIndex) + ".map", "#\n#");
    }
    dat_.Remove("stc/stage_6.stc");
    for (const Case& c : cases) {
        g_game.stageIndex = c.stageIndex;
        g_game.stageFrame = 777;
        g_game.frameClock = 99;
        g_game.stageBrightness = 10;
        g_scroll = ScrollState{50, 60, -3, 2};
        LoadStageTerrain();
        SCOPED_TRACE(c.stageIndex);
        EXPECT_EQ(g_game.stageLength, c.length);
        EXPECT_EQ(g_game.stageFrame, 1);
        EXPECT_EQ(g_game.frameClock, 0);
        EXPECT_EQ(g_game.stageBrightness, 255);
        EXPECT_EQ(g_scroll.scrollX, 0);
        EXPECT_EQ(g_scroll.scrollY, 0);
        EXPECT_EQ(g_scroll.scrollVX, 1);
        EXPECT_EQ(g_scroll.scrollVY, 0);
        // Stage 6 has no script: the previous stage's event is gone.
        EXPECT_EQ(g_stageEvents[0].active, c.stageIndex == 6 ? 0 : 1);
    }
}

}  // namespace
}  // namespace vm
