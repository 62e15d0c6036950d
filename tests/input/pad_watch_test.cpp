// A pad pulled out of a game in progress: when it pauses the game, when it
// only waits for the next stage or boss frame, when it is none of the
// game's business, and the pause screen's notice while it is missing.
#include "input/pad_watch.h"

#include <gtest/gtest.h>

#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"

namespace vm {
namespace {

class PadWatchTest : public testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        ResetPadWatch();
        plat::headless::ReleaseAll();
        Connect(0, true);
        Connect(1, true);
    }
    void TearDown() override {
        SetOnlineGame(false);
        Connect(0, false);
        Connect(1, false);
        ResetPadWatch();
        ResetWorld();
    }
    static void Connect(int pad, bool connected) { plat::headless::SetPadConnected(pad, connected); }
    // A frame's look at the pads in `scene`.
    static bool Watch(int scene) {
        g_world.records.game.scene = scene;
        return WatchPadConnections();
    }
};

TEST_F(PadWatchTest, PullingOutAPadPausesOnlyWhenItsPlayerIsInAStageOrBattle) {
    struct Case {
        const char* what;
        int scene;
        int players;
        bool online;
        bool demo;
        int pad;
        bool pauses;
        bool notice;
    };
    const Case cases[] = {
        {"first pad in a stage", SCENE_STAGE, 1, false, false, 0, true, true},
        {"second pad in a battle for two", SCENE_BOSS, 2, false, false, 1, true, true},
        {"second pad while one plays", SCENE_STAGE, 1, false, false, 1, false, false},
        {"title", SCENE_TITLE, 1, false, false, 0, false, false},
        {"main menu", SCENE_MENU, 2, false, false, 0, false, false},
        {"configuration", SCENE_CONFIG, 2, false, false, 1, false, false},
        {"the menu's demo", SCENE_STAGE, 1, false, true, 0, false, false},
        {"already paused", SCENE_PAUSE_STAGE, 1, false, false, 0, false, true},
        {"a story scene", SCENE_STORY_2, 1, false, false, 0, false, true},
        {"continue question", SCENE_CONTINUE_BOSS, 2, false, false, 1, false, true},
        {"online, this machine's pad", SCENE_STAGE, 2, true, false, 0, true, true},
        {"online, a second pad plays nobody", SCENE_BOSS, 2, true, false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPadWatch();
        Connect(0, true);
        Connect(1, true);
        g_world.records.game.playerCount = c.players;
        g_world.records.demo.running = c.demo;
        SetOnlineGame(c.online);
        EXPECT_FALSE(Watch(c.scene));  // both pads seen plugged in
        Connect(c.pad, false);
        EXPECT_EQ(Watch(c.scene), c.pauses);
        EXPECT_EQ(PadLossPauseDue(), c.pauses);
        EXPECT_EQ(PadLostFromGame(), c.notice);
        // One press, not a held button: the next frame presses nothing.
        EXPECT_FALSE(Watch(c.scene));
    }
}

TEST_F(PadWatchTest, APadLostBetweenStagesPausesTheNextStageFrameUnlessItIsBack) {
    g_world.records.game.playerCount = 1;
    Watch(SCENE_STORY_2);
    Connect(0, false);
    EXPECT_FALSE(Watch(SCENE_STORY_2));
    EXPECT_FALSE(Watch(SCENE_BOSS_LOAD));
    EXPECT_TRUE(Watch(SCENE_BOSS));
    EXPECT_FALSE(Watch(SCENE_BOSS)) << "the pause is pressed once";

    // Plugged back in during the story: the battle runs on.
    Connect(0, true);
    Watch(SCENE_STORY_3);
    Connect(0, false);
    Watch(SCENE_STORY_3);
    Connect(0, true);
    EXPECT_FALSE(Watch(SCENE_STORY_3));
    EXPECT_FALSE(PadLostFromGame());
    EXPECT_FALSE(Watch(SCENE_STAGE));
}

TEST_F(PadWatchTest, TheNoticeStaysUntilAPadIsBackOrTheGameIsOver) {
    g_world.records.game.playerCount = 2;
    Watch(SCENE_STAGE);
    Connect(0, false);
    Connect(1, false);
    EXPECT_TRUE(Watch(SCENE_STAGE));
    Watch(SCENE_PAUSE_STAGE);
    EXPECT_TRUE(PadLostFromGame());
    // The first pad back: the second is still missing.
    Connect(0, true);
    Watch(SCENE_PAUSE_STAGE);
    EXPECT_TRUE(PadLostFromGame());
    Connect(1, true);
    Watch(SCENE_PAUSE_STAGE);
    EXPECT_FALSE(PadLostFromGame());

    // Lost while paused, then resumed from the keyboard: no second pause.
    Connect(1, false);
    EXPECT_FALSE(Watch(SCENE_PAUSE_STAGE));
    EXPECT_TRUE(PadLostFromGame());
    EXPECT_FALSE(Watch(SCENE_STAGE));

    // Back at the title the game is over, and so is its notice.
    Watch(SCENE_RESET_TO_TITLE);
    EXPECT_FALSE(PadLostFromGame());
}

// Through the input step: the pause press goes into the first player's pad
// word at its configured pause button, before the replay tap sees it.
TEST_F(PadWatchTest, ThePausePressReachesTheFirstPlayersPauseButton) {
    struct Tap : InputTap {
        int seen[2] = {};
        void Keyboard(char (&)[256]) override {}
        int Pad(int pad, int state) override {
            seen[pad] = state;
            return state;
        }
    } tap;
    SetDefaultButtonMaps();
    g_buttonMap[0].pause = 8;  // button 5, as the configuration screen may set it
    g_world.records.game.playerCount = 2;
    g_world.records.game.scene = SCENE_STAGE;
    SetInputTap(&tap);
    UpdateInput();
    Connect(1, false);
    UpdateInput();
    SetInputTap(nullptr);
    EXPECT_EQ(tap.seen[0], 1 << 8);
    EXPECT_EQ(tap.seen[1], 0);
    EXPECT_EQ(CheckStatePad(0, g_buttonMap[0].pause), 1);
}

}  // namespace
}  // namespace vm
