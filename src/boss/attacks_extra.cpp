// Boss attack patterns of the extra stage: the double ring (31), the homing
// stars (32) and the fountain (33).
#include "assets/sound.h"
#include "boss/attack.h"
#include "boss/attacks_stages4_7.h"
#include "bullet/random_util.h"
#include "platform/platform.h"

namespace vm {

using namespace pattern_util;

namespace {

constexpr int kSeFountain = 10;     // "dat/se/b1s.wav"
constexpr int kSeHomingStars = 44;  // "dat/se/b7kh.wav"
constexpr int kSeDoubleRing = 45;   // "dat/se/b7ks.wav"

}  // namespace

// 31: two rings of twenty, 10 frames apart, each bullet speeding up from 1 to
// 13 over its first 60 frames.
void AttackDoubleRing(BossRecord& boss, int i) {
    static constexpr BossBulletLook kShot{2, 0, 1, 255, 1.0, 10, 2, 0};
    BossShooter* s = OwnShooter(boss, i, 31);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0) RequestSe(kSeDoubleRing);
    if ((c == 0 || c == 10) && s->flag == 0) {
        for (int n = 0; n < 20; ++n) SpawnColoured(*s, boss.x, boss.y, n * kTenthTurn, 1, kShot, 8);
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode == 2 && b.age < 60) b.polarSpeed += 0.2;
    });
}

// 32: a spinning star with its halo, aimed at the player and homing for 600
// frames. The turn is a tenth of the plain angle difference, so a target
// across the +-PI seam is approached the long way around.
void AttackHomingStars(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{6, 9, 2, 55, 0.3, 0, 4, 0};
    static constexpr BossBulletLook kStar{5, 0, 1, 255, 0.3, 10, 3, 0};
    BossShooter* s = OwnShooter(boss, i, 32);
    if (s == nullptr) return;
    if (s->counter == 0 && s->flag == 0) {
        const double a = AimAtTarget(boss.x, boss.y);
        SpawnBossBullet(*s, boss.x, boss.y, a, 1, kHalo);
        SpawnColoured(*s, boss.x, boss.y, a, 1, kStar, 8);
        RequestSe(kSeHomingStars);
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
    static constexpr BossBulletLook kShot{3, 0, 1, 255, 1.0, 40, 0, 0};
    BossShooter* s = OwnShooter(boss, i, 33);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c < 300) {
        if (c % 10 == 0) RequestSe(kSeFountain);
        if (c % 4 == 0 && s->flag == 0) {
            SpawnDrawn(*s, boss.x, boss.y, 0, 0, kShot, [](Bullet& b) {
                b.colour = plat::GetRand(8);
                b.vx = RandomSymmetric(10);
                b.vy = RandomSymmetric(2) - 8;
            });
        }
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode == 0) b.vy += 0.1;
    });
}

}  // namespace vm
