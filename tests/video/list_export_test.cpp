// Exporting from the replay list under the test backend: the right key
// starts the export of the chosen replay into the videos folder, the screen
// shows a bar that fills, and the export ends with the saved file named, or
// is cancelled with Escape and leaves nothing; and where the videos folder is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/scene.h"
#include "assets/assets.h"
#include "core/world.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "program.h"
#include "replay/session.h"
#include "screens/replay_screen.h"
#include "screens/video_export_job.h"
#include "support/scratch_dat.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

TEST(VideosFolder, ComesFromUserDirsElseHomeVideos) {
    const fs::path home = vmtest::ScratchDir("videos") / "home";
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    const std::string h = home.string();
    EXPECT_EQ(VideosFolder(h.c_str(), nullptr), h + "/Videos/valtmire");
    struct Case {
        const char* line;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_VIDEOS_DIR=\"$HOME/Filme\"", h + "/Filme/valtmire"},
        {"XDG_VIDEOS_DIR=\"/srv/clips\"", "/srv/clips/valtmire"},
        {"XDG_VIDEOS_DIR=\"$HOME/\"", h + "/Videos/valtmire"},           // no videos folder named
        {"XDG_VIDEOS_DIR=\"relative/path\"", h + "/Videos/valtmire"},    // not absolute
        {"# XDG_VIDEOS_DIR=\"/srv/clips\"", h + "/Videos/valtmire"},     // a comment
        {"XDG_VIDEOS_DIR=\"$HOME/../../etc\"", h + "/Videos/valtmire"},  // out of the tree
    };
    for (const Case& c : cases) {
        testprog::WriteFile((home / ".config/user-dirs.dirs").string(),
                            std::string("XDG_MUSIC_DIR=\"$HOME/Music\"\n") + c.line + "\n");
        EXPECT_EQ(VideosFolder(h.c_str(), nullptr), c.folder) << c.line;
    }
    // XDG_CONFIG_HOME names where user-dirs.dirs is.
    fs::create_directories(home / "cfg");
    testprog::WriteFile((home / "cfg/user-dirs.dirs").string(), "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n");
    EXPECT_EQ(VideosFolder(h.c_str(), (home / "cfg").c_str()), h + "/Clips/valtmire");
    EXPECT_EQ(VideosFolder(nullptr, nullptr), "");
}

TEST(VideosFolder, ANameFromTheDateAndStageThatIsNotTaken) {
    const fs::path dir = vmtest::ScratchDir("videos") / "names";
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t date = 1797283800;  // 2026-12-14 21:30 UTC
    EXPECT_EQ(VideoFileName(date, 2, 1), "valtmire_20261214_2130_stage3.webm");
    EXPECT_EQ(VideoFileName(date, 6, 1), "valtmire_20261214_2130_extra.webm");
    const std::string first = FreeVideoPath(dir.string(), date, 2);
    EXPECT_EQ(first, (dir / "valtmire_20261214_2130_stage3.webm").string());
    testprog::WriteFile(first, "x");
    EXPECT_EQ(FreeVideoPath(dir.string(), date, 2), (dir / "valtmire_20261214_2130_stage3_2.webm").string());
}

// The list with one replay, a short practice run recorded by the program.
class ListExport : public testing::Test {
   protected:
    fs::path root_, home_;
    void SetUp() override {
        root_ = vmtest::ScratchDir("listexport");
        const std::string dat = vmtest::MakeScratchDat("listexport");
        const fs::path data = root_ / "data";
        home_ = root_ / "home";
        fs::remove_all(data);
        fs::remove_all(home_);
        fs::create_directories(data / "replays");
        fs::create_directories(home_);
        const testprog::RunResult r = testprog::RunProgram(
            {"--headless", "--frames", "60", "--practice", "stage:0", "--autopilot", "--record",
             (data / "replays/last_01.vrp").string(), "--dat", dat},
            root_.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        plat::FileLayout layout;
        layout.datDir = dat;
        layout.dataDir = data.string();
        plat::UseLayout(layout);
        SetExportProgram(VALTMIRE_BIN);
        plat::headless::ReleaseAll();
        ResetWorld();
        ResetReplayScreen();
        replay::Reset();
        LoadAllAssets();
        plat::headless::SetDrawingEnabled(true);
        g_game.scene = SCENE_REPLAY_LIST;
        Step();  // the list reads the folder
    }
    void TearDown() override {
        plat::headless::SetDrawingEnabled(false);
        plat::headless::ReleaseAll();
        ResetReplayScreen();
        plat::SetDatDir(VALTMIRE_DAT);
    }
    void Step() {
        plat::ClearDrawScreen();
        UpdateInput();
        StepScene();
    }
    void Tap(int key) {
        plat::headless::SetKey(key, true);
        Step();
        plat::headless::SetKey(key, false);
        Step();
    }
    // Steps the screen (a frame every few milliseconds of real time, for
    // the export runs in its own process) until a message is shown.
    std::string StepUntilMessage(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (ShownReplayMessage().empty() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ShownReplayMessage();
    }
    // A message takes a press only once it has been up a moment (so that a
    // press made before it came never takes it away unread).
    void DismissMessage() {
        for (int i = 0; i < 30; ++i) Step();
        Tap(plat::KEY_INPUT_Z);
    }
    // Green pixels along the progress bar's row.
    static int BarPixels() {
        std::vector<uint32_t> screen;
        plat::headless::ReadScreen(screen);
        int n = 0;
        for (int x = 82; x < 558; ++x) n += screen[240 * 640 + x] == (g_assets.colorGreen & 0xFFFFFF);
        return n;
    }
    std::vector<fs::path> Videos() const {
        std::vector<fs::path> found;
        if (!fs::exists(home_ / "Videos/valtmire")) return found;
        for (const auto& e : fs::directory_iterator(home_ / "Videos/valtmire")) found.push_back(e.path());
        return found;
    }
};

TEST_F(ListExport, TheBarFillsAndTheSavedFileIsNamed) {
    Tap(plat::KEY_INPUT_RIGHT);
    ASSERT_EQ(ShownReplayMessage(), "");
    int widest = 0, frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (ShownReplayMessage().empty() && std::chrono::steady_clock::now() < end) {
        Step();
        widest = std::max(widest, BarPixels());
        frames += 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ShownReplayMessage(), "動画を保存しました");
    EXPECT_GT(widest, 0) << "the bar never filled in " << frames << " frames";
    const std::vector<fs::path> videos = Videos();
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].extension(), ".webm");
    EXPECT_EQ(videos[0].filename().string().rfind("valtmire_", 0), 0u);
    EXPECT_GT(fs::file_size(videos[0]), 1000u);
    // A second export picks a free name beside the first.
    DismissMessage();
    Tap(plat::KEY_INPUT_RIGHT);
    EXPECT_EQ(StepUntilMessage(300), "動画を保存しました");
    EXPECT_EQ(Videos().size(), 2u);
}

TEST_F(ListExport, EscapeCancelsAndLeavesNoFile) {
    Tap(plat::KEY_INPUT_RIGHT);
    ASSERT_EQ(ShownReplayMessage(), "");
    Tap(plat::KEY_INPUT_ESCAPE);
    EXPECT_EQ(StepUntilMessage(120), "書き出しを取り消しました");
    EXPECT_TRUE(Videos().empty() || fs::is_empty(home_ / "Videos/valtmire"));
    // The list is back: Escape now leaves it.
    DismissMessage();
    Tap(plat::KEY_INPUT_ESCAPE);
    EXPECT_NE(g_game.scene, SCENE_REPLAY_LIST);
}

}  // namespace
}  // namespace vm
