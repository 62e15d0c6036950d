// Logic cost of the densest boss frame, against a bare loop over the same
// bullet slots.
//
// BM_DensestBossFrameLogic: both bosses fighting, all eight shooters running
// with every one of their 1000 slots alive; one iteration is the boss part of
// a battle frame in its order (behaviours, boxes, shots against both bosses,
// the attack step, the box pass, defeats), then both players' hit tests
// against all 8000 bullets and the two bodies, then the effect step. The
// shooters run pattern 30, which has no routine, so the measure is the
// framework and the banks whatever the patterns cost; the bullets stand
// still (the full motion step is still computed) so the banks stay full and
// clear of the players, who survive every frame.
//
// BM_BareLoopOver8000Slots: the same 8000 slots, each moved by its velocity
// and tested against one box, with nothing else: the floor for any frame
// that touches every bullet once.
#include <benchmark/benchmark.h>

#include "densest_battle.h"

#include "boss/attack.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"
#include "core/world.h"
#include "platform/platform.h"
#include "player/hits.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace {

using namespace vm;
using namespace vm::bench;

void BM_DensestBossFrameLogic(benchmark::State& state) {
    FillBosses();
    for (auto _ : state) {
        StepBosses();
        PlayerHitTest(g_players[0]);
        PlayerHitTest(g_players[1]);
        StepEffects();
        benchmark::ClobberMemory();
    }
    state.counters["liveBossBullets"] = CountBossBullets(g_bosses[0]) + CountBossBullets(g_bosses[1]);
    state.counters["playersHit"] = (g_players[0].lifeState != 1) + (g_players[1].lifeState != 1);
    ClearBosses();
    ClearEffects();
}
BENCHMARK(BM_DensestBossFrameLogic)->Unit(benchmark::kMicrosecond);

// The same frame with the shooters running the heaviest patterns (see
// FillBossesWithPatterns).
void BM_DensestBossFrameLogicWithPatterns(benchmark::State& state) {
    FillBossesWithPatterns();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 256 == 0) {
            state.PauseTiming();
            FillBossesWithPatterns();
            state.ResumeTiming();
        }
        StepBosses();
        PlayerHitTest(g_players[0]);
        PlayerHitTest(g_players[1]);
        StepEffects();
        benchmark::ClobberMemory();
    }
    state.counters["liveBossBullets"] = CountBossBullets(g_bosses[0]) + CountBossBullets(g_bosses[1]);
    ClearBosses();
    ClearEffects();
}
BENCHMARK(BM_DensestBossFrameLogicWithPatterns)->Unit(benchmark::kMicrosecond);

void BM_BareLoopOver8000Slots(benchmark::State& state) {
    FillBosses();
    const PlayerRecord& p = g_players[0];
    for (auto _ : state) {
        int touching = 0;
        for (BossRecord& boss : g_bosses) {
            for (BossShooter& s : boss.shooters) {
                for (Bullet& b : s.bullets) {
                    if (!b.active) continue;
                    StepBullet(b);
                    touching +=
                        BoxesTouch(p.hitX1, p.hitY1, p.hitX2, p.hitY2, b.boxX1, b.boxY1, b.boxX2, b.boxY2);
                }
            }
        }
        benchmark::DoNotOptimize(touching);
        benchmark::ClobberMemory();
    }
    ClearBosses();
    ClearEffects();
}
BENCHMARK(BM_BareLoopOver8000Slots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
