// The assist options: their settings file beside config.cfg, and the
// assist screen that changes and saves them.
#include "assist/assist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "core/language.h"
#include "harness/options.h"
#include "screens/extras.h"
#include "input/input.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "screens/assist_screen.h"
#include "support/frame_input.h"
#include "support/scratch_dir.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

// Joins every field into one line of text, with the language shown as its code. Comparing two such
// strings checks all six fields in one expectation and prints both sides readably when they
// differ.
std::string Describe(const AssistOptions& o) {
    return "hitbox " + std::to_string(o.hitBoxes) + " noshake " + std::to_string(o.noShake) + " softflash " +
           std::to_string(o.softFlash) + " speed " + std::to_string(o.practiceSpeed) + " bossgauge " +
           std::to_string(o.bossGauge) + " lang " + LanguageCode(o.language);
}

// Sets LC_ALL for the test's lifetime, and puts back what was there.
class ScopedLocale {
   public:
    // Saves any LC_ALL already set before overwriting it. `had_` separates "was unset" from "was
    // set", so the destructor knows whether to restore the value or remove the variable.
    explicit ScopedLocale(const char* lcAll) {
        if (const char* old = std::getenv("LC_ALL")) saved_ = old, had_ = true;
        setenv("LC_ALL", lcAll, 1);
    }
    // Restores or unsets LC_ALL, so later tests see the locale they began with.
    ~ScopedLocale() {
        if (had_) {
            setenv("LC_ALL", saved_.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

   private:
    std::string saved_;
    bool had_ = false;
};

// `what` labels a failure, usually with the input text or the step under test.
void ExpectSame(const AssistOptions& got, const AssistOptions& want, const std::string& what) {
    EXPECT_EQ(Describe(got), Describe(want)) << what;
}

// Covers 96 combinations: 16 bit patterns, 3 speeds and 2 languages. Bits 0, 1, 2 and 3 set hit
// boxes, no shake, soft flashes and boss gauges. For example, bits = 5 turns on hit boxes and soft
// flashes only.
TEST(AssistFile, ReadsBackEveryCombination) {
    for (int bits = 0; bits < 16; ++bits) {
        for (int speed : {100, 75, 50}) {
            for (Language language : {Language::Japanese, Language::English}) {
                const AssistOptions o{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, speed, (bits & 8) != 0,
                                      language};
                // The formatted text is also the failure message, so a failing combination shows
                // the exact text that did not read back.
                ExpectSame(ParseAssistOptions(FormatAssistOptions(o)), o, FormatAssistOptions(o));
            }
        }
    }
}

// A bad line leaves earlier good values in place, and a later good line overrides them. In the
// lang case, "en" holds because "fr", "" and "EN" are each rejected. The text with an embedded NUL
// expects defaults, so its hitbox=1 is not applied.
TEST(AssistFile, DamagedOrForeignTextGivesValidOptions) {
    struct Case {
        std::string text;
        AssistOptions want;
    };
    // The value-initialised options, used as the expected result for text that yields nothing
    // usable.
    const AssistOptions defaults;
    const Case cases[] = {
        {"", defaults},
        {"\x7f"
         "ELF\x02\x01\x01",
         defaults},
        {"hitbox=2\nnoshake=yes\nsoftflash=\nspeed=60\n", defaults},  // out-of-range values
        {"speed=75x\nspeed=-50\nspeed=\n", defaults},
        {"hitbox 1\nnoshake:1\n", defaults},  // not name=value
        // Each good line counts, also around bad ones, without a final line break or with CR LF.
        {"junk\r\nsoftflash=1\r\nspeed=999\r\nspeed=50", {false, false, true, 50}},
        {"# a comment\nunknown=1\nhitbox=1\n", {true, false, false, 100}},
        {"bossgauge=1\n", {false, false, false, 100, true}},
        {"bossgauge=on\nbossgauge=2\n", defaults},
        {std::string("hitbox=1\0noshake=1\n", 19), defaults},
        {"lang=en\n", {false, false, false, 100, false, Language::English}},
        {"lang=en\nlang=fr\nlang=\nlang=EN\n", {false, false, false, 100, false, Language::English}},
        {"lang=english\nlang=en_US\n", defaults},
    };
    for (const Case& c : cases) ExpectSame(ParseAssistOptions(c.text), c.want, c.text);
}

// TempDatDir gives each test its own data folder. Pinning the locale to Japanese keeps any
// first-start language predictable. Members are built before SetUp and destroyed after TearDown.
class AssistFiles : public ::testing::Test {
   protected:
    vmtest::TempDatDir dat_;
    ScopedLocale locale_{"ja_JP.UTF-8"};
    void SetUp() override {
        // Loading and saving touch the player's file only while KeepPlayerFiles is on, as the
        // scripted-run test shows.
        g_assist = AssistOptions{};
        KeepPlayerFiles(true);
    }
    // The language goes back to Japanese because the screen tests switch the current language.
    void TearDown() override {
        KeepPlayerFiles(false);
        g_assist = AssistOptions{};
        UseLanguage(Language::Japanese);
    }
};

// config.cfg is written first and compared byte for byte after the save, proving that saving the
// assist options leaves it untouched.
TEST_F(AssistFiles, KeptBesideTheConfigurationFileWhichStaysAsItWas) {
    const std::string config = "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n5,6,5,6,7,2,3\n";
    dat_.Write("config/config.cfg", config);
    // Hit boxes on, shake off, soft flashes off, speed 75; the fields not listed keep their
    // defaults.
    g_assist = {true, true, false, 75};
    ASSERT_TRUE(SaveAssistOptions());
    EXPECT_TRUE(dat_.Exists("config/assist.cfg"));
    EXPECT_EQ(dat_.Read("config/config.cfg"), config);

    // Clearing the global first means the values checked afterwards can only have come from the
    // file.
    g_assist = AssistOptions{};
    LoadAssistOptions();
    ExpectSame(g_assist, {true, true, false, 75}, "read back");

    // A damaged file gives a player's defaults, softer flashes and boss
    // gauges on; a missing one (the first start) too. A file that says so
    // keeps them off, and a file from before the gauges has them on.
    const AssistOptions firstStart = {false, false, true, 100, true};
    ExpectSame(PlayerDefaultOptions(), firstStart, "first start");
    // Both values are out of range, so the file as a whole counts as damaged and the player
    // defaults apply instead of a partial read.
    dat_.Write("config/assist.cfg", "hitbox=7\nspeed=33\n");
    LoadAssistOptions();
    ExpectSame(g_assist, firstStart, "damaged");
    // Setting a field before loading with no file shows that Load overwrites g_assist rather than
    // leaving the previous value.
    g_assist.hitBoxes = true;
    dat_.Remove("config/assist.cfg");
    LoadAssistOptions();
    ExpectSame(g_assist, firstStart, "missing");
    // Turning off the two options that default to on yields AssistOptions{}, which differs from
    // the player defaults.
    dat_.Write("config/assist.cfg", "softflash=0\nbossgauge=0\n");
    LoadAssistOptions();
    ExpectSame(g_assist, AssistOptions{}, "turned off");
    // With no bossgauge line, the gauges come on, just as in the player defaults.
    dat_.Write("config/assist.cfg", "hitbox=0\nnoshake=0\nsoftflash=1\nspeed=100\n");
    LoadAssistOptions();
    ExpectSame(g_assist, firstStart, "written before the gauges");
}

TEST_F(AssistFiles, TheLanguageIsKeptAndAFirstStartFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* file;  // nullptr: no file
        Language want;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", nullptr, Language::Japanese},
        {"en_US.UTF-8", nullptr, Language::English},
        {"C", "hitbox=1\n", Language::English},  // a file from before the language: the locale's
        {"ja_JP.UTF-8", "lang=en\n", Language::English},
        {"en_US.UTF-8", "lang=ja\n", Language::Japanese},
        {"ja_JP.UTF-8", "lang=xx\n", Language::Japanese},  // damaged: the locale's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " / " + (c.file ? c.file : "no file"));
        // Each case sets its own locale, which is restored at the end of the loop iteration.
        ScopedLocale locale(c.locale);
        // The file is removed first, so a nullptr case really starts with no file.
        dat_.Remove("config/assist.cfg");
        if (c.file != nullptr) dat_.Write("config/assist.cfg", c.file);
        // SavedLanguage is checked before loading and must agree with what Load then puts in
        // g_assist.
        EXPECT_EQ(SavedLanguage(), c.want);
        LoadAssistOptions();
        EXPECT_EQ(g_assist.language, c.want);
    }
    // A choice is kept whatever the locale says later.
    ScopedLocale japanese("ja_JP.UTF-8");
    g_assist.language = Language::English;
    ASSERT_TRUE(SaveAssistOptions());
    EXPECT_NE(dat_.Read("config/assist.cfg").find("lang=en\n"), std::string::npos);
    g_assist = AssistOptions{};
    LoadAssistOptions();
    EXPECT_EQ(g_assist.language, Language::English);
}

// The language a run starts in: --lang first; a scripted run is Japanese
// whatever the player's file says; a played game follows the file.
TEST_F(AssistFiles, StartLanguageTakesTheCommandLineThenTheModeThenTheFile) {
    dat_.Write("config/assist.cfg", "lang=en\n");
    struct Case {
        bool headless;
        bool given;
        Language given_language;
        Language want;
    };
    // Rows: a headless run without --lang is Japanese despite the file; a headless run with --lang
    // English is English; a played run without --lang follows the file; a played run with --lang
    // Japanese beats the file.
    const Case cases[] = {
        {true, false, Language::Japanese, Language::Japanese},
        {true, true, Language::English, Language::English},
        {false, false, Language::Japanese, Language::English},
        {false, true, Language::Japanese, Language::Japanese},
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = c.headless;
        o.languageGiven = c.given;
        o.language = c.given_language;
        EXPECT_EQ(StartLanguage(o), c.want) << "headless " << c.headless << " given " << c.given;
    }
    EXPECT_EQ(dat_.Read("config/assist.cfg"), "lang=en\n");
}

// With player files off, Load leaves the value-initialised options in place. Save still returns
// true but leaves the file's text as it was.
TEST_F(AssistFiles, ScriptedRunsNeitherReadNorWriteThePlayersFile) {
    dat_.Write("config/assist.cfg", "hitbox=1\nspeed=50\n");
    KeepPlayerFiles(false);
    LoadAssistOptions();
    ExpectSame(g_assist, AssistOptions{}, "not read");
    g_assist.noShake = true;
    EXPECT_TRUE(SaveAssistOptions());
    EXPECT_EQ(dat_.Read("config/assist.cfg"), "hitbox=1\nspeed=50\n");
}

// An installed layout puts the file under configDir, not under datDir.
TEST(AssistFilePlace, AnInstalledGameKeepsItInTheConfigFolder) {
    const std::filesystem::path dir = vmtest::ScratchDir("assist_installed");
    plat::FileLayout layout;
    layout.datDir = (dir / "share").string();
    layout.installed = true;
    layout.configDir = (dir / "config/valtmire").string();
    plat::UseLayout(layout);
    EXPECT_EQ(AssistFilePath(), (dir / "config/valtmire/assist.cfg").string());
    layout.configDir.clear();  // no home folder: no file at all
    plat::UseLayout(layout);
    EXPECT_EQ(AssistFilePath(), "");
    // Puts the normal data folder back for later tests.
    plat::SetDatDir(VALTMIRE_DAT);
}

class AssistScreenTest : public AssistFiles {
   protected:
    void SetUp() override {
        AssistFiles::SetUp();
        ResetWorld();
        g_game.scene = SCENE_ASSIST_OPTIONS;
    }
    // Holds one button for player 0, clears sound requests so checks see only this frame's, steps
    // the scene once and then releases everything. The next Frame is therefore a fresh press.
    void Frame(int ButtonMap::*entry = nullptr) {
        if (entry != nullptr) SetHeld(0, entry, 1);
        ClearSeRequests();
        AssistOptionsScene();
        ReleaseAllInput();
    }
};

// The row order follows from the presses: hit boxes, shake, soft flash, speed, boss gauge,
// language, back. Speed runs 100 to 75 to 50, wraps to 100 on right and from 100 to 50 on left.
TEST_F(AssistScreenTest, EachRowChangesItsOptionAndLeavingSavesThem) {
    Frame(&ButtonMap::shot);  // hit boxes on
    Frame(&ButtonMap::down);
    Frame(&ButtonMap::right);  // shake off
    Frame(&ButtonMap::down);
    Frame(&ButtonMap::down);
    Frame(&ButtonMap::right);  // speed 100 -> 75
    Frame(&ButtonMap::right);  // -> 50
    Frame(&ButtonMap::right);  // -> back to 100
    Frame(&ButtonMap::left);   // -> 50
    Frame(&ButtonMap::down);
    Frame(&ButtonMap::shot);  // boss gauges on
    EXPECT_EQ(g_sound.seRequest[18].play, 1);
    // The language row: English at once, and back and forth with either side.
    Frame(&ButtonMap::down);
    Frame(&ButtonMap::shot);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    Frame(&ButtonMap::left);
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    Frame(&ButtonMap::right);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    // Shake was turned off, so noShake is true; soft flashes were never touched.
    const AssistOptions chosen = {true, true, false, 50, true, Language::English};
    ExpectSame(g_assist, chosen, "on the screen");
    // Changes stay in g_assist while on the screen; the file appears only once the screen is left.
    EXPECT_FALSE(dat_.Exists("config/assist.cfg"));  // saved only on leaving
    EXPECT_EQ(g_game.scene, SCENE_ASSIST_OPTIONS);

    Frame(&ButtonMap::down);  // the back row
    Frame(&ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
    EXPECT_EQ(g_sound.seRequest[9].play, 1);
    ExpectSame(ParseAssistOptions(dat_.Read("config/assist.cfg")), chosen, "saved");
}

// Every row has a help line of its own, in either language; the language
// row names itself in both, so a player who cannot read the language shown
// still finds it.
TEST_F(AssistScreenTest, EveryRowHasItsOwnHelpLineAndTheLanguageRowReadsInBoth) {
    for (Language language : {Language::Japanese, Language::English}) {
        SetLanguage(language);
        SCOPED_TRACE(LanguageCode(language));
        // An insert that returns false in `.second` means two rows share a hint.
        std::set<std::string> seen;
        for (int row = 0; row < AssistRowCount(); ++row) {
            const std::string hint = AssistRowHint(row);
            EXPECT_FALSE(hint.empty()) << "row " << row;
            EXPECT_TRUE(seen.insert(hint).second) << "row " << row << " repeats \"" << hint << "\"";
        }
        const std::string label = AssistLanguageLabel();
        EXPECT_NE(label.find("言語"), std::string::npos) << label;
        EXPECT_NE(label.find("Language"), std::string::npos) << label;
    }
    SetLanguage(Language::Japanese);
}

// g_assist is not reset between iterations, so the second pass toggles soft flashes back. That is
// why the file is compared with g_assist rather than a fixed value. The screen, the scene and the
// file are reset each pass.
TEST_F(AssistScreenTest, SkipOrPauseLeavesFromAnyRowAndSaves) {
    for (int ButtonMap::*leave : {&ButtonMap::skip, &ButtonMap::pause}) {
        ResetAssistScreen();
        g_game.scene = SCENE_ASSIST_OPTIONS;
        dat_.Remove("config/assist.cfg");
        Frame(&ButtonMap::down);
        Frame(&ButtonMap::down);
        Frame(&ButtonMap::shot);  // soft flashes toggled
        Frame(leave);
        EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
        EXPECT_EQ(ParseAssistOptions(dat_.Read("config/assist.cfg")).softFlash, g_assist.softFlash);
    }
}

// With the config folder blocked, the first skip stays on the screen and counts failed frames. The
// second skip leaves even though the folder is still blocked.
TEST_F(AssistScreenTest, AFailedSaveStaysWithANoteAndASecondTryLeaves) {
    dat_.Block("config");
    Frame(&ButtonMap::skip);
    EXPECT_EQ(g_game.scene, SCENE_ASSIST_OPTIONS);
    EXPECT_GT(g_assistScreen.failedFrames, 0);
    Frame(&ButtonMap::skip);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
}

}  // namespace
}  // namespace vm
