// Boss attack patterns of the extra stage: the double ring (31), the homing
// stars (32) and the fountain (33).
#include "assets/sound.h"
#include "boss/attack.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

// 31: two rings of twenty, 10 frames apart, each bullet speeding up from 1 to
// 13 over its first 60 frames.
void AttackDoubleRing(BossRecord& boss, int i) {
    static constexpr BossBulletLook kShot{.graphic = 2,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 10,
                                          .mode = 2,
                                          .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 31);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0) RequestSe(se::BossB7ks);
    if ((c == 0 || c == 10) && s->flag == 0) {
        for (int n = 0; n < 20; ++n) SpawnColoured(*s, boss.x, boss.y, n * kTwentiethTurn, 1, kShot, 8);
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode == 2 && b.age < 60) b.polarSpeed += 0.2;
    });
}

// 32: a spinning star with its halo, aimed at the player and homing for 600
// frames. The turn is a tenth of the plain angle difference, so a target
// across the +-PI seam is approached the long way around.
void AttackHomingStars(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{.graphic = 6,
                                          .colour = 9,
                                          .blendKind = 2,
                                          .blendParam = 55,
                                          .scale = 0.3,
                                          .box = 0,
                                          .mode = 4,
                                          .cullWindow = 0};
    static constexpr BossBulletLook kStar{.graphic = 5,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 0.3,
                                          .box = 10,
                                          .mode = 3,
                                          .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 32);
    if (s == nullptr) return;
    if (s->counter == 0 && s->flag == 0) {
        const double a = AimAtTarget(boss.x, boss.y);
        SpawnBossBullet(*s, boss.x, boss.y, a, 1, kHalo);
        SpawnColoured(*s, boss.x, boss.y, a, 1, kStar, 8);
        RequestSe(se::BossB7kh);
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode == 3) {
            b.blendParam = 200 + plat::GetRand(55);
            b.angle += kSpinStep;
        }
        if ((b.mode == 3 || b.mode == 4) && b.age < 600) {
            b.heading += (AimAtTarget(b.x, b.y) - b.heading) / 10;
        }
    });
}

// 33: a fountain of big bullets thrown upward that fall back under gravity;
// they are kept off the field until the attack ends.
void AttackFountain(BossRecord& boss, int i) {
    static constexpr BossBulletLook kShot{.graphic = 3,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 40,
                                          .mode = 0,
                                          .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 33);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c < 300) {
        if (c % 10 == 0) RequestSe(se::BossB1s);
        if (c % 4 == 0 && s->flag == 0) {
            SpawnBossBullet(*s, boss.x, boss.y, 0, 0, kShot, [](Bullet& b) {
                b.colour = plat::GetRand(8);
                b.vx = DrawSymmetric(10);
                b.vy = DrawSymmetric(2) - 8;
            });
        }
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode == 0) b.vy += 0.1;
    });
}

}  // namespace vm
