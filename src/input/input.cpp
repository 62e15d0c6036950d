#include "input/input.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/language.h"
#include "core/online.h"
#include "input/key_bindings.h"
#include "input/pad_watch.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kPadBits = 16;

// Each action of a player's keys and the map entry whose button index its
// default key is merged into, in merge order (the keys are read in the
// default layout: see input/key_bindings.h). Space and W, the second shot
// keys, merge into the configured `shot` index, so they follow whatever the
// configuration screen assigns to shot. Rapid fire merges nowhere: it
// becomes shot presses before the counters.
struct KeyMerge {
    int ButtonMap::*entry;
    int slot;
};

constexpr KeyMerge kKeyMerges[] = {
    {&ButtonMap::left, kKeyLeft},   {&ButtonMap::up, kKeyUp},       {&ButtonMap::right, kKeyRight},
    {&ButtonMap::down, kKeyDown},   {&ButtonMap::shot, kKeyShot},   {&ButtonMap::shot, kKeyShot2},
    {&ButtonMap::skip, kKeySkip},   {&ButtonMap::pause, kKeyPause}, {&ButtonMap::extraB, kKeyExtra},
};
static_assert(sizeof(kKeyMerges) / sizeof(kKeyMerges[0]) == 9);

InputTap* g_tap = nullptr;

// The devices of the frame being run (see FrameInput).
DeviceInput g_frameDevice = {};

// Rapid fire: while a player's rapid-fire key or pad button is held, the
// player's shot key reads down on every other frame, from the first frame
// held on. The game and the replay recorder see nothing but shot presses, as
// from a player tapping fast. Like a finger on the key, this is the input
// device's state, not the game's: it stays outside the world.
int g_rapidFireButton[2] = {kDefaultRapidFireButton, kDefaultRapidFireButton};
int g_rapidFireHeld[2] = {};  // frames the rapid-fire key or button has been held
// Frames each key has been held on the keyboard itself, before the players'
// key choices: a frame's input tells which key went down.
int g_keyboardHeld[256] = {};

// Typed characters waiting to enter the game, one a frame; bounded, so a
// runaway paste is cut short.
constexpr size_t kMostQueuedTyping = 256;
std::string g_typedQueue;
bool g_pasteRequested = false;
char g_typedChar = 0;  // the current frame's

bool ValidPad(int pad) {
    return pad == 0 || pad == 1;
}
// Unsigned, so that negative indices fail too.
bool ValidButton(int button) {
    return static_cast<unsigned>(button) < kPadBits;
}

}  // namespace

const int kGameKeys[kGameKeyCount] = {
    plat::KEY_INPUT_LEFT, plat::KEY_INPUT_UP,    plat::KEY_INPUT_RIGHT,  plat::KEY_INPUT_DOWN,
    plat::KEY_INPUT_Z,    plat::KEY_INPUT_SPACE, plat::KEY_INPUT_LSHIFT, plat::KEY_INPUT_ESCAPE,
    plat::KEY_INPUT_X,    plat::KEY_INPUT_J,     plat::KEY_INPUT_I,      plat::KEY_INPUT_L,
    plat::KEY_INPUT_K,    plat::KEY_INPUT_S,     plat::KEY_INPUT_W,      plat::KEY_INPUT_A,
    plat::KEY_INPUT_Q,    plat::KEY_INPUT_D,
};

void SetInputTap(InputTap* tap) {
    g_tap = tap;
}

