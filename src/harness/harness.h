// The headless driver: watches the frame loop through its hooks, feeds the
// scripted input, captures screenshots, writes the trace and stops the loop
// after the requested number of frames.
#pragma once

#include <string>
#include <vector>

#include "core/frame_hooks.h"
#include "harness/input_script.h"
#include "harness/options.h"
#include "harness/trace.h"

namespace vm {

class Harness : public FrameHooks {
   public:
    // script and trace may be null (no input, no trace). `frames` 0 runs
    // until the loop ends by itself.
    Harness(int frames, const InputScript* script, std::vector<ShotRequest> shots, TraceWriter* trace);

    void BeforeInput(int frame) override;
    void AfterStep(int frame) override;
    bool Done(int frame) override;
    // Draws over the screenshots of `frame`, if it was captured and is the
    // last frame drawn, and writes them again.
    void Overdraw(int frame, const std::function<void()>& draw) override;

    // With keepPlaying, the menu's exit item goes back to the title instead of
    // ending the run, so that random input plays game after game.
    void SetKeepPlaying(bool keepPlaying) { keepPlaying_ = keepPlaying; }
    // A replay started by a seek: --frames counts from the pass that shows
    // the frame sought. A replay taken over: the script's frames count from
    // the take-over.
    void SetTheatre(bool seeking, bool takingOver) {
        seeking_ = seeking;
        takingOver_ = takingOver;
    }
    // How often the exit item was taken back.
    int ExitsTakenBack() const { return exitsTakenBack_; }

    // The last frame that completed its step (0 before the first).
    int LastFrame() const { return lastFrame_; }
    // True once a screenshot could not be written.
    bool Failed() const { return failed_; }

   private:
    int frames_;
    InputScript emptyScript_;
    InputPlayer input_;
    std::vector<ShotRequest> shots_;  // sorted by frame
    size_t nextShot_ = 0;
    int lastCaptured_ = 0;              // the last frame drawn, whose picture the screen still holds
    std::vector<std::string> lastPaths_;  // its screenshots
    TraceWriter* trace_;
    bool capturing_ = false;
    int lastFrame_ = 0;
    bool failed_ = false;
    bool keepPlaying_ = false;
    int exitsTakenBack_ = 0;
    bool seeking_ = false;
    bool takingOver_ = false;
    int firstShown_ = 0;
};

}  // namespace vm
