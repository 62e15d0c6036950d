// The frame loop. Its hooks (core/frame_hooks.h) let the harness watch it;
// the exit request (core/exit_request.h) ends it.
#pragma once

#include "core/exit_request.h"
#include "core/frame_hooks.h"

namespace vm {

struct LoopSettings {
    // Writes the frame-timing log (the window build); the headless harness runs without it.
    bool timingLog = false;
    // 1..8: after every frame the world is rolled back this many frames and
    // they run again, which must give the same state (0 = off).
    int syncTestDepth = 0;
};

// Exit code of a run whose sync test found a frame that came out differently.
constexpr int kSyncTestMismatch = 3;

// The game's own step: one frame's input counted, the scene and its epilogue.
struct FrameInput;
void RunStep(const FrameInput& input);

// Runs the frame loop until the window closes, the exit scene runs or the
// hooks say done. Returns the process exit code: 0, or kSyncTestMismatch
// (with the frame on stderr).
int RunFrameLoop(FrameHooks& hooks, const LoopSettings& settings);

}  // namespace vm
