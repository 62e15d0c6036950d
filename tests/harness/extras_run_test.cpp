// The screens around the game through the real program: the main menu with
// its seventh item, a practice game started from the practice screen, the
// practice start values on the command line, and the assist options, which
// change the picture but never the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace {

using testjson::Value;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunHeadless;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

bool TraceHasScene(const std::vector<Value>& trace, int scene) {
    for (const Value& line : trace) {
        if (line["scene"].Int() == scene) return true;
    }
    return false;
}

// A scripted walk from the title: shot on the title, the menu's cursor moved
// by `moves` (DOWN or UP taps), shot on the item once the menu has faded in.
std::string MenuWalk(const std::vector<std::string>& moves) {
    std::string script = "10 tap Z\n";
    int frame = 90;
    for (const std::string& key : moves) {
        script += std::to_string(frame) + " tap " + key + "\n";
        frame += 4;
    }
    return script + std::to_string(frame + 4) + " tap Z\n";
}

TEST(MenuRun, TheOldItemsKeepTheirPlacesAndTheNewOneOpensTheSubMenu) {
    struct Case {
        const char* what;
        std::vector<std::string> moves;
        int scene;        // the scene the item leads to
        int playerCount;  // at the end of the run; 0 = not checked
    };
    // The extra stage is locked in a fresh content folder: its row is skipped.
    const Case cases[] = {
        {"one player", {}, 11, 1},
        {"two players", {"DOWN"}, 11, 2},
        {"endings gallery", {"DOWN", "DOWN"}, 42, 0},
        {"configuration", {"DOWN", "DOWN", "DOWN"}, 8, 0},
        {"practice and replays", {"DOWN", "DOWN", "DOWN", "DOWN"}, 45, 0},
        {"exit", {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN"}, 39, 0},
        {"exit, up from the top", {"UP"}, 39, 0},
        {"practice and replays, up twice", {"UP", "UP"}, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = TestDir();
        WriteFile(dir + "/input.txt", MenuWalk(c.moves));
        RunHeadless(dir, 260, {"--input", dir + "/input.txt", "--state-out", dir + "/state.json"});
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        EXPECT_TRUE(TraceHasScene(trace, c.scene));
        for (int other : {11, 42, 8, 45, 39}) {
            if (other != c.scene) {
                EXPECT_FALSE(TraceHasScene(trace, other)) << "scene " << other;
            }
        }
        if (c.scene == 39) {
            // The exit ends the run at once.
            EXPECT_LT(trace.size(), 260u);
            EXPECT_EQ(trace.back()["scene"].Int(), 39);
        }
        if (c.playerCount > 0) {
            const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
            EXPECT_EQ(state["playerCount"].Int(), c.playerCount);
        }
    }
}

TEST(MenuRun, APracticeFromThePracticeScreenStartsAtTheBossesWithItsPowerAndLives) {
    const std::string dir = TestDir();
    WriteFile(dir + "/input.txt",
              MenuWalk({"UP", "UP"}) +  // the menu's practice and replays item; the sub-menu in frame 166
                  "180 tap Z\n"         // practice
                  "190 tap RIGHT\n"     // stage 1's bosses (always offered)
                  "194 tap DOWN\n"
                  "198 tap DOWN\n"
                  "202 tap RIGHT\n"  // power 10
                  "206 tap RIGHT\n"  // 20
                  "210 tap RIGHT\n"  // 30
                  "214 tap DOWN\n"
                  "218 tap RIGHT\n"  // lives 4
                  "222 tap RIGHT\n"  // 5
                  "226 tap DOWN\n"
                  "230 tap Z\n");  // start
    RunHeadless(dir, 330, {"--input", dir + "/input.txt", "--state-out", dir + "/state.json"});
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    EXPECT_TRUE(TraceHasScene(trace, 46));
    EXPECT_FALSE(TraceHasScene(trace, 12)) << "a practice skips the story";
    EXPECT_TRUE(TraceHasScene(trace, 23));
    const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["scene"].Int(), 24);
    EXPECT_EQ(state["stageIndex"].Int(), 0);
    EXPECT_EQ(state["playerCount"].Int(), 1);
    const Value& p = state["players"].items.at(0);
    EXPECT_EQ(p["power"].Int(), 30);
    EXPECT_EQ(p["lives"].Int(), 5);
    EXPECT_EQ(p["options"].Int(), 2);  // options come at power 20 and 30
}

TEST(PracticeStartValues, CommandLinePowerAndLivesApplyToEveryPlayer) {
    const std::string dir = TestDir();
    RunHeadless(dir, 60,
                {"--practice", "stage:3", "--players", "2", "--practice-power", "60", "--practice-lives", "1",
                 "--state-out", dir + "/state.json"});
    const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    ASSERT_EQ(state["players"].items.size(), 2u);
    for (const Value& p : state["players"].items) {
        EXPECT_EQ(p["power"].Int(), 60);
        EXPECT_EQ(p["lives"].Int(), 1);
        EXPECT_EQ(p["options"].Int(), 3);
    }

    // Without a practice start there is nothing to apply them to.
    const auto r = RunProgram({"--headless", "--frames", "10", "--practice-lives", "2"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--practice-power and --practice-lives need --practice"), std::string::npos)
        << r.err;
}

// The great beam's battle under the autopilot, with shots where the screen
// flashes, shakes and the players fly: the same run with every assist option
// on (slowest practice pacing too) keeps the same trace and final state.
TEST(AssistRun, AssistOptionsChangeThePictureOnly) {
    const std::vector<std::string> common = {"--practice", "boss:5", "--autopilot"};
    const int shotFrames[] = {120, 400, 700, 1000, 1300};
    const std::string dirs[2] = {TestDir() + "/off", TestDir() + "/on"};
    for (int on = 0; on < 2; ++on) {
        std::filesystem::create_directories(dirs[on]);
        std::vector<std::string> args = common;
        for (int f : shotFrames) {
            args.push_back("--shot");
            args.push_back(std::to_string(f) + ":" + dirs[on] + "/" + std::to_string(f) + ".png");
        }
        args.push_back("--state-out");
        args.push_back(dirs[on] + "/state.json");
        if (on) {
            for (const char* a :
                 {"--assist-hitbox", "--assist-no-shake", "--assist-soft-flash", "--assist-speed", "50"}) {
                args.push_back(a);
            }
        }
        RunHeadless(dirs[on], 1400, args);
    }
    EXPECT_EQ(ReadFile(dirs[0] + "/trace.jsonl"), ReadFile(dirs[1] + "/trace.jsonl"));
    EXPECT_EQ(ReadFile(dirs[0] + "/state.json"), ReadFile(dirs[1] + "/state.json"));
    // And the picture did change: the hit-box marker at least is drawn in each.
    for (int f : shotFrames) {
        const std::string name = "/" + std::to_string(f) + ".png";
        EXPECT_NE(ReadFile(dirs[0] + name), ReadFile(dirs[1] + name)) << "frame " << f;
    }
}

}  // namespace
