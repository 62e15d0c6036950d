// The practice/replay/assist sub-menu and the practice screen.
#include "screens/extras.h"

#include <gtest/gtest.h>

#include "core/world.h"
#include "practice/practice.h"
#include "assets/sound.h"
#include "input/input.h"
#include "screens/practice_screen.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

// Resets the world and the queued sound requests before each test, and resets practice progress
// both before and after, so cursor moves, reached stages and practice choices never carry from one
// test into the next.
class ExtrasScreens : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        ClearSeRequests();
        g_practiceProgress = PracticeProgress{};
    }
    void TearDown() override {
        ResetWorld();
        g_practiceProgress = PracticeProgress{};
    }
    // Runs one frame of a scene with the button held for that frame only. Sound requests are
    // cleared first, so checks after the call see only this frame's requests. All input is
    // released afterwards, so each call is a fresh press.
    template <typename Scene>
    void Frame(Scene scene, int ButtonMap::*entry = nullptr, int pad = 0) {
        if (entry != nullptr) SetHeld(pad, entry, 1);
        ClearSeRequests();
        scene();
        ReleaseAllInput();
    }
};

TEST_F(ExtrasScreens, SubMenuItemsOpenTheirScreens) {
    struct Case {
        int downs;
        int scene;
    };
    // The cursor moves `downs` times, or once up when negative, and then the item is confirmed.
    // Five items are in order, so five downs come back to the first.
    const Case cases[] = {
        {0, SCENE_PRACTICE_MENU}, {1, SCENE_REPLAY_LIST},   {2, SCENE_ONLINE_LOBBY}, {3, SCENE_ASSIST_OPTIONS},
        {4, SCENE_MENU},          {5, SCENE_PRACTICE_MENU},  // down from "戻る" wraps to the top
        {-1, SCENE_MENU}};                                   // up from the top wraps to "戻る"
    for (const Case& c : cases) {
        ResetExtrasMenu();
        g_game.scene = SCENE_EXTRAS_MENU;
        // The downs come from pad 1 while the up and the confirm come from pad 0, so the cases
        // show that either pad drives the sub-menu.
        for (int i = 0; i < c.downs; ++i) Frame(ExtrasMenuScene, &ButtonMap::down, 1);
        if (c.downs < 0) Frame(ExtrasMenuScene, &ButtonMap::up);
        // Only the last move's request is left to see, because Frame clears requests each time.
        // With no move at all, the entry stays 0.
        EXPECT_EQ(g_sound.seRequest[18].play, c.downs == 0 ? 0 : 1) << c.downs;
        Frame(ExtrasMenuScene, &ButtonMap::shot);
        EXPECT_EQ(g_game.scene, c.scene) << "after " << c.downs << " downs";
        // Every case, "戻る" included, asks for this sound on the confirm.
        EXPECT_EQ(g_sound.seRequest[9].play, 1);
    }
}

TEST_F(ExtrasScreens, SkipOrPauseGoesBackToTheMenuAndTheCursorStartsAtTheTopAgain) {
    // Two downs come before leaving, so the check that the cursor is back at 0 would fail if
    // leaving kept the old position.
    for (int ButtonMap::*leave : {&ButtonMap::skip, &ButtonMap::pause}) {
        g_game.scene = SCENE_EXTRAS_MENU;
        Frame(ExtrasMenuScene, &ButtonMap::down);
        Frame(ExtrasMenuScene, &ButtonMap::down);
        Frame(ExtrasMenuScene, leave);
        EXPECT_EQ(g_game.scene, SCENE_MENU);
        EXPECT_EQ(g_extrasMenu.cursor, 0);
    }
    // Nothing pressed: the sub-menu stays.
    g_game.scene = SCENE_EXTRAS_MENU;
    Frame(ExtrasMenuScene);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
}

