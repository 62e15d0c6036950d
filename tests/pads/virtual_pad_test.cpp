// Game controllers in the window backend, driven through SDL's virtual
// controllers: the menu, message boxes, moving, shooting, formation and
// pause in a stage, two pads for two players, and pads pulled out and
// plugged in while the game runs. The window opens on SDL's dummy video
// driver (no display needed) and sound goes to its dummy audio driver.
#include "platform/window/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "app/scene.h"
#include "core/world.h"
#include "harness/snapshot.h"
#include "input/input.h"
#include "input/pad_watch.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "player/player.h"
#include "screens/front.h"
#include "support/scratch_dat.h"

namespace vm {
namespace {

namespace vp = plat::virtualpad;

constexpr int kAxisFull = 32000;

class VirtualPads : public testing::Test {
   protected:
    static inline bool up_ = false;

    // The shared test main started the headless kit: this suite swaps it
    // for the window backend and back.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, and SDL drops pad
        // input of a program whose window does not.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        // Only the virtual pads (no maker or product number) count as
        // controllers, whatever is plugged into the machine.
        setenv("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000", 1);
        plat::DxLib_End();
        plat::RegisterWindowBackend();
        plat::InitOptions options;
        options.backend = plat::Backend::Window;
        options.title = "pads";
        options.datDir = vmtest::MakeScratchDat("pads");
        up_ = plat::DxLib_Init(options) == 0;
    }
    static void TearDownTestSuite() {
        vp::UnplugAll();
        plat::DxLib_End();
        plat::InitOptions options;
        options.backend = plat::Backend::Headless;
        options.datDir = VALTMIRE_DAT;
        plat::DxLib_Init(options);
    }

    void SetUp() override {
        ASSERT_TRUE(up_) << "the window backend did not start on the dummy video driver";
        ResetWorld();
        ResetInput();
        plat::SRand(1);
    }
    void TearDown() override {
        vp::UnplugAll();
        plat::ProcessMessage();
        ResetWorld();
        ResetInput();
    }

    // One pass of the frame loop, without its pacing.
    static void Frame() {
        plat::ProcessMessage();
        plat::ClearDrawScreen();
        UpdateInput();
        StepScene();
        plat::ScreenFlip();
    }
    static bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    static int Plug() {
        const int pad = vp::Plug();
        plat::ProcessMessage();
        return pad;
    }
    static void Unplug(int pad) {
        vp::Unplug(pad);
        Frame();
    }
    static void Tap(int pad, int button) {
        vp::SetButton(pad, button, true);
        Frame();
        vp::SetButton(pad, button, false);
        Frame();
    }

    // A practice at the first stage for `players`, played until everyone
    // can move.
    static void StartStage(int players) {
        g_practice.kind = PracticeKind::Stage;
        g_practice.stageIndex = 0;
        g_practice.players = players;
        ASSERT_TRUE(RunUntil(
            [&] {
                return g_game.scene == SCENE_STAGE && g_players[0].lifeState == 1 &&
                       (players == 1 || g_players[1].lifeState == 1);
            },
            2000));
    }

    // Whether the shown input moves the player the shown way, over a few frames.
    struct Step {
        double dx, dy;
    };
    static Step Moved(int player, const std::function<void(bool)>& hold) {
        const PlayerSnapshot before = SnapshotPlayer(player);
        hold(true);
        for (int i = 0; i < 8; ++i) Frame();
        hold(false);
        Frame();
        const PlayerSnapshot after = SnapshotPlayer(player);
        return {after.x - before.x, after.y - before.y};
    }
};

int Sign(double v) {
    return v > 0.5 ? 1 : v < -0.5 ? -1 : 0;
}

TEST_F(VirtualPads, TheTitleMenuAndMessageBoxesAnswerToAPad) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    EXPECT_TRUE(plat::JoypadConnected(1));
    ASSERT_TRUE(RunUntil([] { return g_game.scene == SCENE_TITLE && g_title.frame > 60; }, 600));
    Tap(pad, vp::kA);
    ASSERT_TRUE(RunUntil([] { return g_game.scene == SCENE_MENU && g_menu.phase == 1; }, 200));

