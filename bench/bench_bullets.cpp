// Logic cost of the bullet banks and the effect pool.
//
// BM_DensestBossFrame: both bosses' eight shooters with full 1000-slot banks:
// every bullet takes the motion step (centre and box) and the edge test, and
// each shooter then tries to spawn a volley of 24 bullets through
// FindFreeBullet (a full bank scans all 1000 slots and drops the bullet).
// One iteration is one frame. The two parts are also measured alone:
// BM_BossBulletMotion (motion and edge test of 8000 bullets that stay in the
// field) and BM_FindFreeBulletFullBank (one volley of 24 searches
// in a full bank).
//
// BM_StepEffectsFullPool: StepEffects over all 512 slots in use, the kinds
// mixed in slot order. One iteration is one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bullet/bullet.h"
#include "bullet/effect.h"
#include "core/random_draws.h"
#include "platform/platform.h"
#include "player/player.h"

namespace {

using namespace vm;

constexpr int kShootersPerFrame = 2 * kBossShooters;
constexpr int kVolley = 24;

struct Bosses {
    BossShooter shooters[kShootersPerFrame];
};

void SpawnInField(Bullet& b) {
    PlaceBullet(b, 40 + plat::GetRand(560), 40 + plat::GetRand(360), 12, 12);
    b.heading = DrawHeading();
    b.angle = b.heading;
    b.polarSpeed = 1 + plat::GetRand(300) / 100.0;
    b.scale = 1;
    b.cullWindow = 100000;
}

void BM_DensestBossFrame(benchmark::State& state) {
    plat::SRand(7);
    auto bosses = std::make_unique<Bosses>();
    for (BossShooter& s : bosses->shooters) {
        s.state = 1;
        s.duration = 1 << 30;
        for (Bullet& b : s.bullets) SpawnInField(b);
    }
    for (auto _ : state) {
        for (BossShooter& s : bosses->shooters) {
            StepBossShooterBullets(s, false);
            for (int i = 0; i < kVolley; ++i) {
                const int slot = FindFreeSlot(s.bullets);
                if (slot < 0) continue;
                SpawnInField(s.bullets[slot]);
            }
            FinishBossShooterFrame(s);
        }
        benchmark::DoNotOptimize(bosses->shooters[0].bullets[0].x);
        benchmark::ClobberMemory();
    }
    int active = 0;
    for (const BossShooter& s : bosses->shooters)
        for (const Bullet& b : s.bullets) active += b.active;
    state.counters["activeBullets"] = active;
}
BENCHMARK(BM_DensestBossFrame);

void BM_BossBulletMotion(benchmark::State& state) {
    plat::SRand(7);
    auto bosses = std::make_unique<Bosses>();
    for (BossShooter& s : bosses->shooters) {
        s.state = 1;
        for (Bullet& b : s.bullets) {
            SpawnInField(b);
            b.polarSpeed = 0;  // the full step is computed, the bullet stays put
        }
    }
    for (auto _ : state) {
        for (BossShooter& s : bosses->shooters) StepBossShooterBullets(s, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BossBulletMotion);

void BM_FindFreeBulletFullBank(benchmark::State& state) {
    auto shooter = std::make_unique<BossShooter>();
    for (Bullet& b : shooter->bullets) b.active = 1;
    for (auto _ : state) {
        for (int i = 0; i < kVolley; ++i) benchmark::DoNotOptimize(FindFreeSlot(shooter->bullets));
    }
}
BENCHMARK(BM_FindFreeBulletFullBank);

void BM_StepEffectsFullPool(benchmark::State& state) {
    plat::SRand(7);
    ClearEffects();
    // Charging players keep the player-following kinds alive.
    g_players[0].charge = 30;
    g_players[1].charge = 30;
    for (int i = 0; i < kEffectSlots; ++i) {
        Effect e{};
        e.kind = i % kEffectKinds;
        e.lifetime = -1;
        e.scale = 1;
        e.blendKind = 1;
        e.blendParam = 100;
        e.x = 320;
        e.y = 240;
        e.polarSpeed = 0.5;
        e.heading = i * 0.1;
        SpawnEffect(e);
    }
    for (auto _ : state) {
        StepEffects();
        benchmark::ClobberMemory();
    }
    state.counters["activeEffects"] = CountActiveEffects();
    ClearEffects();
}
BENCHMARK(BM_StepEffectsFullPool);

}  // namespace

BENCHMARK_MAIN();
