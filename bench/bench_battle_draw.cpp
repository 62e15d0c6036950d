// Frame cost of each boss battle in the window renderer (run under xvfb-run
// when there is no display; software GL on machines without a GPU).
//
// One benchmark per battle K 0..6: the real game runs from the boss practice
// start through the first full cycle of the battle's longest script, and
// every pass (input, scene step, drawing, flip) is timed; the players are
// kept alive so that the battle goes on. One iteration is the whole cycle;
// the counters give the heaviest pass, the median and the 99th percentile
// in milliseconds, the passes over 16.7 ms, the frame of the heaviest pass,
// the most processor time the game's thread took in one pass, and the
// renderer's work (screen pixels filled, draws) in the median and the
// busiest frame, which unlike the time does not change with the load of a
// shared machine. With VALTMIRE_FRAME_LOG set to a file name, one line per
// frame goes there (battle, frame, ms, draws, pixels, additive pixels,
// blend and texture switches, uploads, uploaded pixels, then the ms of the
// step and of the flip, the thread's processor ms and the page faults). With
// VALTMIRE_SHOT_DIR set, every VALTMIRE_SHOT_EVERY-th frame (default 200)
// is saved there as battleK_F.bmp, to compare the picture before and after
// a change to the renderer; VALTMIRE_PLAIN_DRAW draws without the
// renderer's shortcuts (the picture they must not change).
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/world.h"
#include "app/scene.h"
#include "app/stage_loop.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "player/player.h"
#include "practice/practice.h"

namespace {

using namespace vm;

// The longest behaviour cycle of each battle's bosses.
constexpr int kCycle[7] = {2720, 3400, 1580, 1500, 2700, 3200, 2000};

bool StartGame(int stageIndex, benchmark::State& state) {
    plat::RegisterWindowBackend();
    plat::InitOptions init;
    init.backend = plat::Backend::Window;
    init.datDir = VALTMIRE_DAT;
    init.title = "bench";
    if (plat::DxLib_Init(init) != 0) {
        state.SkipWithError("the window cannot open here (no display?)");
        return false;
    }
    plat::detail::SetDrawShortcuts(std::getenv("VALTMIRE_PLAIN_DRAW") == nullptr);
    ResetWorld();
    ResetSound();
    g_practice.kind = PracticeKind::Boss;
    g_practice.stageIndex = stageIndex;
    g_practice.players = 2;
    // Each battle of the run starts from its own practice jump.
    ResetPracticeBossJump();
    return true;
}

struct PassTimes {
    double ms = 0;       // the whole pass
    double stepMs = 0;   // input and the scene's step, drawing included
    double flipMs = 0;   // the flip
    double cpuMs = 0;    // this thread's processor time
    long faults = 0;     // page faults taken by the process
};

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long Faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

PassTimes Pass() {
    PassTimes p;
    const long faults0 = Faults();
    const double cpu0 = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    plat::ProcessMessage();
    plat::ClearDrawScreen();
    UpdateInput();
    // Nobody dies: the battle, not the continue question, is measured.
    for (PlayerRecord& pl : g_players) {
        if (pl.lifeState > 0) pl.lives = 5;
    }
    StepScene();
    const auto t1 = std::chrono::steady_clock::now();
    plat::ScreenFlip();
    const auto t2 = std::chrono::steady_clock::now();
    p.ms = Ms(t0, t2);
    p.stepMs = Ms(t0, t1);
    p.flipMs = Ms(t1, t2);
    p.cpuMs = ThreadCpuMs() - cpu0;
    p.faults = Faults() - faults0;
    return p;
}

// Saves the frame just drawn (still in the off-screen target after the flip).
void SaveShot(int battle, int frame) {
    const char* dir = std::getenv("VALTMIRE_SHOT_DIR");
    const char* every = std::getenv("VALTMIRE_SHOT_EVERY");
    const int n = every ? std::max(1, std::atoi(every)) : 200;
    if (!dir || frame % n != 0) return;
    SDL_Renderer* r = plat::detail::Renderer();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
        char path[512];
        std::snprintf(path, sizeof path, "%s/battle%d_%04d.bmp", dir, battle, frame);
        SDL_SaveBMP(s, path);
    }
    SDL_FreeSurface(s);
}

// The value that a fraction q of v lies below (q 0.5: the median).
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

void BM_BattleCycle(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!StartGame(k, state)) return;
    std::FILE* log = nullptr;
    if (const char* path = std::getenv("VALTMIRE_FRAME_LOG")) log = std::fopen(path, "a");
    double worst = 0, best = 1e9, worstCpu = 0;
    int worstFrame = 0;
    std::vector<double> times, pixels, draws;
    times.reserve(kCycle[k]);
    pixels.reserve(kCycle[k]);
    draws.reserve(kCycle[k]);
    plat::detail::DrawStats busiest;
    for (auto _ : state) {
        // To the start of the battle (the load pass and the set-up frames).
        for (int guard = 0; g_game.scene != SCENE_BOSS && guard < 600; ++guard) Pass();
        times.clear();
        pixels.clear();
        draws.clear();
        for (int f = 0; f < kCycle[k] && g_game.scene == SCENE_BOSS; ++f) {
            plat::detail::ResetDrawStats();
            const PassTimes pass = Pass();
            const double ms = pass.ms;
            const plat::detail::DrawStats& st = plat::detail::GetDrawStats();
            SaveShot(k, f);
            times.push_back(ms);
            pixels.push_back(st.pixels);
            draws.push_back(static_cast<double>(st.draws + st.fills));
            if (st.pixels > busiest.pixels) busiest = st;
            if (log) {
                std::fprintf(log, "%d %d %.3f %ld %.0f %.0f %ld %ld %ld %.0f %.3f %.3f %.3f %ld\n", k, f, ms,
                             st.draws + st.fills, st.pixels, st.addPixels, st.blendSwitches,
                             st.textureSwitches, st.uploads, st.uploadPixels, pass.stepMs, pass.flipMs,
                             pass.cpuMs, pass.faults);
            }
            best = std::min(best, ms);
            worstCpu = std::max(worstCpu, pass.cpuMs);
            if (ms > worst) {
                worst = ms;
                worstFrame = f;
            }
        }
    }
    if (log) std::fclose(log);
    state.counters["min_ms"] = times.empty() ? 0 : best;
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["worst_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;
    // Passes that missed the frame's 16.7 ms.
    state.counters["over_16.7ms"] =
        static_cast<double>(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 1000.0 / 60; }));
    // This thread's processor time in its heaviest pass: the drawing itself
    // runs on the software GL's threads, so this stays small unless the
    // thread does work of its own (the GL compiling code for a new state),
    // and unlike the time it does not grow with the load of the machine.
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["frames"] = static_cast<double>(times.size());
    // The work: screen pixels filled (in thousands) and draws per frame.
    state.counters["median_kpx"] = Percentile(pixels, 0.5) / 1000;
    state.counters["max_kpx"] = busiest.pixels / 1000;
    state.counters["max_add_kpx"] = busiest.addPixels / 1000;
    state.counters["median_draws"] = Percentile(draws, 0.5);
    state.counters["max_draws"] = draws.empty() ? 0 : *std::max_element(draws.begin(), draws.end());
    plat::DxLib_End();
}

BENCHMARK(BM_BattleCycle)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
