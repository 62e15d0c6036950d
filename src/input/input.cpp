#include "input/input.h"

#include <cstdio>

#include "core/language.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kPadBits = 16;

// A keyboard key of each player and the map entry whose button index it is
// merged into, in merge order. Space and W are a second fire key: they merge
// into the configured `shot` index, so they follow whatever the
// configuration screen assigns to shot.
struct KeyMerge {
    int ButtonMap::*entry;
    int key[2];  // pad 0 key, pad 1 key
};

constexpr KeyMerge kKeyMerges[] = {
    {&ButtonMap::left, {plat::KEY_INPUT_LEFT, plat::KEY_INPUT_J}},
    {&ButtonMap::up, {plat::KEY_INPUT_UP, plat::KEY_INPUT_I}},
    {&ButtonMap::right, {plat::KEY_INPUT_RIGHT, plat::KEY_INPUT_L}},
    {&ButtonMap::down, {plat::KEY_INPUT_DOWN, plat::KEY_INPUT_K}},
    {&ButtonMap::shot, {plat::KEY_INPUT_Z, plat::KEY_INPUT_S}},
    {&ButtonMap::shot, {plat::KEY_INPUT_SPACE, plat::KEY_INPUT_W}},  // the extraA keys
    {&ButtonMap::skip, {plat::KEY_INPUT_LSHIFT, plat::KEY_INPUT_A}},
    {&ButtonMap::pause, {plat::KEY_INPUT_ESCAPE, plat::KEY_INPUT_Q}},
    {&ButtonMap::extraB, {plat::KEY_INPUT_X, plat::KEY_INPUT_D}},
};
static_assert(sizeof(kKeyMerges) / sizeof(kKeyMerges[0]) == 9);


// How the merged keys are named to the player (configuration screen).
struct KeyLabel {
    int key;
    const char* label;
    const char* englishLabel = nullptr;  // where the English name differs
};
constexpr KeyLabel kKeyLabels[] = {
    {plat::KEY_INPUT_LEFT, "←"},
    {plat::KEY_INPUT_UP, "↑"},
    {plat::KEY_INPUT_RIGHT, "→"},
    {plat::KEY_INPUT_DOWN, "↓"},
    {plat::KEY_INPUT_Z, "Z"},
    {plat::KEY_INPUT_SPACE, "Space"},
    {plat::KEY_INPUT_LSHIFT, "左Shift", "L-Shift"},
    {plat::KEY_INPUT_ESCAPE, "Esc"},
    {plat::KEY_INPUT_X, "X"},
    {plat::KEY_INPUT_J, "J"},
    {plat::KEY_INPUT_I, "I"},
    {plat::KEY_INPUT_L, "L"},
    {plat::KEY_INPUT_K, "K"},
    {plat::KEY_INPUT_S, "S"},
    {plat::KEY_INPUT_W, "W"},
    {plat::KEY_INPUT_A, "A"},
    {plat::KEY_INPUT_Q, "Q"},
    {plat::KEY_INPUT_D, "D"},
    {plat::KEY_INPUT_C, "C"},
    {plat::KEY_INPUT_F, "F"},
};

const char* LabelOf(int key) {
    for (const KeyLabel& k : kKeyLabels) {
        if (k.key == key) return k.englishLabel != nullptr ? Pick(k.label, k.englishLabel) : k.label;
    }
    return "?";
}

InputTap* g_tap = nullptr;

// Rapid fire: while a player's rapid-fire key or pad button is held, the
// player's shot key reads down on every other frame, from the first frame
// held on. The game and the replay recorder see nothing but shot presses, as
// from a player tapping fast. Like a finger on the key, this is the input
// device's state, not the game's: it stays outside the world.
constexpr int kRapidFireKey[2] = {plat::KEY_INPUT_C, plat::KEY_INPUT_F};
constexpr int kShotKey[2] = {plat::KEY_INPUT_Z, plat::KEY_INPUT_S};
int g_rapidFireButton[2] = {kDefaultRapidFireButton, kDefaultRapidFireButton};
int g_rapidFireHeld[2] = {};  // frames the rapid-fire key or button has been held

bool ValidPad(int pad) {
    return pad == 0 || pad == 1;
}
// Unsigned, so that negative indices fail too.
bool ValidButton(int button) {
    return static_cast<unsigned>(button) < kPadBits;
}

}  // namespace


void SetInputTap(InputTap* tap) {
    g_tap = tap;
}

namespace {

// Turns a held rapid-fire key or button into the shot key's alternate
// presses. The rapid-fire button itself is taken out of the pad's bits.
// The configuration screen sees the pads as they are: its rows take
// whatever button is held, the rapid-fire one too.
void ApplyRapidFire(char (&keys)[256], int (&pads)[2]) {
    if (g_game.scene == SCENE_CONFIG) {
        g_rapidFireHeld[0] = g_rapidFireHeld[1] = 0;
        return;
    }
    for (int p = 0; p < 2; ++p) {
        const int button = g_rapidFireButton[p];
        const int bit = ValidButton(button) ? 1 << button : 0;
        const bool held = keys[kRapidFireKey[p]] != 0 || (pads[p] & bit) != 0;
        pads[p] &= ~bit;
        g_rapidFireHeld[p] = held ? g_rapidFireHeld[p] + 1 : 0;
        if (g_rapidFireHeld[p] % 2 == 1) keys[kShotKey[p]] = 1;
    }
}

}  // namespace

