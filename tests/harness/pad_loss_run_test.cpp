// A pad pulled out during a stage, through the real program: the game
// pauses with the notice on the pause screen, a pad plugged back in takes the
// notice away and the game goes on from the pause menu, and a recording of it
// plays back to the same frames without any pad events. A pad that plays
// nobody comes and goes without a pause.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"

namespace {

using testjson::Value;
using testprog::MakeDat;
using testprog::ReadFile;
using testprog::ReadTrace;
using testprog::StraightPlaybackTrace;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

int SceneAt(const std::vector<Value>& trace, int frame) {
    return trace.at(frame - 1)["scene"].Int();
}

// Bright pixels in the band under the pause menu's items, where its notice goes.
int BrightUnderTheItems(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    int bright = 0;
    for (int y = 290; y < 340; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) bright += (row[x] & 0xFF) > 160;
    }
    SDL_FreeSurface(s);
    return bright;
}

TEST(PadLossRun, APadPulledOutOfAStagePausesAndTheReplayKeepsThePause) {
    const std::string dir = TestDir();
    const std::string dat = MakeDat(dir);
    WriteFile(dir + "/input.txt",
              "1 connect PAD0\n"
              "200 disconnect PAD0\n"
              "260 connect PAD0\n"
              "270 tap PAD0:B1      # back to the game\n");
    const auto r = RunProgram({"--headless", "--frames", "300", "--dat", dat, "--practice", "stage:0", "--input",
                               dir + "/input.txt", "--trace", dir + "/trace.jsonl", "--record", dir + "/run.rep",
                               "--shot", "230:" + dir + "/lost.png", "--shot", "265:" + dir + "/back.png"},
                              dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
    ASSERT_EQ(trace.size(), 300u);
    EXPECT_EQ(SceneAt(trace, 199), 20);
    EXPECT_EQ(SceneAt(trace, 200), 40);  // paused in the frame the pad went
    EXPECT_EQ(SceneAt(trace, 269), 40);  // and stays paused with the pad back
    EXPECT_EQ(SceneAt(trace, 271), 20);

    // The notice shows while the pad is out, and not once it is back.
    EXPECT_GT(BrightUnderTheItems(dir + "/lost.png"), 50);
    EXPECT_EQ(BrightUnderTheItems(dir + "/back.png"), 0);

    // The replay holds the pause press itself.
    const auto played = RunProgram(
        {"--headless", "--dat", dat, "--replay", dir + "/run.rep", "--trace", dir + "/replayed.jsonl"}, dir);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(StraightPlaybackTrace(dir + "/replayed.jsonl"), ReadFile(dir + "/trace.jsonl"));
}

TEST(PadLossRun, OnlyAPadThatPlaysPausesTheGame) {
    struct Case {
        const char* players;
        const char* pad;
        int scene;  // the frame after the pad went
    };
    const Case cases[] = {
        {"1", "PAD1", 20},
        {"2", "PAD1", 40},
        {"2", "PAD0", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.players) + " player(s), " + c.pad);
        const std::string dir = TestDir();
        WriteFile(dir + "/input.txt", std::string("1 connect ") + c.pad + "\n150 disconnect " + c.pad + "\n");
        const auto r = RunProgram({"--headless", "--frames", "160", "--dat", MakeDat(dir), "--practice", "stage:0",
                                   "--players", c.players, "--input", dir + "/input.txt", "--trace",
                                   dir + "/trace.jsonl"},
                                  dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<Value> trace = ReadTrace(dir + "/trace.jsonl");
        ASSERT_EQ(trace.size(), 160u);
        EXPECT_EQ(SceneAt(trace, 149), 20);
        EXPECT_EQ(SceneAt(trace, 151), c.scene);
    }
}

}  // namespace
