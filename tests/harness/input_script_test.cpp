// Input scripts: the events a script turns into, in the order they are
// applied, and the errors that name the offending line.
#include "harness/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "program.h"

namespace vm {
namespace {

using K = InputEventKind;

// Every parse uses "run.txt" as the script's name, so each error message begins with "run.txt:N:".
// A parse failure is only recorded as an expectation, and the empty script is still returned, so
// the caller's size assertion stops the test.
InputScript ParseOk(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(ParseInputScript(text, "run.txt", script, error)) << error;
    return script;
}

// Expects the parse to fail and hands back its message for the caller to match, either exactly or
// by prefix or substring.
std::string ParseError(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, "run.txt", script, error));
    return error;
}

// Each key name is parsed as a one-line press script "1 +NAME", which must give exactly one
// KeyDown event carrying that key's scan code.
TEST(InputScript, KeyNamesMapToScanCodes) {
    const std::pair<const char*, int> keys[] = {
        {"ESCAPE", 0x01}, {"Z", 0x2C},  {"X", 0x2D},     {"S", 0x1F},      {"D", 0x20},
        {"A", 0x1E},      {"Q", 0x10},  {"W", 0x11},     {"I", 0x17},      {"J", 0x24},
        {"K", 0x25},      {"L", 0x26},  {"SPACE", 0x39}, {"LSHIFT", 0x2A}, {"LEFT", 0xCB},
        {"RIGHT", 0xCD},  {"UP", 0xC8}, {"DOWN", 0xD0},  {"RETURN", 0x1C},  {"C", 0x2E},
        {"F", 0x21},
    };
    for (const auto& [name, code] : keys) {
        SCOPED_TRACE(name);
        InputScript s = ParseOk(std::string("1 +") + name);
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].kind, K::KeyDown);
        EXPECT_EQ(s.events[0].code, code);
    }
    // KeyScanCode returns -1 for a name it does not know, and lower case is not accepted.
    EXPECT_EQ(KeyScanCode("z"), -1);  // names are upper case
}

// Directions take bits 0 to 3 and buttons B1 to B12 take bits 4 to 15, so the bit is the button
// number plus 3 (B7 gives 10). Both pads are connected in frame 1 because pressing an unconnected
// pad is an error. That makes the press the third event.
TEST(InputScript, PadInputsMapToStateBits) {
    const std::tuple<const char*, int, int> inputs[] = {
        {"PAD0:DOWN", 0, 0}, {"PAD0:LEFT", 0, 1}, {"PAD0:RIGHT", 0, 2}, {"PAD0:UP", 0, 3}, {"PAD0:B1", 0, 4},
        {"PAD0:B7", 0, 10},  {"PAD0:B12", 0, 15}, {"PAD1:B1", 1, 4},    {"PAD1:UP", 1, 3},
    };
    for (const auto& [name, pad, bit] : inputs) {
        SCOPED_TRACE(name);
        InputScript s = ParseOk("1 connect PAD0\n1 connect PAD1\n2 +" + std::string(name));
        ASSERT_EQ(s.events.size(), 3u);
        EXPECT_EQ(s.events[2].kind, K::PadDown);
        EXPECT_EQ(s.events[2].pad, pad);
        EXPECT_EQ(s.events[2].code, bit);
    }
}

// A seek carries its target frame in code. A speed carries four times the speed, so 0.25 gives 1
// and 8 gives 32.
TEST(InputScript, PlaybackLinesCarryTheirFrameOrSpeed) {
    const std::tuple<const char*, InputEventKind, int> lines[] = {
        {"7 seek 0", K::Seek, 0},      {"7 seek 123456", K::Seek, 123456}, {"7 speed 0.25", K::Speed, 1},
        {"7 speed 0.5", K::Speed, 2},  {"7 speed 1", K::Speed, 4},         {"7 speed 2", K::Speed, 8},
        {"7 speed 4", K::Speed, 16},   {"7 speed 8", K::Speed, 32},        {"7 pause", K::Pause, 0},
        {"7 resume", K::Resume, 0},    {"7 step", K::Step, 0},             {"7 back", K::Back, 0},
    };
    for (const auto& [line, kind, code] : lines) {
        SCOPED_TRACE(line);
        InputScript s = ParseOk(line);
        ASSERT_EQ(s.events.size(), 1u);
        EXPECT_EQ(s.events[0].frame, 7);
        EXPECT_EQ(s.events[0].kind, kind);
        EXPECT_EQ(s.events[0].code, code);
        EXPECT_TRUE(IsPlaybackEvent(kind));
    }
    // The speed text must be one of the listed forms exactly, so "1.0" and "3" are refused. Any
    // extra word after a playback command makes the line malformed.
    const std::pair<const char*, const char*> bad[] = {
        {"3 seek -1", "run.txt:1: bad seek line"},  {"3 seek x", "run.txt:1: bad seek line"},
        {"3 seek", "run.txt:1: bad seek line"},    {"3 speed 3", "run.txt:1: bad speed '3'"},
        {"3 speed 1.0", "run.txt:1: bad speed"},    {"3 pause now", "run.txt:1: malformed line"},
    };
    for (const auto& [line, message] : bad) {
        SCOPED_TRACE(line);
        // ParseError runs a second time only to print the whole message when the match fails.
        EXPECT_NE(ParseError(line).find(message), std::string::npos) << ParseError(line);
    }
    EXPECT_FALSE(IsPlaybackEvent(K::KeyDown));
    EXPECT_FALSE(IsPlaybackEvent(K::Disconnect));
}