namespace {

// Whether the scene is play, the only place rapid fire fires: a question, a
// menu, a story page or a message is answered by a press the player makes,
// never by a held key's repeats.
bool RapidFireScene(int scene) {
    return scene == SCENE_STAGE || scene == SCENE_BOSS;
}

// Turns a held rapid-fire key or button into the shot key's alternate
// presses while in play. Elsewhere the hold counts from zero again, so play
// coming back under a held key fires at once. The rapid-fire button itself
// is taken out of the pad's bits, except on the configuration screens, whose
// rows take whatever button is held, the rapid-fire one too.
void ApplyRapidFire(char (&keys)[256], int (&pads)[2]) {
    const bool settings = g_game.scene == SCENE_CONFIG || g_game.scene == SCENE_KEYS;
    const bool firing = RapidFireScene(g_game.scene);
    for (int p = 0; p < 2; ++p) {
        const int button = g_rapidFireButton[p];
        const int bit = ValidButton(button) ? 1 << button : 0;
        const bool held = keys[DefaultKey(p, kKeyRapid)] != 0 || (pads[p] & bit) != 0;
        if (!settings) pads[p] &= ~bit;
        g_rapidFireHeld[p] = held && firing ? g_rapidFireHeld[p] + 1 : 0;
        if (g_rapidFireHeld[p] % 2 == 1) keys[DefaultKey(p, kKeyShot)] = 1;
    }
}

// Keeps what a text field can take: printable ASCII and Backspace.
void QueueTyping(const std::string& text) {
    for (const char c : text) {
        if (g_typedQueue.size() >= kMostQueuedTyping) break;
        if (c == '\b' || (c >= 0x20 && c <= 0x7e)) g_typedQueue.push_back(c);
    }
}

// The frame's typed character: only the lobby takes typing, and a paste it
// asked for joins the queue.
char NextTypedChar() {
    const std::string typed = plat::TakeTypedText();
    if (g_game.scene != SCENE_ONLINE_LOBBY) {
        g_typedQueue.clear();
        g_pasteRequested = false;
        return 0;
    }
    QueueTyping(typed);
    if (g_pasteRequested) {
        g_pasteRequested = false;
        QueueTyping(plat::GetClipboardText());
    }
    if (g_typedQueue.empty()) return 0;
    const char c = g_typedQueue.front();
    g_typedQueue.erase(0, 1);
    return c;
}

void CountKeyboard(const char (&keys)[256], DeviceInput& device) {
    for (int i = 0; i < 256; ++i) g_keyboardHeld[i] = keys[i] != 0 ? g_keyboardHeld[i] + 1 : 0;
    device.pressedKey = 0;
    device.anyKeyHeld = false;
    for (int i = 1; i < 256; ++i) {
        if (g_keyboardHeld[i] == 1 && device.pressedKey == 0) device.pressedKey = i;
        if (g_keyboardHeld[i] > 0) device.anyKeyHeld = true;
    }
}

// Every key the game does not read reads as up: what decides a frame is
// what a replay records.
void KeepGameKeys(char (&keys)[256]) {
    char kept[256] = {};
    for (int key : kGameKeys) kept[key] = keys[key];
    std::copy(std::begin(kept), std::end(kept), std::begin(keys));
}

}  // namespace

FrameInput ReadFrameInput() {
    FrameInput in{};
    plat::GetHitKeyStateAll(in.keys);
    CountKeyboard(in.keys, in.device);
    RemapKeyboard(in.keys, CurrentKeyBindings());
    for (int pad = 0; pad < 2; ++pad) in.pads[pad] = plat::GetJoypadInputState(pad + 1);
    in.device.padConnected = plat::GetJoypadNum() > 0;
    ApplyRapidFire(in.keys, in.pads);
    KeepGameKeys(in.keys);
    // A pad pulled out of the game presses the first player's pause. Online,
    // the net loop puts it into the local player's word instead.
    if (WatchPadConnections() && !OnlineGame() && ValidButton(g_buttonMap[0].pause)) {
        in.pads[0] |= 1 << g_buttonMap[0].pause;
    }
    in.typed = NextTypedChar();
    // A typed character stands in the replay's word where the key pressed
    // would (only the lobby types, and it asks for no key).
    if (in.typed != 0) in.device.pressedKey = 0;
    if (g_tap) {
        g_tap->Keyboard(in.keys);
        for (int pad = 0; pad < 2; ++pad) in.pads[pad] = g_tap->Pad(pad, in.pads[pad]);
        in.typed = g_tap->Typed(in.typed);
        g_tap->Device(in.device);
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
    return ValidPad(pad) ? KeyLabel(BoundKey(pad, kKeyRapid)) : "";
}

int KeyboardKeyPressed() {
    return g_frameDevice.pressedKey;
}

bool KeyboardKeyHeld() {
    return g_frameDevice.anyKeyHeld;
}

bool PadConnected() {
    return g_frameDevice.padConnected;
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
        const int held = g_input.keyCounter[DefaultKey(pad, merge.slot)];
        if (held > counter[button]) counter[button] = held;
    }
}

}  // namespace

char TypedChar() {
    return g_typedChar;
}

void RequestPaste() {
    if (!Resimulating()) g_pasteRequested = true;
}

void ApplyFrameInput(const FrameInput& in) {
    g_typedChar = in.typed;
    g_frameDevice = in.device;
    if (g_frameDevice.pressedKey < 0 || g_frameDevice.pressedKey > 255) g_frameDevice.pressedKey = 0;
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
            if (merge.entry == entry && in.keys[DefaultKey(0, merge.slot)] != 0) down = true;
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
                                    length > 0 ? " / " : "", KeyLabel(BoundKey(pad, merge.slot)));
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
    ResetPadWatch();
    g_rapidFireHeld[0] = g_rapidFireHeld[1] = 0;
    for (int& held : g_keyboardHeld) held = 0;
    g_typedQueue.clear();
    g_pasteRequested = false;
    g_typedChar = 0;
}

}  // namespace vm
