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

// Runs the frame loop until the window closes, the exit scene runs or the
// hooks say done. Returns the process exit code. timingLog writes the frame-timing log
// (the window build); the headless harness runs without it.
int RunFrameLoop(FrameHooks& hooks, bool timingLog);

// Asks the loop to end after the current pass (the menu's exit item).
void RequestExit();
bool ExitRequested();
// Takes back a request made in this pass, so that the loop goes on.
void CancelExit();

}  // namespace vm