    // The d-pad and the stick both move the cursor (item 2 is locked).
    Tap(pad, vp::kDpadDown);
    EXPECT_EQ(g_menu.cursor, 1);
    vp::SetAxis(pad, vp::kLeftY, kAxisFull);
    Frame();
    vp::SetAxis(pad, vp::kLeftY, 0);
    Frame();
    EXPECT_EQ(g_menu.cursor, 3);
    Tap(pad, vp::kDpadUp);
    EXPECT_EQ(g_menu.cursor, 1);

    // Pulled out and back in at the menu: nothing pauses, the menu goes on.
    Unplug(pad);
    EXPECT_EQ(g_game.scene, SCENE_MENU);
    EXPECT_FALSE(PadLostFromGame());
    const int again = Plug();
    Frame();
    EXPECT_EQ(g_game.scene, SCENE_MENU);

    // Message boxes: the box pumps events itself, so the presses are queued
    // to come one per pump.
    struct Box {
        const char* what;
        int type;
        std::vector<int> buttons;
        int answer;
    };
    const Box boxes[] = {
        {"A chooses yes", plat::MB_YESNO, {vp::kA}, plat::IDYES},
        {"B answers no", plat::MB_YESNO, {vp::kB}, plat::IDNO},
        {"right, then A", plat::MB_YESNO, {vp::kDpadRight, vp::kA}, plat::IDNO},
        {"start chooses", plat::MB_YESNO, {vp::kDpadRight, vp::kDpadLeft, vp::kStart}, plat::IDYES},
        {"OK box", plat::MB_OK, {vp::kA}, plat::IDOK},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.what);
        for (int button : box.buttons) {
            vp::QueueButton(again, button, true);
            vp::QueueButton(again, button, false);
        }
        EXPECT_EQ(plat::MessageBoxA("question", "test", box.type), box.answer);
        for (int i = 0; i < 4; ++i) Frame();  // the rest of the queue: the answer's release
    }

    // The menu starts a game for two from the pad.
    Tap(again, vp::kA);
    ASSERT_TRUE(RunUntil([] { return g_game.scene != SCENE_MENU; }, 200));
    EXPECT_EQ(g_game.playerCount, 2);
}

TEST_F(VirtualPads, APadMovesShootsSwitchesFormationAndPauses) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    g_practice.power = 20;  // options to arrange
    StartStage(1);

    struct Move {
        const char* what;
        bool button;
        int input;  // button or axis
        int value;
        int dx, dy;
    };
    const Move moves[] = {
        {"d-pad right", true, vp::kDpadRight, 1, 1, 0},
        {"d-pad up", true, vp::kDpadUp, 1, 0, -1},
        {"d-pad left", true, vp::kDpadLeft, 1, -1, 0},
        {"d-pad down", true, vp::kDpadDown, 1, 0, 1},
        {"stick right", false, vp::kLeftX, kAxisFull, 1, 0},
        {"stick up", false, vp::kLeftY, -kAxisFull, 0, -1},
        {"stick left", false, vp::kLeftX, -kAxisFull, -1, 0},
        {"stick down", false, vp::kLeftY, kAxisFull, 0, 1},
        {"stick barely pushed", false, vp::kLeftX, 6000, 0, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        const Step step = Moved(0, [&](bool on) {
            if (m.button) {
                vp::SetButton(pad, m.input, on);
            } else {
                vp::SetAxis(pad, m.input, on ? m.value : 0);
            }
        });
        EXPECT_EQ(Sign(step.dx), m.dx);
        EXPECT_EQ(Sign(step.dy), m.dy);
    }

    // The buttons do what the configuration gives them: the shipped map, then
    // one the configuration screen could set (the rapid-fire button, Y, is
    // left alone).
    struct Roles {
        const char* what;
        int shot, skip, pause;  // pad input bits in the map
        int shotButton, skipButton, pauseButton, idleButton;
    };
    const Roles roles[] = {
        {"shipped", 4, 6, 10, vp::kA, vp::kX, vp::kStart, vp::kB},
        {"rearranged", 5, 8, 11, vp::kB, vp::kLeftShoulder, vp::kBack, vp::kA},
    };
    for (const Roles& r : roles) {
        SCOPED_TRACE(r.what);
        g_buttonMap[0].shot = r.shot;
        g_buttonMap[0].skip = r.skip;
        g_buttonMap[0].pause = r.pause;
        ASSERT_TRUE(RunUntil([] { return SnapshotPlayer(0).shots == 0; }, 300));
        const int formation = g_players[0].formation;
        Tap(pad, r.idleButton);
        EXPECT_EQ(SnapshotPlayer(0).shots, 0);
        EXPECT_EQ(g_players[0].formation, formation);
        EXPECT_EQ(g_game.scene, SCENE_STAGE);

        Tap(pad, r.shotButton);
        EXPECT_GT(SnapshotPlayer(0).shots, 0);
        Tap(pad, r.skipButton);
        EXPECT_NE(g_players[0].formation, formation);
        Tap(pad, r.pauseButton);
        EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
        EXPECT_FALSE(PadLostFromGame());
        Tap(pad, r.pauseButton);
        EXPECT_EQ(g_game.scene, SCENE_STAGE);
    }
}

