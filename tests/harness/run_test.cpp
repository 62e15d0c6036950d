// Headless runs of the real program: the scene and music sequence from
// start-up through the title into the menu, scripted menu input from the
// keyboard and a pad, the exit item, determinism, screenshots and the state
// dump.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "program.h"

namespace {

using testjson::Value;
using testprog::ReadTrace;
using testprog::RunHeadless;
using testprog::TestDir;
using testprog::WriteFile;

// A value of the trace held over consecutive frames: {value, first, last}.
using Span = std::tuple<int, int, int>;

std::vector<Span> RunsOf(const std::vector<Value>& trace, const char* key) {
    std::vector<Span> runs;
    for (const Value& line : trace) {
        const int f = line["f"].Int(), v = line[key].Int();
        if (!runs.empty() && std::get<0>(runs.back()) == v && std::get<2>(runs.back()) == f - 1) {
            std::get<2>(runs.back()) = f;
        } else {
            runs.emplace_back(v, f, f);
        }
    }
    return runs;
}

// Frames whose epilogue started sound effects, with the ids.
std::vector<std::pair<int, std::vector<int>>> SoundsOf(const std::vector<Value>& trace) {
    std::vector<std::pair<int, std::vector<int>>> sounds;
    for (const Value& line : trace) {
        std::vector<int> ids;
        for (const Value& id : line["se"].items) ids.push_back(id.Int());
        if (!ids.empty()) sounds.emplace_back(line["f"].Int(), ids);
    }
    return sounds;
}

TEST(HeadlessRun, IdleStartGoesThroughTheTitleIntoTheMenu) {
    const std::string dir = TestDir();
    RunHeadless(dir, 700, {"--state-out", dir + "/state.json"});

    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_EQ(trace.size(), 700u);
    for (size_t i = 0; i < trace.size(); ++i) ASSERT_EQ(trace[i]["f"].Int(), static_cast<int>(i + 1));

    // Frame 1 loads everything and stores 1; frame 2 resets for the title and
    // stores 4; the title counts 600 frames (3..602) and leaves in its 601st
    // pass.
    EXPECT_EQ(RunsOf(trace, "scene"), (std::vector<Span>{{1, 1, 1}, {4, 2, 602}, {6, 603, 700}}));
    // The title music is loaded as the title starts and plays from the menu on.
    EXPECT_EQ(RunsOf(trace, "bgm"), (std::vector<Span>{{0, 1, 1}, {1, 2, 602}, {2, 603, 700}}));
    EXPECT_TRUE(SoundsOf(trace).empty());
    for (const Value& line : trace) {
        ASSERT_EQ(line["stageFrame"].Int(), 0);
        ASSERT_EQ(line["p"].items.size(), 2u);
    }

    const Value state = testjson::Parse(testprog::ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["frame"].Int(), 700);
    EXPECT_EQ(state["scene"].Int(), 6);
    EXPECT_EQ(state["musicState"].Int(), 2);
    EXPECT_EQ(state["bgm"].text, "ttl_0");
    EXPECT_EQ(state["stageIndex"].Int(), 0);
    EXPECT_EQ(state["extraUnlocked"].Int(), 0);
    // The shipped settings and record files give a clean start.
    EXPECT_TRUE(state["messageBoxes"].items.empty());
    EXPECT_TRUE(state["debugText"].items.empty());
}

TEST(HeadlessRun, ShotOnTheTitleGoesStraightToTheMenu) {
    const std::string dir = TestDir();
    WriteFile(dir + "/input.txt", "50 tap Z\n");
    RunHeadless(dir, 60, {"--input", dir + "/input.txt"});
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    EXPECT_EQ(RunsOf(trace, "scene"), (std::vector<Span>{{1, 1, 1}, {4, 2, 49}, {6, 50, 60}}));
    EXPECT_EQ(RunsOf(trace, "bgm"), (std::vector<Span>{{0, 1, 1}, {1, 2, 49}, {2, 50, 60}}));
}

// Menu: the title is cut short in frame 10, the menu fades in over frames
// 11..74 and waits for input from 75 on. Two moves down land on the gallery
// (item 2 is skipped while the extra stage is locked); the confirmation in
// frame 90 fades out and the gallery follows in frame 154.
TEST(HeadlessRun, MenuCursorAndConfirmationFromKeyboardOrPad) {
    const std::pair<const char*, const char*> scripts[] = {
        {"keyboard", "10 tap Z\n80 tap DOWN\n85 tap DOWN\n90 tap Z\n"},
        {"pad", "1 connect PAD0\n10 tap PAD0:B1\n80 tap PAD0:DOWN\n85 tap PAD0:DOWN\n90 tap PAD0:B1\n"},
    };
    for (const auto& [name, script] : scripts) {
        SCOPED_TRACE(name);
        const std::string dir = TestDir();
        WriteFile(dir + "/input.txt", script);
        RunHeadless(dir, 160, {"--input", dir + "/input.txt"});
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        EXPECT_EQ(RunsOf(trace, "scene"),
                  (std::vector<Span>{{1, 1, 1}, {4, 2, 9}, {6, 10, 153}, {42, 154, 160}}));
        EXPECT_EQ(RunsOf(trace, "bgm"), (std::vector<Span>{{0, 1, 1}, {1, 2, 9}, {2, 10, 160}}));
        // Cursor sound (18) for each move, decide (9) for the confirmation.
        EXPECT_EQ(SoundsOf(trace),
                  (std::vector<std::pair<int, std::vector<int>>>{{80, {18}}, {85, {18}}, {90, {9}}}));
    }
}

TEST(HeadlessRun, ExitItemEndsTheRunEarlyWithExitCodeZero) {
    const std::string dir = TestDir();
    WriteFile(dir + "/input.txt", "10 tap Z\n80 tap UP   # wraps to the exit item\n90 tap Z\n");
    RunHeadless(dir, 400, {"--input", dir + "/input.txt", "--state-out", dir + "/state.json"});
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    // The menu stores the exit scene in frame 154; it runs in frame 155.
    EXPECT_EQ(RunsOf(trace, "scene"),
              (std::vector<Span>{{1, 1, 1}, {4, 2, 9}, {6, 10, 153}, {39, 154, 155}}));
    const Value state = testjson::Parse(testprog::ReadFile(dir + "/state.json"));
    EXPECT_EQ(state["frame"].Int(), 155);
    EXPECT_EQ(state["scene"].Int(), 39);
}

TEST(HeadlessRun, SameSeedAndInputGiveIdenticalTraces) {
    const std::string script = "10 tap Z\n80 +DOWN\n83 -DOWN\n90 tap Z\n170 tap UP\n180 tap Z\n";
    std::string traces[2];
    for (std::string& trace : traces) {
        const std::string dir = TestDir();
        WriteFile(dir + "/input.txt", script);
        RunHeadless(dir, 260, {"--seed", "7", "--input", dir + "/input.txt"});
        trace = testprog::ReadFile(dir + "/trace.jsonl");
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(HeadlessRun, PracticeStartsAGameAtTheChosenStage) {
    struct Case {
        std::vector<std::string> options;
        int stageIndex, playerCount;
    };
    const Case cases[] = {
        {{"--practice", "stage:2"}, 2, 1},
        {{"--practice", "stage:3", "--players", "2"}, 3, 2},
        {{"--practice", "boss:0", "--players", "1"}, 0, 1},
        {{"--practice", "boss:6"}, 6, 2},  // the extra stage is always played by two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[1]);
        const std::string dir = TestDir();
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--state-out", dir + "/state.json"});
        RunHeadless(dir, 5, options);
        // The title and the menu are skipped: the game starts in frame 3.
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        ASSERT_EQ(trace.size(), 5u);
        EXPECT_EQ(trace[1]["scene"].Int(), 2);
        for (const Value& line : trace) {
            EXPECT_NE(line["scene"].Int(), 4);
            EXPECT_NE(line["scene"].Int(), 6);
        }
        const Value state = testjson::Parse(testprog::ReadFile(dir + "/state.json"));
        EXPECT_EQ(state["stageIndex"].Int(), c.stageIndex);
        EXPECT_EQ(state["playerCount"].Int(), c.playerCount);
    }
}

struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;
    double litShare = 0;  // share of pixels that are not black
    int brightest = 0;    // highest channel value
};

Picture ReadPicture(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ADD_FAILURE() << path << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = rgb->w;
    p.height = rgb->h;
    std::set<uint32_t> colours;
    size_t lit = 0;
    for (int y = 0; y < rgb->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
        for (int x = 0; x < rgb->w; ++x) {
            const uint8_t* px = row + 4 * x;
            colours.insert(px[0] << 16 | px[1] << 8 | px[2]);
            if (px[0] | px[1] | px[2]) ++lit;
            p.brightest = std::max({p.brightest, int(px[0]), int(px[1]), int(px[2])});
        }
    }
    SDL_FreeSurface(rgb);
    p.colours = colours.size();
    p.litShare = static_cast<double>(lit) / (p.width * p.height);
    return p;
}

TEST(HeadlessRun, ScreenshotsShowTheFrameTheyWereTakenIn) {
    const std::string dir = TestDir();
    RunHeadless(dir, 200, {"--shot", "5:" + dir + "/fading.png", "--shot", "200:" + dir + "/title.png"});

    // Frame 200: the title picture at full brightness.
    const Picture title = ReadPicture(dir + "/title.png");
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    EXPECT_GE(title.colours, 64u);
    EXPECT_GT(title.litShare, 0.25);

    // Frame 5 is the title's third frame, drawn at brightness 6.
    const Picture fading = ReadPicture(dir + "/fading.png");
    EXPECT_EQ(fading.width, 640);
    EXPECT_EQ(fading.height, 480);
    EXPECT_LE(fading.brightest, 8);
}

TEST(HeadlessRun, UnwritableOutputsFailTheRun) {
    const std::string dir = TestDir();
    const std::string missing = dir + "/no/such/dir";
    testprog::RunResult shot = testprog::RunProgram(
        {"--headless", "--frames", "3", "--dat", testprog::MakeDat(dir), "--shot", "3:" + missing + "/a.png"},
        dir);
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_NE(shot.err.find("cannot write the screenshot of frame 3"), std::string::npos) << shot.err;

    testprog::RunResult state = testprog::RunProgram(
        {"--headless", "--frames", "3", "--dat", dir + "/dat", "--state-out", missing + "/state.json"}, dir);
    EXPECT_EQ(state.exitCode, 1);
    EXPECT_NE(state.err.find("cannot write the state dump"), std::string::npos) << state.err;

    testprog::RunResult trace = testprog::RunProgram(
        {"--headless", "--frames", "3", "--dat", dir + "/dat", "--trace", missing + "/trace.jsonl"}, dir);
    EXPECT_EQ(trace.exitCode, 2);
    EXPECT_NE(trace.err.find("cannot write the trace"), std::string::npos) << trace.err;
}

}  // namespace
