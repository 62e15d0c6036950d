// The content checker against small hand-made stages (one fault each) and
// against the shipped stages, which must pass it.
#include "stage_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using stagecheck::CheckGame;
using stagecheck::CheckStage;
using stagecheck::Finding;
using stagecheck::Problem;
using stagecheck::StageSummary;

// A good enemy line: one puffball at frame 100, no shot, no item.
const char* kHeader = "title\ncolumns\n";
const char* kOneEnemy = "100,58,0,660,200,3,0,-1,1,24,24,-1\n";

// A block map of `rows` empty rows (with a rock bottom row) and `columns`
// columns; `edit` may change cells before it is written.
struct Map {
    int rows, columns;
    std::vector<std::string> cells;
    Map(int r, int c) : rows(r), columns(c), cells(r, std::string(c, ' ')) {
        cells[r - 1] = std::string(c, '#');
    }
    std::string Text() const {
        std::string s;
        for (const std::string& row : cells) s += row + "\n";
        return s + std::string(columns, '#');  // the final line sets the width
    }
};

class StageCheckTest : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::string(VALTMIRE_TEST_TMP) + "/stagecheck_" + info->name();
        fs::remove_all(dir_);
        for (const char* sub : {"blockmat", "stc", "csv"}) fs::create_directories(dir_ + "/" + sub);
        plat::SetDatDir(dir_.c_str());
    }
    void TearDown() override { plat::SetDatDir(nullptr); }

    void Write(const std::string& path, const std::string& text) {
        std::ofstream out(dir_ + "/" + path, std::ios::binary);
        out << text;
    }
    // Stage 5 (1500 frames) with the given files.
    std::vector<Finding> Check(const Map& map, const std::string& stc = "h\nh\n",
                               const std::string& stg = std::string(kHeader) + kOneEnemy) {
        Write("blockmat/stage5.map", map.Text());
        Write("stc/stage_5.stc", stc);
        Write("csv/stage_5.stg", stg);
        StageSummary summary;
        return CheckStage(5, summary);
    }

    static std::vector<Finding> Of(const std::vector<Finding>& all, Problem p) {
        std::vector<Finding> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [p](const Finding& f) { return f.problem == p; });
        return out;
    }

    std::string dir_;
};

std::string Dump(const std::vector<Finding>& all) {
    std::string s;
    for (const Finding& f : all) s += stagecheck::Describe(f) + "\n";
    return s;
}

// ---- the view -----------------------------------------------------------------------

TEST_F(StageCheckTest, ReportsTheFirstFrameTheViewRunsPastTheMapsEnd) {
    // 30 columns = 1200 px. At 1 px a frame the view's left edge is at f - 1
    // in frame f, so its right edge passes 1200 in frame 562.
    const std::vector<Finding> past = Of(Check(Map(12, 30)), Problem::ViewPastEnd);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0].stage, 5);
    EXPECT_EQ(past[0].frame, 562);
    EXPECT_EQ(past[0].column, 30);
}

TEST_F(StageCheckTest, AMapLongEnoughForTheWholeStageHasNoViewReport) {
    // 1500 frames + about 300 after the bosses at 1 px: 1801 + 640 < 2480.
    const std::vector<Finding> found = Check(Map(12, 62));
    EXPECT_TRUE(Of(found, Problem::ViewPastEnd).empty()) << Dump(found);
    EXPECT_TRUE(Of(found, Problem::ViewOffMap).empty()) << Dump(found);
}

TEST_F(StageCheckTest, ReportsTheViewLeavingTheMapUpOrDown) {
    struct Case {
        const char* name;
        const char* stc;
        int rows;
        int frame;  // first frame the view is off the map
    };
    const Case cases[] = {
        // A 12-row map is exactly one view high: one step down is too many.
        {"down from the start", "h\nh\n1,1,1\n", 12, 2},
        // 14 rows = 560 px: 80 px of room below, the 81st step leaves.
        {"down past the room", "h\nh\n1,1,1\n", 14, 82},
        {"up from the start", "h\nh\n10,1,-1\n", 14, 11},
    };
    for (const Case& c : cases) {
        const std::vector<Finding> off = Of(Check(Map(c.rows, 62), c.stc), Problem::ViewOffMap);
        ASSERT_EQ(off.size(), 1u) << c.name;
        EXPECT_EQ(off[0].frame, c.frame) << c.name;
    }
}

// ---- traps --------------------------------------------------------------------------

