// The autopilot's planning cost at the densest boss frame: both bosses
// fighting with all eight shooters full (8000 live bullets spread over the
// field, each moving), players in the middle of them.
//
// BM_AutopilotObserve: gathering every hostile box into the grid, once per frame.
// BM_AutopilotChooseOnePlayer: one player's choice after that.
// BM_AutopilotFrameTwoPlayers: a whole frame of the bot with two players.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "autopilot/planner.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/item.h"
#include "core/world.h"
#include "enemy/enemy.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace {

using namespace vm;

uint32_t g_seed = 7;
double Random01() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<double>(g_seed >> 8) / static_cast<double>(1u << 24);
}

void FillField() {
    ResetWorld();
    for (int i = 0; i < kBosses; ++i) {
        BossRecord& boss = g_bosses[i];
        boss.state = kBossFighting;
        boss.hp = 1000000;
        boss.x = 560;
        boss.y = 120 + 200 * i;
        boss.boxX1 = boss.x - 20;
        boss.boxY1 = boss.y - 20;
        boss.boxX2 = boss.x + 20;
        boss.boxY2 = boss.y + 20;
        for (BossShooter& s : boss.shooters) {
            s.state = 1;
            for (Bullet& b : s.bullets) {
                PlaceBullet(b, -40 + 720 * Random01(), -40 + 560 * Random01(), 8, 8);
                b.heading = 2 * 3.14159265358979 * Random01();
                b.polarSpeed = 1 + 4 * Random01();
            }
        }
    }
    for (int p = 0; p < 2; ++p) {
        InitPlayer(g_players[p], p, 160 + 160 * p);
        g_players[p].x = 240;
        RecomputeHitBox(g_players[p]);
    }
}

void BM_AutopilotObserve(benchmark::State& state) {
    FillField();
    autopilot::Planner planner(1);
    for (auto _ : state) {
        planner.Observe();
        benchmark::DoNotOptimize(planner.BoxCount());
    }
}
BENCHMARK(BM_AutopilotObserve)->Unit(benchmark::kMicrosecond);

void BM_AutopilotChooseOnePlayer(benchmark::State& state) {
    FillField();
    autopilot::Planner planner(1);
    planner.Observe();
    bool shot = false;
    for (auto _ : state) {
        const autopilot::Choice c = planner.Choose(g_players[0], shot);
        shot = c.shot;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_AutopilotChooseOnePlayer)->Unit(benchmark::kMicrosecond);

void BM_AutopilotFrameTwoPlayers(benchmark::State& state) {
    FillField();
    autopilot::Planner planner(1);
    bool shot[2] = {false, false};
    for (auto _ : state) {
        planner.Observe();
        for (int p = 0; p < 2; ++p) {
            const autopilot::Choice c = planner.Choose(g_players[p], shot[p]);
            shot[p] = c.shot;
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_AutopilotFrameTwoPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
