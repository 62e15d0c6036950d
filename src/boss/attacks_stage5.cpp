// Boss attack patterns of stage 5: the ring that follows the boss (12), the
// falling bursts (13, 14) and the four-armed wheel (28).
#include <cmath>

#include "assets/sound.h"
#include "boss/attack.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

namespace {

// A step of PI / 60 per frame makes one full turn in 120 frames.
constexpr double kSlowWheelStep = PI / 60;

}  // namespace

// 12: a ring that opens to a radius of 100 in 60 frames, then rides along
// with the boss, flickering, until the attack ends.
void AttackFollowRing(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{.graphic = 6,
                                          .colour = 9,
                                          .blendKind = 2,
                                          .blendParam = 50,
                                          .scale = 0.05,
                                          .box = 10,
                                          .mode = 2,
                                          .cullWindow = 0};
    static constexpr BossBulletLook kShot{.graphic = 5,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 100,
                                          .scale = 0.05,
                                          .box = 10,
                                          .mode = 1,
                                          .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 12);
    if (s == nullptr) return;
    // Spawned at speed 0 without a flag check; all outward motion comes from the polar speed set
    // in the loop.
    if (s->counter == 0) {
        RequestSe(se::BossB5hsb);
        for (int n = 0; n < 20; ++n) SpawnBossBullet(*s, boss.x, boss.y, n * kTwentiethTurn, 0, kHalo);
        for (int n = 0; n < 20; ++n) SpawnColoured(*s, boss.x, boss.y, n * kTwentiethTurn, 0, kShot, 5);
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode != 1 && b.mode != 2) return;
        if (b.age < 60) {
            // 5 / 3 per frame over 60 frames gives 100, the ring's radius.
            b.polarSpeed = 5.0 / 3;
            // Shots grow by 60 / 300 = 0.2 to a scale of 0.25, halos by 0.17 to 0.22.
            b.scale += b.mode == 1 ? 1.0 / 300 : 0.17 / 60;
        } else if (b.mode == 1) {
            b.polarSpeed = 0;
            b.blendParam = 100 + plat::GetRand(50);
            // The scale jitters around 0.3 by a span of 0.08 shifted down by half.
            b.scale = 0.3 + DrawSpan(0.08) - 0.04;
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
    static constexpr BossBulletLook kParent{
        .graphic = 2, .colour = 0, .blendKind = 1, .blendParam = 255, .scale = 1.0, .box = 10, .mode = 5};
    static constexpr BossBulletLook kChild{
        .graphic = 2, .colour = 0, .blendKind = 1, .blendParam = 255, .scale = 0.5, .box = 6, .mode = 6};
    BossShooter* s = OwnShooter(boss, i, row.pattern);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c < 600) {
        // Picks one of the sounds numbered from BossB5hss1 upward by adding a random offset to the
        // id.
        if (c % 10 == 0) RequestSe(se::BossB5hss1 + plat::GetRand(3));
        // Counters 0, 3, ..., 597 pass, so up to 200 parents.
        if (c % 3 == 0 && s->flag == 0) {
            // The callback replaces the spawn point with a random offset of up to
            // DrawSymmetric(50) from the boss, and a random colour.
            SpawnBossBullet(*s, boss.x, boss.y, row.angle, 1, kParent, [&](Bullet& b) {
                const double dir = DrawSymmetric(2 * PI);
                const double r = DrawSymmetric(50);
                b.x = boss.x + r * std::cos(dir);
                b.y = boss.y + r * std::sin(dir);
                b.colour = plat::GetRand(9);
            });
        }
    }
    ForEachActive(*s, [&](Bullet& b, int slot) {
        if (b.mode != 5) return;
        if (b.age < 60) {
            // Polar speed rises from 1 by 1 / 12 on each of ages 0 to 59, reaching 6.
            b.polarSpeed += 1.0 / 12;
        } else if (b.age == 60 && slot % 2 == 0) {
            SpawnBossBullet(*s, b.x, b.y, 0, 1, kChild, [](Bullet& child) {
                child.colour = plat::GetRand(9);
                PointAt(child, DrawSymmetric(2 * PI));
            });
            // The parent is removed after its child is spawned; mode 6 children are not touched by
            // the loop and keep speed 1.
            b.active = 0;
        }
    });
}

}  // namespace

