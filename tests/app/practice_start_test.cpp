// Practice games started from the practice screen, their power and lives,
// and the record of reached stages and boss battles the screen offers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/world.h"
#include "app/scene.h"
#include "assist/assist.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "player/player.h"
#include "practice/practice.h"
#include "replay/replay_file.h"
#include "replay/session.h"
#include "screens/front.h"
#include "screens/records.h"
#include "support/scratch_dir.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

PracticeProgress Reached(const char* stages, const char* bosses) {
    PracticeProgress p;
    for (int i = 0; i < kPracticeStages; ++i) {
        p.stage[i] = stages[i] == '1';
        p.boss[i] = bosses[i] == '1';
    }
    return p;
}

void ExpectSame(const PracticeProgress& got, const PracticeProgress& want, const std::string& what) {
    for (int i = 0; i < kPracticeStages; ++i) {
        EXPECT_EQ(got.stage[i], want.stage[i]) << what << ": stage " << i;
        EXPECT_EQ(got.boss[i], want.boss[i]) << what << ": boss " << i;
    }
}

TEST(PracticeProgressFile, ReadsBackWhatItWrote) {
    const PracticeProgress cases[] = {
        Reached("1000000", "1000000"), Reached("1110000", "1100000"), Reached("1111111", "1111111"),
        Reached("1000001", "1000000"),  // the extra stage reached, its boss not yet
    };
    for (const PracticeProgress& p : cases) {
        const std::string text = FormatPracticeProgress(p);
        ExpectSame(ParsePracticeProgress(text), p, text);
    }
    EXPECT_EQ(FormatPracticeProgress(Reached("1100000", "1000000")),
              "VALTMIRE PRACTICE 1\nstages 1100000\nbosses 1000000\n");
}

TEST(PracticeProgressFile, AnythingElseGivesStageZeroOnly) {
    const PracticeProgress defaults = Reached("1000000", "1000000");
    const std::string good = "VALTMIRE PRACTICE 1\nstages 1110000\nbosses 1100000\n";
    const std::string cases[] = {
        "",
        "VALTMIRE PRACTICE 1\n",
        good.substr(0, good.size() - 1),                           // cut before the last line break
        "VALTMIRE PRACTICE 2\nstages 1110000\nbosses 1100000\n",   // another version
        "VALTMIRE PRACTICE 1\nstages 1112000\nbosses 1100000\n",   // not a flag
        "VALTMIRE PRACTICE 1\nstages 111000\nbosses 1100000\n",    // a digit short
        "VALTMIRE PRACTICE 1\nstages 11100000\nbosses 1100000\n",  // a digit more
        "VALTMIRE PRACTICE 1\nbosses 1100000\nstages 1110000\n",   // lines swapped
        good + "stages 1111111\n",                                 // something after the end
        std::string("VALTMIRE PRACTICE 1\nstages 11\0"
                    "0000\nbosses 1100000\n",
                    49),
        std::string(300, '1'),
    };
    for (const std::string& text : cases) ExpectSame(ParsePracticeProgress(text), defaults, text);
    // Line ends written on another system are still the file.
    ExpectSame(ParsePracticeProgress("VALTMIRE PRACTICE 1\r\nstages 1110000\r\nbosses 1100000\r\n"),
               Reached("1110000", "1100000"), "CR LF");
    // Stage 0 is offered even when the file says otherwise.
    ExpectSame(ParsePracticeProgress("VALTMIRE PRACTICE 1\nstages 0100000\nbosses 0000000\n"),
               Reached("1100000", "1000000"), "stage 0 cleared");
}

// A build layout whose data folder (replays, practice progress) is a scratch folder.
class PracticeFiles : public ::testing::Test {
   protected:
    vmtest::TempDatDir dat_;
    fs::path data_;
    void SetUp() override {
        data_ = vmtest::ScratchDir("practice_data");
        fs::remove_all(data_);
        plat::FileLayout layout = plat::CurrentLayout();
        layout.dataDir = data_.string();
        plat::UseLayout(layout);
        KeepPlayerFiles(true);
        ResetWorld();
        g_practiceProgress = PracticeProgress{};
        dat_.Write("control/sp.cnt", "/EX,S,A\n0,0,1\n");
        dat_.Write("control/extra.cnt", "0\n");
    }
    void TearDown() override {
        KeepPlayerFiles(false);
        ResetWorld();
        g_practiceProgress = PracticeProgress{};
    }
    std::string ProgressFile() const { return ReadFile(data_ / "practice.dat"); }
};

TEST_F(PracticeFiles, OrdinaryGamesRecordTheStagesAndBossesTheyReach) {
    g_game.stageIndex = 2;
    NoteStageReached();
    EXPECT_EQ(ProgressFile(), "VALTMIRE PRACTICE 1\nstages 1010000\nbosses 1000000\n");
    NoteBossReached();
    EXPECT_EQ(ProgressFile(), "VALTMIRE PRACTICE 1\nstages 1010000\nbosses 1010000\n");

    // The next start reads it back.
    g_practiceProgress = PracticeProgress{};
    LoadPracticeProgress();
    ExpectSame(g_practiceProgress, Reached("1010000", "1010000"), "read back");

    // A damaged file is read as stage 0 only and kept aside; the next
    // progress starts a new file.
    std::ofstream(data_ / "practice.dat", std::ios::binary) << "VALTMIRE PRACTICE 1\nstages 10";
    LoadPracticeProgress();
    ExpectSame(g_practiceProgress, Reached("1000000", "1000000"), "damaged");
    EXPECT_EQ(ReadFile(data_ / "practice.dat.bad"), "VALTMIRE PRACTICE 1\nstages 10");
    EXPECT_FALSE(fs::exists(data_ / "practice.dat"));
    g_game.stageIndex = 6;
    NoteStageReached();
    EXPECT_EQ(ProgressFile(), "VALTMIRE PRACTICE 1\nstages 1000001\nbosses 1000000\n");
}

