/*
 * Drives the title and main-menu scenes one frame at a time with simulated pad and key input, and
 * checks the shared globals g_title, g_menu and g_game and the sound request queue. The title
 * fades in, holds, fades out and leaves on a timer or at once on a fresh shot press, and its
 * prompt and controls line follow the current key bindings and language. The menu ignores input
 * while phase is 0 (the fade-in). After that it moves its cursor, and a confirm sets phase 2, a
 * fade-out whose end runs the chosen item. Because of that order, most menu tests first call
 * FinishMenuFadeIn, and they wait out phase 2 before checking the scene.
 */
#include "screens/front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/language.h"
#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/platform.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

class FrontScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ClearSeRequests();
    }
    // Runs one title frame, with shot on pad `shotPad` pressed when >= 0.
    void TitleFrame(int shotPad = -1) {
        if (shotPad >= 0) SetHeld(shotPad, &ButtonMap::shot, 1);
        TitleScene();
        ReleaseAllInput();
    }
    void MenuFrame(int ButtonMap::*entry = nullptr, int pad = 0) {
        if (entry != nullptr) SetHeld(pad, entry, 1);
        ClearSeRequests();
        MenuScene();
        ReleaseAllInput();
    }
    // Runs frames with no input until the fade-in phase ends; cursor and shot checks need this
    // because input during phase 0 is ignored.
    void FinishMenuFadeIn() {
        while (g_menu.phase == 0) MenuFrame();
    }
};

TEST_F(FrontScreens, TitleFadesInHoldsFadesOutAndLeavesAfterTenSeconds) {
    g_game.scene = SCENE_TITLE;
    struct Point {
        int passes;
        int brightness;
    };
    // Brightness after the given number of title frames.
    const Point points[] = {{1, 2}, {128, 256}, {129, 255}, {300, 255}, {301, 253}, {427, 1}, {600, 1}};
    int done = 0;
    for (const Point& p : points) {
        while (done < p.passes) {
            TitleFrame();
            ++done;
        }
        EXPECT_EQ(g_title.brightness, p.brightness) << "after " << p.passes << " frames";
        EXPECT_EQ(g_game.scene, SCENE_TITLE);
    }
    TitleFrame();  // the 601st frame leaves
    EXPECT_EQ(g_game.scene, SCENE_MENU);
    EXPECT_EQ(g_title.frame, 0);
    EXPECT_EQ(g_title.brightness, 0);
}

TEST_F(FrontScreens, ShotOnEitherPadLeavesTheTitleAtOnce) {
    for (int pad : {0, 1}) {
        ResetFrontScreens();
        g_game.scene = SCENE_TITLE;
        TitleFrame(pad);
        EXPECT_EQ(g_game.scene, SCENE_MENU) << "pad " << pad;
        EXPECT_EQ(g_title.frame, 0);
    }
    // Held (not newly pressed) shot does not count.
    ResetFrontScreens();
    g_game.scene = SCENE_TITLE;
    // A held count of 2 stands for a button down longer than one frame. The title leaves only on a
    // count of 1.
    SetHeld(0, &ButtonMap::shot, 2);
    TitleScene();
    EXPECT_EQ(g_game.scene, SCENE_TITLE);
}

// The prompt names the key the first player shoots with now; the second
// player's keys and the other actions do not change it.
TEST_F(FrontScreens, TitlePromptNamesTheFirstPlayersShotKeyAsBound) {
    constexpr int kKeyV = 0x2F;  // scan code of V
    struct Case {
        const char* name;
        int pad, slot, key;
        const char* prompt;
    };
    // Only pad 0's kKeyShot slot changes the prompt. The third case rebinds pad 1 and the fourth
    // rebinds kKeyShot2, and both still name Z.
    const Case cases[] = {
        {"defaults", 0, kKeyShot, DefaultKey(0, kKeyShot), "PRESS SHOT BUTTON / Z KEY"},
        {"shot on V", 0, kKeyShot, kKeyV, "PRESS SHOT BUTTON / V KEY"},
        {"second player's shot on V", 1, kKeyShot, kKeyV, "PRESS SHOT BUTTON / Z KEY"},
        {"second shot key on V", 0, kKeyShot2, kKeyV, "PRESS SHOT BUTTON / Z KEY"},
    };
    for (const Case& c : cases) {
        KeyBindings keys = kDefaultKeyBindings;
        keys.key[c.pad][c.slot] = c.key;
        SetKeyBindings(keys);
        char prompt[64];
        FormatTitlePrompt(prompt);
        EXPECT_STREQ(prompt, c.prompt) << c.name;
    }
    // The bindings are global state, so they are put back for the tests that follow.
    SetKeyBindings(kDefaultKeyBindings);
}

