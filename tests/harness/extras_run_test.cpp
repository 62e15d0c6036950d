// The screens around the game through the real program: the main menu with
// its seventh item, a practice game started from the practice screen, the
// practice start values on the command line, and the assist options, which
// change the picture but never the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "harness/options.h"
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

TEST(ExtrasOptions, PracticeStartValuesAndAssistOptionsParse) {
    const char* line[] = {"valtmire",
                          "--headless",
                          "--frames",
                          "5",
                          "--practice",
                          "boss:2",
                          "--practice-power=20",
                          "--practice-lives",
                          "4",
                          "--assist-hitbox",
                          "--assist-no-shake",
                          "--assist-soft-flash",
                          "--assist-boss-gauge",
                          "--assist-speed",
                          "75"};
    vm::Options o;
    std::string error;
    ASSERT_TRUE(vm::ParseOptions(static_cast<int>(std::size(line)), line, o, error)) << error;
    EXPECT_EQ(o.practicePower, 20);
    EXPECT_EQ(o.practiceLives, 4);
    EXPECT_TRUE(o.assistHitBoxes);
    EXPECT_TRUE(o.assistNoShake);
    EXPECT_TRUE(o.assistSoftFlash);
    EXPECT_TRUE(o.assistBossGauge);
    EXPECT_EQ(o.assistSpeed, 75);

    const char* bare[] = {"valtmire", "--headless", "--frames", "5"};
    ASSERT_TRUE(vm::ParseOptions(4, bare, o, error)) << error;
    EXPECT_EQ(o.practicePower, -1);
    EXPECT_EQ(o.practiceLives, -1);
    EXPECT_FALSE(o.assistHitBoxes || o.assistNoShake || o.assistSoftFlash || o.assistBossGauge);
    EXPECT_EQ(o.assistSpeed, 0);

    struct Bad {
        std::vector<const char*> args;
        const char* message;
    };
    const Bad bad[] = {
        {{"--assist-speed", "60"}, "--assist-speed needs 100, 75 or 50, not '60'"},
        {{"--assist-speed", "fast"}, "not 'fast'"},
        {{"--assist-speed", "50", "--assist-speed", "75"}, "--assist-speed given twice"},
        {{"--assist-hitbox=1"}, "--assist-hitbox takes no value"},
        {{"--assist-boss-gauge=0"}, "--assist-boss-gauge takes no value"},
        {{"--practice", "stage:0", "--practice-lives", "0"},
         "--practice-lives needs a whole number from 1 to 9"},
        {{"--practice", "stage:0", "--practice-power", "-10"},
         "--practice-power needs a whole number from 0"},
        {{"--practice-power", "10"}, "--practice-power and --practice-lives need --practice"},
    };
    for (const Bad& c : bad) {
        std::vector<const char*> args = {"valtmire", "--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_FALSE(vm::ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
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

// The great beam's battle under the autopilot (seed 1): the same run with
// assist options on keeps the same trace and final state, while the picture
// changes where each option has something to change.
TEST(AssistRun, AssistOptionsChangeThePictureOnly) {
    // Frame 380: the great beam's layers fill the middle of the field.
    const int shotFrames[] = {120, 380, 700, 1000, 1300};
    struct Run {
        const char* name;
        std::vector<std::string> options;
    };
    const Run runs[] = {
        {"off", {}},
        {"all", {"--assist-hitbox", "--assist-no-shake", "--assist-soft-flash", "--assist-speed", "50"}},
        {"soft-flash", {"--assist-soft-flash"}},
    };
    const std::string root = TestDir();
    for (const Run& run : runs) {
        const std::string dir = root + "/" + run.name;
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {"--practice", "boss:5", "--autopilot", "--state-out",
                                         dir + "/state.json"};
        for (int f : shotFrames) {
            args.push_back("--shot");
            args.push_back(std::to_string(f) + ":" + dir + "/" + std::to_string(f) + ".png");
        }
        args.insert(args.end(), run.options.begin(), run.options.end());
        RunHeadless(dir, 1400, args);
    }
    auto file = [&](const char* run, const std::string& name) {
        return ReadFile(root + "/" + run + "/" + name);
    };
    for (const char* run : {"all", "soft-flash"}) {
        SCOPED_TRACE(run);
        EXPECT_EQ(file("off", "trace.jsonl"), file(run, "trace.jsonl"));
        EXPECT_EQ(file("off", "state.json"), file(run, "state.json"));
    }
    // The hit-box marker is drawn in every frame with a player in play.
    for (int f : shotFrames) {
        const std::string name = std::to_string(f) + ".png";
        EXPECT_NE(file("off", name), file("all", name)) << "frame " << f;
    }
    // The dimmed beam.
    EXPECT_NE(file("off", "380.png"), file("soft-flash", "380.png"));
}

// Stage 1's battle under the autopilot (seed 1), with and without an
// option that changes only what is drawn: the same trace and final state,
// a different picture where the option has something to change.
TEST(AssistRun, PictureOnlyOptionsChangeThePictureOnly) {
    struct Case {
        const char* option;
        int frame;  // a frame it changes
        const char* why;
    };
    const Case cases[] = {
        {"--assist-no-shake", 2200, "the bosses' explosions shake the screen"},
        {"--assist-boss-gauge", 700, "both bosses fight, one of them hit"},
    };
    const std::string root = TestDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        for (const char* run : {"off", "on"}) {
            const std::string dir = root + "/" + (c.option + 2) + "/" + run;
            std::filesystem::create_directories(dir);
            const std::string shot = std::to_string(c.frame) + ":" + dir + "/frame.png";
            std::vector<std::string> args = {"--practice", "boss:0",      "--autopilot",
                                             "--shot",     shot,          "--state-out",
                                             dir + "/state.json"};
            if (std::string(run) == "on") args.push_back(c.option);
            RunHeadless(dir, c.frame + 10, args);
        }
        const std::string dir = root + "/" + (c.option + 2);
        EXPECT_EQ(ReadFile(dir + "/off/trace.jsonl"), ReadFile(dir + "/on/trace.jsonl"));
        EXPECT_EQ(ReadFile(dir + "/off/state.json"), ReadFile(dir + "/on/state.json"));
        EXPECT_NE(ReadFile(dir + "/off/frame.png"), ReadFile(dir + "/on/frame.png")) << c.why;
    }
}

}  // namespace
