// The autopilot through the real program: it clears the stages and beats the
// bosses of practice starts with a fixed seed, its runs repeat exactly, and
// its option is checked like every other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "harness/options.h"
#include "program.h"

namespace {

using testjson::Value;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunHeadless;
using testprog::TestDir;

constexpr int kSceneStoryBeforeBosses = 13;
constexpr int kSceneStoryAfterBosses = 15;
constexpr int kSceneResult = 37;
constexpr int kSceneGameOver = 38;

struct ClearCase {
    const char* practice;  // "stage:K" or "boss:K"
    int players;
    int frames;     // enough for the stage's length or the battle, with room to spare
    int goalScene;  // the scene that shows the part was cleared
};

std::string Name(const ClearCase& c) {
    std::string name = c.practice;
    name[name.find(':')] = '_';
    return name + "_" + std::to_string(c.players) + "p";
}

void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << Name(c);
}

class AutopilotClears : public ::testing::TestWithParam<ClearCase> {};

// The goal scene is reached before any game over: the bot got through on
// its lives and continues. Every stage and battle is also a sync test.
TEST_P(AutopilotClears, ReachesTheScenePastIt) {
    const ClearCase& c = GetParam();
    const std::string dir = TestDir();
    std::vector<std::string> extra = {"--practice", c.practice, "--autopilot", "--seed", "1"};
    if (c.players == 2) extra.insert(extra.end(), {"--players", "2"});
#ifndef VALTMIRE_SANITIZED
    // Each frame is also rolled back and run again (the run is unchanged;
    // a re-run that comes out differently ends it with exit code 3). The
    // sanitizer build runs the plain game: the check costs it too much time.
    extra.insert(extra.end(), {"--sync-test", "8"});
#endif
    RunHeadless(dir, c.frames, extra);
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    int reached = -1;
    for (const Value& line : trace) {
        const int scene = line["scene"].Int();
        ASSERT_NE(scene, kSceneGameOver) << "game over at frame " << line["f"].Int();
        if (scene == c.goalScene) {
            reached = line["f"].Int();
            break;
        }
    }
    EXPECT_GT(reached, 0) << c.practice << " not cleared in " << c.frames << " frames";
}

// Stages 0-4 scroll for 8500 frames, stage 5 for 1500, the extra stage for
// 1300 (always two players).
const ClearCase kStageCases[] = {
    {"stage:0", 1, 8700, kSceneStoryBeforeBosses}, {"stage:1", 1, 8700, kSceneStoryBeforeBosses},
    {"stage:2", 1, 8700, kSceneStoryBeforeBosses}, {"stage:3", 1, 8700, kSceneStoryBeforeBosses},
    {"stage:4", 1, 8700, kSceneStoryBeforeBosses}, {"stage:5", 1, 1700, kSceneStoryBeforeBosses},
    {"stage:6", 2, 1500, kSceneStoryBeforeBosses}, {"stage:0", 2, 8700, kSceneStoryBeforeBosses},
    {"stage:1", 2, 8700, kSceneStoryBeforeBosses}, {"stage:2", 2, 8700, kSceneStoryBeforeBosses},
    {"stage:3", 2, 8700, kSceneStoryBeforeBosses}, {"stage:4", 2, 8700, kSceneStoryBeforeBosses},
    {"stage:5", 2, 1700, kSceneStoryBeforeBosses},
};
INSTANTIATE_TEST_SUITE_P(Stages, AutopilotClears, ::testing::ValuesIn(kStageCases),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return Name(info.param); });

// The extra stage's battle ends in the result screen instead of a story.
const ClearCase kBossCases[] = {
    {"boss:0", 1, 6000, kSceneStoryAfterBosses}, {"boss:1", 1, 6000, kSceneStoryAfterBosses},
    {"boss:2", 1, 6000, kSceneStoryAfterBosses}, {"boss:3", 1, 6000, kSceneStoryAfterBosses},
    {"boss:4", 1, 6000, kSceneStoryAfterBosses}, {"boss:5", 1, 6000, kSceneStoryAfterBosses},
    {"boss:6", 2, 6000, kSceneResult},           {"boss:0", 2, 6000, kSceneStoryAfterBosses},
    {"boss:1", 2, 6000, kSceneStoryAfterBosses}, {"boss:2", 2, 6000, kSceneStoryAfterBosses},
    {"boss:3", 2, 6000, kSceneStoryAfterBosses}, {"boss:4", 2, 6000, kSceneStoryAfterBosses},
    {"boss:5", 2, 6000, kSceneStoryAfterBosses},
};
INSTANTIATE_TEST_SUITE_P(Bosses, AutopilotClears, ::testing::ValuesIn(kBossCases),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return Name(info.param); });

