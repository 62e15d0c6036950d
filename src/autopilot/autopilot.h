// The autopilot: before the input of each frame is read, it plays every
// player in play and writes its choices as ordinary key states (arrows + Z for
// 1P, IJKL + S for 2P). The game itself runs unchanged, so the run is an
// ordinary input stream: the trace, replays and determinism hold.
#pragma once

#include <cstdint>
#include <optional>

#include "core/frame_hooks.h"
#include "autopilot/planner.h"

namespace vm::autopilot {

// The keyboard keys of a player's pad (0 = 1P, 1 = 2P): the keys chosen for
// these actions (arrows + Z and IJKL + S unless the player chose others).
struct PadKeys {
    int left, up, right, down, shot;
};
PadKeys KeysOf(int pad);

// Steers the game through the key-setting seam of the platform.
class Autopilot {
   public:
    // seed: the bot's own random sequence (the game's generator is never drawn).
    explicit Autopilot(uint32_t seed);

    // One frame: plans for every player in play and sets the keys; answers a
    // continue question with "continue"; lets go of everything elsewhere.
    void Drive();
    // Also plays the rest of a game as a player would: starts a game from the
    // title and the menu (with `players` players), turns the story's pages
    // once each is typed out and read, leaves the game over and result
    // pictures, and declines to keep the replay.
    void AnswerScreens(int players) { menuPlayers_ = players == 2 ? 2 : 1; }
    // Lets go of every key the bot holds.
    void ReleaseAll();

    Planner& GetPlanner() { return planner_; }

    // Online play: steers only `player` (0 or 1), with the first player's keys,
    // which are the local player's on every machine.
    void SteerOnly(int player) { onlyPlayer_ = player; }

   private:
    void SetPad(int pad, const Choice& choice);
    void SetKey(int code, bool down);
    // The screens between the games' stages: true when the bot pressed for one.
    bool DriveScreens(int scene);
    // Presses the first pad's shot, or its up or down (dy -1 or 1), for one
    // frame, then lets the keys be for a while (kSettleFrames).
    void Tap(int dy, bool shot);
    // Counts the frames the bot has looked at what is shown (a scene, a
    // page of the story); restarts when that changes.
    int Looked(int scene, int page);

    Planner planner_;
    bool held_[256] = {};
    bool shotDown_[2] = {};
    int onlyPlayer_ = -1;  // -1: every player, on its own keys
    int menuPlayers_ = 0;  // 0: the bot leaves the screens to the player
    int lookScene_ = -1, lookPage_ = -1, looked_ = 0;
    int sinceTap_ = 1 << 20;  // frames since the bot's last press on a screen
};

// Frame hooks that run another set of hooks and drive the autopilot after
// their BeforeInput (so it has the last word over the keys it uses).
//
// With steerAlways (--autopilot) the bot steers every game. Otherwise it
// steers only the menu's demo, which these hooks also watch: a player's key
// or pad button, seen before the bot writes its keys, ends the demo, and so
// does the demo game leaving the stage.
class AutopilotHooks : public FrameHooks {
   public:
    AutopilotHooks(FrameHooks& inner, uint32_t seed, bool steerAlways = true)
        : inner_(inner), seed_(seed), steerAlways_(steerAlways) {}

    // Online play: the bot steers only this machine's player (see Autopilot::SteerOnly).
    void SteerOnly(int player) { onlyPlayer_ = player; }
    // With steerAlways, the players the bot picks in the menu (1 or 2).
    void MenuPlayers(int players) { menuPlayers_ = players; }

    void BeforeInput(int frame) override;
    void AfterStep(int frame) override;
    bool Done(int frame) override { return inner_.Done(frame); }
    void Overdraw(int frame, const std::function<void()>& draw) override { inner_.Overdraw(frame, draw); }

   private:
    // Made when it first steers: its planner's buffers cost memory that a
    // session without a demo or --autopilot never needs.
    Autopilot& Pilot();
    // Lets go of the bot's keys, if it ever held any.
    void Release();

    FrameHooks& inner_;
    uint32_t seed_;
    std::optional<Autopilot> pilot_;
    bool steerAlways_;
    int steppedScene_ = -1;  // the scene whose step runs in this frame
    int onlyPlayer_ = -1;
    int menuPlayers_ = 1;
};

}  // namespace vm::autopilot
