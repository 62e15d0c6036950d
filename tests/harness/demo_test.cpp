// The menu's demo through the real program: thirty seconds (1800 frames)
// without input on the waiting menu start a stage played by the autopilot;
// a player's key or pad button, or the end of the stage, brings the menu
// back; the demo keeps nothing.
#include "autopilot/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/world.h"
#include "app/main_loop.h"
#include "app/scene.h"
#include "assets/sound.h"
#include "autopilot/autopilot.h"
#include "input/input.h"
#include "platform/platform.h"
#include "program.h"
#include "screens/front.h"
#include "support/scratch_dat.h"

namespace {

namespace fs = std::filesystem;
using testjson::Value;
using testprog::MakeDat;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

constexpr int kSceneStartGame = 2;
constexpr int kSceneMenu = 6;
constexpr int kSceneStoryLoad1 = 11;
constexpr int kSceneStageLoad = 18;
constexpr int kSceneStage = 20;
constexpr int kIdleFrames = 1800;
// With no input the title leaves for the menu after 600 frames (frame 603 of
// a run), the menu fades in over 64 frames and waits from frame 669 on: its
// 1800th idle frame is frame 2468.
constexpr int kFirstDemo = 669 + kIdleFrames - 1;
// A frame well inside the first demo.
constexpr int kInDemo = 2700;

struct DemoRun {
    std::vector<Value> trace;
    Value state;
};

// A headless run of `frames` frames with the given input script (may be
// empty) in `dir`, whose dat/ the caller may have prepared with MakeDat.
DemoRun RunGame(const std::string& dir, int frames, const std::string& input, bool datMade = false) {
    const std::string dat = datMade ? dir + "/dat" : MakeDat(dir);
    std::vector<std::string> args = {
        "--headless",         "--frames",    std::to_string(frames), "--dat", dat, "--trace",
        dir + "/trace.jsonl", "--state-out", dir + "/state.json"};
    if (!input.empty()) {
        WriteFile(dir + "/input.txt", input);
        args.insert(args.end(), {"--input", dir + "/input.txt"});
    }
    const testprog::RunResult r = RunProgram(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    DemoRun run;
    run.trace = ReadTrace(dir + "/trace.jsonl");
    EXPECT_EQ(run.trace.size(), static_cast<size_t>(frames));
    run.state = testjson::Parse(ReadFile(dir + "/state.json"));
    return run;
}

int SceneAt(const DemoRun& run, int frame) {
    return run.trace.at(static_cast<size_t>(frame - 1))["scene"].Int();
}

int FirstFrameOfScene(const DemoRun& run, int scene, int from = 1) {
    for (const Value& line : run.trace) {
        if (line["f"].Int() >= from && line["scene"].Int() == scene) return line["f"].Int();
    }
    return -1;
}

TEST(MenuDemo, StartsAfterThirtyIdleSecondsAndTheBotFliesThePlayer) {
    const std::string dir = TestDir();
    const DemoRun run = RunGame(dir, 3600, "");
    EXPECT_EQ(FirstFrameOfScene(run, kSceneMenu), 603);
    for (int f = 603; f < kFirstDemo; ++f) ASSERT_EQ(SceneAt(run, f), kSceneMenu) << "frame " << f;
    // The demo's first frame stores the stage load: no story, no new-game scene.
    EXPECT_EQ(SceneAt(run, kFirstDemo), kSceneStageLoad);
    EXPECT_EQ(FirstFrameOfScene(run, kSceneStoryLoad1), -1);
    EXPECT_EQ(FirstFrameOfScene(run, kSceneStartGame), -1);
    for (int f = kFirstDemo + 1; f <= 3600; ++f) ASSERT_EQ(SceneAt(run, f), kSceneStage) << "frame " << f;

    // Left alone, the player would stay where it arrives at y 150; steered,
    // it roams the field.
    double minY = 1e9, maxY = -1e9, maxX = -1e9;
    for (int f = kFirstDemo + 120; f <= 3600; ++f) {
        const Value& p = run.trace[static_cast<size_t>(f - 1)]["p"].items[0];
        minY = std::min(minY, p.items[1].number);
        maxY = std::max(maxY, p.items[1].number);
        maxX = std::max(maxX, p.items[0].number);
    }
    EXPECT_GT(maxY - minY, 60.0);
    EXPECT_GT(maxX, 150.0);
    // One player, stage 0 (no finished game in the shipped records), the
    // stage music playing.
    EXPECT_EQ(run.state["playerCount"].Int(), 1);
    EXPECT_EQ(run.state["stageIndex"].Int(), 0);
    EXPECT_EQ(run.state["bgm"].text, "stg_0");
    EXPECT_GT(run.state["players"].items[0]["shots"].Int() + run.state["players"].items[0]["options"].Int(),
              0);
}

// Input on the waiting menu starts the 1800 frames again; a held key counts
// as input for as long as it is held.
TEST(MenuDemo, InputOnTheMenuRestartsTheWait) {
    struct Case {
        const char* name;
        const char* input;
        int lastInputFrame;
    };
    const Case cases[] = {
        {"key tap", "2000 tap X\n", 2000},
        {"cursor move", "2000 tap DOWN\n", 2000},
        {"pad button", "1 connect PAD0\n2000 tap PAD0:B3\n", 2000},
        {"second pad", "1 connect PAD1\n2300 tap PAD1:B9\n", 2300},
        {"held key", "1000 +A\n2400 -A\n", 2399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TestDir();
        const int demo = c.lastInputFrame + kIdleFrames;
        const DemoRun run = RunGame(dir, demo + 2, c.input);
        for (int f = 700; f < demo; ++f) ASSERT_EQ(SceneAt(run, f), kSceneMenu) << "frame " << f;
        EXPECT_EQ(SceneAt(run, demo), kSceneStageLoad);
        EXPECT_EQ(SceneAt(run, demo + 1), kSceneStage);
    }
}

// Any key (also one of the keys the bot steers with) or pad button ends the
// demo in the frame it goes down; the menu fades in anew and that press does
// nothing there.
TEST(MenuDemo, AnyKeyOrPadButtonReturnsToTheMenu) {
    struct Case {
        const char* name;
        const char* input;
        int frame;  // the frame the press goes down in
    };
    // The bot taps fire every other frame, so one of the two Z presses lands
    // while it holds Z itself.
    const Case cases[] = {
        {"X", "2700 tap X\n", 2700},
        {"Z (the bot's shot key)", "2700 tap Z\n", 2700},
        {"Z a frame later", "2701 tap Z\n", 2701},
        {"left (a bot's arrow)", "2700 tap LEFT\n", 2700},
        {"return", "2700 tap RETURN\n", 2700},
        {"pad 0 button", "1 connect PAD0\n2700 tap PAD0:B1\n", 2700},
        {"pad 1 direction", "1 connect PAD1\n2700 tap PAD1:UP\n", 2700},
        {"escape held", "2700 +ESCAPE\n", 2700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TestDir();
        const DemoRun run = RunGame(dir, c.frame + 300, c.input);
        ASSERT_EQ(SceneAt(run, c.frame - 1), kSceneStage);
        for (int f = c.frame; f <= c.frame + 300; ++f)
            ASSERT_EQ(SceneAt(run, f), kSceneMenu) << "frame " << f;
        // The title's music plays on the menu again.
        const Value& soon = run.trace[static_cast<size_t>(c.frame + 5)];
        EXPECT_EQ(soon["bgm"].Int(), 2);
        EXPECT_EQ(run.state["bgm"].text, "ttl_0");
        // Nothing of the demo game is left on the field.
        EXPECT_EQ(soon["bullets"].Int(), 0);
        EXPECT_EQ(soon["enemies"].Int(), 0);
    }
}

// Back on the menu, its rules hold as before: it fades in for 63 frames, and
// a confirmation then starts an ordinary game with its first story.
TEST(MenuDemo, TheMenuAfterTheDemoStartsAnOrdinaryGame) {
    const std::string dir = TestDir();
    // Shot during the fade-in is ignored; after it, shot takes item 0.
    const DemoRun run = RunGame(dir, kInDemo + 300, "2700 tap X\n2740 tap Z\n2770 tap Z\n");
    EXPECT_EQ(SceneAt(run, kInDemo), kSceneMenu);
    const int start = FirstFrameOfScene(run, kSceneStartGame, kInDemo);
    // Confirmed in frame 2770, the action is taken in the 64th frame after it.
    EXPECT_EQ(start, 2770 + 64);
    EXPECT_EQ(SceneAt(run, start + 1), kSceneStoryLoad1);
    EXPECT_EQ(run.state["playerCount"].Int(), 1);
}

// Every file under a directory (symbolic links not followed) with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_symlink() || !e.is_regular_file()) continue;
        files[fs::relative(e.path(), dir).string()] = ReadFile(e.path().string());
    }
    return files;
}

// Left alone, the demo flies the whole stage and then returns to the menu
// by itself, without the story before the bosses, and the run's files are
// as they were: no records, no replay, no practice progress.
TEST(MenuDemo, TheStageEndReturnsToTheMenuAndNothingIsWritten) {
    const std::string dir = TestDir();
    MakeDat(dir);
    const std::map<std::string, std::string> before = FilesUnder(dir);
    const DemoRun run = RunGame(dir, 11400, "", /*datMade=*/true);

    const int back = FirstFrameOfScene(run, kSceneMenu, kFirstDemo);
    ASSERT_GT(back, 0) << "the demo did not come back";
    // The stage of 8500 frames ran to its end.
    EXPECT_GE(run.trace[static_cast<size_t>(back - 2)]["stageFrame"].Int(), 8500);
    for (int f = kFirstDemo + 1; f < back; ++f) ASSERT_EQ(SceneAt(run, f), kSceneStage) << "frame " << f;
    for (int f = back; f <= 11400; ++f) ASSERT_EQ(SceneAt(run, f), kSceneMenu) << "frame " << f;

    std::map<std::string, std::string> after = FilesUnder(dir);
    for (const char* output : {"trace.jsonl", "state.json", "stderr.txt"}) after.erase(output);
    EXPECT_EQ(after, before);
}

// A stage reached so far: stage 0 until the records show a finished game
// (an ending or the extra stage unlocked), then the stages in turn.
TEST(MenuDemo, PlaysTheStagesReachedInTurn) {
    struct Case {
        const char* name;
        const char* clearFlags;  // sp.cnt
        const char* extra;       // extra.cnt
        int firstStage;
        int secondStage;
    };
    const Case cases[] = {
        {"nothing finished", "/EX,S,A\n0,0,0\n", "0\n", 0, 0},
        {"ending A", "/EX,S,A\n0,0,1\n", "0\n", 0, 1},
        {"ending S", "/EX,S,A\n0,1,0\n", "0\n", 0, 1},
        {"extra stage unlocked", "/EX,S,A\n0,0,0\n", "1\n", 0, 1},
    };
    // The first demo is ended by a key in frame 2700; the menu fades in (63
    // frames) and waits from frame 2764 on, so the second demo starts in
    // frame 4563.
    constexpr int kSecondDemo = 2764 + kIdleFrames - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int stages[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            const std::string dir = TestDir();
            const std::string dat = MakeDat(dir);
            WriteFile(dat + "/control/sp.cnt", c.clearFlags);
            WriteFile(dat + "/control/extra.cnt", c.extra);
            // Stopped inside the first demo, or inside the second one.
            const int frames = k == 0 ? kInDemo - 1 : kSecondDemo + 10;
            const DemoRun run = RunGame(dir, frames, k == 0 ? "" : "2700 tap X\n", true);
            ASSERT_EQ(SceneAt(run, frames), kSceneStage);
            if (k == 1) {
                ASSERT_EQ(SceneAt(run, kSecondDemo), kSceneStageLoad);
            }
            stages[k] = run.state["stageIndex"].Int();
            EXPECT_EQ(run.state["playerCount"].Int(), 1);
        }
        EXPECT_EQ(stages[0], c.firstStage);
        EXPECT_EQ(stages[1], c.secondStage);
    }
}

// In the program's own loop: when the demo game leaves the stage in any way
// (the stage over, a continue question, the game over, a pause), the next
// frame is the menu's, the bot has let go of its keys and the title's music
// is loaded for the menu.
TEST(MenuDemoInProcess, LeavingTheStageEndsTheDemoOnTheMenu) {
    const int leaving[] = {vm::SCENE_STORY_LOAD_2, vm::SCENE_CONTINUE_STAGE, vm::SCENE_GAME_OVER,
                           vm::SCENE_PAUSE_STAGE};
    const std::string dat = vmtest::MakeScratchDat("demo_in_process");
    plat::SetDatDir(dat.c_str());
    vm::FrameHooks plain;
    vm::autopilot::AutopilotHooks hooks(plain, 5, /*steerAlways=*/false);
    auto pass = [&hooks](int frame) {
        hooks.BeforeInput(frame);
        vm::UpdateInput();
        vm::StepScene();
        hooks.AfterStep(frame);
    };
    vm::ResetWorld();
    for (int f = 1; f <= 2; ++f) pass(f);  // load everything, reset to the title
    ASSERT_EQ(vm::g_game.scene, vm::SCENE_TITLE);
    for (int scene : leaving) {
        SCOPED_TRACE("leaving for scene " + std::to_string(scene));
        vm::g_game.scene = vm::SCENE_MENU;
        vm::g_menu = vm::MenuScreen{1, 5, 255, 3};
        vm::StartDemo();
        ASSERT_TRUE(vm::DemoRunning());
        int f = 3;
        for (; f < 200; ++f) pass(f);
        ASSERT_EQ(vm::g_game.scene, vm::SCENE_STAGE);
        // Stored by the stage frame, as the lives check or the stage end does.
        hooks.BeforeInput(f);
        vm::UpdateInput();
        vm::StepScene();
        vm::g_game.scene = scene;
        hooks.AfterStep(f);

        EXPECT_FALSE(vm::DemoRunning());
        EXPECT_EQ(vm::g_game.scene, vm::SCENE_MENU);
        EXPECT_EQ(vm::g_menu.phase, 0);
        EXPECT_EQ(vm::g_menu.brightness, 0);
        EXPECT_EQ(vm::g_menu.cursor, 3);
        EXPECT_STREQ(vm::g_sound.bgmName, "ttl");
        pass(f + 1);
        EXPECT_EQ(vm::g_game.scene, vm::SCENE_MENU);
        EXPECT_EQ(vm::g_musicState, 2);  // the menu plays the title's music
        for (int key : {plat::KEY_INPUT_LEFT, plat::KEY_INPUT_UP, plat::KEY_INPUT_RIGHT, plat::KEY_INPUT_DOWN,
                        plat::KEY_INPUT_Z}) {
            EXPECT_EQ(vm::g_input.keyCounter[key], 0) << "key " << key << " still held";
        }
    }
    plat::SetDatDir(VALTMIRE_DAT);
}

}  // namespace