// The bot's choices are an ordinary input stream: the same seed gives the
// same run, frame by frame, and the players really move and fire.
TEST(AutopilotRun, TheSameSeedGivesTheSameRun) {
    std::string traces[2];
    for (std::string& t : traces) {
        const std::string dir = TestDir();
        RunHeadless(dir, 1200, {"--practice", "boss:1", "--players", "2", "--autopilot", "--seed", "9"});
        t = ReadFile(dir + "/trace.jsonl");
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(AutopilotRun, PlayersMoveAndFire) {
    const std::string dir = TestDir();
    RunHeadless(dir, 600, {"--practice", "boss:0", "--players", "2", "--autopilot"});
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_EQ(trace.size(), 600u);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE("player " + std::to_string(p + 1));
        // Both start the battle at (320, 200) and are steered from there.
        double far = 0;
        for (const Value& line : trace) {
            if (line["scene"].Int() != 24) continue;
            const Value& pos = line["p"].items[static_cast<size_t>(p)];
            far = std::max(far, std::abs(pos.items[0].number - 320) + std::abs(pos.items[1].number - 200));
        }
        EXPECT_GT(far, 40);
    }
    // The players' shots hit: the boss-hit sound plays.
    bool hit = false;
    for (const Value& line : trace) {
        for (const Value& se : line["se"].items) hit = hit || se.Int() == 16;
    }
    EXPECT_TRUE(hit);
}

// Without a practice start the bot plays from the title: it starts a game
// for the players asked for in the menu and reads the first story through
// to the first stage.
TEST(AutopilotRun, FromTheTitleThroughTheFirstStoryIntoTheFirstStage) {
    constexpr int kSceneStage = 20;
    for (const char* players : {"1", "2"}) {
        SCOPED_TRACE(players);
        const std::string dir = TestDir();
        // The title, the menu and the story take about 1500 frames.
        RunHeadless(dir, 2500,
                    {"--autopilot", "--players", players, "--seed", "3", "--state-out", dir + "/state.json"});
        int stageFrom = -1;
        for (const Value& line : ReadTrace(dir + "/trace.jsonl")) {
            if (line["scene"].Int() == kSceneStage) {
                stageFrom = line["f"].Int();
                break;
            }
        }
        EXPECT_GT(stageFrom, 0) << "the first stage never began";
        EXPECT_EQ(testjson::Parse(ReadFile(dir + "/state.json"))["playerCount"].Int(), std::stoi(players));
    }
}

TEST(AutopilotOption, ParsedAndChecked) {
    const char* good[] = {"valtmire", "--headless", "--frames", "5", "--autopilot"};
    vm::Options o;
    std::string error;
    ASSERT_TRUE(vm::ParseOptions(5, good, o, error)) << error;
    EXPECT_TRUE(o.autopilot);
    const char* window[] = {"valtmire", "--windowed", "--autopilot"};
    ASSERT_TRUE(vm::ParseOptions(3, window, o, error)) << error;
    EXPECT_TRUE(o.autopilot);
    // The bot picks the players in the menu: --players needs no --practice then.
    const char* menu[] = {"valtmire", "--headless", "--frames", "5", "--autopilot", "--players", "2"};
    ASSERT_TRUE(vm::ParseOptions(7, menu, o, error)) << error;
    EXPECT_EQ(o.players, 2);
    const char* bare[] = {"valtmire"};
    ASSERT_TRUE(vm::ParseOptions(1, bare, o, error));
    EXPECT_FALSE(o.autopilot);

    struct Bad {
        std::vector<std::string> args;
        std::string message;
    };
    const Bad cases[] = {
        {{"--headless", "--frames", "5", "--autopilot=yes"}, "--autopilot takes no value"},
        {{"--headless", "--frames", "5", "--autopilot", "--input", "x.txt"},
         "--autopilot and --input exclude each other"},
    };
    const std::string dir = TestDir();
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.message);
        const testprog::RunResult r = testprog::RunProgram(c.args, dir, testprog::kRefusalLimitSeconds);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
