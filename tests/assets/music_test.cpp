// The music control: its transition table, the course of a whole game, and
// the release of every piece it replaces.
#include <gtest/gtest.h>

#include <string>

#include "core/world.h"
#include "assets/sound.h"
#include "fixture_files.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace vm {
namespace {

// Every piece lasts half a second; the control must loop them.
constexpr int kPieceMs = 500;

// The loaded piece as "name_number", "" when none.
std::string Piece() {
    if (g_sound.bgmHandle < 0) return "";
    return std::string(g_sound.bgmName) + "_" + std::to_string(g_sound.bgmNumber);
}
bool Playing() {
    return plat::CheckSoundMem(g_sound.bgmHandle) == 1;
}

class MusicTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        dat_ = new fixture::DatDir("assets_bgm");
        for (const char* name : {"ttl", "adv", "end"})
            dat_->Sound(std::string("dat/bgm/") + name + "_0.dat", kPieceMs);
        for (int stage = 0; stage <= 6; ++stage) {
            dat_->Sound("dat/bgm/stg_" + std::to_string(stage) + ".dat", kPieceMs);
            dat_->Sound("dat/bgm/boss_" + std::to_string(stage) + ".dat", kPieceMs);
        }
    }
    static void TearDownTestSuite() {
        delete dat_;
        dat_ = nullptr;
    }
    void SetUp() override {
        dat_->Use();
        // Release whatever an earlier test left loaded.
        UpdateMusic(SCENE_GAME_OVER, 0);
        ResetSound();
        g_sound.bgmVolumeStep = 4;
    }
    void TearDown() override {
        UpdateMusic(SCENE_GAME_OVER, 0);
        plat::SetDatDir(VALTMIRE_DAT);
    }

    static fixture::DatDir* dat_;
};

fixture::DatDir* MusicTest::dat_ = nullptr;

constexpr const char* kKept = "stg_1";  // the piece each case starts with

TEST_F(MusicTest, TransitionTable) {
    struct Case {
        int state;
        int scene;
        int stageIndex;
        int next;
        const char* piece;  // "" = none
        bool playing;
    };
    const Case cases[] = {
        // The rows of the table.
        {0, SCENE_TITLE, 0, 1, "ttl_0", false},
        {1, SCENE_MENU, 0, 2, kKept, true},
        {2, SCENE_STORY_LOAD_1, 3, 3, "adv_0", false},
        {2, SCENE_STORY_LOAD_4, 0, 18, "end_0", false},
        {3, SCENE_STORY_1, 0, 4, kKept, true},
        {4, SCENE_STAGE_LOAD, 3, 5, "stg_3", false},
        {4, SCENE_STAGE_LOAD, 6, 5, "stg_6", false},
        {5, SCENE_STAGE, 0, 8, kKept, true},
        {8, SCENE_BOSS_LOAD, 2, 9, "boss_2", false},
        {9, SCENE_BOSS, 0, 2, kKept, true},
        {18, SCENE_STORY_4, 0, 0, kKept, true},
        // Game over from any state.
        {0, SCENE_GAME_OVER, 0, 0, "", false},
        {1, SCENE_GAME_OVER, 0, 0, "", false},
        {2, SCENE_GAME_OVER, 0, 0, "", false},
        {3, SCENE_GAME_OVER, 0, 0, "", false},
        {4, SCENE_GAME_OVER, 0, 0, "", false},
        {5, SCENE_GAME_OVER, 0, 0, "", false},
        {8, SCENE_GAME_OVER, 0, 0, "", false},
        {9, SCENE_GAME_OVER, 0, 0, "", false},
        {18, SCENE_GAME_OVER, 0, 0, "", false},
        // A scene that is not the state's own leaves everything alone.
        {0, SCENE_MENU, 0, 0, kKept, false},
        {1, SCENE_TITLE, 0, 1, kKept, false},
        {1, SCENE_STORY_LOAD_1, 0, 1, kKept, false},
        {2, SCENE_STORY_1, 0, 2, kKept, false},
        {2, SCENE_STAGE_LOAD, 0, 2, kKept, false},
        {3, SCENE_STORY_LOAD_1, 0, 3, kKept, false},
        {4, SCENE_STAGE, 0, 4, kKept, false},
        {5, SCENE_BOSS_LOAD, 0, 5, kKept, false},
        {8, SCENE_STORY_2, 0, 8, kKept, false},
        {8, SCENE_BOSS, 0, 8, kKept, false},
        {9, SCENE_STORY_3, 0, 9, kKept, false},
        {18, SCENE_RESULT, 0, 18, kKept, false},
        {7, SCENE_TITLE, 0, 7, kKept, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", scene " + std::to_string(c.scene));
        LoadMusic("stg", 1);
        ASSERT_GE(g_sound.bgmHandle, 0);
        // Handles are reused, so a replaced piece shows as the count of loaded sounds.
        const int loaded = plat::headless::LoadedSoundCount();
        g_musicState = c.state;
        UpdateMusic(c.scene, c.stageIndex);
        EXPECT_EQ(g_musicState, c.next);
        EXPECT_EQ(Piece(), c.piece);
        EXPECT_EQ(Playing(), c.playing);
        EXPECT_EQ(plat::headless::LoadedSoundCount(), loaded - (c.piece[0] == '\0' ? 1 : 0));
    }
}

TEST_F(MusicTest, UpdateMusicFollowsTheGameState) {
    g_game.scene = SCENE_STAGE_LOAD;
    g_game.stageIndex = 4;
    g_musicState = 4;
    UpdateMusic();
    EXPECT_EQ(Piece(), "stg_4");
    EXPECT_EQ(g_musicState, 5);
    g_game = GameState{};
}