TEST_F(VirtualPads, TwoPadsPlayTwoPlayers) {
    const int first = Plug();
    const int second = Plug();
    ASSERT_GE(second, 0);
    EXPECT_TRUE(plat::JoypadConnected(1));
    EXPECT_TRUE(plat::JoypadConnected(2));
    StartStage(2);

    const PlayerSnapshot before[2] = {SnapshotPlayer(0), SnapshotPlayer(1)};
    vp::SetButton(first, vp::kDpadRight, true);
    vp::SetAxis(second, vp::kLeftX, -kAxisFull);
    for (int i = 0; i < 8; ++i) Frame();
    vp::SetButton(first, vp::kDpadRight, false);
    vp::SetAxis(second, vp::kLeftX, 0);
    Frame();
    EXPECT_GT(SnapshotPlayer(0).x, before[0].x);
    EXPECT_LT(SnapshotPlayer(1).x, before[1].x);
    EXPECT_EQ(SnapshotPlayer(0).y, before[0].y);
    EXPECT_EQ(SnapshotPlayer(1).y, before[1].y);

    // Each pad's shot button fires its own player's shots.
    Tap(second, vp::kA);
    EXPECT_EQ(SnapshotPlayer(0).shots, 0);
    EXPECT_GT(SnapshotPlayer(1).shots, 0);
}

TEST_F(VirtualPads, APadPulledOutOfAGamePausesUntilAPadTakesItsPlaceAgain) {
    const int first = Plug();
    const int second = Plug();
    StartStage(2);

    Unplug(second);
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
    EXPECT_TRUE(PadLostFromGame());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);

    // A pad plugged in now takes the free second place: the notice goes,
    // and the new pad chooses "back to the game" and plays the second player.
    const int third = Plug();
    Frame();
    EXPECT_TRUE(plat::JoypadConnected(2));
    EXPECT_FALSE(PadLostFromGame());
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
    Tap(third, vp::kA);
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
    const Step moved = Moved(1, [&](bool on) { vp::SetButton(third, vp::kDpadLeft, on); });
    EXPECT_LT(moved.dx, 0);
    const Step still = Moved(0, [&](bool on) { vp::SetButton(third, vp::kDpadLeft, on); });
    EXPECT_EQ(still.dx, 0);

    // The first player's pad out too: paused again; back in, its pause
    // button resumes.
    Unplug(first);
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
    const int fourth = Plug();
    Frame();
    EXPECT_TRUE(plat::JoypadConnected(1));
    Tap(fourth, vp::kStart);
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
}

TEST_F(VirtualPads, APadThatPlaysNobodyComesAndGoesWithoutAPause) {
    const int first = Plug();
    StartStage(1);
    // Plugged in mid-game: it takes the free second place, which nobody
    // plays in a game for one.
    const int spare = Plug();
    Frame();
    EXPECT_TRUE(plat::JoypadConnected(2));
    Unplug(spare);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
    EXPECT_FALSE(PadLostFromGame());

    Unplug(first);
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
}

}  // namespace
}  // namespace vm
