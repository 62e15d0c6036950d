// Boss attack patterns of stage 5: the ring that follows the boss (12), the
// falling bursts (13, 14) and the four-armed wheel (28).
#include <cmath>

#include "assets/sound.h"
#include "boss/attack.h"
#include "boss/attacks_stages4_7.h"
#include "bullet/random_util.h"
#include "platform/platform.h"

namespace vm {

using namespace pattern_util;

namespace {

constexpr int kSeFollowRing = 33;     // "dat/se/b5hsb.wav"
constexpr int kSeWheel = 35;          // "dat/se/b5hsk.wav"
constexpr int kSeFallingBursts = 36;  // 36..39, "dat/se/b5hss1.wav".."b5hss4.wav"

constexpr double kSlowWheelStep = 0.052359877166666666;  // PI / 60

}  // namespace

// 12: a ring that opens to a radius of 100 in 60 frames, then rides along
// with the boss, flickering, until the attack ends.
void AttackFollowRing(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{6, 9, 2, 50, 0.05, 10, 2, 0};
    static constexpr BossBulletLook kShot{5, 0, 1, 100, 0.05, 10, 1, 0};
    BossShooter* s = OwnShooter(boss, i, 12);
    if (s == nullptr) return;
    if (s->counter == 0) {
        RequestSe(kSeFollowRing);
        for (int n = 0; n < 20; ++n) SpawnBossBullet(*s, boss.x, boss.y, n * kTenthTurn, 0, kHalo);
        for (int n = 0; n < 20; ++n) SpawnColoured(*s, boss.x, boss.y, n * kTenthTurn, 0, kShot, 5);
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode != 1 && b.mode != 2) return;
        if (b.age < 60) {
            b.polarSpeed = 1.6666666666666667;
            b.scale += b.mode == 1 ? 0.0033333333333333335 : 0.0028333333333333335;
        } else if (b.mode == 1) {
            b.polarSpeed = 0;
            b.blendParam = 100 + plat::GetRand(50);
            b.scale = 0.3 + plat::GetRand(10000) * 0.08 / 10000 - 0.04;
            FollowBoss(b, boss);
        } else {
            b.blendParam = 80;
            b.polarSpeed = 0;
            FollowBoss(b, boss);
        }
    });
}

namespace {

// 13 and 14: bullets scattered around the boss speed up along one vertical
// direction; at age 60 those in even slots burst into a slow child.
struct FallingBurstRow {
    int pattern;
    double angle;  // direction of the falling bullets
};
constexpr FallingBurstRow kBurstsDown{13, PI / 2};
constexpr FallingBurstRow kBurstsUp{14, -PI / 2};

void FallingBursts(BossRecord& boss, int i, const FallingBurstRow& row) {
    static constexpr BossBulletLook kParent{2, 0, 1, 255, 1.0, 10, 5};
    static constexpr BossBulletLook kChild{2, 0, 1, 255, 0.5, 6, 6};
    BossShooter* s = OwnShooter(boss, i, row.pattern);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c < 600) {
        if (c % 10 == 0) RequestSe(kSeFallingBursts + plat::GetRand(3));
        if (c % 3 == 0 && s->flag == 0) {
            SpawnDrawn(*s, boss.x, boss.y, row.angle, 1, kParent, [&](Bullet& b) {
                const double dir = RandomSymmetric(6.28318526);
                const double r = RandomSymmetric(50);
                b.x = boss.x + r * std::cos(dir);
                b.y = boss.y + r * std::sin(dir);
                CentreBulletBox(b);
                b.colour = plat::GetRand(9);
            });
        }
    }
    ForEachActive(*s, [&](Bullet& b, int slot) {
        if (b.mode != 5) return;
        if (b.age < 60) {
            b.polarSpeed += 0.08333333333333333;
        } else if (b.age == 60 && slot % 2 == 0) {
            SpawnDrawn(*s, b.x, b.y, 0, 1, kChild, [](Bullet& child) {
                child.colour = plat::GetRand(9);
                PointAt(child, RandomSymmetric(6.28318526));
            });
            b.active = 0;
        }
    });
}

}  // namespace

void AttackFallingBurstsDown(BossRecord& boss, int i) {
    FallingBursts(boss, i, kBurstsDown);
}

void AttackFallingBurstsUp(BossRecord& boss, int i) {
    FallingBursts(boss, i, kBurstsUp);
}

// 28: four arms of ten bullets fly out to radii 50..194 in 60 frames and then
// wheel around where they were spawned, the outer ones slower; late in the
// attack the outermost bullet of each arm fires along its heading.
void AttackWheel(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{6, 9, 2, 50, 0.1, 10, 2, 0};
    static constexpr BossBulletLook kSpoke{5, 0, 1, 255, 0.15, 10, 1, 0};
    static constexpr BossBulletLook kShot{1, 0, 1, 255, 1.0, 10, 10, 0};
    BossShooter* s = OwnShooter(boss, i, 28);
    if (s == nullptr) return;
    if (s->counter == 0) {
        RequestSe(kSeWheel);
        for (int q = 0; q < 4; ++q) {
            const double a = q * 1.570796315 + 0.7853981575;
            for (int half = 0; half < 2; ++half) {
                for (int j = 0; j < 10; ++j) {
                    const double speed = j * 0.26666666666666666 + 0.8333333333333334;
                    Bullet* b = half == 0 ? SpawnBossBullet(*s, boss.x, boss.y, a, speed, kHalo)
                                          : SpawnColoured(*s, boss.x, boss.y, a, speed, kSpoke, 5);
                    if (b == nullptr) continue;
                    b->workInt = j;
                    b->workReal = 50 + 16 * j;  // the orbit radius
                }
            }
        }
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode == 1 || b.mode == 2) {
            if (b.age == 60) {
                b.polarSpeed = 0;
                b.blendParam = b.mode == 1 ? 100 + plat::GetRand(50) : 80;
            } else if (b.age >= 61) {
                // Move along the circle of radius workReal: the chord from
                // the current heading to the next.
                const double step = b.age < 180 ? 6.28318526 / (b.workInt + 120) : kSlowWheelStep;
                const double next = b.heading + step;
                b.vx = (std::cos(next) - std::cos(b.heading)) * b.workReal;
                b.vy = (std::sin(next) - std::sin(b.heading)) * b.workReal;
                b.heading = next;
            }
            if (b.mode == 1 && b.workInt == 9 && b.age > 839 && b.age % 7 == 0) {
                SpawnColoured(*s, b.x, b.y, b.heading, 3, kShot, 5);
            }
        }
        b.vx += boss.vx;
        b.vy += boss.vy;
    });
}

}  // namespace vm
