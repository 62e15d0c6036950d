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
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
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
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            const int target = frame(pick);
            const auto t0 = Clock::now();
            theatre.GoTo(target, kSteps);
            ms.push_back(Ms(Clock::now() - t0));
        }
    }
    Report(state, ms);
}
BENCHMARK(BM_Seek)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StepBack(benchmark::State& state) {
    replay::Theatre& theatre = Prepared();
    std::mt19937 pick(12);
    std::uniform_int_distribution<int> frame(kThirtyMinutes / 10, kThirtyMinutes);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            theatre.GoTo(frame(pick), kSteps);
            for (int i = 0; i < 60; ++i) {
                const auto t0 = Clock::now();
                theatre.GoTo(replay::ShownReplayFrame() - 1, kSteps);
                ms.push_back(Ms(Clock::now() - t0));
            }
        }
    }
    Report(state, ms);
}
BENCHMARK(BM_StepBack)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeepCostPerFrame(benchmark::State& state) {
    replay::Theatre& theatre = Prepared();
    constexpr int kFrames = 3 * replay::kKeyframeInterval;
    std::vector<double> watched, bare;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            // Watching: each frame as a playing pass runs it, with new keyframes to keep.
            StartBattleReplay();
            theatre.GoTo(1, kSteps);
            auto t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i) theatre.RunPass(kSteps);
            watched.push_back(Ms(Clock::now() - t0) / kFrames);
            // The same frames without the theatre.
            StartBattleReplay();
            t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i) BattleStep();
            bare.push_back(Ms(Clock::now() - t0) / kFrames);
        }
    }
    std::vector<double> extra(watched.size());
    for (size_t i = 0; i < extra.size(); ++i) extra[i] = watched[i] - bare[i];
    Report(state, extra);
    std::sort(bare.begin(), bare.end());
    state.counters["step_median_ms"] = bare[bare.size() / 2];
}
BENCHMARK(BM_KeepCostPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