TEST_F(StageCheckTest, AWallAcrossTheWholeViewIsATrap) {
    Map map(12, 62);
    for (int r = 0; r < 12; ++r) map.cells[r][30] = '#';
    const std::vector<Finding> traps = Of(Check(map), Problem::Trap);
    ASSERT_EQ(traps.size(), 1u);
    // The wall (world x 1200..1240) has swept the whole area (x 10..630) when
    // its left edge, less half a hit box, is left of x 10: scroll x ~1185.
    EXPECT_GT(traps[0].frame, 1150);
    EXPECT_LT(traps[0].frame, 1200);
    EXPECT_NEAR(traps[0].column, 30, 1);
}

TEST_F(StageCheckTest, AWallWithAWayThroughIsNoTrap) {
    struct Case {
        const char* name;
        int gapTop, gapRows;
        char gap;
    };
    const Case cases[] = {
        {"three empty rows", 4, 3, ' '},
        {"a gate of breakable blocks", 4, 3, 'N'},
        {"a turret in the gap", 5, 1, 'E'},
    };
    for (const Case& c : cases) {
        Map map(12, 62);
        for (int r = 0; r < 12; ++r) map.cells[r][30] = '#';
        for (int r = c.gapTop; r < c.gapTop + c.gapRows; ++r) map.cells[r][30] = c.gap;
        const std::vector<Finding> found = Check(map);
        EXPECT_TRUE(Of(found, Problem::Trap).empty()) << c.name << "\n" << Dump(found);
    }
}

TEST_F(StageCheckTest, DivingIntoTheSeaFloorIsATrapButDivingIntoOpenWaterIsNot) {
    // The view sinks 320 px in frames 1..320 over a 20-row map. A floor
    // from row 8 (world y 320) rises on screen to y 0: the players' area
    // (centres from y 10, boxes 10 px) is gone once the floor's top is at
    // screen y 15 or above, 305 px down. A floor from row 16 leaves the
    // bottom third of the view open all the way.
    const std::string dive = "h\nh\n1,1,1\n321,1,0\n";
    Map shallow(20, 62);
    for (int r = 8; r < 20; ++r) shallow.cells[r] = std::string(62, '#');
    const std::vector<Finding> traps = Of(Check(shallow, dive), Problem::Trap);
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_GE(traps[0].frame, 300);
    EXPECT_LE(traps[0].frame, 312);
    EXPECT_EQ(traps[0].row, 7);

    Map deep(20, 62);
    for (int r = 16; r < 20; ++r) deep.cells[r] = std::string(62, '#');
    const std::vector<Finding> found = Check(deep, dive);
    EXPECT_TRUE(Of(found, Problem::Trap).empty()) << Dump(found);
}

// ---- pillars ------------------------------------------------------------------------

TEST_F(StageCheckTest, ReportsPillarsWhoseTravelCellsAreNotEmpty) {
    Map map(12, 62);
    map.cells[10][20] = 'A';  // rises into rows 5..9: clear
    map.cells[10][25] = 'A';
    map.cells[6][25] = '#';  // in the way of the second
    map.cells[0][35] = 'V';  // sinks into rows 1..5: clear
    map.cells[1][40] = 'V';
    map.cells[6][40] = 'N';  // a breakable block is in the way too
    const std::vector<Finding> blocked = Of(Check(map), Problem::PillarBlocked);
    ASSERT_EQ(blocked.size(), 2u) << Dump(blocked);
    EXPECT_EQ(blocked[0].row, 1);
    EXPECT_EQ(blocked[0].column, 40);
    EXPECT_EQ(blocked[1].row, 10);
    EXPECT_EQ(blocked[1].column, 25);
}

// ---- the enemy script --------------------------------------------------------------

