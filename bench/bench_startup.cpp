// Start-up: the kit started and every asset loaded (LoadAll, the game's
// first scene), on the headless backend and in a window (run under xvfb-run
// when there is no display). One iteration is a whole start and stop of the
// kit. The counter rss_mb is the memory the process holds once everything
// is loaded (the process's peak is reported by /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/world.h"
#include "app/scene.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"

namespace {

using namespace vm;

// Resident memory of this process in megabytes.
double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

void Startup(benchmark::State& state, plat::Backend backend) {
    if (backend == plat::Backend::Window) plat::RegisterWindowBackend();
    double rss = 0.0;
    for (auto _ : state) {
        plat::InitOptions init;
        init.backend = backend;
        init.datDir = VALTMIRE_DAT;
        init.title = "bench";
        if (plat::DxLib_Init(init) != 0) {
            state.SkipWithError("the kit cannot start here (no display?)");
            return;
        }
        ClearAssets();
        ResetSound();
        ResetWorld();
        LoadAll();
        if (backend == plat::Backend::Window) plat::ScreenFlip();  // the first frame
        rss = ResidentMb();
        state.PauseTiming();
        plat::DxLib_End();
        state.ResumeTiming();
    }
    state.counters["rss_mb"] = rss;
}

void BM_StartupHeadless(benchmark::State& state) {
    Startup(state, plat::Backend::Headless);
}

void BM_StartupWindow(benchmark::State& state) {
    Startup(state, plat::Backend::Window);
}

}  // namespace

BENCHMARK(BM_StartupHeadless)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupWindow)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
