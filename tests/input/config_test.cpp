// The configuration file and the configuration screen.
#include "input/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "assist/assist.h"
#include "screens/config_screen.h"
#include "support/settings_screen.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

using vmtest::BoxesSince;

constexpr const char* kConfigFile = "config/config.cfg";
constexpr const char* kRapidFireFile = "config/rapidfire.cfg";

// The screen's rows: seven button rows (the last two rapid fire), then these.
constexpr int kButtonRows = 7;
constexpr int kBgmRow = 7;
constexpr int kSeRow = 8;
constexpr int kKeysRow = 9;
constexpr int kSaveRow = 10;
constexpr int kReturnRow = 11;
constexpr const char* kHeader = "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n";

// The seven stored settings in file order.
struct Settings {
    int shot1, skip1, shot2, skip2, pause1, bgm, se;
    bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << s.shot1 << "," << s.skip1 << "," << s.shot2 << "," << s.skip2 << "," << s.pause1 << ","
               << s.bgm << "," << s.se;
}

Settings LiveSettings() {
    return {g_buttonMap[0].shot,  g_buttonMap[0].skip,   g_buttonMap[1].shot, g_buttonMap[1].skip,
            g_buttonMap[0].pause, g_sound.bgmVolumeStep, g_sound.seVolumeStep};
}

Settings PendingSettings() {
    const ConfigScreen& s = g_configScreen;
    return {s.pendingShot1,  s.pendingSkip1,        s.pendingShot2,      s.pendingSkip2,
            s.pendingPause1, g_sound.bgmVolumeStep, g_sound.seVolumeStep};
}

class ConfigTest : public testing::SettingsScreenTest<ConfigScene, SCENE_CONFIG> {
   protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        g_sound.bgmVolumeStep = 2;
        g_sound.seVolumeStep = 1;
    }
};

// ---------------------------------------------------------------- reading ---

TEST_F(ConfigTest, ReadConfigFixtures) {
    const Settings defaults = {4, 6, 4, 6, 10, 2, 1};
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file
        Settings expected;
    };
    const Case cases[] = {
        {"normal", std::string(kHeader) + "5,7,8,9,11,3,0\n", {5, 7, 8, 9, 11, 3, 0}},
        {"CR LF line ends", "/header\r\n5,7,8,9,11,3,4\r\n", {5, 7, 8, 9, 11, 3, 4}},
        {"header without a line break", "/1ショット,1スキップ,2ショット", defaults},
        {"empty file", "", defaults},
        // "100" fills the three characters; its "," then ends the next value
        // empty. Neither is a button (4..15), so both take their defaults.
        {"three digits swallow a separator", "/h\n100,7,8,9,11,3,2\n", {4, 6, 7, 8, 9, 11, 3}},
        // Non-digits read as 0, a direction: no button, so the default.
        {"non-digits read as 0", "/h\nab,7x,,-3,1x,3,2\n", {4, 7, 4, 6, 10, 3, 2}},
        // Volume steps out of range are kept (the mixer holds them to 0..4).
        {"out-of-range buttons take their defaults", "/h\n99,20,16,0,50,9,7\n", {4, 6, 4, 6, 10, 9, 7}},
        {"file cut short keeps the rest", "/h\n5,7\n", {5, 7, 4, 6, 10, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        dat_.Remove(kConfigFile);
        if (c.file) dat_.Write(kConfigFile, *c.file);
        const size_t boxes = plat::MessageBoxLog().size();
        ReadConfig();
        EXPECT_EQ(LiveSettings(), c.expected);
        EXPECT_EQ(PendingSettings(), c.expected);
        EXPECT_EQ(g_buttonMap[1].pause, 10);
        EXPECT_EQ(g_configScreen.pendingPause2, 10);
        EXPECT_TRUE(BoxesSince(boxes).empty());
    }
}

TEST_F(ConfigTest, MissingFileShowsTheBoxAndKeepsDefaults) {
    const size_t boxes = plat::MessageBoxLog().size();
    ReadConfig();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"error: コンフィグファイルが見つかりません"});
    EXPECT_EQ(LiveSettings(), (Settings{4, 6, 4, 6, 10, 2, 1}));
    EXPECT_EQ(PendingSettings(), (Settings{4, 6, 4, 6, 10, 2, 1}));
}

// Every configurable entry must name a button of the pad (4..15, buttons 1
// to 12): with none, the keyboard's shot would be lost and the menu could
// never be confirmed to reach this screen and repair it.
TEST_F(ConfigTest, AButtonValueThatIsNoButtonTakesItsEntrysDefault) {
    struct Case {
        const char* line;
        Settings expected;
    };
    const Case cases[] = {
        {"99,6,4,6,10,3,3\n", {4, 6, 4, 6, 10, 3, 3}},  {"-1,-5,-9,-0,-7,3,3\n", {4, 6, 4, 6, 10, 3, 3}},
        {"3,0,2,1,16,3,3\n", {4, 6, 4, 6, 10, 3, 3}},   {"15,4,14,5,13,3,3\n", {15, 4, 14, 5, 13, 3, 3}},
        {"9,99,9,9,99,3,3\n", {9, 6, 9, 9, 10, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        dat_.Write(kConfigFile, std::string(kHeader) + c.line);
        ReadConfig();
        EXPECT_EQ(LiveSettings(), c.expected);
        EXPECT_EQ(PendingSettings(), c.expected);
    }
    // The repaired shot button works: it confirms on the configuration screen.
    dat_.Write(kConfigFile, std::string(kHeader) + "99,6,4,6,10,3,3\n");
    ReadConfig();
    dat_.Remove(kConfigFile);
    g_configScreen.cursor = kSaveRow;  // the save row
    Tap(plat::KEY_INPUT_Z);
    EXPECT_EQ(dat_.Read(kConfigFile), std::string(kHeader) + "4,6,4,6,10,3,3\n");
}

TEST_F(ConfigTest, AConfigFileThatIsAPipeIsNotWaitedForAndKeepsTheDefaults) {
    dat_.Remove(kConfigFile);
    ASSERT_EQ(mkfifo(plat::ResolvePath("dat/config/config.cfg").c_str(), 0644), 0);
    const size_t boxes = plat::MessageBoxLog().size();
    ReadConfig();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"error: コンフィグファイルが見つかりません"});
    EXPECT_EQ(LiveSettings(), (Settings{4, 6, 4, 6, 10, 2, 1}));
}

