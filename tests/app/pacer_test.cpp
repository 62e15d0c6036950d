#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/pacer.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace vm {
namespace {

// A clock that only moves when told to: each frame's work is simulated by
// advancing it before the pacing step.
class FakeClock : public PacerClock {
public:
    int now = 0;
    std::vector<int> sleeps;
    int Now() override { return now; }
    void Sleep(int ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
};

TEST(PaceFrame, FirstFrameDoesNotSleepAndAnIdleSecondFrameWaitsSixteen) {
    FakeClock clock;
    clock.now = 5000;
    FramePacer pacer;
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 0);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 16);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 17);  // trunc(33.33) - 16
    EXPECT_EQ(pacer.cycleIndex, 3);
}

TEST(PaceFrame, IdleFramesFollowTheSixtyFrameGridAndTheNextCycleStartsASecondLater) {
    FakeClock clock;
    clock.now = 1000;
    FramePacer pacer;
    for (int k = 0; k < 60; ++k) PaceFrame(pacer, clock, nullptr);
    // Frame k of the cycle ends at trunc(k * 1000 / 60) after frame 0.
    EXPECT_EQ(clock.now, 1000 + 983);
    EXPECT_EQ(pacer.cycleIndex, 0);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 17);
    EXPECT_EQ(clock.now, 2000);
    EXPECT_EQ(pacer.cycleStartMs, 2000);
}

TEST(PaceFrame, LateFrameDoesNotSleepAndLaterFramesCatchUpWithinTheCycle) {
    FakeClock clock;
    clock.now = 100;
    FramePacer pacer;
    PaceFrame(pacer, clock, nullptr);  // frame 0 ends at 100
    clock.now += 50;                   // frame 1 overruns: 150 > 116
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 116 - 150);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 133 - 150);  // still late: no sleep
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 150 - 150);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 166 - 150);  // back on the grid
    EXPECT_EQ(clock.sleeps, std::vector<int>{16});
}

TEST(PaceFrame, LatenessIsNotCarriedIntoTheNextCycle) {
    FakeClock clock;
    clock.now = 100;
    FramePacer pacer;
    for (int k = 0; k < 60; ++k) {
        if (k == 59) clock.now += 400;  // the cycle's last frame is very late
        PaceFrame(pacer, clock, nullptr);
    }
    const int lateEnd = clock.now;
    // Frame 0 of the new cycle waits for a full second after the old frame 0
    // (already past), then anchors the new cycle where it actually ended.
    EXPECT_LT(PaceFrame(pacer, clock, nullptr), 0);
    EXPECT_EQ(pacer.cycleStartMs, lateEnd);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 16);
}

// The practice speed: at 50 % a frame's slot is 1/30 s and a cycle of 60
// frames two seconds; at 75 % 1/45 s and 1333 ms.
TEST(PaceFrame, SlowerSpeedsStretchTheFrameGridAndTheCycle) {
    struct Case {
        int percent;
        int secondFrameWait;  // the idle wait of frame 1
        int cycleEnd;         // end of frame 59 after frame 0
        int nextCycleStart;   // frame 0 of the next cycle, after frame 0 of this one
    };
    const Case cases[] = {{100, 16, 983, 1000}, {75, 22, 1311, 1333}, {50, 33, 1966, 2000}};
    for (const Case& c : cases) {
        FakeClock clock;
        clock.now = 1000;
        FramePacer pacer;
        pacer.speedPercent = c.percent;
        PaceFrame(pacer, clock, nullptr);  // frame 0 starts the cycle at the asked speed
        EXPECT_EQ(PaceFrame(pacer, clock, nullptr), c.secondFrameWait) << c.percent << " %";
        for (int k = 2; k < 60; ++k) PaceFrame(pacer, clock, nullptr);
        EXPECT_EQ(clock.now, 1000 + c.cycleEnd) << c.percent << " %";
        PaceFrame(pacer, clock, nullptr);
        EXPECT_EQ(clock.now, 1000 + c.nextCycleStart) << c.percent << " %";
    }
}

TEST(PaceFrame, ASpeedChangeWaitsForTheNextCycle) {
    FakeClock clock;
    clock.now = 500;
    FramePacer pacer;
    for (int k = 0; k < 30; ++k) PaceFrame(pacer, clock, nullptr);
    // Halfway through a cycle at full speed the practice speed drops to 50 %:
    // the running cycle keeps its grid and ends one second after its start.
    pacer.speedPercent = 50;
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 500 - 483);  // still on the 1/60 s grid
    for (int k = 31; k < 60; ++k) PaceFrame(pacer, clock, nullptr);
    PaceFrame(pacer, clock, nullptr);
    EXPECT_EQ(clock.now, 1500);
    // The next cycle runs at half speed.
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 33);
    EXPECT_EQ(PaceFrame(pacer, clock, nullptr), 33);  // trunc(66.67) - 33
}

TEST(PaceFrame, WritesOneLinePerFrameToTheTimingLog) {
    const std::filesystem::path dir = vmtest::ScratchDir("pacer");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "txt.txt").string();
    FakeClock clock;
    clock.now = 7;
    FramePacer pacer;
    for (int k = 0; k < 3; ++k) PaceFrame(pacer, clock, path.c_str());
    ClosePacerLog(pacer);
    std::ifstream in(path);
    std::string a, b, c, extra;
    std::getline(in, a);
    std::getline(in, b);
    std::getline(in, c);
    EXPECT_EQ(a, "0:0");
    EXPECT_EQ(b, "1:16");
    EXPECT_EQ(c, "2:17");
    EXPECT_FALSE(std::getline(in, extra));
}

TEST(PaceFrame, GoesOnWithoutALogWhenItCannotBeCreated) {
    FakeClock clock;
    FramePacer pacer;
    EXPECT_EQ(PaceFrame(pacer, clock, "/nonexistent-dir/txt.txt"), 0);
    EXPECT_EQ(PaceFrame(pacer, clock, "/nonexistent-dir/txt.txt"), 16);
    EXPECT_EQ(pacer.timingLog, nullptr);
}

TEST(PaceFrame, AnInstalledGameLogsTheCurrentRunInItsStateFolder) {
    const std::filesystem::path dir = vmtest::ScratchDir("pacer");
    std::filesystem::remove_all(dir);
    plat::FileLayout layout;
    layout.datDir = (dir / "share").string();
    layout.installed = true;
    layout.configDir = (dir / "config").string();
    layout.stateDir = (dir / "state/valtmire").string();
    plat::UseLayout(layout);
    std::filesystem::create_directories(layout.stateDir);
    std::ofstream(dir / "state/valtmire/txt.txt") << "0:5\n1:9\n2:3\n";  // the previous run's

    FakeClock clock;
    FramePacer pacer;
    PaceFrame(pacer, clock, kTimingLogName);
    ClosePacerLog(pacer);
    plat::SetDatDir(VALTMIRE_DAT);

    std::ifstream in(dir / "state/valtmire/txt.txt");
    std::string line, extra;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "0:0");
    EXPECT_FALSE(std::getline(in, extra)) << "the log holds only the current run";
}

}  // namespace
}  // namespace vm
