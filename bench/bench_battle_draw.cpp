// Frame cost of each boss battle in the window renderer (run under xvfb-run
// when there is no display; software GL on machines without a GPU).
//
// One benchmark per battle K 0..6: the real game runs from the boss practice
// start through the first full cycle of the battle's longest script, and
// every pass (input, scene step, drawing, flip) is timed; the players are
// kept alive so that the battle goes on. One iteration is the whole cycle;
// the counters give the heaviest pass and the median in milliseconds, the
// frame of the heaviest pass, and the renderer's work (screen pixels filled,
// draws) in the median and the busiest frame, which unlike the time does
// not change with the load of a shared machine. With VALTMIRE_FRAME_LOG set
// to a file name, one line per frame goes there (battle, frame, ms, draws,
// pixels, additive pixels, blend and texture switches, uploads). With
// VALTMIRE_SHOT_DIR set, every VALTMIRE_SHOT_EVERY-th frame (default 200)
// is saved there as battleK_F.bmp, to compare the picture before and after
// a change to the renderer; VALTMIRE_PLAIN_DRAW draws without the
// renderer's shortcuts (the picture they must not change).
#include <SDL.h>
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

double Pass() {
    const auto t0 = std::chrono::steady_clock::now();
    plat::ProcessMessage();
    plat::ClearDrawScreen();
    UpdateInput();
    // Nobody dies: the battle, not the continue question, is measured.
    for (PlayerRecord& p : g_players) {
        if (p.lifeState > 0) p.lives = 5;
    }
    StepScene();
    plat::ScreenFlip();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_BattleCycle(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!StartGame(k, state)) return;
    std::FILE* log = nullptr;
    if (const char* path = std::getenv("VALTMIRE_FRAME_LOG")) log = std::fopen(path, "a");
    double worst = 0, best = 1e9;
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
            const double ms = Pass();
            const plat::detail::DrawStats& st = plat::detail::GetDrawStats();
            SaveShot(k, f);
            times.push_back(ms);
            pixels.push_back(st.pixels);
            draws.push_back(static_cast<double>(st.draws + st.fills));
            if (st.pixels > busiest.pixels) busiest = st;
            if (log) {
                std::fprintf(log, "%d %d %.3f %ld %.0f %.0f %ld %ld %ld %.0f\n", k, f, ms,
                             st.draws + st.fills, st.pixels, st.addPixels, st.blendSwitches,
                             st.textureSwitches, st.uploads, st.uploadPixels);
            }
            best = std::min(best, ms);
            if (ms > worst) {
                worst = ms;
                worstFrame = f;
            }
        }
    }
    if (log) std::fclose(log);
    state.counters["min_ms"] = times.empty() ? 0 : best;
    state.counters["median_ms"] = Median(times);
    state.counters["worst_ms"] = worst;
    state.counters["worst_frame"] = worstFrame;
    state.counters["frames"] = static_cast<double>(times.size());
    // The work: screen pixels filled (in thousands) and draws per frame.
    state.counters["median_kpx"] = Median(pixels) / 1000;
    state.counters["max_kpx"] = busiest.pixels / 1000;
    state.counters["max_add_kpx"] = busiest.addPixels / 1000;
    state.counters["median_draws"] = Median(draws);
    state.counters["max_draws"] = draws.empty() ? 0 : *std::max_element(draws.begin(), draws.end());
    plat::DxLib_End();
}

BENCHMARK(BM_BattleCycle)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
