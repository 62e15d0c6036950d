// Frame cost of each boss battle in the window renderer (run under xvfb-run
// when there is no display; software GL on machines without a GPU).
//
// One benchmark per battle K 0..6: the real game runs from the boss practice
// start through the first full cycle of the battle's longest script, and
// every pass (input, scene step, drawing, flip) is timed; the players are
// kept alive so that the battle goes on. One iteration is the whole cycle;
// the counters give the heaviest pass and the median in milliseconds, and
// the frame of the heaviest pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game_state.h"
#include "app/practice.h"
#include "app/scene.h"
#include "app/stage_loop.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "player/player.h"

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
    plat::SRand(1);
    ResetSound();
    ResetInput();
    g_game = GameState{};
    g_practice = Practice{};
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
    UpdateKeyboard();
    UpdatePad(0);
    UpdatePad(1);
    // Nobody dies: the battle, not the continue question, is measured.
    for (PlayerRecord& p : g_players) {
        if (p.lifeState > 0) p.lives = 5;
    }
    StepScene();
    plat::ScreenFlip();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_BattleCycle(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!StartGame(k, state)) return;
    double worst = 0, median = 0;
    int worstFrame = 0;
    std::vector<double> times;
    times.reserve(kCycle[k]);
    for (auto _ : state) {
        // To the start of the battle (the load pass and the set-up frames).
        for (int guard = 0; g_game.scene != SCENE_BOSS && guard < 600; ++guard) Pass();
        times.clear();
        for (int f = 0; f < kCycle[k] && g_game.scene == SCENE_BOSS; ++f) {
            const double ms = Pass();
            times.push_back(ms);
            if (ms > worst) {
                worst = ms;
                worstFrame = f;
            }
        }
    }
    if (!times.empty()) {
        std::vector<double> sorted = times;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        median = sorted[sorted.size() / 2];
    }
    state.counters["worst_ms"] = worst;
    state.counters["median_ms"] = median;
    state.counters["worst_frame"] = worstFrame;
    state.counters["frames"] = static_cast<double>(times.size());
    plat::DxLib_End();
}

BENCHMARK(BM_BattleCycle)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
