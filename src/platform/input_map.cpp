// How SDL's keys and game controllers become the game's scan codes and pad
// state words.
#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/internal.h"

namespace plat::detail {
namespace {

struct KeyPair {
    SDL_Scancode sdl;
    int code;
};

// The classic PC scan-code set (set 1, extended keys with the high bit).
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},           {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},           {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},           {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},      {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},           {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},           {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},           {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},           {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},           {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},           {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},           {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},           {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},          {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},          {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},          {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},  {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},        {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},        {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},        {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},        {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},         {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C},    {SDL_SCANCODE_RCTRL, 0x9D},       {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},        {SDL_SCANCODE_UP, 0xC8},          {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},        {SDL_SCANCODE_RIGHT, 0xCD},       {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},      {SDL_SCANCODE_LGUI, 0xDB},        {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// SDL scan codes missing from kKeys stay 0. Every code in kKeys is at most 0xDD, so it fits in an
// unsigned char.
std::array<unsigned char, SDL_NUM_SCANCODES> BuildTable() {
    std::array<unsigned char, SDL_NUM_SCANCODES> table{};
    for (const KeyPair& k : kKeys) table[k.sdl] = static_cast<unsigned char>(k.code);
    return table;
}

// Built once, when the program starts.
const std::array<unsigned char, SDL_NUM_SCANCODES> kTable = BuildTable();

// Pad buttons 1..12 (state bits 4..15), chosen so that the default button
// map works on a common controller:
//
//   button  bit  controller input   default role in the game
//   1       4    A (bottom)         shot
//   2       5    B (right)          -
//   3       6    X (left)           skip / formation
//   4       7    Y (top)            -
//   5       8    left shoulder      -
//   6       9    right shoulder     -
//   7       10   Start              pause
//   8       11   Back / Select      -
//   9       12   left stick press   -
//   10      13   right stick press  -
//   11      14   left trigger       -
//   12      15   right trigger      -
constexpr SDL_GameControllerButton kButtons[10] = {SDL_CONTROLLER_BUTTON_A,
                                                   SDL_CONTROLLER_BUTTON_B,
                                                   SDL_CONTROLLER_BUTTON_X,
                                                   SDL_CONTROLLER_BUTTON_Y,
                                                   SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                   SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                   SDL_CONTROLLER_BUTTON_START,
                                                   SDL_CONTROLLER_BUTTON_BACK,
                                                   SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                   SDL_CONTROLLER_BUTTON_RIGHTSTICK};

// What a player reads on a common controller for buttons 1..12, in the
// order above.
constexpr const char* kButtonNames[12] = {"A",     "B",    "X",  "Y",  "LB", "RB",
                                          "START", "BACK", "LS", "RS", "LT", "RT"};

}  // namespace

int ScanCodeFor(SDL_Scancode sc) {
    // Out-of-range codes read 0, the same as a key with no mapping.
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return 0;
    return kTable[sc];
}

// Bits 0..3 are down, left, right and up. Each direction is set by the d-pad or by the left stick
// past kStickDeadZone. SDL's y axis grows downward, so ly > kStickDeadZone sets bit 0 (down). For
// example, lx = -kStickDeadZone - 1 sets bit 1 with the d-pad untouched.
int PadBits(const PadSample& s) {
    int bits = 0;
    const int lx = s.axis[SDL_CONTROLLER_AXIS_LEFTX];
    const int ly = s.axis[SDL_CONTROLLER_AXIS_LEFTY];
    if (s.button[SDL_CONTROLLER_BUTTON_DPAD_DOWN] || ly > kStickDeadZone) bits |= 1 << 0;
    if (s.button[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || lx < -kStickDeadZone) bits |= 1 << 1;
    if (s.button[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || lx > kStickDeadZone) bits |= 1 << 2;
    if (s.button[SDL_CONTROLLER_BUTTON_DPAD_UP] || ly < -kStickDeadZone) bits |= 1 << 3;
    // kButtons[i] gives bit 4 + i, so button A is bit 4 and the right stick press is bit 13.
    for (int i = 0; i < 10; ++i) {
        if (s.button[kButtons[i]]) bits |= 1 << (4 + i);
    }
    // The triggers are axes, so they only count as pressed above kTriggerThreshold.
    if (s.axis[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > kTriggerThreshold) bits |= 1 << 14;
    if (s.axis[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > kTriggerThreshold) bits |= 1 << 15;
    return bits;
}

// Returns the bits this change turned on. An unknown button returns 0 and leaves the sample
// unchanged.
int PadInput::Button(int sdlButton, bool down) {
    if (sdlButton < 0 || sdlButton >= SDL_CONTROLLER_BUTTON_MAX) return 0;
    const int before = PadBits(sample_);
    sample_.button[sdlButton] = down;
    return Changed(before);
}

int PadInput::Axis(int sdlAxis, int value) {
    if (sdlAxis < 0 || sdlAxis >= SDL_CONTROLLER_AXIS_MAX) return 0;
    const int before = PadBits(sample_);
    // Clamped to the int16_t range before storing.
    sample_.axis[sdlAxis] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    return Changed(before);
}

// Both edges are ORed into latches that the next Read consumes. For example, before = 0b01 and
// after = 0b10 adds bit 1 to pressed_ and bit 0 to released_, and returns 0b10.
int PadInput::Changed(int before) {
    const int after = PadBits(sample_);
    pressed_ |= after & ~before;
    released_ |= before & ~after;
    return after & ~before;
}

int PadInput::Read(int heldNow) {
    // A swallowed bit stays hidden only while it is still held; once heldNow lacks it, the swallow
    // ends.
    swallowed_ &= heldNow;
    // Released and pressed again since a read that saw it held: this read
    // sees it up and the next one sees the new press, which then starts a
    // fresh count.
    const int again = reported_ & released_ & pressed_;
    // A bit reads as down if it is held now or was pressed since the last read, unless it is
    // swallowed or is a re-press.
    const int bits = (heldNow | pressed_) & ~swallowed_ & ~again;
    // Only re-press bits stay latched. Example: a read reports bit 4; it is released and pressed
    // before the next read, which omits it; the read after that reports it again.
    pressed_ &= again;
    released_ = 0;
    reported_ = bits;
    return bits;
}

void PadInput::Swallow(int heldNow) {
    // Hides every input now down, from the caller's held bits and the controller sample, until
    // each one is released. Clearing the latches drops any press not yet read.
    swallowed_ = heldNow | PadBits(sample_);
    pressed_ = released_ = reported_ = 0;
}

}  // namespace plat::detail

namespace plat {

const char* PadButtonName(int bit) {
    // Only bits 4..15 have names; bit 14 gives "LT", and any other bit gives "?".
    return bit >= 4 && bit < 16 ? detail::kButtonNames[bit - 4] : "?";
}

}  // namespace plat
