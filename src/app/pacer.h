// Paces the frame loop to 60 frames per second and logs each frame's wait.
#pragma once

#include <cstdio>

namespace vm {

// Where the pacer reads the time and sleeps; the game uses the kit's clock,
// tests use a fake one.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    virtual int Now() = 0;
    virtual void Sleep(int ms) = 0;
};

// The kit's clock (virtual in the headless backend).
class KitClock final : public PacerClock {
public:
    int Now() override;
    void Sleep(int ms) override;
};

struct FramePacer {
    int cycleIndex = 0;      // 0..59, position inside the 60-frame cycle
    int cycleStartMs = 0;    // time at the end of the pacing step of the cycle's frame 0
    int lastFrameEndMs = 0;  // time at the end of the previous pacing step; 0 until then
    FILE* timingLog = nullptr;
    bool logTried = false;  // the log is opened on the first pacing step only
    // Frame rate asked for, in percent of 60 frames per second (the practice
    // speed). A new rate is taken at the start of the next 60-frame cycle.
    int speedPercent = 100;
    int cycleSpeedPercent = 100;  // the rate the running cycle keeps
};

// Name of the frame-timing log: in the working folder for a build, in the
// state folder ($XDG_STATE_HOME/valtmire) for an installed game.
inline constexpr const char* kTimingLogName = "txt.txt";

// Sleeps for the rest of the frame's slot (1/60 s at 100 %, longer at a
// slower speed) and writes "cycleIndex:wait" to the timing log. logPath null
// disables the log. Returns the wait it computed.
int PaceFrame(FramePacer& pacer, PacerClock& clock, const char* logPath);
void ClosePacerLog(FramePacer& pacer);

}  // namespace vm
