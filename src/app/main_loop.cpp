#include "app/main_loop.h"

#include <cstdio>
#include <memory>

#include "app/pacer.h"
#include "app/scene.h"
#include "app/sync_test.h"
#include "assist/assist.h"
#include "core/exit_request.h"
#include "core/online.h"
#include "input/input.h"
#include "platform/platform.h"
#include "replay/session.h"
#include "replay/theatre.h"
#include "replay/theatre_controls.h"

namespace vm {
void RunStep(const FrameInput& input) {
    // An exit request belongs to the frame that made it: a frame run again
    // after it (a rollback, or the harness taking the exit back) starts without one.
    CancelExit();
    ApplyFrameInput(input);
    StepScene();
}

namespace {

// One pass's step, watched by the replay recorder or player and, under a
// sync test, checked by rolling it back. False when the sync test failed.
bool GameStep(SyncTest* sync) {
    replay::BeforeStep();
    const FrameInput input = ReadFrameInput();
    if (sync) sync->BeforeStep(input);
    RunStep(input);
    replay::AfterStep();
    return sync == nullptr || sync->AfterStep();
}

// What a window pass gives the replay theatre for running the frames ahead.
constexpr double kFillAheadMs = 4.0;

// A step the replay theatre runs quietly (seeking, fast playback): no sync
// test, and the theatre mutes it.
void QuietStep() {
    replay::BeforeStep();
    RunStep(ReadFrameInput());
    replay::AfterStep();
}

}  // namespace

int RunFrameLoop(FrameHooks& hooks, const LoopSettings& settings) {
    FramePacer pacer;
    KitClock clock;
    CancelExit();
    std::unique_ptr<SyncTest> sync;
    if (settings.syncTestDepth > 0) sync = std::make_unique<SyncTest>(settings.syncTestDepth, RunStep);
    const replay::TheatreSteps theatreSteps{[&sync] { return GameStep(sync.get()); }, QuietStep};
    int frame = 0;
    int rc = 0;
    while (plat::ProcessMessage() == 0 && plat::ClearDrawScreen() == 0) {
        ++frame;
        replay::Theatre& theatre = replay::TheTheatre();
        theatre.BeforePass(frame);
        hooks.BeforeInput(frame);
        bool inStep = true;
        if (replay::TheatreOn()) {
            // A replay plays: the theatre decides what this pass shows.
            if (!plat::IsHeadless()) replay::ReadTheatreControls(theatre);
            inStep = theatre.RunPass(theatreSteps);
            if (const int renumbered = theatre.TakeRenumberedPass(); renumbered > 0) frame = renumbered;
            replay::DrawTheatreOverlay(theatre);
            // The window's spare time goes to the frames ahead.
            if (!plat::IsHeadless() && theatre.SpeedQuarters() <= replay::kNormalSpeed) {
                theatre.FillAhead(theatreSteps, kFillAheadMs);
            }
        } else {
            inStep = GameStep(sync.get());
        }
        if (!inStep) {
            std::fprintf(stderr, "sync test: frame %d differs after rolling back %d\n", sync->FailedFrame(),
                         sync->Depth());
            rc = kSyncTestMismatch;
            break;
        }
        hooks.AfterStep(frame);
        if (ExitRequested()) replay::NoteExit();
        if (ExitRequested() || replay::StopLoop() || OnlineGameRequested()) break;
        plat::ScreenFlip();
        // The headless kit sleeps on a virtual clock, so pacing costs no time
        // there but still drives the clock that sounds are timed by.
        pacer.speedPercent = PacingSpeedPercent();
        PaceFrame(pacer, clock, settings.timingLog ? kTimingLogName : nullptr);
        if (hooks.Done(frame)) break;
    }
    ClosePacerLog(pacer);
    return rc;
}

}  // namespace vm
