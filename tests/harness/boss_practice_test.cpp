// Practice at the bosses through the real program: every battle starts with
// its bosses set up, the state dump shows both boss records, and the trace's
// bullet count includes the bosses' bullets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program.h"

namespace {

using testjson::Value;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunHeadless;
using testprog::TestDir;

TEST(BossPractice, EveryBattleStartsWithItsBossesFighting) {
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE("boss:" + std::to_string(k));
        const std::string dir = TestDir();
        RunHeadless(dir, 200,
                    {"--practice", "boss:" + std::to_string(k), "--state-out", dir + "/state.json"});
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        ASSERT_EQ(trace.size(), 200u);
        // Straight from the stage load to the boss set-up (23) and the battle (24).
        int setUp = -1;
        for (const Value& line : trace) {
            if (line["scene"].Int() == 23) {
                setUp = line["f"].Int();
                break;
            }
        }
        ASSERT_GT(setUp, 0);
        for (size_t i = static_cast<size_t>(setUp); i < trace.size(); ++i) {
            const int scene = trace[i]["scene"].Int();
            // The battle, or a pause/continue question over it; never a story.
            EXPECT_TRUE(scene == 24 || scene == 44) << "frame " << i + 1 << " scene " << scene;
            // The stage clock stands still while a boss fights.
            EXPECT_EQ(trace[i]["stageFrame"].Int(), trace[setUp]["stageFrame"].Int()) << "frame " << i + 1;
        }

        const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
        EXPECT_EQ(state["stageIndex"].Int(), k);
        const std::vector<Value>& bosses = state["bosses"].items;
        ASSERT_EQ(bosses.size(), 2u);
        EXPECT_EQ(bosses[0]["state"].Int(), 1);
        // The extra stage has a single boss; its partner is absent.
        EXPECT_EQ(bosses[1]["state"].Int(), k == 6 ? 3 : 1);
        for (const Value& b : bosses) {
            ASSERT_EQ(b["patterns"].items.size(), 4u);
            if (b["state"].Int() != 1) continue;
            EXPECT_GT(b["hp"].Int(), 0);
        }

        // The trace's last line counts every live hostile bullet, the bosses' included.
        const int bullets = state["enemyBullets"].Int() + state["turretBullets"].Int() +
                            bosses[0]["bullets"].Int() + bosses[1]["bullets"].Int();
        EXPECT_EQ(trace.back()["bullets"].Int(), bullets);
    }
}

}  // namespace

namespace {

const std::string kBoss0Input = std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays/boss0.input";

// The frames whose epilogue started sound effect `se`.
std::vector<int> FramesWithSound(const std::vector<Value>& trace, int se) {
    std::vector<int> frames;
    for (const Value& line : trace) {
        for (const Value& id : line["se"].items) {
            if (id.Int() == se) frames.push_back(line["f"].Int());
        }
    }
    return frames;
}

TEST(BossPractice, EveryBattleOpensFire) {
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE("boss:" + std::to_string(k));
        const std::string dir = TestDir();
        RunHeadless(dir, 400, {"--practice", "boss:" + std::to_string(k)});
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        int most = 0;
        for (const Value& line : trace) most = std::max(most, line["bullets"].Int());
        EXPECT_GT(most, 0) << "no boss bullet in the first 400 frames";
    }
}

// Two players tapping fire beat both stage 0 bosses: each defeat sounds the
// burst two frames after it, and the story after the battle is stored in the
// 299th frame counting the second defeat as the first.
TEST(BossPractice, ShotsBeatTheStageZeroBossesAndTheStoryFollows) {
    const std::string dir = TestDir();
    RunHeadless(dir, 2450,
                {"--practice", "boss:0", "--players", "2", "--input", kBoss0Input, "--state-out",
                 dir + "/state.json"});
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    const std::vector<int> bursts = FramesWithSound(trace, 11);
    ASSERT_EQ(bursts.size(), 2u);
    const int secondDefeat = bursts[1] - 2;
    int storyAt = -1;
    for (const Value& line : trace) {
        if (line["scene"].Int() == 15) {
            storyAt = line["f"].Int();
            break;
        }
    }
    EXPECT_EQ(storyAt, secondDefeat + 298);
    // The last bullets vanish in the attack step of the frame after the
    // second defeat (trace line index f - 1).
    EXPECT_EQ(trace[static_cast<size_t>(secondDefeat)]["bullets"].Int(), 0);
    const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    for (const Value& b : state["bosses"].items) {
        EXPECT_EQ(b["state"].Int(), 2);
        EXPECT_LT(b["hp"].Int(), 0);
    }
}

TEST(BossPractice, AScriptedBattleIsTheSameEveryRun) {
    std::string traces[2];
    for (std::string& t : traces) {
        const std::string dir = TestDir();
        RunHeadless(dir, 1500, {"--practice", "boss:0", "--players", "2", "--input", kBoss0Input});
        t = ReadFile(dir + "/trace.jsonl");
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
