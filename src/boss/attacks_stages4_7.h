// Shared steps of the boss attack patterns of stages 4 to 6 and the extra
// stage (attacks_stage4.cpp .. attacks_extra.cpp): the pass over a bank and
// the spawns that draw random values.
#pragma once

#include "boss/attack.h"
#include "bullet/effect.h"
#include "bullet/random_util.h"
#include "platform/platform.h"

namespace vm::pattern_util {

// Angle steps as the game computes them from its PI.
constexpr double kTenthTurn = PI / 10;
constexpr double kSpinStep = PI / 30;

// Visits every active slot in index order as f(bullet, slot). A bullet
// spawned during the pass into a later slot is visited too.
template <typename F>
inline void ForEachActive(BossShooter& s, F&& f) {
    for (int k = 0; k < kBossShooterSlots; ++k) {
        Bullet& b = s.bullets[k];
        if (b.active != 0) f(b, k);
    }
}

inline void PointAt(Bullet& b, double a) {
    b.heading = a;
    b.angle = a;
}

// A spawn whose random values are drawn only once the bullet has a slot, in
// the order of the fill: `draw` sets them on the filled bullet, and the
// spawn flash, when the look asks for one, comes after them.
template <typename Draw>
inline Bullet* SpawnDrawn(BossShooter& s, double x, double y, double angle, double speed, BossBulletLook look,
                          Draw&& draw) {
    const bool flash = look.flash;
    look.flash = false;
    Bullet* b = SpawnBossBullet(s, x, y, angle, speed, look);
    if (b == nullptr) return nullptr;
    draw(*b);
    if (flash) SpawnBulletFlash(b->x, b->y);
    return b;
}

// A spawn whose colour is drawn from 0..maxColour.
inline Bullet* SpawnColoured(BossShooter& s, double x, double y, double angle, double speed,
                             const BossBulletLook& look, int maxColour) {
    return SpawnDrawn(s, x, y, angle, speed, look,
                      [maxColour](Bullet& b) { b.colour = plat::GetRand(maxColour); });
}

inline void FollowBoss(Bullet& b, const BossRecord& boss) {
    b.vx = boss.vx;
    b.vy = boss.vy;
}

}  // namespace vm::pattern_util