FrameInput ReadFrameInput() {
    FrameInput in{};
    plat::GetHitKeyStateAll(in.keys);
    for (int pad = 0; pad < 2; ++pad) in.pads[pad] = plat::GetJoypadInputState(pad + 1);
    ApplyRapidFire(in.keys, in.pads);
    if (g_tap) {
        g_tap->Keyboard(in.keys);
        for (int pad = 0; pad < 2; ++pad) in.pads[pad] = g_tap->Pad(pad, in.pads[pad]);
    }
    return in;
}

void SetRapidFireButton(int pad, int button) {
    if (!ValidPad(pad)) return;
    g_rapidFireButton[pad] = ValidButton(button) ? button : kNoButton;
}

int RapidFireButton(int pad) {
    return ValidPad(pad) ? g_rapidFireButton[pad] : kNoButton;
}

const char* RapidFireKeyName(int pad) {
    return ValidPad(pad) ? LabelOf(kRapidFireKey[pad]) : "";
}

namespace {

void CountKeys(const char (&keys)[256]) {
    for (int i = 0; i < 256; ++i) {
        if (keys[i] != 0) {
            ++g_input.keyCounter[i];
        } else {
            g_input.keyCounter[i] = 0;
        }
    }
}

void CountPad(int pad, int state) {
    int* counter = g_input.padCounter[pad];
    for (int b = 0; b < kPadBits; ++b) {
        if (state & (1 << b)) {
            ++counter[b];
        } else {
            counter[b] = 0;
        }
    }
    // A key held longer than the pad button it maps to takes over its count.
    // An index outside 0..15 (a damaged configuration file) merges nowhere.
    const ButtonMap& map = g_buttonMap[pad];
    for (const KeyMerge& merge : kKeyMerges) {
        const int button = map.*merge.entry;
        if (!ValidButton(button)) continue;
        const int held = g_input.keyCounter[merge.key[pad]];
        if (held > counter[button]) counter[button] = held;
    }
}

}  // namespace

void ApplyFrameInput(const FrameInput& in) {
    CountKeys(in.keys);
    CountPad(0, in.pads[0]);
    CountPad(1, in.pads[1]);
}

uint16_t LocalPlayerWord(const FrameInput& in, const ButtonMap& padMap, const ButtonMap& gameMap) {
    static constexpr int ButtonMap::*kEntries[] = {&ButtonMap::left,  &ButtonMap::up,    &ButtonMap::right,
                                                   &ButtonMap::down,  &ButtonMap::shot,  &ButtonMap::extraB,
                                                   &ButtonMap::pause, &ButtonMap::skip};
    uint16_t word = 0;
    for (int ButtonMap::*entry : kEntries) {
        const int from = padMap.*entry;
        bool down = ValidButton(from) && (in.pads[0] & (1 << from)) != 0;
        for (const KeyMerge& merge : kKeyMerges) {
            if (merge.entry == entry && in.keys[merge.key[0]] != 0) down = true;
        }
        const int to = gameMap.*entry;
        if (down && ValidButton(to)) word = static_cast<uint16_t>(word | (1 << to));
    }
    return word;
}

FrameInput NetFrameInput(const uint16_t (&words)[2]) {
    FrameInput in{};
    in.pads[0] = words[0];
    in.pads[1] = words[1];
    return in;
}

void UpdateInput() {
    ApplyFrameInput(ReadFrameInput());
}

int CheckStatePad(int pad, int button) {
    if (!ValidPad(pad) || !ValidButton(button)) {
        plat::printfDx("%s", Pick("CheckStatePadに渡した値が不正です\n", "CheckStatePad was given a bad value\n"));
        return -1;
    }
    return g_input.padCounter[pad][button];
}

void KeyNames(int pad, int ButtonMap::*entry, char* out, int size) {
    if (size <= 0) return;
    out[0] = '\0';
    if (!ValidPad(pad)) return;
    int length = 0;
    for (const KeyMerge& merge : kKeyMerges) {
        if (merge.entry != entry || length >= size) continue;
        const int n = std::snprintf(out + length, static_cast<size_t>(size - length), "%s%s",
                                    length > 0 ? " / " : "", LabelOf(merge.key[pad]));
        if (n < 0) break;
        length += n;
    }
}

void SetDefaultButtonMaps() {
    g_buttonMap[0] = kDefaultButtonMap;
    g_buttonMap[1] = kDefaultButtonMap;
}

void ResetInput() {
    g_input = {};
    g_rapidFireHeld[0] = g_rapidFireHeld[1] = 0;
}

}  // namespace vm
