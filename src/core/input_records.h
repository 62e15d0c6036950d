#pragma once

namespace vm {

// Hold counters and button maps (operations: input/input.h).
struct InputState {
    int keyCounter[256];    // frames held, per keyboard scan code
    int padCounter[2][16];  // frames held, per pad and pad input bit
};

// Button index of a map entry that maps to no pad input. `extraA` holds it:
// its keys (Space, W) are merged into `shot` instead.
constexpr int kNoButton = -1;

// Default indices of the configurable entries (buttons 1, 3 and 7).
constexpr int kDefaultShotButton = 4;
constexpr int kDefaultSkipButton = 6;
constexpr int kDefaultPauseButton = 10;
// The rapid-fire pad button before a player chooses one: button 4.
constexpr int kDefaultRapidFireButton = 7;

// Nine button indices (pad input bits 0..15) per pad.
struct ButtonMap {
    int left;
    int up;
    int right;
    int down;
    int extraA;
    int shot;
    int extraB;
    int pause;
    int skip;
};

// The configuration screen's cursor and pending choices.
struct ConfigScreen {
    int cursor;
    int pendingShot1, pendingSkip1, pendingPause1;
    int pendingShot2, pendingSkip2, pendingPause2;
    int pendingRapid1, pendingRapid2;  // rapid-fire buttons (kept in their own file)
    int savedFrames;  // frames "保存しました" stays up after a save that worked
};

// The button maps as they start, before a configuration file is read.
inline constexpr ButtonMap kDefaultButtonMap = {
    .left = 1,
    .up = 3,
    .right = 2,
    .down = 0,
    .extraA = kNoButton,
    .shot = kDefaultShotButton,
    .extraB = 5,
    .pause = kDefaultPauseButton,
    .skip = kDefaultSkipButton,
};

// The screen as it starts: cursor on the first row, the default buttons.
inline constexpr ConfigScreen kDefaultConfigScreen = {
    .cursor = 0,
    .pendingShot1 = kDefaultShotButton,
    .pendingSkip1 = kDefaultSkipButton,
    .pendingPause1 = kDefaultPauseButton,
    .pendingShot2 = kDefaultShotButton,
    .pendingSkip2 = kDefaultSkipButton,
    .pendingPause2 = kDefaultPauseButton,
    .pendingRapid1 = kDefaultRapidFireButton,
    .pendingRapid2 = kDefaultRapidFireButton,
    .savedFrames = 0,
};

}  // namespace vm
