// The players' keyboard keys. Each player has ten actions, each on a key of
// the player's choosing; the game itself only ever sees the default layout
// (arrows + Z for the first player, I J K L + S for the second): a key the
// player chose is read as the default key of its action, before rapid fire,
// the replay's tap and the button maps see the keyboard. Replays, the
// harness's scripted keys and online input words therefore stay in the
// default layout, whatever a player chose.
//
// The keys are this machine's, like the rapid fire's hold: they are not part
// of the world. They are kept in keys.cfg beside config.cfg, which scripted
// runs never read.
#pragma once

#include <string>
#include <string_view>

namespace vm {

// A player's actions, in the order the key screen lists them.
enum KeySlot {
    kKeyLeft,
    kKeyUp,
    kKeyRight,
    kKeyDown,
    kKeyShot,
    kKeyShot2,  // a second shot key (Space, W at first)
    kKeySkip,   // formation / story skip
    kKeyPause,
    kKeyExtra,  // pad button 2's key (X, D at first)
    kKeyRapid,  // rapid fire, held
    kKeySlotCount
};

// Scan codes (the classic PC set, as plat::GetHitKeyStateAll numbers them).
struct KeyBindings {
    int key[2][kKeySlotCount];
    bool operator==(const KeyBindings&) const = default;
};

extern const KeyBindings kDefaultKeyBindings;

// The default-layout key of a player's action.
inline int DefaultKey(int pad, int slot) {
    return kDefaultKeyBindings.key[pad][slot];
}

// The live keys of this machine (the defaults until a file or the key screen
// says otherwise).
const KeyBindings& CurrentKeyBindings();
void SetKeyBindings(const KeyBindings& keys);
// The key a player's action is on now.
int BoundKey(int pad, int slot);

// Rewrites a keyboard state read from the platform into the default layout:
// each action's default key reads down exactly when the key chosen for that
// action is down. Keys that are no action's default pass through as they are.
void RemapKeyboard(char (&keys)[256], const KeyBindings& bindings);

// What the key screen says to a key pressed for an action.
enum class KeyVerdict {
    Accepted,   // free: the action takes it
    Unchanged,  // the action's own key already
    Taken,      // another action of either player has it
    Reserved,   // the game keeps it for itself (see IsReservedKey)
};
struct KeyCheck {
    KeyVerdict verdict;
    int pad = -1, slot = -1;  // for Taken: whose action has it
};
KeyCheck CheckKey(const KeyBindings& bindings, int pad, int slot, int key);

// Keys the game keeps for itself, which no action may take: F3 (the online
// game's network line), F11 and Alt+Return (full screen), Return and the
// keypad's Enter (message boxes), Backspace (typing in the online lobby).
// A key without a name (no key the game knows) counts as reserved too.
bool IsReservedKey(int key);

// How a key is shown to the player ("Z", "←", "Left Shift"), in the current
// language; "?" for a code with no name.
const char* KeyLabel(int key);
// An action's name on the key screen, in the current language.
const char* KeySlotLabel(int slot);

// keys.cfg: a comment line, then one line per action, "1p.shot=Z",
// "2p.left=J": the player, the action and the key's name in capitals
// (LEFT, LSHIFT, F5, KP_7, ...). A missing, unknown or damaged line keeps that
// action's default; a key the file gives twice, or a reserved one, goes back
// to the default too, and when the defaults would then clash the whole file
// counts for nothing. Whatever the bytes, the result is usable: every action
// has a key of its own.
std::string FormatKeyBindings(const KeyBindings& keys);
KeyBindings ParseKeyBindings(std::string_view bytes);
// Whether every action has a named, unreserved key of its own.
bool KeyBindingsUsable(const KeyBindings& keys);

// Reads keys.cfg into the live keys; the defaults when player files are not
// kept (scripted runs) or the file is missing.
void ReadKeyBindings();
// Writes the live keys to keys.cfg; true when written or player files are
// not kept.
bool WriteKeyBindings();

}  // namespace vm
