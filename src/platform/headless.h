// Controls of the headless backend, used by the harness and the tests.
// Only meaningful after DxLib_Init with Backend::Headless.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::headless {

// Keyboard: scan code (see plat::KeyCode) held down or released. As in the
// window, a key pressed and released before the next read still reads as
// down in that one read.
void SetKey(int scanCode, bool down);
// Pad inputs: pad 0 or 1, bit 0..15 as in GetJoypadInputState; a press is
// latched until the next read like a key.
void SetPadBit(int pad, int bit, bool down);
// Connecting or disconnecting a pad; a disconnected pad reads 0.
void SetPadConnected(int pad, bool connected);
// Text as if typed in the window (see plat::TakeTypedText).
void TypeText(const char* text);
// Releases every key and pad input, latched presses included.
void ReleaseAll();

// Drawing costs time; the headless backend only renders when asked to.
// While disabled, every draw call returns at once.
void SetDrawingEnabled(bool enabled);
bool DrawingEnabled();
// Writes the back buffer as drawn so far in this frame (with the debug
// overlay) to a 640x480 PNG. Returns true on success.
bool SaveScreenshot(const char* path);

// The back buffer as drawn so far in this frame (without the debug
// overlay): 640x480 pixels, row by row, each 0xRRGGBB. False before start-up.
bool ReadScreen(std::vector<uint32_t>& pixels);
// The picture SaveScreenshot would write now (the debug overlay included),
// in the same layout as ReadScreen. The frame itself is left as it was.
bool ReadPicture(std::vector<uint32_t>& pixels);

// Sound bookkeeping: how many times a handle was started, and its volume.
int SoundPlayCount(int handle);
int SoundVolume(int handle);
// Whether a sound handle is currently loaded (not deleted).
bool SoundLoaded(int handle);
// How many sound handles are loaded right now.
int LoadedSoundCount();

}  // namespace plat::headless
