// Keyboard and pad hold counters, and the per-pad button maps.
#pragma once

#include "core/world.h"

namespace vm {


inline InputState& g_input = g_world.records.input;
inline ButtonMap (&g_buttonMap)[2] = g_world.records.buttonMaps;

// Sees what the input layer reads from the platform each frame, and may
// replace it: replays record it, and play it back in its place.
class InputTap {
   public:
    virtual ~InputTap() = default;
    // The keyboard state just read (non-zero = down), to watch or overwrite.
    virtual void Keyboard(char (&keys)[256]) = 0;
    // A pad's input bits just read; returns the bits the game is to see.
    virtual int Pad(int pad, int state) = 0;
    // The character typed in this frame (FrameInput::typed); returns the one
    // the game is to see.
    virtual char Typed(char typed) { return typed; }
    // The devices themselves (FrameInput::device), to watch or overwrite.
    virtual void Device(struct DeviceInput& device) { (void)device; }
};
// Null (the default) reads the platform only.
void SetInputTap(InputTap* tap);

// One frame's input as the game sees it: the keyboard (non-zero = down) and
// both pads' input bits, after the tap.
// What a frame reads of the devices themselves: the keyboard before the
// players' key choices (the lowest scan code that went down in this frame, 0
// for none, and whether any key is held: the key screen takes a new key from
// it) and whether any pad is plugged in (the configuration screen's button
// rows answer only then).
struct DeviceInput {
    int pressedKey;
    bool anyKeyHeld;
    bool padConnected;
};
struct FrameInput {
    char keys[256];
    int pads[2];
    // The character typed into a text field in this frame: printable ASCII,
    // '\b' for Backspace, 0 for none (see TypedChar).
    char typed;
    DeviceInput device;
};
// The keys the game reads (each player's default keys), the only keys of a
// frame's input: every other key reads as up. Bit order of the replay's
// input word.
constexpr int kGameKeyCount = 18;
extern const int kGameKeys[kGameKeyCount];
// Reads the platform's keyboard and pads, reads the keyboard in the default
// layout (each player's chosen keys as their actions' default keys: see
// input/key_bindings.h), turns a held rapid-fire key (C for the first player,
// F for the second, or the keys chosen instead) or pad button into its
// player's shot key down on every other frame, presses the first player's
// pause when a playing pad came loose (input/pad_watch.h), and passes the
// result through
// the tap.
FrameInput ReadFrameInput();
// Typing. The text the window reports typed (and pasted) is taken on every
// ReadFrameInput, but only the online lobby takes typing: there its printable
// ASCII characters and Backspaces wait in a queue and enter the game one a
// frame, as part of the frame's input, so that a replay records them and a
// rollback runs them again; anywhere else typing is dropped. A paste of a
// long address takes as many frames as it has characters.
//
// The character the current frame's input typed (0 for none); set by
// ApplyFrameInput, read by the step.
char TypedChar();
// Asks for the clipboard's text to be typed, from the next frame on (the
// lobby's paste item): the step never reads the clipboard itself. A frame
// run again after a rollback asks nothing.
void RequestPaste();
// The devices as the frame being run has them (FrameInput::device): part of
// its input, so a frame run again reads the same.
int KeyboardKeyPressed();
bool KeyboardKeyHeld();
bool PadConnected();
// The pad button (input bit 4..15) each player's rapid fire answers to;
// kNoButton for none. A value outside 0..15 is taken as none.
void SetRapidFireButton(int pad, int button);
int RapidFireButton(int pad);
// The rapid-fire key of a player as the configuration screen names it (the
// key chosen for it).
const char* RapidFireKeyName(int pad);
// Counts one frame of input: every key's hold counter, then pad 0's and pad
// 1's, into which the keys of their maps merge.
void ApplyFrameInput(const FrameInput& in);
// Both: the input step at the start of every frame.
void UpdateInput();
// Online play. A player's input word is the pad input bits of the entries of
// the map the game reads for that player. The local player plays with the
// first player's keys and the first pad: `padMap` is how this machine's
// settings map the first pad, `gameMap` the map the game reads for the local
// player's slot. Bits of no entry are dropped.
uint16_t LocalPlayerWord(const FrameInput& in, const ButtonMap& padMap, const ButtonMap& gameMap);
// The input of an online frame: no key down, each player's word as its pad's bits.
FrameInput NetFrameInput(const uint16_t (&words)[2]);

// Hold counter of a pad input bit; prints a debug text and returns -1 for a
// button index outside 0..15.
int CheckStatePad(int pad, int button);
void SetDefaultButtonMaps();
// The keyboard keys merged into a map entry of a pad, as the configuration
// screen names them ("Z / Space", or the keys chosen instead); empty when no
// key merges there. The keys follow whatever button index the entry holds.
void KeyNames(int pad, int ButtonMap::*entry, char* out, int size);
// Zeroes every counter and the rapid fire's hold (program start, and tests).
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
