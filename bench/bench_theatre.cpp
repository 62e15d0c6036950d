// The replay theatre over thirty minutes of the densest battle: both bosses'
// eight banks full, every frame (the world at its largest and busiest, so
// that every figure is the worst the game can ask of it).
//
// BM_BuildKeyframes: plays the thirty minutes once quietly, keeping a world
// every keyframe interval; reports the keyframes' bytes, packed and unpacked.
// BM_Seek: seeks to random frames of the thirty minutes (forward and back);
// min and median of 60 seeks.
// BM_StepBack: one frame back, 60 times in a row, from random frames.
// BM_KeepCostPerFrame: what watching costs a frame beyond the game's step
// (the world kept for stepping back, a keyframe every interval), averaged.
//
// Each figure is the thread's CPU time (min / median / max in ms), which a
// busy machine does not inflate; the median of the wall time beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include "densest_battle.h"
#include "assets/sound.h"
#include "replay/session.h"
#include "replay/theatre.h"
#include "stage/terrain.h"

namespace {

using namespace vm;
using namespace vm::bench;
using Clock = std::chrono::steady_clock;

constexpr int kThirtyMinutes = 30 * 60 * 60;

// A replay whose frames are the densest battle's: the session counts its
// frames, the battle runs in place of the scene.
void BattleStep() {
    replay::BeforeStep();
    DensestBattleFrame();
    replay::AfterStep();
}

const replay::TheatreSteps kSteps{[] {
                                      BattleStep();
                                      return true;
                                  },
                                  BattleStep};

void StartBattleReplay() {
    ResetSound();
    FillBossesWithPatterns();
    plat::SetDatDir(VALTMIRE_DAT);
    ReadBlockMap(2);
    replay::ReplayData data;
    data.frames.assign(kThirtyMinutes, 0);
    replay::BeginPlayback(std::move(data), /*stopAtEnd=*/false);
}

bool g_built = false;

// Plays the thirty minutes once quietly: every keyframe is kept.
void BuildKeyframes() {
    StartBattleReplay();
    replay::TheTheatre().GoTo(1, kSteps);
    replay::TheTheatre().RunAheadTo(kThirtyMinutes, kSteps);
    g_built = true;
}

replay::Theatre& Prepared() {
    if (!g_built) BuildKeyframes();
    return replay::TheTheatre();
}

// Wall and CPU time of what runs between Start() and Stop(), in ms.
struct Stopwatch {
    Clock::time_point wall;
    double cpu = 0;
    static double CpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    void Start() {
        wall = Clock::now();
        cpu = CpuMs();
    }
    void Stop(std::vector<double>& cpuMs, std::vector<double>& wallMs, double per = 1) const {
        cpuMs.push_back((CpuMs() - cpu) / per);
        wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall).count() / per);
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& cpuMs, const std::vector<double>& wallMs) {
    state.counters["min_ms"] = *std::min_element(cpuMs.begin(), cpuMs.end());
    state.counters["median_ms"] = Median(cpuMs);
    state.counters["max_ms"] = *std::max_element(cpuMs.begin(), cpuMs.end());
    state.counters["wall_median_ms"] = Median(wallMs);
}

void BM_BuildKeyframes(benchmark::State& state) {
    for (auto _ : state) {
        BuildKeyframes();
        const replay::KeyframeStore& keys = replay::TheTheatre().Keyframes();
        state.counters["keyframes"] = static_cast<double>(keys.Count());
        state.counters["packed_MiB"] = static_cast<double>(keys.PackedBytes()) / (1 << 20);
        state.counters["raw_MiB"] = static_cast<double>(keys.RawBytes()) / (1 << 20);
        state.counters["ratio"] = static_cast<double>(keys.RawBytes()) / static_cast<double>(keys.PackedBytes());
    }
}
BENCHMARK(BM_BuildKeyframes)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Seek(benchmark::State& state) {
    replay::Theatre& theatre = Prepared();
    std::mt19937 pick(11);
    std::uniform_int_distribution<int> frame(2, kThirtyMinutes);
    std::vector<double> cpu, wall;
    Stopwatch watch;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            const int target = frame(pick);
            watch.Start();
            theatre.GoTo(target, kSteps);
            watch.Stop(cpu, wall);
        }
    }
    Report(state, cpu, wall);
    state.counters["interval"] = theatre.Keyframes().Interval();
}
BENCHMARK(BM_Seek)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StepBack(benchmark::State& state) {
    replay::Theatre& theatre = Prepared();
    std::mt19937 pick(12);
    std::uniform_int_distribution<int> frame(kThirtyMinutes / 10, kThirtyMinutes);
    std::vector<double> cpu, wall;
    Stopwatch watch;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            theatre.GoTo(frame(pick), kSteps);
            for (int i = 0; i < 60; ++i) {
                watch.Start();
                theatre.GoTo(replay::ShownReplayFrame() - 1, kSteps);
                watch.Stop(cpu, wall);
            }
        }
    }
    Report(state, cpu, wall);
}
BENCHMARK(BM_StepBack)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeepCostPerFrame(benchmark::State& state) {
    replay::Theatre& theatre = Prepared();
    constexpr int kFrames = 3 * replay::kKeyframeInterval;
    std::vector<double> watchedCpu, watchedWall, bareCpu, bareWall;
    Stopwatch watch;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            // Watching: each frame as a playing pass runs it, with new keyframes to keep.
            StartBattleReplay();
            theatre.GoTo(1, kSteps);
            watch.Start();
            for (int i = 0; i < kFrames; ++i) theatre.RunPass(kSteps);
            watch.Stop(watchedCpu, watchedWall, kFrames);
            // The same frames without the theatre.
            StartBattleReplay();
            watch.Start();
            for (int i = 0; i < kFrames; ++i) BattleStep();
            watch.Stop(bareCpu, bareWall, kFrames);
        }
    }
    std::vector<double> extraCpu(watchedCpu.size()), extraWall(watchedWall.size());
    for (size_t i = 0; i < extraCpu.size(); ++i) {
        extraCpu[i] = watchedCpu[i] - bareCpu[i];
        extraWall[i] = watchedWall[i] - bareWall[i];
    }
    Report(state, extraCpu, extraWall);
    state.counters["step_median_ms"] = Median(bareCpu);
}
BENCHMARK(BM_KeepCostPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
