// Entry point: reads the options, starts the kit (a window, or the headless
// backend for scripted runs), runs the frame loop and writes the harness
// outputs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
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
#include "net/portmap.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "practice/practice.h"
#include "profile/profile.h"
#include "screens/machine_start.h"
#include "screens/extras.h"
#include "replay/session.h"
#include "replay/storage.h"
#include "replay/theatre.h"
#include "screens/records.h"
#include "screens/video_export_job.h"
#include "video/progress.h"
#include "video/video_export.h"
#include "video/video_recorder.h"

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

// The replay theatre's options against the replay read: --seek and
// --take-over within its frames; under --replay a script steers playback
// only, after --take-over it plays only.
bool CheckTheatreOptions(const vm::Options& options, const vm::InputScript& script, int length, int& rc) {
    if (options.seek > length) {
        rc = UsageError("--seek " + std::to_string(options.seek) + " is after the replay's last frame " +
                        std::to_string(length));
        return false;
    }
    if (options.takeOver > length) {
        rc = UsageError("--take-over " + std::to_string(options.takeOver) + " is after the replay's last frame " +
                        std::to_string(length));
        return false;
    }
    for (const vm::InputEvent& ev : script.events) {
        const bool playback = vm::IsPlaybackEvent(ev.kind);
        if (options.takeOver < 0 && !playback) {
            std::fprintf(stderr,
                         "valtmire: %s:%d: a replay plays its own input: under --replay the script holds only "
                         "playback lines (seek, speed, pause, resume, step, back), or use --take-over\n",
                         options.inputPath.c_str(), ev.line);
            rc = kUsageError;
            return false;
        }
        if (options.takeOver >= 0 && playback) {
            std::fprintf(stderr, "valtmire: %s:%d: playback lines are not for --take-over\n",
                         options.inputPath.c_str(), ev.line);
            rc = kUsageError;
            return false;
        }
    }
    return true;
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
        const int length = static_cast<int>(replayData.frames.size());
        if (!CheckTheatreOptions(options, script, length, rc)) return false;
        // After --seek N, --frames counts on from replay frame N.
        const int seekFrom = std::max(options.seek, 1);
        if (start.kind == vm::replay::StartKind::Run) {
            options.seed = start.seed;
            options.practice = vm::replay::KindOf(start.practice);
            options.practiceStage = start.practiceStage;
            options.players = start.practicePlayers;
            if (options.frames == 0 && options.seek <= 0) options.frames = length;
        }
        options.seedGiven = true;
        const int lastFrame = options.seek > 0 && options.frames > 0 ? seekFrom + options.frames - 1
                              : options.seek > 0                      ? length
                                                                      : options.frames;
        for (const vm::ShotRequest& shot : options.shots) {
            if (lastFrame > 0 && shot.frame > lastFrame) {
                rc = UsageError("--shot frame " + std::to_string(shot.frame) + " is after the last frame " +
                                std::to_string(lastFrame) + " of the replay");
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

    // What the game takes from this machine's files, taken here once: a
    // replay brings its own (an older replay's game read the machine's).
    const bool replayBringsMachine = !options.replayPath.empty() && replayData.start.hasMachine;
    vm::PinMachineStart(replayBringsMachine ? replayData.start.machine : vm::ReadMachineStart());
    if (!options.replayPath.empty()) {
        vm::g_practice.power = replayData.start.practicePower;
        vm::g_practice.lives = replayData.start.practiceLives;
        vm::replay::BeginPlayback(std::move(replayData), /*stopAtEnd=*/true);
        vm::replay::TheTheatre().SeekAtStart(options.seek);
        if (options.takeOver >= 0) vm::replay::TheTheatre().TakeOverAt(options.takeOver);
    } else if (!options.recordPath.empty() && !options.Online()) {
        vm::replay::Start start;
        start.kind = vm::replay::StartKind::Run;
        start.seed = seed;
        start.practice = vm::replay::CodeOf(vm::g_practice.kind);
        start.practiceStage = vm::g_practice.stageIndex;
        start.practicePlayers = vm::g_practice.players;
        start.practicePower = vm::g_practice.power;
        start.practiceLives = vm::g_practice.lives;
        start.hasMachine = true;
        start.machine = vm::g_machine;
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
         uint32_t seed, int& onlineLastFrame) {
    if (options.Online()) {
        pilot.SteerOnly(options.netHostPort > 0 ? 0 : 1);
        return vm::RunOnlineGame(options, pilot, traceOut, seed, onlineLastFrame);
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
// replay mismatch's code when playback went astray. `lastFrame` is the
// frame the state file names.
bool FinishRun(const vm::Options& options, const vm::Harness& harness, int lastFrame, vm::TraceWriter& trace,
               int& rc) {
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
    if (!options.stateOut.empty() && !vm::WriteStateFile(options.stateOut, lastFrame, error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        outputsOk = false;
    }
    if (!trace.Close(error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        outputsOk = false;
    }
    return outputsOk;
}

// --video: the export beside the run. Opened before the kit starts, so that
// a target that cannot be written is refused at once.
struct VideoRun {
    vm::video::VideoExport out;
    std::optional<vm::video::ExportProgress> progress;
    std::optional<vm::video::VideoRecorder> recorder;

    bool Open(const vm::Options& options, int& rc) {
        vm::video::VideoSettings settings;
        settings.target = options.videoPath;
        settings.scale = options.videoScale;
        settings.quality = static_cast<vm::video::Quality>(options.videoQuality);
        settings.force = options.force;
        // Ctrl-C is caught before the temporary file exists, so that it can be removed.
        progress.emplace(options.frames, ::isatty(STDERR_FILENO) != 0);
        progress->Start();
        std::string error;
        if (!out.Open(settings, error)) {
            progress->End();
            std::fprintf(stderr, "valtmire: %s\n", error.c_str());
            rc = kUsageError;
            return false;
        }
        return true;
    }

    vm::FrameHooks& Attach(vm::FrameHooks& inner) {
        recorder.emplace(inner, out, &*progress);
        return *recorder;
    }

    // After the run: keeps the video only when the whole run went well.
    void Finish(const vm::Options& options, int& rc) {
        progress->End();
        const char* target = options.videoPath.c_str();
        std::string error;
        if (recorder->Cancelled()) {
            out.Abort();
            std::fprintf(stderr, "valtmire: %s: export cancelled; no file written\n", target);
            if (rc == 0) rc = kOutputError;
        } else if (rc != 0) {
            out.Abort();
            std::fprintf(stderr, "valtmire: %s: the run did not end well; no video written\n", target);
        } else if (!out.Finish(error)) {
            std::fprintf(stderr, "valtmire: %s\n", error.c_str());
            rc = kOutputError;
        } else {
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(options.videoPath, ec);
            std::fprintf(stderr, "valtmire: %s: %s\n", target,
                         vm::video::ExportProgress::Summary(recorder->FramesCaptured(), progress->Seconds(),
                                                            ec ? 0 : static_cast<int64_t>(bytes))
                             .c_str());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    vm::Options options;
    std::string error;
    if (!vm::ParseOptions(argc, argv, options, error)) return UsageError(error);
    if (options.help) {
        std::fputs(vm::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("valtmire %s\n", vm::replay::GameVersion());
        return 0;
    }
    // The replay list exports a video by running this program again.
    std::error_code ec;
    vm::SetExportProgram(std::filesystem::read_symlink("/proc/self/exe", ec).string());
    vm::InputScript script;
    vm::replay::ReplayData replayData;
    vm::TraceWriter trace;
    int rc = 0;
    if (!ReadRunFiles(options, script, replayData, trace, rc)) return rc;
    VideoRun video;
    const bool exporting = !options.videoPath.empty();
    if (exporting && !video.Open(options, rc)) return rc;
    if (!StartKit(options)) return -1;
    const uint32_t seed = StartGame(options, replayData);

    // Online, a frame's trace line is written once the frame is certain.
    vm::TraceWriter* const traceOut = trace.IsOpen() ? &trace : nullptr;
    vm::Harness harness(options.frames, options.inputPath.empty() ? nullptr : &script,
                        std::move(options.shots), options.Online() ? nullptr : traceOut);
    harness.SetKeepPlaying(options.noExit);
    harness.SetTheatre(options.seek > 0, options.takeOver >= 0);
    // The bot steers every game with --autopilot, otherwise only the menu's
    // demo. Its own random sequence follows the seed, also in a window.
    vm::FrameHooks& watched = exporting ? video.Attach(harness) : harness;
    vm::autopilot::AutopilotHooks pilot(watched, seed, /*steerAlways=*/options.autopilot);
    pilot.MenuPlayers(options.players);
    vm::SetLobbyPortMapping(options.portMapping);
    // Online, the last frame is the one both sides played: a side that ran
    // past the other's end on guesses went back to it.
    int onlineLastFrame = 0;
    rc = Play(options, pilot, traceOut, seed, onlineLastFrame);

    bool outputsOk =
        FinishRun(options, harness, options.Online() ? onlineLastFrame : harness.LastFrame(), trace, rc);
    if (exporting) {
        if (rc == 0 && !outputsOk) rc = kOutputError;
        video.Finish(options, rc);
    }
    // The host's router mapping is removed before the program ends, if the
    // router answers in time.
    vm::net::FinishPortMappings(3000);
    plat::DxLib_End();
    if (rc == 0 && !outputsOk) rc = kOutputError;
    return rc;
}
