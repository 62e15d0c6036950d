// Player aids seen through the real program: the rapid-fire keys, the soft
// flashes and the way back from a practice game. (The boss gauges: extras_run_test.cpp.)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace {

using testprog::ReadFile;
using testprog::RunHeadless;
using testprog::StraightPlaybackTrace;
using testprog::TestDir;
using testprog::WriteFile;

// Shot key down on every other frame from `from`, for `frames` frames, as a
// very fast tapper would press it.
std::string TappedEveryOtherFrame(const char* key, int from, int frames) {
    std::string script;
    for (int f = from; f < from + frames; f += 2) script += std::to_string(f) + " tap " + key + "\n";
    return script;
}

// Holding a rapid-fire key is, to the game, the shot key tapped on every
// other frame: the same trace and state as the fast tapper's run, and a
// replay recorded with it plays back the same without the key.
TEST(RapidFireRun, HeldKeyIsTheShotKeyTappedEveryOtherFrame) {
    struct Case {
        const char* name;
        const char* rapidKey;
        const char* shotKey;
    };
    const Case cases[] = {{"first", "C", "Z"}, {"second", "F", "S"}};
    const std::string root = TestDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + c.name;
        std::filesystem::create_directories(dir + "/held");
        std::filesystem::create_directories(dir + "/tapped");
        std::filesystem::create_directories(dir + "/replayed");
        WriteFile(dir + "/held.input", std::string("30 +") + c.rapidKey + "\n170 -" + c.rapidKey + "\n");
        WriteFile(dir + "/tapped.input", TappedEveryOtherFrame(c.shotKey, 30, 140));
        const std::vector<std::string> start = {"--practice", "stage:0", "--players", "2"};
        auto run = [&](const std::string& name, std::vector<std::string> extra) {
            extra.insert(extra.end(), start.begin(), start.end());
            extra.push_back("--state-out");
            extra.push_back(dir + "/" + name + "/state.json");
            RunHeadless(dir + "/" + name, 220, extra);
        };
        run("held", {"--input", dir + "/held.input", "--record", dir + "/held.vrp"});
        run("tapped", {"--input", dir + "/tapped.input"});
        const std::string heldTrace = ReadFile(dir + "/held/trace.jsonl");
        EXPECT_EQ(heldTrace, ReadFile(dir + "/tapped/trace.jsonl"));
        EXPECT_EQ(ReadFile(dir + "/held/state.json"), ReadFile(dir + "/tapped/state.json"));
        // Shots were fired at all: the held key's run differs from doing nothing.
        std::filesystem::create_directories(dir + "/idle");
        RunHeadless(dir + "/idle", 220, start);
        EXPECT_NE(heldTrace, ReadFile(dir + "/idle/trace.jsonl"));

        RunHeadless(dir + "/replayed", 220, {"--replay", dir + "/held.vrp"});
        EXPECT_EQ(heldTrace, StraightPlaybackTrace(dir + "/replayed/trace.jsonl"));
    }
}

// The share of the playfield (above the status strip) in percent whose
// every channel is 230 or more: light that buries bullets.
double NearWhiteShare(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    constexpr int kFieldHeight = 440;
    long white = 0;
    for (int y = 0; y < kFieldHeight; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            if (((p >> 16) & 0xFF) >= 230 && ((p >> 8) & 0xFF) >= 230 && (p & 0xFF) >= 230) ++white;
        }
    }
    const double share = 100.0 * static_cast<double>(white) / (kFieldHeight * s->w);
    SDL_FreeSurface(s);
    return share;
}

// The brightest moments of the battles (the second stage's beams sweeping
// the field, the sixth's great beam): with the soft flashes the same frames
// leave the field readable. The option changes no frame, only the light.
TEST(SoftFlashRun, TheBrightestBattleFramesAreDimmedWithTheSoftFlashes) {
    struct Case {
        const char* start;
        int firstShot, lastShot;
    };
    const Case cases[] = {{"boss:1", 796, 832}, {"boss:5", 808, 824}};
    const std::string root = TestDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        double brightest[2] = {0, 0};
        for (int soft = 0; soft < 2; ++soft) {
            std::string name = c.start;
            std::replace(name.begin(), name.end(), ':', '_');
            const std::string dir = root + "/" + name + (soft == 1 ? "_soft" : "_normal");
            std::filesystem::create_directories(dir);
            std::vector<std::string> extra = {"--practice", c.start, "--autopilot", "--practice-lives", "9"};
            if (soft == 1) extra.push_back("--assist-soft-flash");
            for (int f = c.firstShot; f <= c.lastShot; f += 6) {
                extra.push_back("--shot");
                extra.push_back(std::to_string(f) + ":" + dir + "/" + std::to_string(f) + ".png");
            }
            RunHeadless(dir, c.lastShot + 1, extra);
            for (int f = c.firstShot; f <= c.lastShot; f += 6) {
                const double share = NearWhiteShare(dir + "/" + std::to_string(f) + ".png");
                ASSERT_GE(share, 0) << "frame " << f;
                brightest[soft] = std::max(brightest[soft], share);
            }
        }
        EXPECT_GT(brightest[0], 20.0) << "the moment measured is a bright one";
        EXPECT_LT(brightest[1], 8.0);
    }
}

