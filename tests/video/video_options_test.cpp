// The export's options: what they set, that --video implies the headless
// run, and every line that misuses them is refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/options.h"

namespace {

// ParseOptions reads an argc/argv pair like main's, so the program name goes in first as argv[0];
// args is taken by value, so the insert leaves the caller's list as written.
bool Parse(std::vector<const char*> args, vm::Options& options, std::string& error) {
    args.insert(args.begin(), "valtmire");
    return vm::ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// The first line names only the replay and the file: --video alone turns headless on and leaves
// the scale at 2, the quality at 1 and --force off; the second line then sets each of them
// explicitly.
TEST(VideoOptions, AVideoLineSetsItsFieldsAndRunsHeadless) {
    vm::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--replay", "r.vrp", "--video", "out.webm"}, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.videoPath, "out.webm");
    EXPECT_EQ(o.videoScale, 2);
    EXPECT_EQ(o.videoQuality, 1);
    EXPECT_FALSE(o.force);
    // Here the path comes in the --video=path form, and the quality word high is read as 2.
    ASSERT_TRUE(Parse({"--headless", "--replay", "r.vrp", "--video=out.webm", "--video-scale", "3", "--video-quality",
                       "high", "--force", "--frames", "90", "--trace", "t.jsonl"},
                      o, error))
        << error;
    EXPECT_EQ(o.videoScale, 3);
    EXPECT_EQ(o.videoQuality, 2);
    EXPECT_TRUE(o.force);
    EXPECT_EQ(o.frames, 90);
}

TEST(VideoOptions, MisusedVideoOptionsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Each refused case is matched by a fragment of its reason, looked up with find, so the error
    // may say more around it; a null reason marks a line that must be accepted.
    const Case cases[] = {
        {{"--headless", "--frames", "9", "--video", "a.webm"}, "--video needs --replay"},
        {{"--video", "a.webm"}, "--video needs --replay"},
        {{"--replay", "r", "--video", ""}, "--video needs a file"},
        {{"--replay", "r", "--video", "a.webm", "--video-scale", "4"}, "--video-scale needs 1, 2 or 3"},
        {{"--replay", "r", "--video", "a.webm", "--video-scale", "0"}, "--video-scale needs 1, 2 or 3"},
        {{"--replay", "r", "--video", "a.webm", "--video-quality", "best"}, "--video-quality needs low, normal or high"},
        {{"--replay", "r", "--force"}, "need --video"},
        {{"--replay", "r", "--video-scale", "1"}, "need --video"},
        {{"--replay", "r", "--video", "a.webm", "--windowed"}, "not for --headless"},
        {{"--replay", "r", "--video", "a.webm", "--sync-test", "2"}, "--video excludes"},
        {{"--replay", "r", "--video", "a.webm", "--force", "--force"}, nullptr},
    };
    for (const Case& c : cases) {
        vm::Options o;
        std::string error;
        const bool ok = Parse(c.args, o, error);
        if (!c.says) {
            EXPECT_TRUE(ok) << error;  // a repeated switch is harmless
            continue;
        }
        EXPECT_FALSE(ok) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
