#include "app/main_loop.h"

#include "app/pacer.h"
#include "app/scene.h"
#include "assist/assist.h"
#include "input/input.h"
#include "platform/platform.h"
#include "replay/session.h"

namespace vm {
namespace {

bool g_exitRequested = false;

// One game step: input, the scene and its epilogue, watched by the replay
// recorder or player.
void GameStep() {
    replay::BeforeStep();
    UpdateKeyboard();
    UpdatePad(0);
    UpdatePad(1);
    StepScene();
    replay::AfterStep();
}

class KitClock : public PacerClock {
public:
    int Now() override { return plat::GetNowCount(); }
    void Sleep(int ms) override { plat::Sleep(ms); }
};

}  // namespace

void RequestExit() { g_exitRequested = true; }
bool ExitRequested() { return g_exitRequested; }
void CancelExit() { g_exitRequested = false; }

int RunFrameLoop(FrameHooks& hooks, bool timingLog) {
    FramePacer pacer;
    KitClock clock;
    g_exitRequested = false;
    int frame = 0;
    while (plat::ProcessMessage() == 0 && plat::ClearDrawScreen() == 0) {
        ++frame;
        hooks.BeforeInput(frame);
        GameStep();
        // A replay fast-forwarding in the window: more steps before this frame is shown.
        for (int extra = 1; extra < replay::StepsThisPass() && !g_exitRequested; ++extra) {
            plat::ClearDrawScreen();
            GameStep();
        }
        hooks.AfterStep(frame);
        if (g_exitRequested || replay::StopLoop()) break;
        plat::ScreenFlip();
        // The headless kit sleeps on a virtual clock, so pacing costs no time
        // there but still drives the clock that sounds are timed by.
        pacer.speedPercent = PacingSpeedPercent();
        PaceFrame(pacer, clock, timingLog ? kTimingLogName : nullptr);
        if (hooks.Done(frame)) break;
    }
    ClosePacerLog(pacer);
    return 0;
}

}  // namespace vm
