#include "autopilot/autopilot.h"

#include "core/world.h"
#include "autopilot/demo.h"
#include "input/key_bindings.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "screens/front.h"
#include "screens/replay_screen.h"
#include "story/story.h"

namespace vm::autopilot {

namespace {

// How long the bot looks before it presses on, in frames: a typed-out story
// page is read for three quarters of a second; the title, game over and
// result pictures fade in over 128 frames and are shown a moment longer;
// the menu's cursor rests a little on the item before it is taken.
constexpr int kReadFrames = 45;
constexpr int kPictureFrames = 160;
constexpr int kChooseFrames = 10;
// After a press the bot's keys stay up this long: online a press reaches the
// game only after the input delay (up to 8 frames), and the bot must see
// what its press did before it presses again.
constexpr int kSettleFrames = 16;

bool StoryScene(int scene) {
    return scene == SCENE_STORY_1 || scene == SCENE_STORY_2 || scene == SCENE_STORY_3 || scene == SCENE_STORY_4;
}

}  // namespace

// The keys the player chose for these actions: the bot presses the same
// keys a player would, which the input layer reads in the default layout.
PadKeys KeysOf(int pad) {
    const int p = pad == 1 ? 1 : 0;
    return {BoundKey(p, kKeyLeft), BoundKey(p, kKeyUp), BoundKey(p, kKeyRight), BoundKey(p, kKeyDown),
            BoundKey(p, kKeyShot)};
}

Autopilot::Autopilot(uint32_t seed) : planner_(seed) {}

void Autopilot::SetKey(int code, bool down) {
    if (held_[code] == down) return;
    held_[code] = down;
    // The same latch the window's key events feed.
    plat::headless::SetKey(code, down);
}

void Autopilot::SetPad(int pad, const Choice& c) {
    const PadKeys k = KeysOf(pad);
    SetKey(k.left, c.dx < 0);
    SetKey(k.right, c.dx > 0);
    SetKey(k.up, c.dy < 0);
    SetKey(k.down, c.dy > 0);
    SetKey(k.shot, c.shot);
    shotDown_[pad] = c.shot;
}

void Autopilot::ReleaseAll() {
    for (int pad = 0; pad < 2; ++pad) SetPad(pad, Choice{});
}

void Autopilot::Drive() {
    const int scene = g_game.scene;
    if (scene == SCENE_STAGE || scene == SCENE_BOSS) {
        planner_.Observe();
        bool steered[2] = {false, false};
        for (const PlayerRecord& r : g_players) {
            if (r.lifeState <= 0) continue;
            if (onlyPlayer_ >= 0 && PadOf(r) != onlyPlayer_) continue;
            const int pad = onlyPlayer_ >= 0 ? 0 : PadOf(r);
            steered[pad] = true;
            SetPad(pad, planner_.Choose(r, shotDown_[pad]));
        }
        for (int pad = 0; pad < 2; ++pad) {
            if (!steered[pad]) SetPad(pad, Choice{});
        }
        return;
    }
    if (scene == SCENE_CONTINUE_STAGE || scene == SCENE_CONTINUE_BOSS) {
        // The cursor starts on "continue": a tap of the shot button takes it.
        for (int pad = 0; pad < (onlyPlayer_ >= 0 ? 1 : 2); ++pad) {
            Choice c;
            c.shot = !shotDown_[pad];
            SetPad(pad, c);
        }
        return;
    }
    if (menuPlayers_ > 0 && DriveScreens(scene)) return;
    ReleaseAll();
}

int Autopilot::Looked(int scene, int page) {
    if (scene != lookScene_ || page != lookPage_) {
        lookScene_ = scene;
        lookPage_ = page;
        looked_ = 0;
    }
    return looked_++;
}

void Autopilot::Tap(int dy, bool shot) {
    Choice c;
    if ((dy != 0 || shot) && sinceTap_ >= kSettleFrames) {
        c.dy = dy;
        c.shot = shot;
        sinceTap_ = 0;
    } else if (sinceTap_ < kSettleFrames) {
        ++sinceTap_;
    }
    SetPad(0, c);
    SetPad(1, Choice{});
}

bool Autopilot::DriveScreens(int scene) {
    // Online the first player's bot answers for both, as one player would;
    // the second player's only plays.
    if (onlyPlayer_ > 0) return false;
    if (StoryScene(scene)) {
        // A page still being typed is read once it is all there.
        const bool complete = StoryPageComplete();
        const int looked = Looked(scene, complete ? g_storyPlayer.line : -1);
        Tap(0, complete && looked >= kReadFrames);
        return true;
    }
    switch (scene) {
        case SCENE_TITLE:
        case SCENE_GAME_OVER:
        case SCENE_RESULT:
            Tap(0, Looked(scene, 0) >= kPictureFrames);
            return true;
        case SCENE_MENU: {
            // The menu takes input once it has faded in. Its first item starts
            // a game for one player, the second for two (an online game is
            // always played by two).
            if (g_menu.phase != 1) return false;
            const int item = onlyPlayer_ >= 0 || menuPlayers_ == 2 ? 1 : 0;
            const int looked = Looked(scene, g_menu.cursor);
            if (g_menu.cursor != item) {
                Tap(g_menu.cursor < item ? 1 : -1, false);
            } else {
                Tap(0, looked >= kChooseFrames);
            }
            return true;
        }
        case SCENE_REPLAY_LIST:
            // The question's cursor starts on "No": shot answers it.
            if (!KeepQuestionShown()) return false;
            Tap(0, Looked(scene, 0) >= kReadFrames);
            return true;
        default:
            return false;
    }
}

Autopilot& AutopilotHooks::Pilot() {
    if (!pilot_) {
        pilot_.emplace(seed_);
        pilot_->SteerOnly(onlyPlayer_);
        if (steerAlways_) pilot_->AnswerScreens(menuPlayers_);
    }
    return *pilot_;
}

void AutopilotHooks::Release() {
    if (pilot_) pilot_->ReleaseAll();
}

void AutopilotHooks::BeforeInput(int frame) {
    inner_.BeforeInput(frame);
    if (DemoRunning() && DemoPlayerInput()) {
        Release();
        EndDemo();
    }
    if (steerAlways_ || DemoRunning()) Pilot().Drive();
    DemoMarkBotKeys();
    steppedScene_ = g_game.scene;
}

void AutopilotHooks::AfterStep(int frame) {
    if (DemoRunning()) {
        if (DemoSceneGoesOn()) {
            // Over a drawn playfield only, not over the menu's last frame or
            // the stage load's blank one.
            if (steppedScene_ == SCENE_STAGE) DrawDemoCaption();
        } else {
            Release();
            EndDemo();
        }
    }
    inner_.AfterStep(frame);
}

}  // namespace vm::autopilot
