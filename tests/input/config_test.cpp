// The configuration file and the rapid-fire file.
#include "input/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "support/config_settings.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

using vmtest::BoxesSince;
using namespace testing;  // the fixture, the file names, the rows and the settings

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