// Pattern 13: bullets fall down.
void AttackFallingBurstsDown(BossRecord& boss, int i) {
    FallingBursts(boss, i, kBurstsDown);
}

// Pattern 14: bullets rise up.
void AttackFallingBurstsUp(BossRecord& boss, int i) {
    FallingBursts(boss, i, kBurstsUp);
}

// 28: four arms of ten bullets fly out to radii 50..194 in 60 frames and then
// wheel around where they were spawned, the outer ones slower; late in the
// attack the outermost bullet of each arm fires along its heading.
void AttackWheel(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{.graphic = 6,
                                          .colour = 9,
                                          .blendKind = 2,
                                          .blendParam = 50,
                                          .scale = 0.1,
                                          .box = 10,
                                          .mode = 2,
                                          .cullWindow = 0};
    // Spokes (mode 1) and halos (mode 2) wheel; shots (mode 10) only pick up the boss's velocity
    // in the loop.
    static constexpr BossBulletLook kSpoke{.graphic = 5,
                                           .colour = 0,
                                           .blendKind = 1,
                                           .blendParam = 255,
                                           .scale = 0.15,
                                           .box = 10,
                                           .mode = 1,
                                           .cullWindow = 0};
    static constexpr BossBulletLook kShot{.graphic = 1,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 10,
                                          .mode = 10,
                                          .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 28);
    if (s == nullptr) return;
    if (s->counter == 0) {
        RequestSe(se::BossB5hsk);
        for (int q = 0; q < 4; ++q) {
            // Arms point at PI / 4, 3PI / 4, 5PI / 4 and 7PI / 4, each with ten halos (half 0) and
            // ten spokes (half 1), 80 bullets in all.
            const double a = q * (PI / 2) + PI / 4;
            for (int half = 0; half < 2; ++half) {
                for (int j = 0; j < 10; ++j) {
                    // Flying 60 frames at this speed covers 60 * 4 / 15 * j + 60 * 5 / 6 = 16j +
                    // 50, the orbit radius stored below; j = 9 reaches 194.
                    const double speed = j * (4.0 / 15) + 5.0 / 6;
                    Bullet* b = half == 0 ? SpawnBossBullet(*s, boss.x, boss.y, a, speed, kHalo)
                                          : SpawnColoured(*s, boss.x, boss.y, a, speed, kSpoke, 5);
                    if (b == nullptr) continue;
                    // workInt keeps the position on the arm, 0 innermost to 9 outermost.
                    b->workInt = j;
                    b->workReal = 50 + 16 * j;  // the orbit radius
                }
            }
        }
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode == 1 || b.mode == 2) {
            if (b.age == 60) {
                // Stops the outward flight at the orbit radius, before the circling starts at age
                // 61.
                b.polarSpeed = 0;
                b.blendParam = b.mode == 1 ? 100 + plat::GetRand(50) : 80;
            } else if (b.age >= 61) {
                // Move along the circle of radius workReal: the chord from
                // the current heading to the next.
                const double step = b.age < 180 ? 2 * PI / (b.workInt + 120) : kSlowWheelStep;
                // Until age 180 arm position j turns 2PI / (j + 120) per frame, so j = 0 circles
                // in 120 frames and j = 9 in 129.
                const double next = b.heading + step;
                b.vx = (std::cos(next) - std::cos(b.heading)) * b.workReal;
                b.vy = (std::sin(next) - std::sin(b.heading)) * b.workReal;
                b.heading = next;
            }
            // Only the outermost spoke of each arm fires, at ages 840, 847, 854 and so on, outward
            // along its heading.
            if (b.mode == 1 && b.workInt == 9 && b.age > 839 && b.age % 7 == 0) {
                SpawnColoured(*s, b.x, b.y, b.heading, 3, kShot, 5);
            }
        }
        // Added to every bullet of this shooter after the wheel velocity is set, so the orbit
        // centres drift with the boss.
        b.vx += boss.vx;
        b.vy += boss.vy;
    });
}

}  // namespace vm
