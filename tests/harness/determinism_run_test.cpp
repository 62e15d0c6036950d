// The whole menu flow as a player goes through it (the configuration screen
// with a pad plugged in and pulled out on a button row, the key screen, the
// replay list, the exit item taken back by --no-exit, a game paused and
// resumed both ways) is recorded under --sync-test 8 with a key held that
// the game does not read, then played back on a machine whose files differ
// in everything a game may read. Every frame must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "replay/replay_file.h"

namespace {

using testprog::MakeDat;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

constexpr int kFrames = 2000;

std::string FlowScript() {
    return ReadFile(std::string(VALTMIRE_SOURCE_DIR) + "/tests/harness/menu_flow.input");
}

struct FlowRun {
    std::string trace;
    std::string state;
    testprog::RunResult result;
};

FlowRun RunIn(const std::string& dir, const std::vector<std::string>& options,
          const std::string& config, const std::string& clearFlags, const std::string& extra) {
    std::filesystem::create_directories(dir);
    const std::string dat = MakeDat(dir);
    if (!config.empty()) WriteFile(dat + "/config/config.cfg", config);
    if (!clearFlags.empty()) WriteFile(dat + "/control/sp.cnt", clearFlags);
    if (!extra.empty()) WriteFile(dat + "/control/extra.cnt", extra);
    std::vector<std::string> args = {"--headless", "--frames",    std::to_string(kFrames), "--dat",
                                     dat,          "--trace",     dir + "/trace.jsonl",    "--state-out",
                                     dir + "/state.json", "--no-exit"};
    args.insert(args.end(), options.begin(), options.end());
    FlowRun run;
    run.result = RunProgram(args, dir);
    run.trace = ReadFile(dir + "/trace.jsonl");
    run.state = ReadFile(dir + "/state.json");
    return run;
}

TEST(DeterminismRun, TheMenuFlowRecordedUnderRollbackPlaysTheSameOnAnotherMachine) {
    const std::string dir = TestDir();
    WriteFile(dir + "/plain.input", FlowScript());
    // Return is no key of the game: held everywhere but on the key screen
    // (where any key may become one), it must change nothing.
    WriteFile(dir + "/held.input", "5 +RETURN\n240 -RETURN\n400 +RETURN\n" + FlowScript());

    const FlowRun plain = RunIn(dir + "/plain", {"--input", dir + "/plain.input"}, "", "", "");
    ASSERT_EQ(plain.result.exitCode, 0) << plain.result.err;
    const FlowRun recorded = RunIn(dir + "/recorded",
                               {"--input", dir + "/held.input", "--sync-test", "8", "--record", dir + "/flow.vrp"},
                               "", "", "");
    ASSERT_EQ(recorded.result.exitCode, 0) << recorded.result.err;
    // Another machine: other buttons, every ending reached, the extra stage open.
    const FlowRun played = RunIn(dir + "/played", {"--replay", dir + "/flow.vrp", "--sync-test", "8"},
                             "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n7,8,9,10,11,1,1\n",
                             "/EX,S,A\n1,1,1\n", "1\n");
    ASSERT_EQ(played.result.exitCode, 0) << played.result.err;

    // The flow went where it was meant to: configuration, keys, extras, the
    // replay list, the exit item, a stage and both pauses.
    std::vector<int> scenes;
    for (const testjson::Value& line : ReadTrace(dir + "/plain/trace.jsonl")) {
        if (scenes.empty() || scenes.back() != line["scene"].Int()) scenes.push_back(line["scene"].Int());
    }
    for (int scene : {8, 50, 45, 47, 39, 20, 40}) {
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), scene), scenes.end()) << "scene " << scene << " not reached";
    }
    // Resumed with the pause key, the pause menu's cursor is back on "resume":
    // the second pause's shot resumes the stage rather than leaving it.
    EXPECT_EQ(scenes.back(), 20);

    ASSERT_FALSE(plain.trace.empty());
    EXPECT_TRUE(recorded.trace == plain.trace) << "the held key or the rollbacks changed the run";
    // Playback rows also name the replay frame shown: the same frames, once it is taken out.
    EXPECT_TRUE(testprog::StraightPlaybackTrace(dir + "/played/trace.jsonl") == recorded.trace)
        << "the replay played another game";
    EXPECT_EQ(recorded.state, plain.state);
    EXPECT_EQ(played.state, recorded.state);

    // Played without --no-exit, the exit item ends the game long before the
    // replay's last frame: that is not the recorded game.
    const testprog::RunResult early =
        RunProgram({"--headless", "--replay", dir + "/flow.vrp", "--dat", MakeDat(dir + "/early")}, dir);
    EXPECT_EQ(early.exitCode, 3) << early.err;
    EXPECT_NE(early.err.find("no longer matches"), std::string::npos) << early.err;
}

// Practice power up to 999 is a start like any other: recorded and played back.
TEST(DeterminismRun, APracticeWithPowerAbove99PlaysBack) {
    const std::string dir = TestDir();
    const testprog::RunResult recorded =
        RunProgram({"--headless", "--frames", "400", "--practice", "stage:0", "--practice-power", "500", "--record",
                    dir + "/power.vrp", "--dat", MakeDat(dir + "/a")},
                   dir);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const testprog::RunResult played =
        RunProgram({"--headless", "--replay", dir + "/power.vrp", "--dat", MakeDat(dir + "/b")}, dir);
    EXPECT_EQ(played.exitCode, 0) << played.err;
}

// A game recorded in the window starts from the menu: playback puts its
// start into the game at the title. Rolled back every frame, that start
// must be part of the frame it begins, not a change between frames.
TEST(DeterminismRun, AMenuReplayStartsItsGameInsideTheFrameARollbackSaves) {
    const std::string dir = TestDir();
    vm::replay::ReplayData d;
    d.gameVersion = vm::replay::GameVersion();
    d.start.kind = vm::replay::StartKind::Menu;
    d.start.randState = 12345;
    d.start.stageBrightness = 255;
    d.start.hasMachine = true;
    d.frames.assign(240, 0);
    d.frames[30] = 1ull << 4;  // Z: the story moves on
    WriteFile(dir + "/menu.vrp", vm::replay::Encode(d));
    for (const char* depth : {"1", "2", "8"}) {
        SCOPED_TRACE(depth);
        const testprog::RunResult r = RunProgram({"--headless", "--replay", dir + "/menu.vrp", "--frames", "200",
                                                  "--sync-test", depth, "--dat", MakeDat(dir + "/" + depth)},
                                                 dir);
        EXPECT_EQ(r.err.find("sync test"), std::string::npos) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

}  // namespace