// The keys line under the prompt names the first player's keys as bound,
// rapid fire among them.
TEST_F(FrontScreens, TitleControlsNameTheFirstPlayersKeysRapidFireToo) {
    SetLanguage(Language::English);
    char line[160];
    FormatTitleControls(line);
    EXPECT_STREQ(line, "Z: shot   C (hold): rapid fire   Left Shift: formation   Esc: pause");
    constexpr int kKeyV = 0x2F;  // scan code of V
    KeyBindings keys = kDefaultKeyBindings;
    keys.key[0][kKeyRapid] = kKeyV;
    keys.key[1][kKeyShot] = plat::KEY_INPUT_J;  // the second player's keys are not named
    SetKeyBindings(keys);
    FormatTitleControls(line);
    EXPECT_STREQ(line, "Z: shot   V (hold): rapid fire   Left Shift: formation   Esc: pause");
    SetKeyBindings(kDefaultKeyBindings);
    SetLanguage(Language::Japanese);
    FormatTitleControls(line);
    // Only the rapid-fire part is matched, so the rest of the Japanese line is not pinned.
    EXPECT_NE(std::string(line).find("C（押し続け）：連射"), std::string::npos) << line;
}

TEST_F(FrontScreens, MenuFadesInOverSixtyFourFramesFirstAndSixtyThreeLater) {
    int frames = 0;
    while (g_menu.phase == 0) {
        MenuFrame(&ButtonMap::shot);  // shot during the fade-in does nothing
        ++frames;
    }
    EXPECT_EQ(frames, 65);  // 64 frames of fading, then the switch
    EXPECT_EQ(g_menu.brightness, 255);
    EXPECT_EQ(g_menu.frame, 1);

    // Leave through the configuration item and come back.
    g_menu.cursor = 4;
    MenuFrame(&ButtonMap::shot);
    while (g_game.scene != SCENE_CONFIG) MenuFrame();
    frames = 0;
    while (g_menu.phase == 0) {
        MenuFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 64);
}

TEST_F(FrontScreens, MenuActionComesInTheSixtyFourthFrameAfterTheConfirmation) {
    FinishMenuFadeIn();
    g_menu.cursor = 3;
    MenuFrame(&ButtonMap::shot);
    // The confirm switches to the fade-out at once, on the same frame.
    EXPECT_EQ(g_menu.phase, 2);
    EXPECT_EQ(g_sound.seRequest[9].play, 1);
    // For the next 63 frames the scene stays 0, the value ResetWorld left. Down presses during the
    // fade-out leave the cursor alone.
    for (int k = 1; k < 64; ++k) {
        MenuFrame(&ButtonMap::down);  // the cursor does not move while fading out
        EXPECT_EQ(g_game.scene, 0) << "frame " << k;
    }
    EXPECT_EQ(g_menu.brightness, 3);
    EXPECT_EQ(g_menu.cursor, 3);
    // The 64th frame runs the item. It also resets the cursor, the phase and the brightness, and
    // sets frame to 1 for the next visit.
    MenuFrame();
    EXPECT_EQ(g_game.scene, SCENE_RECORDS);
    EXPECT_EQ(g_menu.cursor, 0);
    EXPECT_EQ(g_menu.phase, 0);
    EXPECT_EQ(g_menu.frame, 1);
    EXPECT_EQ(g_menu.brightness, 0);
}