constexpr int kSceneTitle = 4;
constexpr int kScenePracticeMenu = 46;
constexpr int kSceneStage = 20;
constexpr int kSceneContinueStage = 43;

// The scene of every traced frame, from frame 1.
std::vector<int> Scenes(const std::string& tracePath) {
    std::vector<int> scenes;
    for (const testjson::Value& frame : testprog::ReadTrace(tracePath))
        scenes.push_back(frame["scene"].Int());
    return scenes;
}

// A player holding the rapid-fire key through the last death is asked to
// continue and the question stays up, however long the key is held; only a
// real press of the shot key answers it.
TEST(RapidFireRun, AHeldRapidFireKeyNeverAnswersTheContinueQuestion) {
    const std::string dir = TestDir();
    // One life: the idle player's second death asks.
    WriteFile(dir + "/held.input", "10 +C\n1500 tap Z\n");
    RunHeadless(dir, 1560,
                {"--practice", "stage:0", "--practice-lives", "1", "--input", dir + "/held.input", "--state-out",
                 dir + "/state.json"});
    const std::vector<int> scenes = Scenes(dir + "/trace.jsonl");
    ASSERT_EQ(scenes.size(), 1560u);
    size_t asked = 0;
    while (asked < scenes.size() && scenes[asked] != kSceneContinueStage) ++asked;
    ASSERT_LT(asked, 1400u) << "the player was never asked";
    for (size_t f = asked; f < 1499; ++f) ASSERT_EQ(scenes[f], kSceneContinueStage) << "frame " << f + 1;
    EXPECT_EQ(scenes[1500], kSceneStage) << "the shot key's press answers";
    const testjson::Value state = testjson::Parse(ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["players"][0]["continues"].Int(), 2);
}

// A practice game from the practice screen, left from the pause menu, comes
// back to the practice screen with the cursor on its start row: one press
// plays it again. A practice asked on the command line still ends at the title.
TEST(PracticeReturnRun, APracticeGameFromTheScreenEndsThereAndOnePressRetries) {
    const std::string dir = TestDir();
    WriteFile(dir + "/screen.input",
              "10 tap Z\n90 tap UP\n94 tap UP\n100 tap Z\n"  // title, menu, "練習・リプレイ"
              "180 tap Z\n190 tap RIGHT\n"                   // "練習": stage 1's bosses
              "194 tap DOWN\n198 tap DOWN\n202 tap DOWN\n206 tap DOWN\n210 tap Z\n"  // "練習を始める"
              "400 tap ESCAPE\n410 tap DOWN\n420 tap Z\n"  // pause, "タイトルへ戻る"
              "500 tap Z\n");                              // once more
    RunHeadless(dir, 560, {"--input", dir + "/screen.input"});
    const std::vector<int> screen = Scenes(dir + "/trace.jsonl");
    ASSERT_EQ(screen.size(), 560u);
    EXPECT_NE(screen[399], kScenePracticeMenu) << "the practice game runs";
    EXPECT_EQ(screen[429], kScenePracticeMenu);
    EXPECT_EQ(screen[498], kScenePracticeMenu) << "until the press";
    EXPECT_NE(screen[559], kScenePracticeMenu) << "the retry started";
    for (size_t f = 420; f < screen.size(); ++f) EXPECT_NE(screen[f], kSceneTitle) << "frame " << f + 1;

    std::filesystem::create_directories(dir + "/line");
    WriteFile(dir + "/line.input", "200 tap ESCAPE\n210 tap DOWN\n220 tap Z\n");
    RunHeadless(dir + "/line", 260, {"--practice", "boss:0", "--input", dir + "/line.input"});
    const std::vector<int> line = Scenes(dir + "/line/trace.jsonl");
    ASSERT_EQ(line.size(), 260u);
    EXPECT_EQ(line[259], kSceneTitle);
}

}  // namespace
