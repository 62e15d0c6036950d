// Headless games through the real program: a new game from the menu through
// the first story into stage 0, and a whole stage's course from the stage
// load through the story before the bosses into the boss battle.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "program.h"

namespace {

namespace fs = std::filesystem;
using testjson::Value;
using testprog::MakeDat;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

// First frame of the trace whose scene is `scene`, or -1.
int FirstFrameOfScene(const std::vector<Value>& trace, int scene, int from = 0) {
    for (const Value& line : trace) {
        if (line["f"].Int() >= from && line["scene"].Int() == scene) return line["f"].Int();
    }
    return -1;
}

const Value& AtFrame(const std::vector<Value>& trace, int frame) {
    return trace.at(frame - 1);
}

// Distinct colours in a screenshot (a blank or black frame has one or two).
int DistinctColours(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::set<Uint32> colours;
    const auto* px = static_cast<const Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; i += 7) colours.insert(px[i] & 0xFFFFFF);
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}

TEST(GameFlow, NewGameFromTheMenuPlaysTheStoryThenFliesStageZero) {
    const std::string dir = TestDir();
    WriteFile(dir + "/input.txt",
              "10 tap Z        # title -> menu\n"
              "90 tap Z        # one player\n"
              "400 +LSHIFT     # skip through the story\n"
              "700 -LSHIFT\n"
              "900 +UP\n"
              "920 -UP\n"
              "930 tap Z\n"
              "940 tap Z\n"
              "950 +Z          # hold to charge the companion's shot\n"
              "1050 -Z\n");
    const std::string dat = MakeDat(dir);
    const auto r = RunProgram({"--headless", "--frames", "1060", "--dat", dat, "--input", dir + "/input.txt",
                               "--trace", dir + "/trace.jsonl", "--shot", "300:" + dir + "/story.png",
                               "--shot", "1056:" + dir + "/stage.png", "--state-out", dir + "/state.json"},
                              dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_EQ(trace.size(), 1060u);

    // Menu -> new game -> the first story of stage 0 with the story music.
    const int newGame = FirstFrameOfScene(trace, 2);
    ASSERT_GT(newGame, 0);
    EXPECT_EQ(AtFrame(trace, newGame + 1)["scene"].Int(), 11);
    EXPECT_EQ(AtFrame(trace, newGame + 2)["scene"].Int(), 12);
    EXPECT_EQ(AtFrame(trace, newGame + 2)["bgm"].Int(), 4);  // story music playing
    EXPECT_EQ(AtFrame(trace, 399)["scene"].Int(), 12);       // the story waits for the reader

    // Skipping ends the story (its last frame stores 18); the next frame
    // loads the stage and starts its music; the first stage frame follows.
    const int storyEnd = FirstFrameOfScene(trace, 18, 400);
    ASSERT_GT(storyEnd, 0);
    const int stageLoad = storyEnd + 1;
    EXPECT_EQ(AtFrame(trace, stageLoad)["scene"].Int(), 20);
    EXPECT_EQ(AtFrame(trace, stageLoad)["bgm"].Int(), 8);
    EXPECT_EQ(AtFrame(trace, stageLoad)["stageFrame"].Int(), 1);
    EXPECT_EQ(AtFrame(trace, stageLoad + 1)["stageFrame"].Int(), 2);

    // The player flies in from the left edge.
    const Value& entering = AtFrame(trace, stageLoad + 2)["p"].items[0];
    EXPECT_LT(entering.items[0].number, 0.0);
    EXPECT_EQ(entering.items[2].Int(), 3);
    const Value& arrived = AtFrame(trace, 899)["p"].items[0];
    EXPECT_GT(arrived.items[0].number, 0.0);
    // Steering up for 20 frames moves the player up.
    EXPECT_LT(AtFrame(trace, 921)["p"].items[0].items[1].number, arrived.items[1].number);
    // The volleys were fired with their sound.
    bool shotSound = false;
    for (int f = 930; f <= 945; ++f) {
        for (const Value& id : AtFrame(trace, f)["se"].items) shotSound = shotSound || id.Int() == 0;
    }
    EXPECT_TRUE(shotSound);

    const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["bgm"].text, "stg_0");
    EXPECT_GT(state["scroll"]["x"].number, 300.0);
    // Released after 100 frames of charge: the companion's shot is in flight.
    EXPECT_EQ(state["players"].items[0]["chargedShot"].Int(), 1);

    EXPECT_GT(DistinctColours(dir + "/story.png"), 20);
    EXPECT_GT(DistinctColours(dir + "/stage.png"), 200);
}

