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

#include "boss/attack.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "bullet/random_util.h"
#include "core/world.h"
#include "platform/platform.h"
#include "player/hits.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace {

using namespace vm;

// A pattern index with no routine: the attack step only runs the bank.
constexpr int kBankOnlyPattern = 30;

void FillBosses() {
    ResetWorld();
    plat::SRand(7);
    for (int i = 0; i < kBosses; ++i) {
        BossRecord& boss = g_bosses[i];
        boss.state = kBossFighting;
        boss.slot = i;
        boss.hp = 1000000;
        boss.brightness = 255;
        boss.drawScale = 1;
        boss.behaviour = 4 + i;
        boss.x = 600 - 500 * i;
        boss.y = 100;
        boss.width = 40;
        boss.height = 40;
        boss.boxX1 = boss.x - 20;
        boss.boxY1 = boss.y - 20;
        boss.boxX2 = boss.x + 20;
        boss.boxY2 = boss.y + 20;
        for (BossShooter& s : boss.shooters) {
            s.state = 1;
            s.pattern = kBankOnlyPattern;
            s.duration = 1 << 30;
            for (Bullet& b : s.bullets) {
                PlaceBullet(b, 40 + plat::GetRand(560), 40 + plat::GetRand(340), 12, 12);
                b.heading = RandomAngle();
                b.angle = b.heading;
                b.polarSpeed = 0;
                b.scale = 1;
                b.cullWindow = 100;
            }
        }
    }
    // Both players playing below the bullets, each with a full volley of shots
    // in flight that miss the bosses.
    for (int p = 0; p < 2; ++p) {
        InitPlayer(g_players[p], p, 440);
        g_players[p].x = 200 + 200 * p;
        RecomputeHitBox(g_players[p]);
        for (PlayerShot& s : g_players[p].shots) {
            s.active = 1;
            s.x = 320;
            s.y = 460;
            s.boxX1 = 310;
            s.boxY1 = 455;
            s.boxX2 = 330;
            s.boxY2 = 465;
        }
    }
}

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

// The same frame with the shooters running real patterns whose per-frame
// passes do the most work per bullet: the wheel's orbit (trigonometry for
// every slot), the homing stars (atan2 and a random draw), the ring that rides
// with its boss (two random draws), the curving pairs and the flickering fans.
// Every bank is full of that pattern's own bullets, never culled; the banks
// are refilled every 256 frames so that the homing and orbits never settle.
struct PatternFill {
    int pattern;
    int mode;
};
constexpr PatternFill kHeavyPatterns[kBosses][kBossShooters] = {
    {{28, 1}, {32, 3}, {12, 1}, {17, 0}},
    {{28, 2}, {32, 4}, {12, 2}, {26, 11}},
};

void FillBossesWithPatterns() {
    FillBosses();
    for (int i = 0; i < kBosses; ++i) {
        g_bosses[i].y = 200;  // above the middle: the curving pairs turn every frame
        for (int k = 0; k < kBossShooters; ++k) {
            BossShooter& s = g_bosses[i].shooters[k];
            s.pattern = kHeavyPatterns[i][k].pattern;
            s.counter = 1;
            s.flag = 1;
            for (Bullet& b : s.bullets) {
                b.mode = kHeavyPatterns[i][k].mode;
                b.age = 100;
                b.cullWindow = 0;
                b.workInt = 5;
                b.workReal = 80;
                b.blendKind = 1;
                b.blendParam = 200;
            }
        }
    }
}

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
