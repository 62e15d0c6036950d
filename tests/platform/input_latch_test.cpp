// Presses shorter than a frame: a key or pad button that goes down and up
// again between two input reads still counts as held in one frame, and the
// hold counters otherwise keep their rules.
#include <string>
#include <vector>

#include "core/world.h"
#include "input/input.h"
#include "platform/fixtures.h"
#include "platform/internal.h"

namespace plat_test {
namespace {

class InputLatch : public testing::Test {
   protected:
    void SetUp() override {
        plat::headless::ReleaseAll();
        plat::headless::SetPadConnected(0, true);
        vm::ResetWorld();
    }
    void TearDown() override {
        plat::headless::ReleaseAll();
        plat::headless::SetPadConnected(0, false);
        vm::ResetWorld();
    }
    // The input steps at the start of one frame, then pad 0's shot counter.
    static int FrameShot() {
        vm::UpdateInput();
        return vm::CheckStatePad(0, vm::g_buttonMap[0].shot);
    }
};

// Each step is what happens before one frame reads its input: '+' the input
// goes down, '-' it comes up. The counter is the shot counter of pad 0, fed
// by Z or by pad button 1.
TEST_F(InputLatch, PressesBetweenTwoFramesAreCounted) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<int> counters;
    };
    const Case cases[] = {
        {"tap inside one frame", {"+-", "", ""}, {1, 0, 0}},
        {"held over frames, then released", {"+", "", "", "-", ""}, {1, 2, 3, 0, 0}},
        {"tap inside a frame after a release", {"+", "-", "+-", ""}, {1, 0, 1, 0}},
        {"two taps inside one frame", {"+-+-", ""}, {1, 0}},
        {"pressed and still down stays held", {"+-+", "", "-"}, {1, 2, 0}},
        // A new press of an input seen held is seen up for a frame first, so
        // that it counts from 1 again.
        {"taps in two frames running", {"+-", "+-", "", ""}, {1, 0, 1, 0}},
        {"released and pressed again inside a frame", {"+", "", "-+", "", "-"}, {1, 2, 0, 1, 0}},
        {"released only", {"-", ""}, {0, 0}},
    };
    enum Source { Key, Pad };
    for (Source source : {Key, Pad}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source == Key ? "Z: " : "pad button 1: ") + c.what);
            SetUp();
            std::vector<int> seen;
            for (const std::string& step : c.steps) {
                for (char e : step) {
                    if (source == Key) {
                        plat::headless::SetKey(plat::KEY_INPUT_Z, e == '+');
                    } else {
                        plat::headless::SetPadBit(0, 4, e == '+');
                    }
                }
                seen.push_back(FrameShot());
            }
            EXPECT_EQ(seen, c.counters);
        }
    }
}

// Six quick Down taps on a menu, each shorter than a frame, with a frame or
// two between them: the cursor sees six presses.
TEST_F(InputLatch, SixQuickTapsAreSixPresses) {
    int presses = 0;
    for (int tap = 0; tap < 6; ++tap) {
        plat::headless::SetKey(plat::KEY_INPUT_DOWN, true);
        plat::headless::SetKey(plat::KEY_INPUT_DOWN, false);
        for (int frame = 0; frame < 2 + tap % 2; ++frame) {
            vm::UpdateInput();
            presses += vm::CheckStatePad(0, vm::g_buttonMap[0].down) == 1;
        }
    }
    EXPECT_EQ(presses, 6);
}

// A tap is a press of that frame only: a key held longer on the same button
// keeps its own count, and the latch does not survive into the next read.
TEST_F(InputLatch, ATapDoesNotDisturbALongerHold) {
    plat::headless::SetPadBit(0, 4, true);
    for (int i = 0; i < 5; ++i) FrameShot();
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    plat::headless::SetKey(plat::KEY_INPUT_Z, false);
    EXPECT_EQ(FrameShot(), 6);
    plat::headless::SetPadBit(0, 4, false);
    EXPECT_EQ(FrameShot(), 0);
}

TEST_F(InputLatch, ADisconnectedPadOrAReleaseOfEverythingForgetsPresses) {
    plat::headless::SetPadBit(0, 4, true);
    plat::headless::SetPadBit(0, 4, false);
    plat::headless::SetPadConnected(0, false);
    plat::headless::SetPadConnected(0, true);
    EXPECT_EQ(FrameShot(), 0) << "a press before the pad went away";

    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    plat::headless::SetKey(plat::KEY_INPUT_Z, false);
    plat::headless::ReleaseAll();
    EXPECT_EQ(FrameShot(), 0) << "a press before everything was released";
}

// The window backend feeds a controller's events into the same latch; the
// pad state word is read once a frame with the controller as it is then.
TEST(PadEvents, ControllerEventsBetweenTwoReadsAreLatched) {
    using plat::detail::PadInput;
    constexpr int kA = 1 << 4, kB = 1 << 5, kDown = 1 << 0, kLeft = 1 << 1, kRightTrigger = 1 << 15;
    {
        SCOPED_TRACE("button A down and up");
        PadInput pad;
        EXPECT_EQ(pad.Button(SDL_CONTROLLER_BUTTON_A, true), kA);
        EXPECT_EQ(pad.Button(SDL_CONTROLLER_BUTTON_A, false), 0);
        EXPECT_EQ(pad.Read(0), kA);
        EXPECT_EQ(pad.Read(0), 0);
    }
    {
        SCOPED_TRACE("stick flicked down-left and back");
        PadInput pad;
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        EXPECT_EQ(pad.Read(0), kDown | kLeft);
        EXPECT_EQ(pad.Read(0), 0);
    }
    {
        SCOPED_TRACE("a stick moving inside the dead zone or a light trigger presses nothing");
        PadInput pad;
        EXPECT_EQ(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 5000), 0);
        EXPECT_EQ(pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5000), 0);
        EXPECT_EQ(pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), kRightTrigger);
        EXPECT_EQ(pad.Read(0), kRightTrigger);
    }
    {
        SCOPED_TRACE("held buttons read as held, presses add to them");
        PadInput pad;
        pad.Button(SDL_CONTROLLER_BUTTON_B, true);
        pad.Button(SDL_CONTROLLER_BUTTON_B, false);
        EXPECT_EQ(pad.Read(kA), kA | kB);
        EXPECT_EQ(pad.Read(kA), kA);
    }
    {
        SCOPED_TRACE("a release alone presses nothing");
        PadInput pad;
        pad.Button(SDL_CONTROLLER_BUTTON_A, false);
        pad.Button(SDL_CONTROLLER_BUTTON_INVALID, true);
        pad.Button(SDL_CONTROLLER_BUTTON_MAX, true);
        EXPECT_EQ(pad.Read(0), 0);
    }
}

// The button that answered a message box belongs to the box: the game does
// not see it while it stays held, and sees it again once pressed anew.
TEST(PadEvents, AButtonSwallowedByAMessageBoxStaysUnseenUntilReleased) {
    using plat::detail::PadInput;
    constexpr int kA = 1 << 4, kRight = 1 << 2;
    PadInput pad;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Swallow(kA);
    EXPECT_EQ(pad.Read(kA), 0);
    EXPECT_EQ(pad.Read(kA), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(pad.Read(kA | kRight), kRight) << "other inputs still count";
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(pad.Read(kRight), kRight);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(pad.Read(kA | kRight), kA | kRight);
}

}  // namespace
}  // namespace plat_test
