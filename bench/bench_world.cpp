// The world as a value at the densest battle: both bosses' eight banks full,
// the effect pool full, both players, and the largest stage map loaded (the
// terrain stays in the world during a battle).
//
// BM_SaveWorld / BM_RestoreWorld: one copy out and back.
// BM_WorldChecksum: the checksum of a saved world.
// BM_Rollback8: what online play does on the worst frame: restore the world
// of 8 frames back, run those 8 battle frames again, and take the checksum.
// BM_Rollback8SavingEachFrame: the same, saving the world after each re-run
// frame as a rollback keeps every frame it may go back to.
#include <benchmark/benchmark.h>

#include "core/world.h"
#include "densest_battle.h"
#include "stage/terrain.h"

namespace {

using namespace vm;
using namespace vm::bench;

// The largest of the shipped maps.
constexpr int kTallestMapStage = 2;

void FillWorld() {
    FillBossesWithPatterns();
    plat::SetDatDir(VALTMIRE_DAT);
    ReadBlockMap(kTallestMapStage);
    for (Effect& e : g_effects) {
        e = AdditiveEffect(3, 1, 0, -1, 200, 1.0);
        e.active = 1;
        e.x = 320;
        e.y = 240;
    }
}

void Report(benchmark::State& state, const WorldSnapshot& saved) {
    state.counters["bytes"] = static_cast<double>(saved.Size());
    state.counters["terrainRows"] = g_blockMap.rowsWritten;
}

void BM_SaveWorld(benchmark::State& state) {
    FillWorld();
    WorldSnapshot saved;
    SaveWorld(saved);
    for (auto _ : state) {
        SaveWorld(saved);
        benchmark::ClobberMemory();
    }
    Report(state, saved);
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMicrosecond);

void BM_RestoreWorld(benchmark::State& state) {
    FillWorld();
    WorldSnapshot saved;
    SaveWorld(saved);
    for (auto _ : state) {
        RestoreWorld(saved);
        benchmark::ClobberMemory();
    }
    Report(state, saved);
}
BENCHMARK(BM_RestoreWorld)->Unit(benchmark::kMicrosecond);

void BM_WorldChecksum(benchmark::State& state) {
    FillWorld();
    WorldSnapshot saved;
    SaveWorld(saved);
    for (auto _ : state) benchmark::DoNotOptimize(WorldChecksum(saved));
    Report(state, saved);
}
BENCHMARK(BM_WorldChecksum)->Unit(benchmark::kMicrosecond);

void Rollback(benchmark::State& state, bool saveEachFrame) {
    FillWorld();
    WorldSnapshot back;
    SaveWorld(back);
    WorldSnapshot frames[8];
    for (auto _ : state) {
        RestoreWorld(back);
        for (WorldSnapshot& f : frames) {
            DensestBattleFrame();
            if (saveEachFrame) SaveWorld(f);
        }
        benchmark::DoNotOptimize(WorldChecksum());
    }
    Report(state, back);
}

void BM_Rollback8(benchmark::State& state) {
    Rollback(state, false);
}
BENCHMARK(BM_Rollback8)->Unit(benchmark::kMicrosecond);

void BM_Rollback8SavingEachFrame(benchmark::State& state) {
    Rollback(state, true);
}
BENCHMARK(BM_Rollback8SavingEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
