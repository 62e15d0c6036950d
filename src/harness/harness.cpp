/*
 * Implements the headless driver's frame hooks. BeforeInput feeds the scripted input and decides
 * whether the coming frame is drawn. AfterStep records the frame, writes the trace and saves the
 * screenshots due. Overdraw paints onto the last captured picture, and Done tells the loop when to
 * stop. Shot requests are sorted once and consumed through the nextShot_ cursor, so the hooks
 * expect frames in rising order. Drawing is on only from BeforeInput to AfterStep of a captured
 * frame, and briefly inside Overdraw.
 */
#include "harness/harness.h"

#include <algorithm>
#include <cstdio>

#include "core/exit_request.h"
#include "core/world.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "replay/session.h"
#include "replay/theatre.h"

namespace vm {

Harness::Harness(int frames, const InputScript* script, std::vector<ShotRequest> shots, TraceWriter* trace)
    : frames_(frames), input_(script ? *script : emptyScript_), shots_(std::move(shots)), trace_(trace) {
    // Stable, so shots of one frame keep their given order.
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const ShotRequest& a, const ShotRequest& b) { return a.frame < b.frame; });
}

void Harness::BeforeInput(int frame) {
    if (!takingOver_) {
        input_.Apply(frame);
    } else if (replay::TakenOver()) {
        // Before the take-over nothing is applied; after it, script frame 1 is the first pass past
        // TakeOverPass().
        input_.Apply(frame - replay::TheTheatre().TakeOverPass());
    }
    // Only captured frames are drawn; the others skip every draw call.
    while (nextShot_ < shots_.size() && shots_[nextShot_].frame < frame) ++nextShot_;
    capturing_ = nextShot_ < shots_.size() && shots_[nextShot_].frame == frame;
    // The pass that runs the start's seek is numbered only once it has run:
    // it is drawn in case it is the frame of a shot.
    if (seeking_ && replay::TheTheatre().StartSeekPending() && nextShot_ < shots_.size()) capturing_ = true;
    if (capturing_) {
        plat::headless::SetDrawingEnabled(true);
        // Start from black whatever the loop cleared while drawing was off.
        plat::ClearDrawScreen();
    }
}

void Harness::AfterStep(int frame) {
    lastFrame_ = frame;
    if (keepPlaying_ && ExitRequested()) {
        CancelExit();
        g_game.scene = SCENE_RESET_TO_TITLE;
        exitsTakenBack_ += 1;
    }
    if (trace_) trace_->WriteFrame(frame);
    if (!capturing_) return;
    lastCaptured_ = frame;
    lastPaths_.clear();
    for (; nextShot_ < shots_.size() && shots_[nextShot_].frame == frame; ++nextShot_) {
        const std::string& path = shots_[nextShot_].path;
        lastPaths_.push_back(path);
        if (!plat::headless::SaveScreenshot(path.c_str())) {
            std::fprintf(stderr, "valtmire: %s: cannot write the screenshot of frame %d\n", path.c_str(),
                         frame);
            failed_ = true;
        }
    }
    plat::headless::SetDrawingEnabled(false);
    capturing_ = false;
}

void Harness::Overdraw(int frame, const std::function<void()>& draw) {
    if (frame != lastCaptured_ || lastPaths_.empty()) return;
    plat::headless::SetDrawingEnabled(true);
    draw();
    for (const std::string& path : lastPaths_) {
        if (!plat::headless::SaveScreenshot(path.c_str())) failed_ = true;
    }
    plat::headless::SetDrawingEnabled(false);
}

bool Harness::Done(int frame) {
    if (!seeking_) return frames_ > 0 && frame >= frames_;
    if (replay::TheTheatre().StartSeekPending()) return false;
    if (firstShown_ == 0) firstShown_ = frame;
    // Frames count from the first pass shown after the seek, that pass included: with firstShown_
    // 40 and frames_ 10, the run ends at frame 49.
    return frames_ > 0 && frame >= firstShown_ + frames_ - 1;
}

}  // namespace vm
