// Entry point: reads the options, starts the kit (a window, or the headless
// backend for scripted runs), runs the frame loop and writes the harness
// outputs.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "app/online_game.h"
#include "core/language.h"
#include "core/online.h"
#include "assets/sound.h"
#include "autopilot/autopilot.h"
#include "harness/harness.h"
#include "harness/input_script.h"
#include "harness/options.h"
#include "harness/state_dump.h"
#include "harness/trace.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "practice/practice.h"
#include "profile/profile.h"
#include "screens/extras.h"
#include "replay/session.h"
#include "replay/storage.h"
#include "screens/records.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kOutputError = 1;
constexpr int kReplayMismatch = 3;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "valtmire: %s\n%s", message.c_str(), vm::UsageText());
    return kUsageError;
}

// Window mode: the start-up question. It is asked in the game's window
// (drawn in the game's font), so the window opens first and goes full
// screen afterwards when that is the answer.
bool AskFullscreen() {
    const int answer = plat::MessageBoxA(vm::Pick("フルスクリーンモードで起動しますか?", "Start in full screen?"),
                                         vm::Pick("スクリーン設定", "Screen"), plat::MB_YESNO | plat::MB_ICONQUESTION);
    return answer == plat::IDYES;
}

// What the run reads before it starts: the input script, the replay (which
// brings the seed and start), the trace file. Returns false after printing
// the error; `rc` is the exit code then.
bool ReadRunFiles(vm::Options& options, vm::InputScript& script, vm::replay::ReplayData& replayData,
                  vm::TraceWriter& trace, int& rc) {
    std::string error;
    rc = kUsageError;
    if (!options.datDir.empty() && !std::filesystem::is_directory(options.datDir)) {
        rc = UsageError("--dat: '" + options.datDir + "' is not a directory");
        return false;
    }
    if (!options.inputPath.empty() && !vm::LoadInputScript(options.inputPath, script, error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        return false;
    }
    // A replay brings the run's seed and start; without --frames it runs to its end.
    if (!options.replayPath.empty()) {
        if (!vm::replay::ReadReplayFile(options.replayPath, replayData, error)) {
            std::fprintf(stderr, "valtmire: %s: replay refused: %s\n", options.replayPath.c_str(), error.c_str());
            return false;
        }
        const vm::replay::Start& start = replayData.start;
        // An online game plays back under the online rules it was played by.
        if (vm::replay::IsOnlineCode(start.practice)) vm::SetOnlineGame(true);
        if (start.kind == vm::replay::StartKind::Run) {
            options.seed = start.seed;
            options.practice = vm::replay::KindOf(start.practice);
            options.practiceStage = start.practiceStage;
            options.players = start.practicePlayers;
            if (options.frames == 0) options.frames = static_cast<int>(replayData.frames.size());
        }
        options.seedGiven = true;
        for (const vm::ShotRequest& shot : options.shots) {
            if (options.frames > 0 && shot.frame > options.frames) {
                rc = UsageError("--shot frame " + std::to_string(shot.frame) + " is after the last frame " +
                                std::to_string(options.frames) + " of the replay");
                return false;
            }
        }
    }
    if (!options.tracePath.empty() && !trace.Open(options.tracePath, error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Starts the kit (the window, or the headless backend) in the run's
// language, and the player's settings folder. False when the kit fails.
bool StartKit(const vm::Options& options) {
    // The language is known before the window opens: its title and the
    // start-up question are in it. The data folder is named first, so that a
    // --dat game reads its own settings.
    if (!options.datDir.empty()) plat::SetDatDir(options.datDir.c_str());
    vm::SetLanguage(vm::StartLanguage(options));

    plat::InitOptions init;
    init.datDir = options.datDir;
    if (options.headless) {
        init.backend = plat::Backend::Headless;
    } else {
        plat::RegisterWindowBackend();
        init.backend = plat::Backend::Window;
        init.fullscreen = options.screen == vm::ScreenChoice::Fullscreen;
        init.scale = options.scale;
        init.title = vm::Pick("ヴァルトミーレ", "Valtmire");
    }
    if (plat::DxLib_Init(init) != 0) return false;
    if (!options.headless && options.screen == vm::ScreenChoice::Ask && AskFullscreen()) {
        plat::ChangeWindowMode(0);
    }
    // An installed game keeps settings and records in the player's config
    // folder: the shipped defaults are copied there on first start.
    if (!vm::profile::SeedDefaults()) {
        std::fprintf(stderr,
                     "valtmire: cannot make the settings folder; settings and records will not be kept\n");
    }
    vm::RepairRecordFiles();
    return true;
}

// The game's start: the random seed, the practice choice, and the replay
// being played back or recorded. Returns the seed.
uint32_t StartGame(const vm::Options& options, vm::replay::ReplayData& replayData) {
    // Headless runs are reproducible (seed 1 unless given); a played game
    // gets a fresh sequence each start.
    uint32_t seed = options.seed;
    if (!options.headless && !options.seedGiven) seed = static_cast<uint32_t>(std::time(nullptr));
    plat::SRand(seed);
    if (options.headless) plat::headless::SetDrawingEnabled(false);

    vm::ResetSound();
    vm::ResetInput();
    vm::g_practice.kind = options.practice;
    vm::g_practice.stageIndex = options.practiceStage;
    // The extra stage is always played by two.
    vm::g_practice.players = options.practiceStage == 6 ? 2 : options.players;
    vm::SetUpExtras(options);

    if (!options.replayPath.empty()) {
        vm::g_practice.power = replayData.start.practicePower;
        vm::g_practice.lives = replayData.start.practiceLives;
        vm::replay::BeginPlayback(std::move(replayData), /*stopAtEnd=*/true);
    } else if (!options.recordPath.empty() && !options.Online()) {
        vm::replay::Start start;
        start.kind = vm::replay::StartKind::Run;
        start.seed = seed;
        start.practice = vm::replay::CodeOf(vm::g_practice.kind);
        start.practiceStage = vm::g_practice.stageIndex;
        start.practicePlayers = vm::g_practice.players;
        start.practicePower = vm::g_practice.power;
        start.practiceLives = vm::g_practice.lives;
        vm::replay::BeginRunRecording(start);
    } else if (!options.headless) {
        // Every game played from the window's menu is kept as a replay.
        vm::replay::EnableMenuRecording(true);
    }
    return seed;
}

// Plays: the online game, or this machine's own frame loop (and any online
// game its lobby asks for). Returns the exit code.
int Play(const vm::Options& options, vm::autopilot::AutopilotHooks& pilot, vm::TraceWriter* traceOut,
         uint32_t seed) {
    if (options.Online()) {
        pilot.SteerOnly(options.netHostPort > 0 ? 0 : 1);
        return vm::RunOnlineGame(options, pilot, traceOut, seed);
    }
    vm::LoopSettings loop;
    loop.timingLog = !options.headless;
    loop.syncTestDepth = options.syncTest;
    int rc = vm::RunFrameLoop(pilot, loop);
    // The lobby's online game, then this machine's own game goes on.
    while (rc == 0 && vm::OnlineGameRequested()) {
        vm::RunLobbyGame(pilot);
        rc = vm::RunFrameLoop(pilot, loop);
    }
    return rc;
}

// After the run: the replay check, the recorded replay, the state dump and
// the trace. False when an output could not be written; `rc` becomes the
// replay mismatch's code when playback went astray.
bool FinishRun(const vm::Options& options, const vm::Harness& harness, vm::TraceWriter& trace, int& rc) {
    std::string error;
    if (options.noExit) {
        std::printf("valtmire: %d frames run; the exit item went back to the title %d time(s)\n",
                    harness.LastFrame(), harness.ExitsTakenBack());
    }
    bool outputsOk = !harness.Failed();
    if (vm::replay::MismatchFrame() > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "the game no longer matches the replay at frame %d",
                      vm::replay::MismatchFrame());
        std::fprintf(stderr, "valtmire: %s: %s\n", options.replayPath.c_str(), text);
        if (!options.headless) {
            std::snprintf(text, sizeof text, vm::replay::kMismatchText.get(), vm::replay::MismatchFrame());
            plat::MessageBoxA(text, vm::Pick("リプレイ", "Replay"), plat::MB_OK);
        }
        rc = kReplayMismatch;
    }
    if (!options.recordPath.empty()) {
        // A headless run is reproducible, and so is its file: no date there.
        vm::replay::ReplayData recorded = vm::replay::Recorded();
        if (!options.headless) recorded.date = static_cast<int64_t>(std::time(nullptr));
        if (!plat::WriteWholeFileAtomic(options.recordPath, vm::replay::Encode(recorded))) {
            std::fprintf(stderr, "valtmire: %s: cannot write the replay\n", options.recordPath.c_str());
            outputsOk = false;
        }
    }
    vm::replay::Reset();
    if (!options.stateOut.empty() && !vm::WriteStateFile(options.stateOut, harness.LastFrame(), error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        outputsOk = false;
    }
    if (!trace.Close(error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        outputsOk = false;
    }
    return outputsOk;
}

}  // namespace

int main(int argc, char** argv) {
    vm::Options options;
    std::string error;
    if (!vm::ParseOptions(argc, argv, options, error)) return UsageError(error);
    if (options.help) {
        std::fputs(vm::UsageText(), stdout);
        return 0;
    }
    vm::InputScript script;
    vm::replay::ReplayData replayData;
    vm::TraceWriter trace;
    int rc = 0;
    if (!ReadRunFiles(options, script, replayData, trace, rc)) return rc;
    if (!StartKit(options)) return -1;
    const uint32_t seed = StartGame(options, replayData);

    // Online, a frame's trace line is written once the frame is certain.
    vm::TraceWriter* const traceOut = trace.IsOpen() ? &trace : nullptr;
    vm::Harness harness(options.frames, options.inputPath.empty() ? nullptr : &script,
                        std::move(options.shots), options.Online() ? nullptr : traceOut);
    harness.SetKeepPlaying(options.noExit);
    // The bot steers every game with --autopilot, otherwise only the menu's
    // demo. Its own random sequence follows the seed, also in a window.
    vm::autopilot::AutopilotHooks pilot(harness, seed, /*steerAlways=*/options.autopilot);
    pilot.MenuPlayers(options.players);
    rc = Play(options, pilot, traceOut, seed);

    const bool outputsOk = FinishRun(options, harness, trace, rc);
    plat::DxLib_End();
    if (rc == 0 && !outputsOk) rc = kOutputError;
    return rc;
}