TEST_F(ExtrasScreens, PracticeOffersStageZeroAndWhatWasReached) {
    PracticeChoice list[14];
    // With nothing reached, only stage 0 is offered, first as its course and then as its boss.
    ASSERT_EQ(OfferedPracticeChoices(list), 2);
    EXPECT_FALSE(list[0].boss);
    EXPECT_EQ(list[0].stageIndex, 0);
    EXPECT_TRUE(list[1].boss);
    EXPECT_EQ(list[1].stageIndex, 0);

    // Stage 2's course reached but not its bosses; the extra stage and its boss reached.
    g_practiceProgress.stage[1] = g_practiceProgress.boss[1] = true;
    g_practiceProgress.stage[2] = true;
    g_practiceProgress.stage[6] = g_practiceProgress.boss[6] = true;
    const int n = OfferedPracticeChoices(list);
    const PracticeChoice want[] = {{false, 0}, {true, 0},  {false, 1}, {true, 1},
                                   {false, 2}, {false, 6}, {true, 6}};
    ASSERT_EQ(n, 7);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(list[i].boss, want[i].boss) << i;
        EXPECT_EQ(list[i].stageIndex, want[i].stageIndex) << i;
    }
}

TEST_F(ExtrasScreens, PracticeStartTakesTheChosenBattlePlayersPowerAndLives) {
    g_practiceProgress.stage[1] = g_practiceProgress.boss[1] = true;
    // The rows, from the top, are the choice, the players, the power and the lives. One more down
    // reaches the row whose shot starts the practice.
    g_game.scene = SCENE_PRACTICE_MENU;
    // Choice: stage 0, stage 0 boss, stage 1, stage 1 boss: three steps right.
    for (int i = 0; i < 3; ++i) Frame(PracticeMenuScene, &ButtonMap::right);
    Frame(PracticeMenuScene, &ButtonMap::down);
    Frame(PracticeMenuScene, &ButtonMap::right);  // two players
    Frame(PracticeMenuScene, &ButtonMap::down);
    Frame(PracticeMenuScene, &ButtonMap::left);  // power wraps from 0 to the top step, 60
    Frame(PracticeMenuScene, &ButtonMap::down);
    Frame(PracticeMenuScene, &ButtonMap::right);
    Frame(PracticeMenuScene, &ButtonMap::right);
    Frame(PracticeMenuScene, &ButtonMap::right);  // lives 3 -> 4 -> 5 -> wraps to 1
    Frame(PracticeMenuScene, &ButtonMap::down);
    EXPECT_EQ(g_game.scene, SCENE_PRACTICE_MENU);
    Frame(PracticeMenuScene, &ButtonMap::shot);
    // Starting records the settings in g_practice with applied still false, and moves on to the
    // reset scene.
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_practice.kind, PracticeKind::Boss);
    EXPECT_EQ(g_practice.stageIndex, 1);
    EXPECT_EQ(g_practice.players, 2);
    EXPECT_EQ(g_practice.power, 60);
    EXPECT_EQ(g_practice.lives, 1);
    EXPECT_FALSE(g_practice.applied);
}

TEST_F(ExtrasScreens, ThePractisedExtraStageIsForTwoWhateverTheScreenSays) {
    g_practiceProgress.stage[6] = true;
    g_game.scene = SCENE_PRACTICE_MENU;
    // With only stage 6 reached, the list is stage 0's course, stage 0's boss and stage 6's
    // course, so wrapping left picks stage 6's course. The players row is left as it is; test 98
    // shows it needs a right press to reach two. Power and lives stay at their starting 0 and 3.
    Frame(PracticeMenuScene, &ButtonMap::left);  // wraps from the first entry to the last: the extra stage
    for (int i = 0; i < 4; ++i) Frame(PracticeMenuScene, &ButtonMap::down);
    Frame(PracticeMenuScene, &ButtonMap::shot);
    EXPECT_EQ(g_practice.kind, PracticeKind::Stage);
    EXPECT_EQ(g_practice.stageIndex, 6);
    EXPECT_EQ(g_practice.players, 2);
    EXPECT_EQ(g_practice.power, 0);
    EXPECT_EQ(g_practice.lives, 3);
}

TEST_F(ExtrasScreens, PracticeScreenGoesBackToTheSubMenu) {
    // Shot leaves only from "戻る", so that case first moves up from the top row. Each pass resets
    // the screen, so the cursor move does not carry into the next case.
    for (int ButtonMap::*leave : {&ButtonMap::skip, &ButtonMap::pause, &ButtonMap::shot}) {
        ResetPracticeScreen();
        g_game.scene = SCENE_PRACTICE_MENU;
        if (leave == &ButtonMap::shot) Frame(PracticeMenuScene, &ButtonMap::up);  // onto "戻る"
        Frame(PracticeMenuScene, leave);
        EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
        EXPECT_EQ(g_practice.kind, PracticeKind::None);
    }
}

}  // namespace
}  // namespace vm