TEST_F(StageCheckTest, ReportsEnemyEntriesOutsideTheirTables) {
    struct Case {
        const char* name;
        const char* line;
        Problem problem;
        int frame;
    };
    const Case cases[] = {
        {"movement pattern 73", "200,73,0,660,200,3,0,-1,1,24,24,-1\n", Problem::BadMovePattern, 200},
        {"movement pattern -1", "200,-1,0,660,200,3,0,-1,1,24,24,-1\n", Problem::BadMovePattern, 200},
        {"shot pattern 4", "200,58,0,660,200,3,30,4,1,24,24,-1\n", Problem::BadShotPattern, 200},
        {"item 3", "200,58,0,660,200,3,0,-1,1,24,24,3\n", Problem::BadItem, 200},
        {"spawn frame 0", "0,58,0,660,200,3,0,-1,1,24,24,-1\n", Problem::BadSpawnFrame, 0},
        {"spawn after the stage's 1500 frames", "1501,58,0,660,200,3,0,-1,1,24,24,-1\n",
         Problem::BadSpawnFrame, 1501},
        {"no hit points, no item", "200,58,0,660,200,0,0,-1,1,24,24,-1\n", Problem::NoHitPoints, 200},
        // A trailing comma shifts the next line one column to the right: its
        // entry starts with an empty spawn frame and ends with the width 24
        // in the item column.
        {"a trailing comma", "200,58,0,660,200,3,0,-1,1,24,24,-1,\n300,58,0,660,200,3,0,-1,1,24,24,-1\n",
         Problem::BadItem, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Finding> found =
            Check(Map(12, 62), "h\nh\n", std::string(kHeader) + kOneEnemy + c.line);
        const std::vector<Finding> hits = Of(found, c.problem);
        ASSERT_FALSE(hits.empty()) << c.name << "\n" << Dump(found);
        EXPECT_EQ(hits[0].frame, c.frame) << c.name;
        EXPECT_NE(stagecheck::Describe(hits[0]).find("enemy entry"), std::string::npos) << c.name;
    }
}

TEST_F(StageCheckTest, AGoodEnemyScriptHasNoReports) {
    const std::string stg = std::string(kHeader) + "/ a comment line\n" + kOneEnemy +
                            "1,39,1,560,200,0,30,3,2,40,36,1\n"  // 0 hit points but an item: fine
                            "1500,61,2,660,200,60,80,3,2,44,40,-1\n";
    const std::vector<Finding> found = Check(Map(12, 62), "h\nh\n", stg);
    EXPECT_TRUE(found.empty()) << Dump(found);
}

TEST_F(StageCheckTest, ReportsEnemiesBornInsideRock) {
    Map map(12, 62);
    for (int c = 0; c < 62; ++c) map.cells[9][c] = map.cells[10][c] = '#';
    // Frame 100: scroll x 99; (500, 380) is world (599, 380): row 9, column 14.
    const std::string stg = std::string(kHeader) + "100,39,0,500,380,3,0,-1,1,24,24,-1\n" +
                            "100,58,0,660,380,3,0,-1,1,24,24,-1\n";  // off screen: not reported
    const std::vector<Finding> born = Of(Check(map, "h\nh\n", stg), Problem::BornInRock);
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born[0].frame, 100);
    EXPECT_EQ(born[0].row, 9);
    EXPECT_EQ(born[0].column, 14);
}

TEST_F(StageCheckTest, ReportsMissingFilesAsReadErrors) {
    Write("blockmat/stage5.map", Map(12, 62).Text());
    StageSummary summary;
    const std::vector<Finding> found = CheckStage(5, summary);  // no stc, no stg
    const std::vector<Finding> errors = Of(found, Problem::ReadError);
    ASSERT_EQ(errors.size(), 2u) << Dump(found);
    EXPECT_NE(errors[0].text.find("read error"), std::string::npos);
    EXPECT_NE(errors[1].text.find("read error"), std::string::npos);
}

TEST_F(StageCheckTest, ListsTheMovementPatternsNoStageUses) {
    std::string stg = kHeader;
    for (int p = 0; p < 73; ++p) {
        if (p == 5 || p == 72) continue;
        stg += std::to_string(100 + p) + "," + std::to_string(p) + ",0,660,200,3,0,-1,1,24,24,-1\n";
    }
    Write("blockmat/stage5.map", Map(12, 62).Text());
    Write("stc/stage_5.stc", "h\nh\n");
    Write("csv/stage_5.stg", stg);
    const std::vector<Finding> unused = Of(CheckGame({5}), Problem::UnusedPattern);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_NE(unused[0].text.find(": 5, 72"), std::string::npos) << unused[0].text;
}

// ---- the shipped stages ---------------------------------------------------------------

TEST(ShippedStages, EveryStagePassesTheChecker) {
    plat::SetDatDir(VALTMIRE_DAT);
    std::vector<StageSummary> summaries;
    const std::vector<Finding> found = CheckGame({0, 1, 2, 3, 4, 5, 6}, &summaries);
    plat::SetDatDir(nullptr);
    EXPECT_TRUE(found.empty()) << Dump(found);
    ASSERT_EQ(summaries.size(), 7u);
    const int lengths[] = {8500, 8500, 8500, 8500, 8500, 1500, 1300};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(summaries[k].length, lengths[k]) << "stage " << k;
        EXPECT_GT(summaries[k].enemies, 0) << "stage " << k;
        // Full power needs 15 power items; each stage offers them.
        EXPECT_GE(summaries[k].items[1], 15) << "stage " << k;
    }
}

}  // namespace
