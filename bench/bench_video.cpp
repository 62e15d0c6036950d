// Video export: a three-minute boss battle steered by the bot, exported by
// the real program at each scale at normal quality. Reports how many times
// faster than real time it ran, the file's size per minute of play and the
// program's peak memory; and what turning one game frame into the encoder's
// picture costs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "video/encoders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3 * 60 * 60;  // three minutes
const char* const kBoss = "boss:2";   // the densest battle: over 500 bullets at once

struct Run {
    int exitCode = -1;
    long peakKb = 0;
};

Run RunProgram(std::vector<std::string> args) {
    args.insert(args.begin(), VALTMIRE_BIN);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("valtmire_bench_video_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The battle, recorded once.
const std::string& BattleReplay() {
    static const std::string path = [] {
        const std::string p = (Folder() / "battle.vrp").string();
        RunProgram({"--headless", "--frames", std::to_string(kFrames), "--practice", kBoss, "--autopilot", "--record", p,
                    "--dat", VALTMIRE_DAT});
        return p;
    }();
    return path;
}

void BM_ExportBossBattle(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::string replay = BattleReplay();
    const std::string out = (Folder() / ("battle_" + std::to_string(scale) + ".webm")).string();
    Run run;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run = RunProgram({"--replay", replay, "--dat", VALTMIRE_DAT, "--video", out, "--video-scale",
                          std::to_string(scale), "--force"});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (run.exitCode != 0 || !fs::exists(out)) {
        state.SkipWithError("the export failed");
        return;
    }
    const double minutes = kFrames / 60.0 / 60.0;
    state.counters["MB_per_min"] = static_cast<double>(fs::file_size(out)) / 1e6 / minutes;
    state.counters["peak_MB"] = run.peakKb / 1024.0;
    state.counters["x_real_time"] =
        benchmark::Counter(kFrames / 60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportBossBattle)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// One game frame (a busy, varied picture) to the encoder's planes.
void BM_ScaleToYuv(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::vector<uint32_t> frame(vm::video::kGameWidth * vm::video::kGameHeight);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    vm::video::YuvPicture picture;
    for (auto _ : state) {
        vm::video::ScaleToYuv(frame.data(), scale, picture);
        benchmark::DoNotOptimize(picture.y.data());
    }
}
BENCHMARK(BM_ScaleToYuv)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
