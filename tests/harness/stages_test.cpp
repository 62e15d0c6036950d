// Every stage through the real program: a practice start of each stage index
// loads that stage's own files without a read error or a message box, its
// first enemies appear when its script says, and the view follows its own
// scroll script. The run also leaves a contact sheet of one screenshot per
// stage (copied to the path in VALTMIRE_STAGES_SHEET when that is set; this is
// how docs/stages.png is made).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

constexpr int kFrames = 420;
constexpr int kShotFrame = 400;

// The spawn frame of the first entry of a shipped enemy script (its lines are
// in spawn-frame order): the first field after the two header lines and any
// comment lines.
int FirstSpawnFrame(int stage) {
    std::ifstream in(std::string(VALTMIRE_SOURCE_DIR) + "/content/csv/stage_" + std::to_string(stage) +
                     ".stg");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '/') return std::atoi(line.c_str());
    }
    return -1;
}

struct StageCase {
    int stage;
    int length;      // the scrolling part's length for the stage index
    double scrollY;  // where the stage's own scroll script has the view at the dump
};

// Lengths: 8500 frames for the first five stages, 1500 for the sixth, 1300
// for the extra stage. By stage frame ~400 every stage but the extra one is
// still on its top row; the extra stage falls 320 px (2 px a frame over
// stage frames 60..219) straight away.
const StageCase kStages[] = {
    {0, 8500, 0}, {1, 8500, 0}, {2, 8500, 0}, {3, 8500, 0}, {4, 8500, 0}, {5, 1500, 0}, {6, 1300, 320},
};

std::string ShotPath(const std::string& dir, int stage) {
    return dir + "/stage" + std::to_string(stage) + ".png";
}

// Pastes the screenshots at half size into a 4 x 2 sheet.
bool WriteContactSheet(const std::vector<std::string>& shots, const std::string& out) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 4 * 320, 2 * 240, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 8, 16, 32));
    for (size_t i = 0; i < shots.size(); ++i) {
        SDL_Surface* loaded = IMG_Load(shots[i].c_str());
        if (loaded == nullptr) continue;
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        SDL_Rect to{static_cast<int>(i % 4) * 320, static_cast<int>(i / 4) * 240, 320, 240};
        SDL_BlitScaled(shot, nullptr, sheet, &to);
        SDL_FreeSurface(shot);
    }
    const bool ok = IMG_SavePNG(sheet, out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    return ok;
}

TEST(Stages, EveryStageLoadsItsOwnTerrainAndEnemies) {
    const std::string dir = TestDir();
    const std::string dat = MakeDat(dir);
    // Holding the shot button keeps the idle player's view clearer.
    testprog::WriteFile(dir + "/input.txt", "1 +Z\n");
    std::vector<std::string> shots;
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const std::string k = std::to_string(c.stage);
        const std::string trace = dir + "/trace" + k + ".jsonl";
        const std::string state = dir + "/state" + k + ".json";
        const auto r =
            RunProgram({"--headless", "--frames", std::to_string(kFrames), "--dat", dat, "--input",
                        dir + "/input.txt", "--practice", "stage:" + k, "--trace", trace, "--shot",
                        std::to_string(kShotFrame) + ":" + ShotPath(dir, c.stage), "--state-out", state},
                       dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shots.push_back(ShotPath(dir, c.stage));

        const Value s = testjson::Parse(ReadFile(state));
        EXPECT_EQ(s["stageIndex"].Int(), c.stage);
        EXPECT_EQ(s["stageLength"].Int(), c.length);
        EXPECT_TRUE(s["debugText"].items.empty())
            << (s["debugText"].items.empty() ? "" : s["debugText"].items[0].text);
        EXPECT_TRUE(s["messageBoxes"].items.empty());
        EXPECT_EQ(s["scroll"]["y"].number, c.scrollY);
        EXPECT_EQ(s["scroll"]["x"].number, s["stageFrame"].Int() - 1.0);

        // No enemy before the script's first spawn frame; one in that frame.
        const int first = FirstSpawnFrame(c.stage);
        ASSERT_GT(first, 0);
        int firstSeen = -1;
        for (const Value& line : ReadTrace(trace)) {
            if (line["scene"].Int() == 20 && line["enemies"].Int() > 0) {
                firstSeen = line["stageFrame"].Int();
                break;
            }
        }
        // The trace shows a frame after its stage step has counted on.
        EXPECT_EQ(firstSeen, first + 1);
    }
    const std::string sheet = dir + "/stages.png";
    ASSERT_TRUE(WriteContactSheet(shots, sheet));
    if (const char* out = std::getenv("VALTMIRE_STAGES_SHEET")) {
        fs::copy_file(sheet, out, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
