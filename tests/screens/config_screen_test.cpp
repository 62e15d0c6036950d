// The configuration screen: its rows, the held-button swaps, the volume
// steps, saving, leaving, and the keys screen it opens.
#include "screens/config_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "assist/assist.h"
#include "support/config_settings.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

using vmtest::BoxesSince;
using namespace testing;  // the fixture, the rows and the settings

TEST_F(ConfigTest, HeldButtonTakesTheRowAndSwapsWithItsOwner) {
    struct Case {
        const char* name;
        int row;
        int pad;
        int bit;
        int shot1, skip1, pause1, shot2, skip2, pause2;  // pending afterwards
        int rapid1 = 7, rapid2 = 7;
    };
    const Case cases[] = {
        {"row 0 takes skip's button", 0, 0, 6, 6, 4, 10, 4, 6, 10},
        {"row 1 takes pause's button", 1, 0, 10, 4, 10, 6, 4, 6, 10},
        {"row 4 takes shot's button", 4, 0, 4, 10, 6, 4, 4, 6, 10},
        {"row 0 takes a free button", 0, 0, 15, 15, 6, 10, 4, 6, 10},
        {"row 2 uses pad 1", 2, 1, 6, 4, 6, 10, 6, 4, 10},
        {"row 3 swaps with the second pause", 3, 1, 10, 4, 6, 10, 4, 10, 6},
        {"pad 1 does not change row 0", 0, 1, 6, 4, 6, 10, 4, 6, 10},
        {"directions are not buttons", 0, 0, 2, 4, 6, 10, 4, 6, 10},
        {"row 0 takes rapid fire's button", 0, 0, 7, 7, 6, 10, 4, 6, 10, 4, 7},
        {"row 5 (rapid fire) takes a free button", 5, 0, 13, 4, 6, 10, 4, 6, 10, 13, 7},
        {"row 5 swaps with the first shot", 5, 0, 4, 7, 6, 10, 4, 6, 10, 4, 7},
        {"row 6 uses pad 1 and swaps with its shot", 6, 1, 4, 4, 6, 10, 7, 6, 10, 7, 4},
        {"pad 0 does not change row 6", 6, 0, 13, 4, 6, 10, 4, 6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        plat::headless::SetPadConnected(0, true);
        plat::headless::SetPadConnected(1, true);
        g_configScreen.cursor = c.row;
        plat::headless::SetPadBit(c.pad, c.bit, true);
        for (int frame = 0; frame < 3; ++frame) {  // holding on changes nothing more
            Frame();
            const ConfigScreen& s = g_configScreen;
            EXPECT_EQ(s.pendingShot1, c.shot1);
            EXPECT_EQ(s.pendingSkip1, c.skip1);
            EXPECT_EQ(s.pendingPause1, c.pause1);
            EXPECT_EQ(s.pendingShot2, c.shot2);
            EXPECT_EQ(s.pendingSkip2, c.skip2);
            EXPECT_EQ(s.pendingPause2, c.pause2);
            EXPECT_EQ(s.pendingRapid1, c.rapid1);
            EXPECT_EQ(s.pendingRapid2, c.rapid2);
        }
        // Nothing reaches the live map before saving or leaving.
        EXPECT_EQ(g_buttonMap[0].shot, 4);
        EXPECT_EQ(g_buttonMap[1].skip, 6);
        plat::headless::SetPadBit(c.pad, c.bit, false);
    }
}

TEST_F(ConfigTest, TwoHeldButtonsApplyInAscendingOrder) {
    plat::headless::SetPadConnected(0, true);
    plat::headless::SetPadBit(0, 10, true);
    plat::headless::SetPadBit(0, 6, true);
    Frame();
    // 6 first (skip takes 4), then 10 (pause takes 6): the higher index stays.
    EXPECT_EQ(g_configScreen.pendingShot1, 10);
    EXPECT_EQ(g_configScreen.pendingSkip1, 4);
    EXPECT_EQ(g_configScreen.pendingPause1, 6);
}

TEST_F(ConfigTest, ButtonRowsNeedAConnectedPad) {
    // Shift and Escape merge into indices 6 and 10 even without a pad.
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, true);
    plat::headless::SetKey(plat::KEY_INPUT_A, true);
    for (int row = 0; row < kButtonRows; ++row) {
        g_configScreen.cursor = row;
        Frame();
        EXPECT_EQ(PendingSettings(), (Settings{4, 6, 4, 6, 10, 2, 1})) << "row " << row;
    }
    plat::headless::SetPadConnected(1, true);
    g_configScreen.cursor = 0;
    Frame();
    EXPECT_EQ(g_configScreen.pendingShot1, 6);
}

