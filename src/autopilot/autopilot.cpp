#include "autopilot/autopilot.h"

#include "core/world.h"
#include "autopilot/demo.h"
#include "input/key_bindings.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace vm::autopilot {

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
    ReleaseAll();
}

Autopilot& AutopilotHooks::Pilot() {
    if (!pilot_) {
        pilot_.emplace(seed_);
        pilot_->SteerOnly(onlyPlayer_);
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
