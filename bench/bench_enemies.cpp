// Logic cost of the enemy step of a stage frame.
//
// BM_FullEnemyFrame: all 64 enemy slots alive, their movement patterns
// spread over the 73 entries, every shooter running with all 10 bullets in
// flight (so each volley scans a full bank), and both players with every
// main, option and charged shot active but clear of the enemies (so each of
// the 64 hit tests checks all 94 shots). One iteration is one stage frame's
// enemy step: spawn, move, boxes, hits, deaths, shooters. Each enemy is put
// back at its place before the step so that none leaves the field.
#include <benchmark/benchmark.h>

#include "core/world.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"

namespace {

using namespace vm;

void FillField() {
    ResetWorld();
    g_game.stageFrame = 1;
    g_game.stageLength = 1000000;
    for (int i = 0; i < kEnemySlots; ++i) {
        EnemyRecord& e = g_enemies[i];
        e.alive = 1;
        e.slot = i;
        e.scale = 1;
        e.hitPoints = 1000000;
        e.movePattern = i % kMovePatterns;
        e.x = 100 + (i % 8) * 60;
        e.y = 60 + (i / 8) * 45;
        e.width = e.height = 24;
        e.shooter.state = 1;
        e.shooter.pattern = i % kShotPatterns;
        for (Bullet& b : e.shooter.bullets) {
            PlaceBullet(b, e.x, e.y, 10, 10);
            b.vx = b.vy = b.polarSpeed = 0;
        }
    }
    for (PlayerRecord& p : g_players) {
        p.lifeState = 1;
        p.x = 20;
        p.y = 240;
        auto park = [](PlayerShot& s) {
            s.active = 1;
            s.damage = 1;
            s.boxX1 = -100;
            s.boxY1 = -100;
            s.boxX2 = -90;
            s.boxY2 = -90;
        };
        for (PlayerShot& s : p.shots) park(s);
        for (PlayerShot& s : p.optionShots) park(s);
        park(p.chargedShot);
    }
}

void BM_FullEnemyFrame(benchmark::State& state) {
    FillField();
    plat::SRand(1);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kEnemySlots; ++i) {
            EnemyRecord& e = g_enemies[i];
            e.x = 100 + (i % 8) * 60;
            e.y = 60 + (i / 8) * 45;
            e.age = frame % 300;
            e.boxX1 = e.x - 12;
            e.boxY1 = e.y - 12;
            e.boxX2 = e.x + 12;
            e.boxY2 = e.y + 12;
        }
        StepEnemies();
        benchmark::DoNotOptimize(g_enemies);
        ++frame;
    }
}
BENCHMARK(BM_FullEnemyFrame);

}  // namespace

BENCHMARK_MAIN();