TEST_F(ConfigTest, CursorMovesAndWraps) {
    struct Case {
        int from;
        int keyA, keyB;  // keyB 0 = none
        int to;
    };
    const Case cases[] = {
        {0, plat::KEY_INPUT_UP, 0, kReturnRow},
        {kReturnRow, plat::KEY_INPUT_DOWN, 0, 0},
        {3, plat::KEY_INPUT_I, 0, 2},
        {3, plat::KEY_INPUT_K, 0, 4},
        {5, plat::KEY_INPUT_UP, plat::KEY_INPUT_DOWN, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        g_configScreen.cursor = c.from;
        plat::headless::SetKey(c.keyA, true);
        if (c.keyB) plat::headless::SetKey(c.keyB, true);
        Frame();
        EXPECT_EQ(g_configScreen.cursor, c.to);
        EXPECT_TRUE(SeRequested(18));
        Frame();  // still held: no second move
        EXPECT_EQ(g_configScreen.cursor, c.to);
        EXPECT_FALSE(SeRequested(18));
        plat::headless::ReleaseAll();
        Frame();
    }
}

TEST_F(ConfigTest, VolumeRowsStepWithinZeroToFour) {
    g_configScreen.cursor = kBgmRow;
    g_sound.bgmVolumeStep = 3;
    Tap(plat::KEY_INPUT_L);  // the second player's right
    EXPECT_EQ(g_sound.bgmVolumeStep, 4);
    Tap(plat::KEY_INPUT_RIGHT);
    EXPECT_EQ(g_sound.bgmVolumeStep, 4);
    g_configScreen.cursor = kSeRow;
    g_sound.seVolumeStep = 1;
    Tap(plat::KEY_INPUT_J);  // the second player's left
    EXPECT_EQ(g_sound.seVolumeStep, 0);
    Tap(plat::KEY_INPUT_LEFT);
    EXPECT_EQ(g_sound.seVolumeStep, 0);
    EXPECT_EQ(g_sound.bgmVolumeStep, 4);
}

// A volume change is heard only once shot is pressed on its row.
TEST_F(ConfigTest, ShotOnAVolumeRowAppliesTheStep) {
    // A tiny silent WAV stands in for the sounds.
    std::string wav = "RIFF";
    auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&wav](uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    const uint32_t samples = 64;
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    wav += "data";
    put32(samples * 2);
    wav += std::string(samples * 2, '\0');
    dat_.Write("se/t.wav", wav);
    g_sound.seHandle[0] = plat::LoadSoundMem("dat/se/t.wav", 3, -1);
    g_sound.bgmHandle = plat::LoadSoundMem("dat/se/t.wav", 3, -1);
    ASSERT_NE(g_sound.seHandle[0], -1);
    ASSERT_NE(g_sound.bgmHandle, -1);
    plat::ChangeVolumeSoundMem(1, g_sound.seHandle[0]);
    plat::ChangeVolumeSoundMem(1, g_sound.bgmHandle);

    g_configScreen.cursor = kSeRow;
    g_sound.seVolumeStep = 1;
    Tap(plat::KEY_INPUT_RIGHT);
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.seHandle[0]), 1);
    Tap(plat::KEY_INPUT_Z);
    EXPECT_TRUE(SeRequested(9));
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.seHandle[0]), VolumeFor(2, SeBaseVolume(0)));

    g_configScreen.cursor = kBgmRow;
    g_sound.bgmVolumeStep = 3;
    Tap(plat::KEY_INPUT_LEFT);
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.bgmHandle), 1);
    Tap(plat::KEY_INPUT_S);
    EXPECT_EQ(plat::headless::SoundVolume(g_sound.bgmHandle), VolumeFor(2, 255));

    plat::DeleteSoundMem(g_sound.seHandle[0]);
    plat::DeleteSoundMem(g_sound.bgmHandle);
    ResetSound();
}

TEST_F(ConfigTest, SaveRowAppliesAndWritesOnAnyLiveShotSkipOrPause) {
    const int keys[] = {plat::KEY_INPUT_Z, plat::KEY_INPUT_ESCAPE, plat::KEY_INPUT_LSHIFT,
                        plat::KEY_INPUT_S, plat::KEY_INPUT_Q,      plat::KEY_INPUT_A};
    for (int key : keys) {
        SCOPED_TRACE("key " + std::to_string(key));
        dat_.Remove(kConfigFile);
        SetDefaultButtonMaps();
        g_configScreen.pendingShot1 = 6;
        g_configScreen.pendingSkip1 = 4;
        g_configScreen.pendingPause2 = 11;
        g_configScreen.cursor = kSaveRow;
        Tap(key);
        EXPECT_EQ(dat_.Read(kConfigFile), std::string(kHeader) + "6,4,4,6,10,2,1\n");
        EXPECT_EQ(g_buttonMap[0].shot, 6);
        EXPECT_EQ(g_buttonMap[0].skip, 4);
        EXPECT_EQ(g_buttonMap[1].pause, 11);
        EXPECT_TRUE(SeRequested(9));
        EXPECT_EQ(g_game.scene, SCENE_CONFIG);
        Frame();
    }
    // Button 2 (X) is no live entry: no save.
    dat_.Remove(kConfigFile);
    Tap(plat::KEY_INPUT_X);
    EXPECT_FALSE(dat_.Exists(kConfigFile));
}