// A stage with no enemies and no terrain, so that an idle player survives:
// the stage frame counter, the stage end, the story before the bosses and the
// battle, in which the stage clock stands still while the bosses fight.
// (The 299 frames after the last boss, up to the story after the battle,
// are followed frame by frame in the stage loop's own tests.)
TEST(GameFlow, AStageRunsItsLengthThenTheBossesFightWhileTheStageClockStandsStill) {
    const std::string dir = TestDir();
    const std::string dat = MakeDat(dir);
    for (const char* folder : {"csv", "blockmat"}) {
        fs::remove(fs::path(dat) / folder);
        fs::create_directories(fs::path(dat) / folder);
    }
    WriteFile(dat + "/csv/stage_0.stg", "header\nheader\n");
    WriteFile(dat + "/blockmat/stage0.map", "     ");
    WriteFile(dir + "/input.txt", "8600 +LSHIFT  # skip the stories\n");
    const auto r = RunProgram({"--headless", "--frames", "9200", "--dat", dat, "--input", dir + "/input.txt",
                               "--practice", "stage:0", "--trace", dir + "/trace.jsonl"},
                              dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");

    const int stage = FirstFrameOfScene(trace, 20);
    ASSERT_GT(stage, 0);
    // The frame whose test sees stageFrame = 8501 stores 13; its own stage
    // control step leaves 8502.
    const int storyLoad = FirstFrameOfScene(trace, 13);
    ASSERT_GT(storyLoad, 0);
    EXPECT_EQ(AtFrame(trace, storyLoad)["stageFrame"].Int(), 8502);
    EXPECT_EQ(AtFrame(trace, storyLoad - 1)["scene"].Int(), 20);
    EXPECT_EQ(AtFrame(trace, storyLoad)["bgm"].Int(), 8);  // stage music through the story

    // The story's last frame stores 23 and loads the boss music; the boss
    // set-up follows, then the battle.
    const int storyEnd = FirstFrameOfScene(trace, 23);
    ASSERT_GT(storyEnd, storyLoad);
    EXPECT_EQ(AtFrame(trace, storyEnd)["bgm"].Int(), 9);
    const int firstBattleFrame = storyEnd + 2;
    EXPECT_EQ(AtFrame(trace, firstBattleFrame)["scene"].Int(), 24);
    // Nobody shoots, so the bosses fight on to the end of the run: no story
    // after the battle, and the stage clock stays where the stage left it.
    ASSERT_LT(firstBattleFrame + 200, static_cast<int>(trace.size()));
    EXPECT_EQ(FirstFrameOfScene(trace, 15), -1);
    for (int f = firstBattleFrame; f <= static_cast<int>(trace.size()); ++f) {
        EXPECT_EQ(AtFrame(trace, f)["stageFrame"].Int(), 8502) << "frame " << f;
    }
}

}  // namespace

namespace {

// Stage 0 with nobody at the controls: enemies arrive by the script, fire,
// and the player dies until the continue question comes up.
TEST(GameFlow, AnIdlePlayerLosesEveryLifeAndIsAskedToContinue) {
    const std::string dir = TestDir();
    const auto r =
        RunProgram({"--headless", "--frames", "3000", "--dat", MakeDat(dir), "--practice", "stage:0",
                    "--trace", dir + "/trace.jsonl", "--state-out", dir + "/state.json"},
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    int maxEnemies = 0, maxBullets = 0, deaths = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        maxEnemies = std::max(maxEnemies, trace[i]["enemies"].Int());
        maxBullets = std::max(maxBullets, trace[i]["bullets"].Int());
        const int now = trace[i]["p"].items[0].items[2].Int();
        const int before = trace[i - 1]["p"].items[0].items[2].Int();
        if (now == 2 && before != 2) ++deaths;
    }
    EXPECT_GT(maxEnemies, 3);
    EXPECT_GT(maxBullets, 0);
    EXPECT_EQ(deaths, 4);  // three lives and the last one
    const Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["scene"].Int(), 43);
    EXPECT_EQ(state["players"].items[0]["continues"].Int(), 2);  // the continue on offer is taken
    EXPECT_EQ(state["messageBoxes"].items.size(), 0u);
    EXPECT_EQ(state["debugText"].items.size(), 0u);
}

// The same seed and the same scripted player give the same game, frame for frame.
TEST(GameFlow, AScriptedFightIsDeterministic) {
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        const std::string dir = TestDir() + "/" + std::to_string(run);
        fs::create_directories(dir);
        const auto r =
            RunProgram({"--headless", "--frames", "2000", "--seed", "7", "--dat", MakeDat(dir), "--input",
                        std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays/stage0.input", "--practice",
                        "stage:0", "--trace", dir + "/trace.jsonl"},
                       dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[run] = ReadFile(dir + "/trace.jsonl");
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

// The menu's exit item ends a run; with --no-exit (the soak's random input
// plays on) it goes back to the title instead, and the title leads to the
// menu again.
TEST(GameFlow, TheExitItemEndsTheRunUnlessNoExitTakesItBackToTheTitle) {
    const std::string dir = TestDir();
    WriteFile(dir + "/input.txt",
              "10 tap Z        # title -> menu\n"
              "90 tap UP       # from the first item round to the exit item\n"
              "100 tap Z\n"
              "400 tap Z       # the title again, if the run goes on\n");
    const std::string dat = MakeDat(dir);
    const std::vector<std::string> base = {
        "--headless", "--frames",          "500", "--dat", dat, "--input", dir + "/input.txt",
        "--trace",    dir + "/trace.jsonl"};

    auto r = RunProgram(base, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_GT(trace.size(), 100u);
    ASSERT_LT(trace.size(), 400u);  // ended at the exit item
    EXPECT_EQ(trace.back()["scene"].Int(), 39);

    std::vector<std::string> keepPlaying = base;
    keepPlaying.push_back("--no-exit");
    r = RunProgram(keepPlaying, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_EQ(trace.size(), 500u);
    const int exitFrame = FirstFrameOfScene(trace, 39);
    ASSERT_GT(exitFrame, 100);
    const int titleAgain = FirstFrameOfScene(trace, 4, exitFrame);
    ASSERT_GT(titleAgain, exitFrame);
    EXPECT_LT(titleAgain, 400);
    EXPECT_EQ(FirstFrameOfScene(trace, 6, titleAgain), 400);  // the menu follows the title again
}

}  // namespace