TEST_F(FrontScreens, MenuCursorRules) {
    struct Case {
        int extraUnlocked;
        int from;
        int ButtonMap::*entry;
        int pad;
        int to;
    };
    // With extraUnlocked 0, item 2 is skipped in both directions. The cursor wraps between 0 and
    // 6, and pad 1 moves it as well as pad 0.
    const Case cases[] = {
        {0, 1, &ButtonMap::down, 0, 3},  // the locked extra item is skipped
        {0, 3, &ButtonMap::up, 0, 1},    {1, 1, &ButtonMap::down, 0, 2}, {1, 3, &ButtonMap::up, 1, 2},
        {0, 0, &ButtonMap::up, 0, 6},    // wraps to exit, the seventh item
        {0, 6, &ButtonMap::down, 1, 0},  {0, 2, &ButtonMap::down, 0, 3},
        {0, 4, &ButtonMap::down, 0, 5},  {0, 5, &ButtonMap::down, 0, 6},  // through practice and replays
        {1, 6, &ButtonMap::up, 0, 5},
    };
    for (const Case& c : cases) {
        ResetFrontScreens();
        g_game.extraUnlocked = c.extraUnlocked;
        FinishMenuFadeIn();
        g_menu.cursor = c.from;
        MenuFrame(c.entry, c.pad);
        EXPECT_EQ(g_menu.cursor, c.to) << "from " << c.from << " unlocked " << c.extraUnlocked;
        EXPECT_EQ(g_sound.seRequest[18].play, 1);
    }
}

// From item 3, with extra locked, up reaches item 1. Ending at 1 rather than back at 3 shows that
// the down on pad 1 in the same frame is not applied.
TEST_F(FrontScreens, UpIsTestedFirstAndMovesTheCursorOnce) {
    FinishMenuFadeIn();
    g_menu.cursor = 3;
    SetHeld(0, &ButtonMap::up, 1);
    SetHeld(1, &ButtonMap::down, 1);
    MenuScene();
    EXPECT_EQ(g_menu.cursor, 1);
}

TEST_F(FrontScreens, MenuItemsStartTheirScenes) {
    struct Case {
        int item;
        int scene;
        int playerCount;
        int stageIndex;
    };
    // Items 0 to 2 start a game. Item 2 is the extra stage: two players and stage index 6.
    const Case cases[] = {{0, SCENE_START_GAME, 1, 0}, {1, SCENE_START_GAME, 2, 0},
                          {2, SCENE_START_GAME, 2, 6}, {3, SCENE_RECORDS, 0, 0},
                          {4, SCENE_CONFIG, 0, 0},     {5, SCENE_EXTRAS_MENU, 0, 0},
                          {6, SCENE_EXIT, 0, 0}};
    for (const Case& c : cases) {
        ResetFrontScreens();
        // g_game is cleared in every case, so playerCount and stageIndex left by an earlier item
        // cannot match by chance.
        g_game = GameState{};
        g_game.extraUnlocked = 1;
        FinishMenuFadeIn();
        g_menu.cursor = c.item;
        MenuFrame(&ButtonMap::shot);
        while (g_menu.phase == 2) MenuFrame();
        EXPECT_EQ(g_game.scene, c.scene) << "item " << c.item;
        EXPECT_EQ(g_game.playerCount, c.playerCount) << "item " << c.item;
        EXPECT_EQ(g_game.stageIndex, c.stageIndex) << "item " << c.item;
    }
}

TEST_F(FrontScreens, UnknownMenuItemPrintsTheDebugText) {
    FinishMenuFadeIn();
    MenuFrame(&ButtonMap::shot);
    // The cursor is set out of range after the confirm, while the fade-out runs, so the action
    // reads item 7. It logs one debug line, leaves the scene at 0 and resets the cursor.
    g_menu.cursor = 7;
    const size_t before = plat::DebugTextLog().size();
    while (g_menu.phase == 2) MenuFrame();
    ASSERT_EQ(plat::DebugTextLog().size(), before + 1);
    EXPECT_EQ(plat::DebugTextLog().back(), "不明なメニューが選択されました\n");
    EXPECT_EQ(g_game.scene, 0);
    EXPECT_EQ(g_menu.cursor, 0);
}

}  // namespace
}  // namespace vm