TEST_F(PracticeFiles, APracticeGameRecordsNoProgress) {
    StartPracticeGame(PracticeKind::Stage, 1, 1, -1, -1);
    ResetToTitle();  // the first title visit starts the practice game
    ASSERT_TRUE(PracticeGameRunning());
    g_game.stageIndex = 3;
    NoteStageReached();
    NoteBossReached();
    EXPECT_FALSE(fs::exists(data_ / "practice.dat"));
    ExpectSame(g_practiceProgress, Reached("1000000", "1000000"), "after a practice");
}

TEST_F(PracticeFiles, AReplayBeingWatchedRecordsNoProgress) {
    replay::ReplayData d;
    d.gameVersion = replay::GameVersion();
    replay::BeginPlayback(d, /*stopAtEnd=*/true);
    g_game.stageIndex = 3;
    NoteStageReached();
    NoteBossReached();
    replay::Reset();
    EXPECT_FALSE(fs::exists(data_ / "practice.dat"));
    ExpectSame(g_practiceProgress, Reached("1000000", "1000000"), "after watching a replay");
}

TEST_F(PracticeFiles, ScriptedRunsKeepProgressInMemoryOnly) {
    KeepPlayerFiles(false);
    fs::create_directories(data_);
    std::ofstream(data_ / "practice.dat") << "VALTMIRE PRACTICE 1\nstages 1111111\nbosses 1111111\n";
    LoadPracticeProgress();
    ExpectSame(g_practiceProgress, Reached("1000000", "1000000"), "the player's file is not read");
    g_game.stageIndex = 4;
    NoteStageReached();
    EXPECT_TRUE(g_practiceProgress.stage[4]);
    EXPECT_EQ(ProgressFile(), "VALTMIRE PRACTICE 1\nstages 1111111\nbosses 1111111\n");
}

TEST_F(PracticeFiles, AScreenPracticeStartsWithItsPowerAndLivesAndWritesNoRecords) {
    StartPracticeGame(PracticeKind::Boss, 2, 2, 30, 5);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    ResetToTitle();
    EXPECT_EQ(g_game.scene, SCENE_START_GAME);
    EXPECT_EQ(g_game.stageIndex, 2);
    EXPECT_EQ(g_game.playerCount, 2);
    StartGame();
    EXPECT_EQ(g_game.scene, SCENE_STAGE_LOAD);  // the first story is skipped
    for (const PlayerRecord& p : g_players) {
        EXPECT_EQ(p.power, 30);
        EXPECT_EQ(p.lives, 5);
        EXPECT_EQ(p.continues, 3);
    }

    // Reaching an ending in it changes no record file.
    g_game.stageIndex = 5;
    g_players[0].continues = 3;
    g_game.scene = SCENE_STAGE_ADVANCE;
    StageAdvance();
    g_game.clearFlags[CLEAR_EX] = 1;
    WriteClearFlags();
    EXPECT_EQ(dat_.Read("control/sp.cnt"), "/EX,S,A\n0,0,1\n");
    EXPECT_EQ(dat_.Read("control/extra.cnt"), "0\n");

    // Back at the title the practice is over: the next game from the menu
    // starts as usual.
    ResetToTitle();
    EXPECT_FALSE(PracticeGameRunning());
    g_game.playerCount = 1;
    StartGame();
    EXPECT_EQ(g_game.scene, SCENE_STORY_LOAD_1);
    EXPECT_EQ(g_players[0].power, 0);
    EXPECT_EQ(g_players[0].lives, 3);
}

TEST_F(PracticeFiles, TheExtraStageIsAlwaysPractisedByTwo) {
    StartPracticeGame(PracticeKind::Stage, 6, 1, 0, 1);
    ResetToTitle();
    EXPECT_EQ(g_game.stageIndex, 6);
    EXPECT_EQ(g_game.playerCount, 2);
    StartGame();
    EXPECT_EQ(g_players[1].lifeState, 1);
    EXPECT_EQ(g_players[1].lives, 1);
}

TEST_F(PracticeFiles, PracticeSpeedPacesPracticeGamesOnly) {
    g_assist.practiceSpeed = 50;
    EXPECT_EQ(PacingSpeedPercent(), 100);  // the menu and ordinary games
    StartPracticeGame(PracticeKind::Stage, 0, 1, -1, -1);
    ResetToTitle();
    EXPECT_EQ(PacingSpeedPercent(), 50);
    ResetToTitle();  // the practice game is over
    EXPECT_EQ(PacingSpeedPercent(), 100);
    g_assist = AssistOptions{};
}

}  // namespace
}  // namespace vm
