// Test helpers that set the pad hold counters directly, as if the input
// step of the frame had just sampled them.
#pragma once

#include <cstring>

#include "input/input.h"

namespace vm::testing {

inline void ReleaseAllInput() { std::memset(&g_input, 0, sizeof g_input); }

// Counter of one map entry of one pad: 1 = pressed this frame.
inline void SetHeld(int pad, int ButtonMap::*entry, int frames) {
    g_input.padCounter[pad][g_buttonMap[pad].*entry] = frames;
}

}  // namespace vm::testing