// The scenes a whole game leaves behind, frame by frame, and what plays.
// A frame run by ResetToTitle first puts the music control back to 0.
struct Step {
    int scene;
    int stageIndex;
    bool resetToTitle;
    int state;
    const char* piece;
    bool playing;
    int sleepMs;  // virtual time that passes in this frame
};

// clang-format off
constexpr Step kGame[] = {
    {SCENE_TITLE, 0, true, 1, "ttl_0", false, 16},          // the title itself is silent
    {SCENE_TITLE, 0, false, 1, "ttl_0", false, 16},
    {SCENE_MENU, 0, false, 2, "ttl_0", true, 16},
    {SCENE_CONFIG, 0, false, 2, "ttl_0", true, 1000},       // the menu music goes on
    {SCENE_MENU, 0, false, 2, "ttl_0", true, 16},
    {SCENE_START_GAME, 0, false, 2, "ttl_0", true, 16},
    {SCENE_STORY_LOAD_1, 0, false, 3, "adv_0", false, 16},
    {SCENE_STORY_1, 0, false, 4, "adv_0", true, 1000},
    {SCENE_STAGE_LOAD, 0, false, 5, "stg_0", false, 16},
    {SCENE_STAGE, 0, false, 8, "stg_0", true, 1000},
    {SCENE_STORY_LOAD_2, 0, false, 8, "stg_0", true, 16},   // the stage music plays through the story
    {SCENE_STORY_2, 0, false, 8, "stg_0", true, 1000},
    {SCENE_BOSS_LOAD, 0, false, 9, "boss_0", false, 16},
    {SCENE_BOSS, 0, false, 2, "boss_0", true, 1000},
    {SCENE_STORY_LOAD_3, 0, false, 2, "boss_0", true, 16},  // the boss music plays through the story
    {SCENE_STORY_3, 0, false, 2, "boss_0", true, 1000},
    {SCENE_STAGE_ADVANCE, 0, false, 2, "boss_0", true, 16},
    {SCENE_STORY_LOAD_1, 1, false, 3, "adv_0", false, 16},
    {SCENE_STORY_1, 1, false, 4, "adv_0", true, 16},
    {SCENE_STAGE_LOAD, 1, false, 5, "stg_1", false, 16},
    {SCENE_STAGE, 1, false, 8, "stg_1", true, 16},
    {SCENE_BOSS_LOAD, 1, false, 9, "boss_1", false, 16},
    {SCENE_BOSS, 1, false, 2, "boss_1", true, 16},
    {SCENE_STORY_3, 1, false, 2, "boss_1", true, 16},
    {SCENE_STORY_LOAD_4, 1, false, 18, "end_0", false, 16},
    {SCENE_STORY_4, 1, false, 0, "end_0", true, 1000},
    {SCENE_RESULT, 1, false, 0, "end_0", true, 1000},       // the ending music goes on
    {SCENE_RESET_TO_TITLE, 1, false, 0, "end_0", true, 16},
};
// clang-format on

void RunGame(const char* label) {
    for (const Step& s : kGame) {
        SCOPED_TRACE(std::string(label) + ": scene " + std::to_string(s.scene));
        if (s.resetToTitle) g_musicState = 0;
        UpdateMusic(s.scene, s.stageIndex);
        plat::Sleep(s.sleepMs);
        EXPECT_EQ(g_musicState, s.state);
        EXPECT_EQ(Piece(), s.piece);
        EXPECT_EQ(Playing(), s.playing);
    }
}

TEST_F(MusicTest, AWholeGameCyclesThroughEveryState) {
    RunGame("game");
}

TEST_F(MusicTest, ReplacedPiecesAreReleased) {
    RunGame("first game");
    const int loaded = plat::headless::LoadedSoundCount();
    for (int i = 0; i < 20; ++i) RunGame("later game");
    EXPECT_EQ(plat::headless::LoadedSoundCount(), loaded);
}

TEST_F(MusicTest, GameOverStopsTheStageMusicUntilTheMenu) {
    for (int scene :
         {SCENE_TITLE, SCENE_MENU, SCENE_STORY_LOAD_1, SCENE_STORY_1, SCENE_STAGE_LOAD, SCENE_STAGE})
        UpdateMusic(scene, 0);
    ASSERT_TRUE(Playing());
    const int stageMusic = g_sound.bgmHandle;
    UpdateMusic(SCENE_GAME_OVER, 0);
    EXPECT_EQ(g_sound.bgmHandle, -1);
    EXPECT_EQ(Piece(), "");
    EXPECT_EQ(g_musicState, 0);
    EXPECT_FALSE(plat::headless::SoundLoaded(stageMusic));
    UpdateMusic(SCENE_RESET_TO_TITLE, 0);
    EXPECT_EQ(Piece(), "");
    UpdateMusic(SCENE_TITLE, 0);
    EXPECT_EQ(Piece(), "ttl_0");
    EXPECT_FALSE(Playing());
}

TEST_F(MusicTest, VolumeFollowsTheMusicStep) {
    g_sound.bgmVolumeStep = 2;
    LoadMusic("adv", 0);
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.bgmHandle), 91);
    g_sound.bgmVolumeStep = 0;
    ApplyBgmVolume();
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.bgmHandle), 10);
}

TEST_F(MusicTest, AMissingPieceLeavesNoneLoadedAndTheControlGoesOn) {
    g_musicState = 4;
    UpdateMusic(SCENE_STAGE_LOAD, 9);  // there is no stg_9
    EXPECT_EQ(g_sound.bgmHandle, -1);
    EXPECT_EQ(Piece(), "");
    EXPECT_EQ(g_musicState, 5);
    UpdateMusic(SCENE_STAGE, 9);
    EXPECT_EQ(g_musicState, 8);
}

}  // namespace
}  // namespace vm
