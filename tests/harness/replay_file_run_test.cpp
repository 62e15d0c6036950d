// --record and --replay on the real program: a recorded run plays back to
// the same trace, the same input records the same bytes, a replay whose
// input was changed stops at the first checksum after the change with exit
// 3, and damaged or foreign files are refused with exit 2 and one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/options.h"
#include "program.h"
#include "replay/replay_file.h"

namespace {

// The trailing slash lets script names be appended directly.
const std::string kScripts = std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays/";

// Splits text into lines without their newlines; a final newline adds no empty element, so a
// one-line stderr counts as 1.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Plays a replay file in a new folder `dir` (its own settings and records);
// returns the run.
testprog::RunResult PlayBack(const std::string& dir, const std::string& replay, const std::string& trace,
                             std::vector<std::string> extra = {}) {
    // Unlike RunHeadless, this neither fixes a frame count nor checks the exit code, since some
    // callers expect exit 2 or 3.
    std::filesystem::create_directories(dir);
    std::vector<std::string> args = {"--headless",           "--replay", replay, "--dat",
                                     testprog::MakeDat(dir), "--trace",  trace};
    args.insert(args.end(), extra.begin(), extra.end());
    return testprog::RunProgram(args, dir);
}

// A decode failure is only a non-fatal expectation; the test then goes on with a default
// ReplayData.
vm::replay::ReplayData Load(const std::string& path) {
    vm::replay::ReplayData data;
    std::string error;
    EXPECT_TRUE(vm::replay::Decode(testprog::ReadFile(path), data, error)) << error;
    return data;
}

TEST(ReplayRun, AScriptedRunPlaysBackToTheSameTraceAndRecordsTheSameBytes) {
    const std::string dir = testprog::TestDir();
    testprog::RunHeadless(dir, 1500,
                          {"--seed", "9", "--input", kScripts + "newgame.input", "--record", dir + "/a.vrp",
                           "--state-out", dir + "/a.json"});
    const std::string recordedTrace = testprog::ReadFile(dir + "/trace.jsonl");
    const vm::replay::ReplayData data = Load(dir + "/a.vrp");
    EXPECT_EQ(data.start.kind, vm::replay::StartKind::Run);
    EXPECT_EQ(data.start.seed, 9u);
    // One input word for each of the 1500 recorded frames.
    EXPECT_EQ(data.frames.size(), 1500u);
    EXPECT_EQ(data.checksums.size(), 5u);

    // Without --frames the replay runs its own length, with its seed.
    const testprog::RunResult r =
        PlayBack(dir + "/play", dir + "/a.vrp", dir + "/b.jsonl", {"--state-out", dir + "/b.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The playback trace matches only once each row's "rf" field, equal to its "f", has been
    // removed.
    EXPECT_EQ(testprog::StraightPlaybackTrace(dir + "/b.jsonl"), recordedTrace);
    EXPECT_EQ(testprog::ReadFile(dir + "/b.json"), testprog::ReadFile(dir + "/a.json"));

    // The same run recorded again gives the same file, byte for byte.
    const std::string again = dir + "/again";
    // A separate folder, because MakeDat would fail on the links it already made in dir/dat; only
    // the recorded file is compared.
    std::filesystem::create_directories(again);
    testprog::RunHeadless(again, 1500,
                          {"--seed", "9", "--input", kScripts + "newgame.input", "--record", dir + "/c.vrp"});
    EXPECT_EQ(testprog::ReadFile(dir + "/c.vrp"), testprog::ReadFile(dir + "/a.vrp"));
}

TEST(ReplayRun, AnAutopilotPracticeForTwoPlaysBackToTheSameTrace) {
    const std::string dir = testprog::TestDir();
    testprog::RunHeadless(
        dir, 900, {"--autopilot", "--practice", "boss:2", "--players", "2", "--record", dir + "/a.vrp"});
    const vm::replay::ReplayData data = Load(dir + "/a.vrp");
    EXPECT_EQ(data.start.practice, vm::replay::PracticeCode::Boss);
    EXPECT_EQ(data.start.practiceStage, 2);
    EXPECT_EQ(data.start.practicePlayers, 2);
    const testprog::RunResult r = PlayBack(dir + "/play", dir + "/a.vrp", dir + "/b.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testprog::StraightPlaybackTrace(dir + "/b.jsonl"), testprog::ReadFile(dir + "/trace.jsonl"));
}

TEST(ReplayRun, AChangedInputStopsAtTheFirstChecksumAfterItWithExit3) {
    const std::string dir = testprog::TestDir();
    testprog::RunHeadless(dir, 1500, {"--input", kScripts + "newgame.input", "--record", dir + "/a.vrp"});
    const std::vector<std::string> recorded = Lines(testprog::ReadFile(dir + "/trace.jsonl"));

    // DOWN held through frames 700..729, in the middle of the stage.
    vm::replay::ReplayData data = Load(dir + "/a.vrp");
    // Frame numbers start at 1, so frame f is frames[f - 1]; OR adds the bit on top of whatever
    // was recorded there.
    for (int f = 700; f < 730; ++f) data.frames[f - 1] |= vm::replay::InputWord{1} << 3;
    testprog::WriteFile(dir + "/changed.vrp", vm::replay::Encode(data));

    // The change starts at frame 700, but the mismatch is only seen at the checksum frame 900, so
    // frames 700 to 900 still play.
    const testprog::RunResult r = PlayBack(dir + "/play", dir + "/changed.vrp", dir + "/b.jsonl");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("at frame 900"), std::string::npos) << r.err;
    // The run stops right there; everything before the change played alike.
    const std::vector<std::string> played = Lines(testprog::StraightPlaybackTrace(dir + "/b.jsonl"));
    // Exactly 900 rows: the run ends in the frame whose checksum differs.
    ASSERT_EQ(played.size(), 900u);
    // Rows 0 to 698 are frames 1 to 699, all before the first changed frame.
    EXPECT_TRUE(std::equal(played.begin(), played.begin() + 699, recorded.begin()));
    // Index 899 is frame 900, where the checksum differs.
    EXPECT_NE(played[899], recorded[899]);
}

TEST(ReplayRun, DamagedForeignAndOtherVersionFilesAreRefusedWithOneLine) {
    const std::string dir = testprog::TestDir();
    testprog::RunHeadless(dir, 400, {"--input", kScripts + "menu.input", "--record", dir + "/a.vrp"});
    const std::string good = testprog::ReadFile(dir + "/a.vrp");
    vm::replay::ReplayData older = Load(dir + "/a.vrp");
    // Re-encoded from decoded data with only the game version string changed.
    older.gameVersion = "0.9.0";
    std::string flipped = good;
    // Flipping one bit keeps the length, so this is refused as damaged rather than truncated.
    flipped[good.size() - 20] ^= 0x04;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"damaged", flipped, "damaged"},
        {"foreign", testprog::ReadFile(kScripts + "menu.input"), "not a replay file"},
        {"older", vm::replay::Encode(older), "another version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name + ".vrp";
        testprog::WriteFile(path, c.bytes);
        // Each case plays in its own folder because MakeDat cannot be repeated in one folder.
        const testprog::RunResult r = PlayBack(dir + "/play_" + c.name, path, dir + "/t.jsonl");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The single error line must name the file as well as give the reason.
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
    // A missing file must also fail with exit 2 and one line; its wording is not checked.
    const testprog::RunResult missing = PlayBack(dir + "/play_missing", dir + "/none.vrp", dir + "/t.jsonl");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Lines(missing.err).size(), 1u) << missing.err;
}

// Parses options in process through ParseOptions, without starting the program.
TEST(ReplayRun, OptionsThatClashWithAReplayAreUsageErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--replay", "r.vrp"}, ""},
        {{"--headless", "--replay", "r.vrp", "--frames", "10", "--shot", "5:a.png"}, ""},
        {{"--replay", "r.vrp"}, ""},
        {{"--headless", "--frames", "10", "--record", "r.vrp", "--autopilot"}, ""},
        {{"--headless", "--frames", "10", "--record", "r.vrp", "--input", "i"}, ""},
        // A script under --replay steers its playback (its lines are checked once read).
        {{"--headless", "--replay", "r.vrp", "--input", "i"}, ""},
        {{"--headless", "--replay", "r.vrp", "--record", "s.vrp"}, "--replay excludes"},
        {{"--headless", "--replay", "r.vrp", "--autopilot"}, "--replay excludes"},
        {{"--headless", "--replay", "r.vrp", "--seed", "3"}, "from the replay file"},
        {{"--headless", "--replay", "r.vrp", "--practice", "stage:1"}, "from the replay file"},
        {{"--headless", "--record", "r.vrp"}, "--headless needs --frames"},
        {{"--headless", "--frames", "5", "--replay", ""}, "needs a file"},
        {{"--headless", "--frames", "5", "--record", "a", "--record", "b"}, "given twice"},
        {{"--headless", "--replay", "r.vrp", "--frames", "10", "--shot", "11:a.png"}, "after the last frame"},
    };
    for (const Case& c : cases) {
        // argv[0] stands for the program name, as ParseOptions expects from main.
        std::vector<const char*> argv = {"valtmire"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        vm::Options options;
        std::string error;
        const bool ok = vm::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
        // Labels a case by its fourth argument when there is one, e.g. --frames or --seed;
        // {"--replay", "r.vrp"} is labelled r.vrp.
        SCOPED_TRACE(c.args.size() > 3 ? c.args[3] : c.args.back());
        if (c.message[0] == '\0') {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
}

}  // namespace
