// Keyboard and pad hold counters, and the per-pad button maps.
#pragma once

namespace vm {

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

extern InputState g_input;
extern ButtonMap g_buttonMap[2];

// Sees what the input layer reads from the platform each frame, and may
// replace it: replays record it, and play it back in its place.
class InputTap {
   public:
    virtual ~InputTap() = default;
    // The keyboard state just read (non-zero = down), to watch or overwrite.
    virtual void Keyboard(char (&keys)[256]) = 0;
    // A pad's input bits just read; returns the bits the game is to see.
    virtual int Pad(int pad, int state) = 0;
};
// Null (the default) reads the platform only.
void SetInputTap(InputTap* tap);

void UpdateKeyboard();
void UpdatePad(int pad);
// Hold counter of a pad input bit; prints a debug text and returns -1 for a
// button index outside 0..15.
int CheckStatePad(int pad, int button);
void SetDefaultButtonMaps();
// The keyboard keys merged into a map entry of a pad, as the configuration
// screen names them ("Z / Space"); empty when no key merges there. The keys
// are fixed: they follow whatever button index the entry holds.
void KeyNames(int pad, int ButtonMap::*entry, char* out, int size);
// Zeroes every counter (program start, and tests).
void ResetInput();

// Whether a map entry's button was pressed in this frame (counter exactly 1)
// on pad 0 or on pad 1; pad 1 is read only when pad 0 was not pressed.
inline bool PressedOnEitherPad(int ButtonMap::*entry) {
    return CheckStatePad(0, g_buttonMap[0].*entry) == 1 || CheckStatePad(1, g_buttonMap[1].*entry) == 1;
}

// Convenience used by the screens: counter of a map entry of pad `pad`.
inline int PadShot(int pad) {
    return CheckStatePad(pad, g_buttonMap[pad].shot);
}

}  // namespace vm
