// Boss attack patterns of stage 6: the great beam (15), the shots straight
// up (16), the curving pairs (17), the bouncing orbs (18) and the short side
// beams (19, 29).
#include "assets/sound.h"
#include "boss/attack.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

// 15: the great beam to the side the boss faces: charge particles, a flash,
// three backdrop images and beam layers that swell, hold and fade, one every
// 20 frames, all riding with the boss.
void AttackGreatBeam(BossRecord& boss, int i) {
    static constexpr int kLayerColours[9] = {0, 4, 8, 1, 5, 6, 2, 3, 7};
    static constexpr BossBulletLook kBackdrop{.graphic = 6,
                                              .colour = 6,
                                              .blendKind = 2,
                                              .blendParam = 80,
                                              .scale = 1.0,
                                              .box = 0,
                                              .mode = 5,
                                              .flash = false};
    static constexpr BossBulletLook kLayer{.graphic = 7,
                                           .colour = 0,
                                           .blendKind = 1,
                                           .blendParam = 1,
                                           .scale = 1.0,
                                           .box = 0,
                                           .mode = 1,
                                           .flash = false};
    BossShooter* s = OwnShooter(boss, i, 15);
    if (s == nullptr) return;
    const int c = s->counter;
    const double d = boss.mirrored ? 350 : -350;
    if (c < 240 && c % 10 == 0) {
        SpawnChargeParticle(boss.mirrored, boss.mirrored ? boss.x + 100 : boss.x - 100, boss.y);
    }
    if (c == 0) {
        RequestSe(se::BossB6mm);
        if (s->flag == 0) {
            SpawnScreenFlash();
            for (int n = 0; n < 3; ++n) {
                if (Bullet* b = SpawnBossBullet(*s, boss.x + d, boss.y, 0, 0, kBackdrop)) {
                    b->colour = 6 + n;
                    b->mirrored = boss.mirrored;
                }
            }
        }
    }
    const int phase = c % 180;
    if (phase % 20 == 0 && s->flag == 0) {
        if (Bullet* b = SpawnBossBullet(*s, boss.x + d, boss.y, 0, 0, kLayer)) {
            b->colour = kLayerColours[phase / 20];
            b->mirrored = boss.mirrored;
            b->width = 800;
            b->height = 150;
            CentreBoxOn(*b);
        }
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode == 1) {
            if (b.age < 20) {
                b.blendParam = static_cast<int>(b.blendParam + 12.5);
            } else if (b.age < 60) {
                b.blendParam = 255;
            } else if (b.age < 80) {
                b.blendParam = static_cast<int>(b.blendParam - 12.5);
            } else {
                b.active = 0;
            }
            b.scale = 1 + DrawSpan(0.06) - 0.03;
            FollowBoss(b, boss);
        } else if (b.mode == 5) {
            FollowBoss(b, boss);
        }
    });
}

// 16: a shot straight up every 30 frames.
void AttackShotsUp(BossRecord& boss, int i) {
    static constexpr BossBulletLook kShot{
        .graphic = 3, .colour = 0, .blendKind = 0, .blendParam = 255, .scale = 1.0, .box = 10, .mode = 0};
    BossShooter* s = OwnShooter(boss, i, 16);
    if (s == nullptr || s->counter >= 800 || s->counter % 30 != 0 || s->flag != 0) return;
    SpawnColoured(*s, boss.x, boss.y, -PI / 2, 5, kShot, 9);
    RequestSe(se::BossB6mrs);
}