TEST_F(ConfigTest, ReturnRowAppliesWithoutSavingAndGoesToTheMenu) {
    plat::headless::SetPadConnected(1, true);
    g_configScreen.pendingShot2 = 8;
    g_configScreen.cursor = kReturnRow;
    Tap(plat::KEY_INPUT_UP);  // moving onto the row does not leave
    Tap(plat::KEY_INPUT_DOWN);
    ASSERT_EQ(g_game.scene, SCENE_CONFIG);
    plat::headless::SetPadBit(1, 15, true);  // button 12 of the second pad
    Frame();
    EXPECT_EQ(g_game.scene, SCENE_MENU);
    EXPECT_EQ(g_configScreen.cursor, 0);
    EXPECT_EQ(g_buttonMap[1].shot, 8);
    EXPECT_TRUE(SeRequested(9));
    EXPECT_FALSE(dat_.Exists(kConfigFile));
}

// The keyboard's pause key leaves from any row but the save row (where it
// saves), like the return row: the pending buttons applied, nothing saved.
// A pad's pause button on a button row is still a button for that row.
TEST_F(ConfigTest, EscapeLeavesFromAnyRowLikeTheReturnRow) {
    for (int row : {0, 6, kBgmRow, kSeRow, kKeysRow, kReturnRow}) {
        SCOPED_TRACE("row " + std::to_string(row));
        g_game.scene = SCENE_CONFIG;
        g_configScreen.cursor = row;
        g_configScreen.pendingShot2 = 8;
        Tap(plat::KEY_INPUT_ESCAPE);
        EXPECT_EQ(g_game.scene, SCENE_MENU);
        EXPECT_EQ(g_configScreen.cursor, 0);
        EXPECT_EQ(g_buttonMap[1].shot, 8);
        EXPECT_TRUE(SeRequested(9));
        EXPECT_FALSE(dat_.Exists(kConfigFile));
        Frame();  // the key let go
    }
    g_game.scene = SCENE_CONFIG;
    g_configScreen.cursor = 0;
    plat::headless::SetPadConnected(0, true);
    plat::headless::SetPadBit(0, kDefaultButtonMap.pause, true);
    Frame();
    EXPECT_EQ(g_game.scene, SCENE_CONFIG);
    EXPECT_EQ(g_configScreen.pendingShot1, kDefaultButtonMap.pause);
}

// The keyboard keys row opens the keys screen on shot only, keeping the
// pending buttons and the cursor for the way back.
TEST_F(ConfigTest, KeysRowOpensTheKeysScreenOnShot) {
    g_configScreen.cursor = kKeysRow;
    g_configScreen.pendingShot1 = 9;
    Tap(plat::KEY_INPUT_X);  // button 2: no live entry
    Tap(plat::KEY_INPUT_RIGHT);
    ASSERT_EQ(g_game.scene, SCENE_CONFIG);
    Tap(plat::KEY_INPUT_S);  // the second player's shot
    EXPECT_EQ(g_game.scene, SCENE_KEYS);
    EXPECT_TRUE(SeRequested(9));
    EXPECT_EQ(g_configScreen.cursor, kKeysRow);
    EXPECT_EQ(g_configScreen.pendingShot1, 9);
    EXPECT_EQ(g_buttonMap[0].shot, kDefaultShotButton) << "nothing applied on the way";
}

// A damaged file's values must never index the digit images out of range
// (caught by the sanitizer builds); the values themselves stay as read.
TEST_F(ConfigTest, DrawingSurvivesOutOfRangeValues) {
    dat_.Write(kConfigFile, "/h\n123,45,6,7,8,9\n");
    ReadConfig();
    // Buttons that are none take their defaults; the volume steps are kept.
    ASSERT_EQ(LiveSettings(), (Settings{4, 6, 4, 6, 7, 8, 9}));
    // The screen still draws button values the file can no longer give.
    g_buttonMap[0].shot = g_configScreen.pendingShot1 = 123;
    g_buttonMap[0].skip = g_configScreen.pendingSkip1 = 0;
    g_buttonMap[1].shot = g_configScreen.pendingShot2 = 45;
    for (int row : {0, 5, 6, kBgmRow, kSeRow}) {
        g_configScreen.cursor = row;
        Frame();
    }
    EXPECT_EQ(PendingSettings(), (Settings{123, 0, 45, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace vm
