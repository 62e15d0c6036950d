// The hooks through which a driver (the headless harness, the autopilot)
// watches the frame loop. The loop itself lives in app/main_loop.h; the
// hooks live here so that the drivers need nothing from app/.
#pragma once

#include <functional>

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
    // An online game waiting for the other player after frame `frame` draws
    // a notice over that frame's picture. A driver that keeps the pictures
    // of frames calls `draw` over its picture of `frame` and keeps the result.
    virtual void Overdraw(int frame, const std::function<void()>& draw) { (void)frame; (void)draw; }
};

}  // namespace vm