// ---------------------------------------------------------------- writing ---

TEST_F(ConfigTest, SavingDefaultsWritesHeaderThenValues) {
    dat_.Write(kConfigFile, "old contents\n");
    g_sound.bgmVolumeStep = 3;
    g_sound.seVolumeStep = 0;
    WriteConfig();
    EXPECT_EQ(dat_.Read(kConfigFile), std::string(kHeader) + "4,6,4,6,10,3,0\n");
}

TEST_F(ConfigTest, SavedSettingsReadBackWithoutTheSecondPause) {
    g_buttonMap[0] = {1, 3, 2, 0, kNoButton, 6, 5, 4, 10};
    g_buttonMap[1].shot = 15;
    g_buttonMap[1].skip = 9;
    g_buttonMap[1].pause = 7;
    g_sound.bgmVolumeStep = 4;
    g_sound.seVolumeStep = 3;
    const Settings saved = LiveSettings();
    WriteConfig();
    EXPECT_EQ(dat_.Read(kConfigFile), std::string(kHeader) + "6,10,15,9,4,4,3\n");

    SetDefaultButtonMaps();
    ResetConfigScreen();
    g_sound.bgmVolumeStep = g_sound.seVolumeStep = 0;
    ReadConfig();
    EXPECT_EQ(LiveSettings(), saved);
    EXPECT_EQ(PendingSettings(), saved);
    EXPECT_EQ(g_buttonMap[1].pause, 10);
}

TEST_F(ConfigTest, UnwritableFileShowsTheBoxAndKeepsTheOldFile) {
    dat_.Block("config");
    g_buttonMap[0].shot = 7;
    const size_t boxes = plat::MessageBoxLog().size();
    WriteConfig();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"error: コンフィグファイルが開けません"});
    EXPECT_EQ(dat_.Read("config"), "not a directory");
    EXPECT_EQ(g_buttonMap[0].shot, 7);
}

// ----------------------------------------------------------------- screen ---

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


// ------------------------------------------------------------ rapid fire ---

TEST(RapidFireFile, ReadsBackAndDamageGivesTheDefaults) {
    const int kDefault = kDefaultRapidFireButton;
    struct Case {
        std::string text;
        int first, second;
    };
    const Case cases[] = {
        {"", kDefault, kDefault},
        {"rapid1=1\nrapid2=12\n", 4, 15},
        {"# x\r\nrapid2=0\r\nrapid1=6", 9, kNoButton},
        {"rapid1=13\nrapid2=-1\nrapid1=\nrapid2=4x\n", kDefault, kDefault},
        {"rapid1 5\nshot=3\n", kDefault, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int buttons[2] = {-7, -7};
        ParseRapidFireButtons(c.text, buttons);
        EXPECT_EQ(buttons[0], c.first);
        EXPECT_EQ(buttons[1], c.second);
        int again[2] = {-7, -7};
        ParseRapidFireButtons(FormatRapidFireButtons(buttons), again);
        EXPECT_EQ(again[0], buttons[0]);
        EXPECT_EQ(again[1], buttons[1]);
    }
}

// Saving on the screen writes the rapid-fire buttons to their own file and
// leaves config.cfg as it always was; the next start reads them back.
TEST_F(ConfigTest, SavedRapidFireButtonsGoToTheirOwnFile) {
    KeepPlayerFiles(true);
    dat_.Remove(kRapidFireFile);
    g_configScreen.pendingRapid1 = 9;
    g_configScreen.pendingRapid2 = kNoButton;
    g_configScreen.cursor = kSaveRow;
    Tap(plat::KEY_INPUT_Z);
    EXPECT_EQ(dat_.Read(kConfigFile), std::string(kHeader) + "4,6,4,6,10,2,1\n");
    EXPECT_EQ(RapidFireButton(0), 9);
    EXPECT_EQ(RapidFireButton(1), kNoButton);

    SetRapidFireButton(0, kDefaultRapidFireButton);
    SetRapidFireButton(1, kDefaultRapidFireButton);
    ResetConfigScreen();
    ReadRapidFireButtons();
    EXPECT_EQ(RapidFireButton(0), 9);
    EXPECT_EQ(RapidFireButton(1), kNoButton);
    EXPECT_EQ(g_configScreen.pendingRapid1, 9);
    EXPECT_EQ(g_configScreen.pendingRapid2, kNoButton);

    // A scripted run neither reads nor writes it.
    KeepPlayerFiles(false);
    ReadRapidFireButtons();
    EXPECT_EQ(RapidFireButton(0), kDefaultRapidFireButton);
    EXPECT_EQ(RapidFireButton(1), kDefaultRapidFireButton);
}

}  // namespace
}  // namespace vm
