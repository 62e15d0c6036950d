#include "app/pacer.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"

namespace vm {

int KitClock::Now() {
    return plat::GetNowCount();
}

void KitClock::Sleep(int ms) {
    plat::Sleep(ms);
}

int PaceFrame(FramePacer& pacer, PacerClock& clock, const char* logPath) {
    if (!pacer.logTried) {
        pacer.logTried = true;
        if (logPath != nullptr) {
            // A build logs in the working folder; an installed game in its
            // state folder, since the working folder may be anywhere.
            const std::string path = plat::StateFilePath(logPath);
            if (!path.empty()) pacer.timingLog = std::fopen(path.c_str(), "w");
            // The game goes on without a log when the file cannot be created.
            if (pacer.timingLog == nullptr) {
                std::fprintf(stderr, "cannot create the timing log %s; running without it\n", logPath);
            }
        }
    }

    // A cycle of 60 frames lasts one second at 100 %, two at 50 %.
    const int speed = pacer.cycleSpeedPercent > 0 ? pacer.cycleSpeedPercent : 100;
    constexpr double kSlotMs = 16.666666666666668;
    const double slotMs = speed == 100 ? kSlotMs : kSlotMs * 100 / speed;
    const int now = clock.Now();
    int wait;
    if (pacer.cycleIndex != 0) {
        // Truncate the scheduled time before subtracting, as the schedule is
        // kept in whole milliseconds.
        const int target = static_cast<int>(pacer.cycleIndex * slotMs + pacer.cycleStartMs);
        wait = target - now;
    } else if (pacer.lastFrameEndMs == 0) {
        wait = 0;
    } else {
        wait = pacer.cycleStartMs + 100000 / speed - now;
    }

    if (pacer.timingLog != nullptr) {
        std::fprintf(pacer.timingLog, "%d:%d\n", pacer.cycleIndex, wait);
    }
    if (wait > 0) clock.Sleep(wait);

    const int t = clock.Now();
    if (pacer.cycleIndex == 0) {
        pacer.cycleStartMs = t;
        // The speed changes only between cycles, so the grid of a cycle never jumps.
        pacer.cycleSpeedPercent = pacer.speedPercent;
    }
    pacer.lastFrameEndMs = t;
    pacer.cycleIndex = (pacer.cycleIndex + 1) % 60;
    return wait;
}

void ClosePacerLog(FramePacer& pacer) {
    if (pacer.timingLog != nullptr) {
        std::fclose(pacer.timingLog);
        pacer.timingLog = nullptr;
    }
}

}  // namespace vm
