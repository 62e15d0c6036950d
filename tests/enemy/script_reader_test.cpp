// The enemy script reader against small stage files.
#include <gtest/gtest.h>

#include <string>

#include "enemy/enemy.h"
#include "enemy_fixture.h"
#include "platform/platform.h"
#include "support/temp_dat_dir.h"

namespace vm::testing {
namespace {

const std::string kHeader =
    "spawn,move,graphic,x,y,hp,shot,pattern,spare,height,width,item\n"
    "// second title line, 1,2,3\n";

// One well-formed line whose values all differ, so a shifted column shows.
std::string Line(int spawnFrame) {
    return std::to_string(spawnFrame) + ",47,3,600.5,120.25,10,30,1,7,20,16,2\n";
}

class ScriptReaderTest : public EnemyTest {
   protected:
    void Load(const std::string& body, int stage = 0) {
        dir_.Write("csv/stage_" + std::to_string(stage) + ".stg", body);
        LoadEnemyScript(stage);
    }
    vmtest::TempDatDir dir_;
};

void ExpectLine(const EnemyScriptEntry& e, int spawnFrame) {
    EXPECT_EQ(e.spawnFrame, spawnFrame);
    EXPECT_EQ(e.movePattern, 47);
    EXPECT_EQ(e.graphic, 3);
    EXPECT_EQ(e.x, 600.5);
    EXPECT_EQ(e.y, 120.25);
    EXPECT_EQ(e.hitPoints, 10);
    EXPECT_EQ(e.shotFrame, 30);
    EXPECT_EQ(e.shotPattern, 1);
    EXPECT_EQ(e.spareValue, 7);
    EXPECT_EQ(e.height, 20);  // column 9 is the height,
    EXPECT_EQ(e.width, 16);   // column 10 the width
    EXPECT_EQ(e.dropItem, 2);
}

TEST_F(ScriptReaderTest, HeaderLinesAreSkippedAndEachLineFillsOneEntryInColumnOrder) {
    Load(kHeader + Line(5) + Line(6));
    ExpectLine(g_enemyScript[0], 5);
    ExpectLine(g_enemyScript[1], 6);
    EXPECT_EQ(g_enemyScript[2].spawnFrame, 0);
}

TEST_F(ScriptReaderTest, CarriageReturnsBeforeTheNewlineAreHarmless) {
    Load("a\r\nb\r\n5,47,3,600.5,120.25,10,30,1,7,20,16,2\r\n6,47,3,600.5,120.25,10,30,1,7,20,16,2\r\n");
    ExpectLine(g_enemyScript[0], 5);
    ExpectLine(g_enemyScript[1], 6);
}

TEST_F(ScriptReaderTest, CommentLinesBetweenEntriesAndAfterACommaShiftNothing) {
    Load(kHeader + "// first wave\n" + Line(5) + "// second wave, 9,9,9\n" +
         "6,47,3,600.5,/ the rest of this line is a remark, 99\n120.25,10,30,1,7,20,16,2\n");
    ExpectLine(g_enemyScript[0], 5);
    ExpectLine(g_enemyScript[1], 6);
}

TEST_F(ScriptReaderTest, ASlashRightAfterTheDigitsSwallowsTheNewline) {
    // The 12 and the remark go; column 11 is read again from the next line,
    // whose first value (13) lands there, and the rest of that line moves on
    // to the next entry.
    Load(kHeader + "1,2,3,4,5,6,7,8,9,10,11,12/ remark\n13,14,15\n");
    EXPECT_EQ(g_enemyScript[0].width, 11);
    EXPECT_EQ(g_enemyScript[0].dropItem, 13);
    EXPECT_EQ(g_enemyScript[1].spawnFrame, 14);
    EXPECT_EQ(g_enemyScript[1].movePattern, 15);
}

TEST_F(ScriptReaderTest, ABlankLineCountsAsAnEmptyFieldAndShiftsLaterColumns) {
    Load(kHeader + Line(5) + "\n" + Line(6));
    ExpectLine(g_enemyScript[0], 5);
    const EnemyScriptEntry& e = g_enemyScript[1];
    EXPECT_EQ(e.spawnFrame, 0);  // the blank line
    EXPECT_EQ(e.movePattern, 6);
    EXPECT_EQ(e.graphic, 47);
    EXPECT_EQ(e.x, 3.0);
    EXPECT_EQ(e.dropItem, 16);
    EXPECT_EQ(g_enemyScript[2].spawnFrame, 2);
}

struct ValueCase {
    const char* text;
    int asInt;      // read into column 0
    double asReal;  // read into column 3
};

TEST_F(ScriptReaderTest, ValuesReadLikeAtoiAndSinglePrecisionAtof) {
    const ValueCase cases[] = {
        {"1.5", 1, 1.5},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"  7", 7, 7.0},
        {"-3", -3, -3.0},
        {"12abc", 12, 12.0},
        {"0.1", 0, static_cast<double>(0.1f)},
        {"1e2", 1, 100.0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        Load(kHeader + c.text + ",0,0," + c.text + ",0,0,0,0,0,0,0,0\n");
        EXPECT_EQ(g_enemyScript[0].spawnFrame, c.asInt);
        EXPECT_EQ(g_enemyScript[0].x, c.asReal);
    }
    // 0.1 held in single precision: 0.100000001490116...
    EXPECT_NEAR(static_cast<double>(0.1f), 0.100000001490116, 1e-15);
}

TEST_F(ScriptReaderTest, AByte0xFFEndsTheFileLikeItsEnd) {
    Load(kHeader + Line(5) + "\xFF" + Line(6));
    ExpectLine(g_enemyScript[0], 5);
    EXPECT_EQ(g_enemyScript[1].spawnFrame, 0);
}

TEST_F(ScriptReaderTest, AnEntryCutShortKeepsZerosInTheFieldsTheFileDidNotSupply) {
    // The last value counts even without a final newline.
    Load(kHeader + Line(5) + "9,3,1,50");
    ExpectLine(g_enemyScript[0], 5);
    const EnemyScriptEntry& e = g_enemyScript[1];
    EXPECT_EQ(e.spawnFrame, 9);
    EXPECT_EQ(e.movePattern, 3);
    EXPECT_EQ(e.graphic, 1);
    EXPECT_EQ(e.x, 50.0);
    EXPECT_EQ(e.y, 0.0);
    EXPECT_EQ(e.dropItem, 0);
}

TEST_F(ScriptReaderTest, TheFileEndingInsideACommentOrTheHeaderEndsTheRead) {
    Load(kHeader + Line(5) + "7,/ a remark with no newline");
    ExpectLine(g_enemyScript[0], 5);
    EXPECT_EQ(g_enemyScript[1].spawnFrame, 7);
    EXPECT_EQ(g_enemyScript[1].movePattern, 0);

    Load("only one title line");
    EXPECT_EQ(g_enemyScript[0].spawnFrame, 0);
}

TEST_F(ScriptReaderTest, AFieldLongerThan64CharactersIsCutAndLaterColumnsStayInPlace) {
    Load(kHeader + std::string(100, ' ') + "5,47,3,600.5,120.25,10,30,1,7,20,16,2\n" + Line(6));
    EXPECT_EQ(g_enemyScript[0].spawnFrame, 0);  // only blanks within the first 64
    EXPECT_EQ(g_enemyScript[0].movePattern, 47);
    ExpectLine(g_enemyScript[1], 6);
}

TEST_F(ScriptReaderTest, AtMost400EntriesAreTaken) {
    std::string body = kHeader;
    for (int i = 1; i <= 410; ++i) body += Line(i);
    Load(body);
    ExpectLine(g_enemyScript[0], 1);
    ExpectLine(g_enemyScript[kEnemyScriptEntries - 1], 400);
}

TEST_F(ScriptReaderTest, AShorterSecondScriptLeavesNoStaleEntries) {
    Load(kHeader + Line(5) + Line(6) + Line(7), 0);
    Load(kHeader + Line(9), 1);
    ExpectLine(g_enemyScript[0], 9);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(g_enemyScript[i].spawnFrame, 0);
        EXPECT_EQ(g_enemyScript[i].movePattern, 0);
        EXPECT_EQ(g_enemyScript[i].x, 0.0);
    }
}

TEST_F(ScriptReaderTest, AMissingFileIsReportedAndLeavesNoEnemies) {
    Load(kHeader + Line(5), 0);
    const size_t before = plat::DebugTextLog().size();
    LoadEnemyScript(3);
    ASSERT_EQ(plat::DebugTextLog().size(), before + 1);
    EXPECT_EQ(plat::DebugTextLog().back(), "enemy read error\n");
    EXPECT_EQ(g_enemyScript[0].spawnFrame, 0);

    // An empty file opens: no error, no entries.
    Load("", 4);
    EXPECT_EQ(plat::DebugTextLog().size(), before + 1);
}

TEST_F(ScriptReaderTest, TheStageSetUpReadsTheCurrentStagesFile) {
    dir_.Write("csv/stage_6.stg", kHeader + Line(42));
    g_game.stageIndex = 6;
    LoadEnemyScript();
    ExpectLine(g_enemyScript[0], 42);
}

// ------------------------------------------------------- damaged scripts ---

// A motionless enemy at (100, 100) with the given hit points, spawned in
// frame 1, then one frame of a 200-damage charged shot over it and the
// deaths. Returns its record.
const EnemyRecord& SpawnAndHitOnce(const std::string& hitPoints) {
    ParseEnemyScript(kHeader + "1,39,0,100,100," + hitPoints + ",0,-1,0,20,20,-1\n", g_enemyScript);
    g_game.stageFrame = 1;
    SpawnEnemies();
    const EnemyRecord& e = g_enemies[0];
    g_players[0].chargedShot = Shot().Spanning(0, 0, 200, 200).Damage(200);
    HitEnemies();
    KillEnemies();
    return e;
}

TEST_F(ScriptReaderTest, HitPointsBeyondTheIntRangeNeitherOverflowNorSurviveTheirFirstHit) {
    // Far below zero: the first hit kills, it does not wrap to billions.
    const EnemyRecord& low = SpawnAndHitOnce("-99999999999");
    EXPECT_EQ(low.alive, 0);
    // Far above: held at one thousand million, and a hit takes its damage off.
    Reset();
    const EnemyRecord& high = SpawnAndHitOnce("99999999999");
    EXPECT_EQ(high.alive, 1);
    EXPECT_EQ(high.hitPoints, 1'000'000'000 - 200);
    // Within the range nothing changes.
    Reset();
    const EnemyRecord& tough = SpawnAndHitOnce("999999999");
    EXPECT_EQ(tough.hitPoints, 999'999'999 - 200);
}

TEST_F(ScriptReaderTest, AnEntryAtAPositionThatIsNoNumberIsDroppedAndItsNeighboursStay) {
    const char* bad[] = {"nan", "inf", "-inf", "1e39", "-1e39", "NAN", "infinity"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        for (int column : {3, 4}) {
            std::string line = column == 3 ? std::string("7,47,3,") + text + ",120.25,10,30,1,7,20,16,2\n"
                                           : std::string("7,47,3,600.5,") + text + ",10,30,1,7,20,16,2\n";
            Load(kHeader + Line(5) + line + Line(6));
            ExpectLine(g_enemyScript[0], 5);
            // The dropped entry never spawns: all zeros, frame 0.
            EXPECT_EQ(g_enemyScript[1].spawnFrame, 0);
            EXPECT_EQ(g_enemyScript[1].movePattern, 0);
            ExpectLine(g_enemyScript[2], 6);
        }
    }
    // The largest single-precision values are still positions (the enemy
    // leaves the field at its first step).
    Load(kHeader + "7,47,3,3.4e38,-3.4e38,10,30,1,7,20,16,2\n");
    EXPECT_EQ(g_enemyScript[0].spawnFrame, 7);
    EXPECT_EQ(g_enemyScript[0].x, static_cast<double>(3.4e38f));
}

}  // namespace
}  // namespace vm::testing