// 17: every 30 frames a pair toward the far half of the field; while the
// boss is in the upper half its bullets bend downward.
void AttackCurvingPairs(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{
        .graphic = 6, .colour = 9, .blendKind = 2, .blendParam = 60, .scale = 0.5, .box = 10, .mode = 0};
    static constexpr BossBulletLook kShot{
        .graphic = 3, .colour = 0, .blendKind = 1, .blendParam = 255, .scale = 1.0, .box = 10, .mode = 0};
    BossShooter* s = OwnShooter(boss, i, 17);
    if (s == nullptr) return;
    if (s->counter < 600 && s->counter % 30 == 0) {
        const double u = DrawSymmetric(PI / 4);
        const double a = boss.y >= 240 ? u - PI / 2 : u + PI / 2;
        SpawnBossBullet(*s, boss.x, boss.y, a, 5, kHalo);
        SpawnColoured(*s, boss.x, boss.y, a, 5, kShot, 9);
        RequestSe(se::BossB6mrs);
    }
    if (boss.y < 240) {
        ForEachActive(*s, [](Bullet& b, int) { b.heading += (PI / 2 - b.heading) / 30; });
    }
}

// 18: spinning orbs that bounce inside the field six times and then fly off
// it; they stay (unseen) until the attack ends.
void AttackBouncingOrbs(BossRecord& boss, int i) {
    static constexpr BossBulletLook kOrb{.graphic = 6,
                                         .colour = 2,
                                         .blendKind = 0,
                                         .blendParam = 255,
                                         .scale = 1.0,
                                         .box = 60,
                                         .mode = 10,
                                         .cullWindow = 0};
    BossShooter* s = OwnShooter(boss, i, 18);
    if (s == nullptr) return;
    if (s->counter < 600 && s->counter % 100 == 0) {
        SpawnBossBullet(*s, boss.x, boss.y + 50, 0, 0, kOrb, [](Bullet& b) {
            b.vx = DrawSymmetric(1) + 3;
            b.vy = DrawSymmetric(1) + 3;
            b.workInt = 0;  // bounces so far
        });
        RequestSe(se::BossB6rt);
    }
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode != 10 || b.workInt >= 6) return;
        b.angle += kSpinStep;
        if (b.x > 600 || b.x < 50) {
            b.workInt += 1;
            b.vx = -b.vx;
        }
        if (b.y >= 400 || b.y < 30) {
            b.workInt += 1;
            b.vy = -b.vy;
        }
    });
}

namespace {

// 19 and 29: a still beam 540 long beside the boss, harmful from 30 to 59
// frames after it appears.
struct SideBeamRow {
    int pattern;
    double dx;  // beam centre left (-) or right (+) of the boss
};
constexpr SideBeamRow kSideBeamLeft{19, -270};
constexpr SideBeamRow kSideBeamRight{29, 270};

void SideBeam(BossRecord& boss, int i, const SideBeamRow& row) {
    static constexpr BossBulletLook kBeam{.graphic = 4,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 0,
                                          .scale = 1.0,
                                          .box = 0,
                                          .mode = 10,
                                          .flash = false};
    BossShooter* s = OwnShooter(boss, i, row.pattern);
    if (s == nullptr) return;
    if (s->counter == 0) {
        RequestSe(se::BossB6rml);
        // Two identical beams, each with its glows.
        for (int n = 0; n < 2 && s->flag == 0; ++n) {
            if (Bullet* b = SpawnBossBullet(*s, boss.x + row.dx, boss.y, 0, 0, kBeam)) {
                SpawnSideBeamGlow(b->x, b->y);
                SpawnMuzzleGlow(boss.x, boss.y);
            }
        }
    }
    if (s->counter == 10) s->flag = 1;
    ForEachActive(*s, [](Bullet& b, int) {
        if (b.mode != 10) return;
        if (b.age == 30) {
            b.width = 540;
            b.height = 20;
        } else if (b.age == 60) {
            b.width = 0;
            b.height = 0;
        }
        CentreBoxOn(b);
    });
}

}  // namespace

void AttackSideBeamLeft(BossRecord& boss, int i) {
    SideBeam(boss, i, kSideBeamLeft);
}

void AttackSideBeamRight(BossRecord& boss, int i) {
    SideBeam(boss, i, kSideBeamRight);
}

}  // namespace vm
