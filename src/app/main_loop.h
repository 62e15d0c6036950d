// The frame loop and the hooks through which the harness watches it.
#pragma once

namespace vm {

// Called by the frame loop around each pass. `frame` counts passes from 1
// (the first pass is the one that runs LoadAll).
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Before the input is sampled: the harness feeds scripted input here.
    virtual void BeforeInput(int frame) { (void)frame; }
    // After the scene step and its epilogue, before the flip.
    virtual void AfterStep(int frame) { (void)frame; }
    // True once the loop should stop after this pass.
    virtual bool Done(int frame) { (void)frame; return false; }
};

struct LoopSettings {
    // Writes the frame-timing log (the window build); the headless harness runs without it.
    bool timingLog = false;
    // 1..8: after every frame the world is rolled back this many frames and
    // they run again, which must give the same state (0 = off).
    int syncTestDepth = 0;
};

// Exit code of a run whose sync test found a frame that came out differently.
constexpr int kSyncTestMismatch = 3;

// Runs the frame loop until the window closes, the exit scene runs or the
// hooks say done. Returns the process exit code: 0, or kSyncTestMismatch
// (with the frame on stderr).
int RunFrameLoop(FrameHooks& hooks, const LoopSettings& settings);

// Asks the loop to end after the current pass (the menu's exit item).
void RequestExit();
bool ExitRequested();
// Takes back a request made in this pass, so that the loop goes on.
void CancelExit();

}  // namespace vm
