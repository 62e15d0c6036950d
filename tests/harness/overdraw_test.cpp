// The harness keeps what an online game draws over a captured frame while it
// waits for the other player, and nothing over a frame it did not capture.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "program.h"

namespace vm {
namespace {

TEST(HarnessOverdraw, TheLastCapturedFrameIsWrittenAgainWithWhatWasDrawnOverIt) {
    const std::string dir = testprog::TestDir();
    const std::string shot = dir + "/f2.png";
    Harness harness(0, nullptr, {{2, shot}}, nullptr);
    const auto drawBox = [] { plat::DrawBox(0, 196, 640, 236, plat::GetColor(8, 10, 28), 1); };
    for (int frame = 1; frame <= 2; ++frame) {
        harness.BeforeInput(frame);
        harness.AfterStep(frame);
    }
    const std::string plain = testprog::ReadFile(shot);
    ASSERT_FALSE(plain.empty());
    // Frame 1 was not captured: nothing to draw over, nothing written.
    int calls = 0;
    harness.Overdraw(1, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(testprog::ReadFile(shot), plain);
    harness.Overdraw(2, [&] {
        ++calls;
        drawBox();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(testprog::ReadFile(shot), plain);
    EXPECT_FALSE(harness.Failed());
    // Drawing is off again for the frames that are not captured.
    EXPECT_FALSE(plat::headless::DrawingEnabled());
}

}  // namespace
}  // namespace vm
