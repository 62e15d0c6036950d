/*
 * Holds both players' live keyboard bindings, turns the platform's keyboard state into the default
 * layout, judges keys for the key screen, and converts bindings to and from keys.cfg text. g_keys
 * starts as the defaults. ReadKeyBindings replaces it with parsed file contents, SetKeyBindings
 * replaces it with a caller's choice, and WriteKeyBindings saves it. Bindings are handled both as
 * a [player][action] grid and, through Flat, as one run of twenty slots, so clash checks compare
 * each slot only with the slots before it. Whether a code is usable at all depends on the
 * kKeyNames table.
 */
#include "input/key_bindings.h"

#include <cstring>

#include "assist/assist.h"
#include "core/language.h"
#include "platform/platform.h"
#include "profile/profile.h"

namespace vm {

// Player 0's row then player 1's, in KeySlot order. RemapKeyboard writes into exactly these codes,
// so they are the only action keys the rest of the game reads.
const KeyBindings kDefaultKeyBindings = {{
    {plat::KEY_INPUT_LEFT, plat::KEY_INPUT_UP, plat::KEY_INPUT_RIGHT, plat::KEY_INPUT_DOWN, plat::KEY_INPUT_Z,
     plat::KEY_INPUT_SPACE, plat::KEY_INPUT_LSHIFT, plat::KEY_INPUT_ESCAPE, plat::KEY_INPUT_X,
     plat::KEY_INPUT_C},
    {plat::KEY_INPUT_J, plat::KEY_INPUT_I, plat::KEY_INPUT_L, plat::KEY_INPUT_K, plat::KEY_INPUT_S,
     plat::KEY_INPUT_W, plat::KEY_INPUT_A, plat::KEY_INPUT_Q, plat::KEY_INPUT_D, plat::KEY_INPUT_F},
}};

namespace {

// Twenty slots, given ten actions: the length of the flattened run that Flat indexes.
constexpr int kFlatSlots = 2 * kKeySlotCount;

// Every key the platform reports: its name in keys.cfg and how the player
// reads it (`ja` only where the Japanese text differs).
struct KeyName {
    int code;
    const char* token;
    const char* en;
    const char* ja;
};

// Searched linearly. A code missing here is counted as reserved and is left out when saving. A
// token missing here is ignored when loading. Codes skipped by the table, such as 0x54 and 0x55,
// can never be bound.
constexpr KeyName kKeyNames[] = {
    {0x01, "ESCAPE", "Esc", nullptr},
    {0x02, "1", "1", nullptr},
    {0x03, "2", "2", nullptr},
    {0x04, "3", "3", nullptr},
    {0x05, "4", "4", nullptr},
    {0x06, "5", "5", nullptr},
    {0x07, "6", "6", nullptr},
    {0x08, "7", "7", nullptr},
    {0x09, "8", "8", nullptr},
    {0x0A, "9", "9", nullptr},
    {0x0B, "0", "0", nullptr},
    {0x0C, "MINUS", "-", nullptr},
    {0x0D, "EQUALS", "=", nullptr},
    {0x0E, "BACKSPACE", "Backspace", nullptr},
    {0x0F, "TAB", "Tab", nullptr},
    {0x10, "Q", "Q", nullptr},
    {0x11, "W", "W", nullptr},
    {0x12, "E", "E", nullptr},
    {0x13, "R", "R", nullptr},
    {0x14, "T", "T", nullptr},
    {0x15, "Y", "Y", nullptr},
    {0x16, "U", "U", nullptr},
    {0x17, "I", "I", nullptr},
    {0x18, "O", "O", nullptr},
    {0x19, "P", "P", nullptr},
    {0x1A, "LBRACKET", "[", nullptr},
    {0x1B, "RBRACKET", "]", nullptr},
    {0x1C, "RETURN", "Enter", nullptr},
    {0x1D, "LCTRL", "Left Ctrl", "左Ctrl"},
    {0x1E, "A", "A", nullptr},
    {0x1F, "S", "S", nullptr},
    {0x20, "D", "D", nullptr},
    {0x21, "F", "F", nullptr},
    {0x22, "G", "G", nullptr},
    {0x23, "H", "H", nullptr},
    {0x24, "J", "J", nullptr},
    {0x25, "K", "K", nullptr},
    {0x26, "L", "L", nullptr},
    {0x27, "SEMICOLON", ";", nullptr},
    {0x28, "APOSTROPHE", "'", nullptr},
    {0x29, "GRAVE", "`", nullptr},
    {0x2A, "LSHIFT", "Left Shift", "左Shift"},
    {0x2B, "BACKSLASH", "\\", nullptr},
    {0x2C, "Z", "Z", nullptr},
    {0x2D, "X", "X", nullptr},
    {0x2E, "C", "C", nullptr},
    {0x2F, "V", "V", nullptr},
    {0x30, "B", "B", nullptr},
    {0x31, "N", "N", nullptr},
    {0x32, "M", "M", nullptr},
    {0x33, "COMMA", ",", nullptr},
    {0x34, "PERIOD", ".", nullptr},
    {0x35, "SLASH", "/", nullptr},
    {0x36, "RSHIFT", "Right Shift", "右Shift"},
    {0x37, "KP_MULTIPLY", "Keypad *", "テンキー*"},
    {0x38, "LALT", "Left Alt", "左Alt"},
    {0x39, "SPACE", "Space", nullptr},
    {0x3A, "CAPSLOCK", "Caps Lock", nullptr},
    {0x3B, "F1", "F1", nullptr},
    {0x3C, "F2", "F2", nullptr},
    {0x3D, "F3", "F3", nullptr},
    {0x3E, "F4", "F4", nullptr},
    {0x3F, "F5", "F5", nullptr},
    {0x40, "F6", "F6", nullptr},
    {0x41, "F7", "F7", nullptr},
    {0x42, "F8", "F8", nullptr},
    {0x43, "F9", "F9", nullptr},
    {0x44, "F10", "F10", nullptr},
    {0x45, "NUMLOCK", "Num Lock", nullptr},
    {0x46, "SCROLLLOCK", "Scroll Lock", nullptr},
    {0x47, "KP_7", "Keypad 7", "テンキー7"},
    {0x48, "KP_8", "Keypad 8", "テンキー8"},
    {0x49, "KP_9", "Keypad 9", "テンキー9"},
    {0x4A, "KP_MINUS", "Keypad -", "テンキー-"},
    {0x4B, "KP_4", "Keypad 4", "テンキー4"},
    {0x4C, "KP_5", "Keypad 5", "テンキー5"},
    {0x4D, "KP_6", "Keypad 6", "テンキー6"},
    {0x4E, "KP_PLUS", "Keypad +", "テンキー+"},
    {0x4F, "KP_1", "Keypad 1", "テンキー1"},
    {0x50, "KP_2", "Keypad 2", "テンキー2"},
    {0x51, "KP_3", "Keypad 3", "テンキー3"},
    {0x52, "KP_0", "Keypad 0", "テンキー0"},
    {0x53, "KP_PERIOD", "Keypad .", "テンキー."},
    {0x56, "NONUSBACKSLASH", "ISO \\", nullptr},
    {0x57, "F11", "F11", nullptr},
    {0x58, "F12", "F12", nullptr},
    {0x8D, "KP_EQUALS", "Keypad =", "テンキー="},
    {0x9C, "KP_ENTER", "Keypad Enter", "テンキーEnter"},
    {0x9D, "RCTRL", "Right Ctrl", "右Ctrl"},
    {0xB5, "KP_DIVIDE", "Keypad /", "テンキー/"},
    {0xB7, "PRINTSCREEN", "Print Screen", nullptr},
    {0xB8, "RALT", "Right Alt", "右Alt"},
    {0xC5, "PAUSE", "Pause", nullptr},
    {0xC7, "HOME", "Home", nullptr},
    {0xC8, "UP", "↑", nullptr},
    {0xC9, "PAGEUP", "Page Up", nullptr},
    {0xCB, "LEFT", "←", nullptr},
    {0xCD, "RIGHT", "→", nullptr},
    {0xCF, "END", "End", nullptr},
    {0xD0, "DOWN", "↓", nullptr},
    {0xD1, "PAGEDOWN", "Page Down", nullptr},
    {0xD2, "INSERT", "Insert", nullptr},
    {0xD3, "DELETE", "Delete", nullptr},
    {0xDB, "LGUI", "Left Super", "左Super"},
    {0xDC, "RGUI", "Right Super", "右Super"},
    {0xDD, "APPLICATION", "Menu", nullptr},
};

// F3, Backspace, Return, F11, keypad Enter: see IsReservedKey.
constexpr int kReservedKeys[] = {0x3D, 0x0E, 0x1C, 0x57, 0x9C};

// Returns null for any code not in kKeyNames; IsReservedKey, KeyLabel and FormatKeyBindings each
// treat that as an unknown key.
const KeyName* NameOf(int key) {
    for (const KeyName& k : kKeyNames) {
        if (k.code == key) return &k;
    }
    return nullptr;
}

// Exact, case-sensitive match against the upper-case tokens. 0 means not found, and no table entry
// uses 0 as a code.
int CodeOfToken(std::string_view token) {
    for (const KeyName& k : kKeyNames) {
        if (token == k.token) return k.code;
    }
    return 0;
}

// Each action's name in keys.cfg, in slot order.
constexpr const char* kSlotTokens[kKeySlotCount] = {"left",  "up",   "right", "down",  "shot",
                                                    "shot2", "skip", "pause", "extra", "rapid"};
// Player prefixes in keys.cfg, indexed by pad.
constexpr const char* kPlayerTokens[2] = {"1p", "2p"};

// Maps flat index i to [i / kKeySlotCount][i % kKeySlotCount]; for example, i = 13 is player 1's
// action 3 (down). i must lie in 0..kFlatSlots-1, which is not checked here.
int& Flat(KeyBindings& keys, int i) {
    return keys.key[i / kKeySlotCount][i % kKeySlotCount];
}
int Flat(const KeyBindings& keys, int i) {
    return keys.key[i / kKeySlotCount][i % kKeySlotCount];
}

// A file of twenty short lines; anything far longer is not ours.
constexpr size_t kMaxKeyFileLines = 64;
constexpr const char* kKeyFileHeader = "# keyboard keys: player.action=KEY\n";

// The live bindings every accessor here reads. It starts as the defaults, so input works before
// ReadKeyBindings runs.
KeyBindings g_keys = kDefaultKeyBindings;

// Bounds check shared by BoundKey and CheckKey: pad 0 or 1, slot 0..9.
bool ValidPlayerSlot(int pad, int slot) {
    return (pad == 0 || pad == 1) && slot >= 0 && slot < kKeySlotCount;
}

// "1p.shot" -> its player and action; false for any other name.
bool ReadSlotName(std::string_view name, int& pad, int& slot) {
    // Splits at the first dot, so "1p.shot" gives "1p" and "shot", while "1p.shot.x" compares
    // "shot.x" and fails. Both parts must match exactly, including case.
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    for (int p = 0; p < 2; ++p) {
        if (name.substr(0, dot) != kPlayerTokens[p]) continue;
        for (int s = 0; s < kKeySlotCount; ++s) {
            if (name.substr(dot + 1) == kSlotTokens[s]) {
                pad = p;
                slot = s;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

const KeyBindings& CurrentKeyBindings() {
    return g_keys;
}

// Stores the bindings as given; no KeyBindingsUsable check is done here.
void SetKeyBindings(const KeyBindings& keys) {
    g_keys = keys;
}

// An out-of-range pad or slot gives 0, which is no key in kKeyNames.
int BoundKey(int pad, int slot) {
    return ValidPlayerSlot(pad, slot) ? g_keys.key[pad][slot] : 0;
}

// Returns at once for the default layout, where every chosen key already is its default. Otherwise
// it works from a snapshot, because chosen and default keys overlap. For example, with 1p shot on
// X, pressing X sets Z (0x2C), and X itself reads down only if the key chosen for 1p extra is
// down.
void RemapKeyboard(char (&keys)[256], const KeyBindings& bindings) {
    if (bindings == kDefaultKeyBindings) return;
    char physical[256];
    std::memcpy(physical, keys, sizeof physical);
    // Every default key reads up first, even one physically pressed, so only a chosen key can make
    // an action's default key read down.
    for (int i = 0; i < kFlatSlots; ++i) keys[Flat(kDefaultKeyBindings, i)] = 0;
    for (int i = 0; i < kFlatSlots; ++i) {
        const int chosen = Flat(bindings, i);
        // The range check keeps the chosen code inside the 256-entry array; 1 marks the default
        // key pressed.
        if (chosen > 0 && chosen < 256 && physical[chosen] != 0) keys[Flat(kDefaultKeyBindings, i)] = 1;
    }
}

// Checks the fixed list first, then treats any code without a name, such as 0 or 0x54, as
// reserved.
bool IsReservedKey(int key) {
    for (int r : kReservedKeys) {
        if (r == key) return true;
    }
    return NameOf(key) == nullptr;
}

// Unchanged is tested before Reserved, so pressing an action's current key is never refused. Taken
// reports the first holder in grid order, player 0's actions first. Accepted means no slot of
// either player holds the key.
KeyCheck CheckKey(const KeyBindings& bindings, int pad, int slot, int key) {
    if (ValidPlayerSlot(pad, slot) && bindings.key[pad][slot] == key) return {KeyVerdict::Unchanged};
    if (IsReservedKey(key)) return {KeyVerdict::Reserved};
    for (int p = 0; p < 2; ++p) {
        for (int s = 0; s < kKeySlotCount; ++s) {
            if (bindings.key[p][s] == key) return {KeyVerdict::Taken, p, s};
        }
    }
    return {KeyVerdict::Accepted};
}

const char* KeyLabel(int key) {
    const KeyName* k = NameOf(key);
    if (k == nullptr) return "?";
    // Pick is consulted only when the entry has its own Japanese text; otherwise the English text
    // is shown in both languages.
    return k->ja != nullptr ? Pick(k->ja, k->en) : k->en;
}

const char* KeySlotLabel(int slot) {
    struct Label {
        const char* ja;
        const char* en;
    };
    static constexpr Label kSlotLabels[kKeySlotCount] = {
        {"左", "Left"},
        {"上", "Up"},
        {"右", "Right"},
        {"下", "Down"},
        {"ショット", "Shot"},
        {"ショット（予備）", "Shot (second key)"},
        {"フォーメーション／スキップ", "Formation / skip"},
        {"ポーズ", "Pause"},
        {"ボタン2", "Button 2"},
        {"連射", "Rapid fire"},
    };
    // An out-of-range slot gives "?". Labels follow the KeySlot order.
    return slot >= 0 && slot < kKeySlotCount ? Pick(kSlotLabels[slot].ja, kSlotLabels[slot].en) : "?";
}

// Each of the twenty slots must be unreserved and differ from every earlier slot, so any duplicate
// pair is caught at its later member.
bool KeyBindingsUsable(const KeyBindings& keys) {
    for (int i = 0; i < kFlatSlots; ++i) {
        if (IsReservedKey(Flat(keys, i))) return false;
        for (int j = 0; j < i; ++j) {
            if (Flat(keys, j) == Flat(keys, i)) return false;
        }
    }
    return true;
}

// Writes one line per action, player 0 first, such as "1p.shot=Z". Codes without a name are
// skipped; reading the file back then leaves that action at its default.
std::string FormatKeyBindings(const KeyBindings& keys) {
    std::string text = kKeyFileHeader;
    for (int p = 0; p < 2; ++p) {
        for (int s = 0; s < kKeySlotCount; ++s) {
            const KeyName* k = NameOf(keys.key[p][s]);
            if (k == nullptr) continue;  // unusable keys are never kept; the default stands
            text += std::string(kPlayerTokens[p]) + "." + kSlotTokens[s] + "=" + k->token + "\n";
        }
    }
    return text;
}

// Starts from the defaults and overlays each recognised line; a later line for the same action
// overwrites an earlier one. It then repairs clashes in flat order, and falls back to all defaults
// if a clash is still left. For example, 1p.left=UP plus 1p.up=UP sends up back to its default UP,
// which still clashes with left, so the whole file is dropped.
KeyBindings ParseKeyBindings(std::string_view bytes) {
    KeyBindings keys = kDefaultKeyBindings;
    profile::ForEachSetting(bytes, kMaxKeyFileLines, [&keys](std::string_view name, std::string_view value) {
        int pad = 0, slot = 0;
        const int code = CodeOfToken(value);
        // A code of 0 means the token is unknown, so the action keeps its current key.
        if (code != 0 && ReadSlotName(name, pad, slot)) keys.key[pad][slot] = code;
    });
    // A reserved key, or one an earlier action already has, goes back to
    // the action's default.
    for (int i = 0; i < kFlatSlots; ++i) {
        bool clash = IsReservedKey(Flat(keys, i));
        // Only earlier slots are compared, so the first action in flat order keeps a shared key.
        for (int j = 0; j < i && !clash; ++j) clash = Flat(keys, j) == Flat(keys, i);
        // The restored default is not rechecked against earlier slots here; the KeyBindingsUsable
        // call below catches a default that now clashes.
        if (clash) Flat(keys, i) = Flat(kDefaultKeyBindings, i);
    }
    return KeyBindingsUsable(keys) ? keys : kDefaultKeyBindings;
}

void ReadKeyBindings() {
    std::string bytes;
    const bool read =
        PlayerFilesKept() && profile::ReadFile(profile::PathOf(profile::SavedFile::Keys), bytes);
    // If player files are not kept or the read fails, the defaults are used; bytes that were read
    // always parse to usable bindings.
    SetKeyBindings(read ? ParseKeyBindings(bytes) : kDefaultKeyBindings);
}

bool WriteKeyBindings() {
    // When player files are not kept, nothing is written and the call reports success. Otherwise
    // the whole text replaces the file through WriteAtomic.
    if (!PlayerFilesKept()) return true;
    return profile::WriteAtomic(profile::PathOf(profile::SavedFile::Keys), FormatKeyBindings(g_keys));
}

}  // namespace vm