// Events come out sorted by frame rather than by line. The tap in frame 10 gives a press in 10 and
// a release in 11. That release comes ahead of frame 11's own "+Z" and "-X". Line numbers count
// comments and blank lines, and CR-LF endings, trailing comments, leading blanks and tabs are all
// accepted.
TEST(InputScript, TapsReleaseNextFrameBeforeThatFramesLines) {
    InputScript s = ParseOk(
        "# title, then the menu\n"
        "\n"
        "20 +DOWN   # held\r\n"
        "10 tap Z\n"
        "11 +Z\n"
        "  11\t-X  \n"
        "25 -DOWN\n");
    struct Want {
        int frame;
        K kind;
        int code;
        int line;
    };
    // Both halves of the tap keep the tap's own line, 4.
    const Want want[] = {
        {10, K::KeyDown, plat::KEY_INPUT_Z, 4},    {11, K::KeyUp, plat::KEY_INPUT_Z, 4},
        {11, K::KeyDown, plat::KEY_INPUT_Z, 5},    {11, K::KeyUp, plat::KEY_INPUT_X, 6},
        {20, K::KeyDown, plat::KEY_INPUT_DOWN, 3}, {25, K::KeyUp, plat::KEY_INPUT_DOWN, 7},
    };
    ASSERT_EQ(s.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.events[i].frame, want[i].frame);
        EXPECT_EQ(s.events[i].kind, want[i].kind);
        EXPECT_EQ(s.events[i].code, want[i].code);
        EXPECT_EQ(s.events[i].line, want[i].line);
    }
}

// A connection counts by frame, not by line order. A connect in frame 6 does not cover a press in
// frame 5, even though the connect is written first.
TEST(InputScript, PadMustBeConnectedToBePressed) {
    EXPECT_EQ(ParseError("5 +PAD0:B1\n"),
              "run.txt:1: PAD0 is not connected in frame 5 (add 'F connect PAD0' before it)");
    // Connected later than the press: still an error, whatever the line order.
    EXPECT_NE(ParseError("6 connect PAD1\n5 tap PAD1:UP\n").find("run.txt:2: PAD1 is not connected"),
              std::string::npos);
    // Pulled out before the press.
    EXPECT_NE(ParseError("1 connect PAD0\n8 disconnect PAD0\n9 +PAD0:LEFT\n").find("run.txt:3:"),
              std::string::npos);
    // A tap whose release falls after a disconnect is fine, and so is a
    // connect in the same frame before the press.
    InputScript s = ParseOk("3 connect PAD0\n3 tap PAD0:B2\n4 disconnect PAD0\n");
    // Within frame 4 the tap's release comes before the disconnect written for that frame, so the
    // release happens while the pad is still connected.
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[2].kind, K::PadUp);
    EXPECT_EQ(s.events[3].kind, K::Disconnect);
}

// Messages are matched as prefixes. The cases fix the limits: buttons B1 to B12 only, pads PAD0
// and PAD1 only, frames from 1, and exactly one key after "+", "-" or "tap".
TEST(InputScript, BadLinesNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 +Z\n2 +FOO\n", "run.txt:2: unknown key 'FOO'"},
        {"1 tap PAD0:B13\n", "run.txt:1: unknown key 'PAD0:B13'"},
        {"1 tap PAD2:B1\n", "run.txt:1: unknown key 'PAD2:B1'"},
        {"1 +PAD0:B0\n", "run.txt:1: unknown key 'PAD0:B0'"},
        {"# c\n\n3 press Z\n", "run.txt:3: malformed line"},
        {"1 Z\n", "run.txt:1: malformed line"},
        {"1 +\n", "run.txt:1: malformed line"},
        {"1 tap\n", "run.txt:1: malformed line"},
        {"1 tap Z X\n", "run.txt:1: malformed line"},
        {"+Z\n", "run.txt:1: malformed line"},
        {"0 +Z\n", "run.txt:1: bad frame number '0' (frames count from 1)"},
        {"x +Z\n", "run.txt:1: bad frame number 'x'"},
        {"-3 +Z\n", "run.txt:1: bad frame number '-3'"},
        {"1 connect PAD3\n", "run.txt:1: unknown pad 'PAD3' (PAD0 or PAD1)"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // rfind(message, 0) can only match at position 0, so it returns 0 exactly when the error
        // starts with the message.
        EXPECT_EQ(ParseError(text).rfind(message, 0), 0u) << ParseError(text);
    }
}

// Runs the real program with bad scripts. Each refusal must exit with 2 and print "valtmire: "
// followed by the script's path and line, the same form as the parser's "run.txt" messages.
TEST(InputScript, ProgramRefusesBadScriptsWithExitTwo) {
    const std::string dir = testprog::TestDir();
    testprog::WriteFile(dir + "/unknown.txt", "10 tap Z\n11 tap ENTER\n");
    testprog::WriteFile(dir + "/malformed.txt", "# menu\n10 tap\n");
    // Removes any pipe left by an earlier run in this directory, since mkfifo fails when the path
    // already exists.
    unlink((dir + "/pipe.txt").c_str());
    ASSERT_EQ(mkfifo((dir + "/pipe.txt").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/unknown.txt", dir + "/unknown.txt:2: unknown key 'ENTER'"},
        {dir + "/malformed.txt", dir + "/malformed.txt:2: malformed line"},
        {dir + "/missing.txt", dir + "/missing.txt: cannot read the input script"},
        {dir, dir + ": cannot read the input script"},  // a directory
        // A named pipe nobody writes to: refused, not waited on.
        {dir + "/pipe.txt", dir + "/pipe.txt: cannot read the input script"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        testprog::RunResult r =
            testprog::RunProgram({"--headless", "--frames", "5", "--input", path}, dir, testprog::kRefusalLimitSeconds);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("valtmire: " + message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vm
