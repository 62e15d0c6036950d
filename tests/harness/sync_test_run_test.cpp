// --sync-test through the real program: a game from the menu through the
// story, the stage, the continue question and the game over passes it and
// leaves the run exactly as a plain one; a bad depth is a usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/options.h"
#include "program.h"

namespace {

using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunHeadless;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

constexpr int kFrames = 7500;

// A new game from the menu with the story skipped, a stretch of random
// flying and shooting, then hands off but for a shot every 400 frames: the
// player loses every life, says yes to each continue question until none is
// left, and the game over returns to the title and the menu, where the same
// shot starts another game.
std::string MenuGameScript() {
    std::string s = "10 tap Z\n90 tap Z\n400 +LSHIFT\n700 -LSHIFT\n";
    std::mt19937 rng(11);
    const char* keys[] = {"UP", "DOWN", "LEFT", "RIGHT", "Z", "Z", "LSHIFT"};
    for (int f = 720; f < 1500; f += 1 + static_cast<int>(rng() % 9)) {
        const std::string key = keys[rng() % 7];
        const int hold = 1 + static_cast<int>(rng() % 25);
        s += std::to_string(f) + " +" + key + "\n" + std::to_string(f + hold) + " -" + key + "\n";
    }
    for (int f = 2400; f < kFrames; f += 400) s += std::to_string(f) + " tap Z\n";
    return s;
}

TEST(SyncTestRun, AMenuGameToTheGameOverIsUnchangedByRollingBack) {
    const std::string script = MenuGameScript();
    std::string traces[2];
    std::string states[2];
    for (int run = 0; run < 2; ++run) {
        const std::string dir = TestDir() + "/" + std::to_string(run);
        std::filesystem::create_directories(dir);
        WriteFile(dir + "/input.txt", script);
        std::vector<std::string> extra = {"--input", dir + "/input.txt", "--no-exit", "--state-out",
                                          dir + "/state.json"};
        if (run == 1) extra.insert(extra.end(), {"--sync-test", "8"});
        RunHeadless(dir, kFrames, extra);
        traces[run] = ReadFile(dir + "/trace.jsonl");
        states[run] = ReadFile(dir + "/state.json");
        if (run == 0) {
            std::set<int> scenes;
            for (const testjson::Value& line : ReadTrace(dir + "/trace.jsonl")) scenes.insert(line["scene"].Int());
            for (int scene : {12, 20, 43, 38, 6}) EXPECT_TRUE(scenes.count(scene)) << "scene " << scene << " not reached";
        }
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]);
    EXPECT_EQ(states[0], states[1]);
}

TEST(SyncTestRun, TheDepthIsCheckedWithTheOtherOptions) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        int depth;
    } cases[] = {
        {{"valtmire", "--headless", "--frames", "5", "--sync-test", "1"}, true, 1},
        {{"valtmire", "--headless", "--frames", "5", "--sync-test=8"}, true, 8},
        {{"valtmire", "--headless", "--frames", "5"}, true, 0},
        {{"valtmire", "--headless", "--frames", "5", "--sync-test", "0"}, false, 0},
        {{"valtmire", "--headless", "--frames", "5", "--sync-test", "9"}, false, 0},
        {{"valtmire", "--headless", "--frames", "5", "--sync-test"}, false, 0},
        {{"valtmire", "--headless", "--frames", "5", "--sync-test", "2", "--sync-test", "2"}, false, 0},
        {{"valtmire", "--windowed", "--sync-test", "2"}, false, 0},
    };
    for (const auto& c : cases) {
        vm::Options o;
        std::string error;
        const bool ok = vm::ParseOptions(static_cast<int>(c.args.size()), c.args.data(), o, error);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(ok, c.ok) << error;
        if (ok) EXPECT_EQ(o.syncTest, c.depth);
    }
    // The program itself: a usage error, exit code 2.
    const std::string dir = TestDir();
    const auto r = RunProgram({"--headless", "--frames", "5", "--sync-test", "12"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--sync-test"), std::string::npos) << r.err;
}

}  // namespace
