// Boss attack patterns of stage 4: the heading stream and spray (10, 11),
// the short vertical beams (24, 25), the half-ring fans (26) and the
// saucers (27).
#include "assets/sound.h"
#include "boss/attack.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

namespace {

// With twenty bullets, n = 0 gives -PI / 2 and n = 19 gives 19 * PI / 19 - PI / 2 = PI / 2, so the
// two ends of the half ring sit exactly on the vertical with nineteen equal gaps between them.
constexpr double kHalfRingStep = PI / 19;

}  // namespace

// 10: an invisible head that stays where the boss was and fires twenty pairs
// along the boss's starting heading, one every 4 frames.
void AttackHeadingStream(BossRecord& boss, int i) {
    // Mode 1 is the only mode the per-frame loop below fires from, so this look is what marks the
    // head.
    static constexpr BossBulletLook kHead{
        .graphic = 4, .colour = 2, .blendKind = 1, .blendParam = 0, .scale = 0.0, .box = 0, .mode = 1};
    // The back glow and the shot share mode 10, which the loop's mode check skips, so fired
    // bullets never fire again themselves.
    static constexpr BossBulletLook kBack{
        .graphic = 6, .colour = 9, .blendKind = 2, .blendParam = 40, .scale = 0.3, .box = 30, .mode = 10};
    static constexpr BossBulletLook kShot{
        .graphic = 4, .colour = 0, .blendKind = 1, .blendParam = 255, .scale = 1.0, .box = 30, .mode = 10};
    BossShooter* s = OwnShooter(boss, i, 10);
    if (s == nullptr) return;
    if (s->counter == 0) {
        // Spawned only on the first frame at speed 0; later pairs use the head's stored angle, so
        // turning the boss afterwards does not bend the stream.
        SpawnBossBullet(*s, boss.x, boss.y, boss.heading, 0, kHead);
        RequestSe(se::BossB4nhl1);
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        // Ages 0, 4, ..., 76 pass this test, which is 76 / 4 + 1 = 20 firings.
        if (b.mode != 1 || b.age % 4 != 0 || b.age > 76) return;
        SpawnBossBullet(*s, b.x, b.y, b.angle, 5, kBack);
        SpawnBossBullet(*s, b.x, b.y, b.angle, 5, kShot);
    });
}

// 11: a shot every 30 frames within a quarter turn of the boss's heading.
void AttackHeadingSpray(BossRecord& boss, int i) {
    static constexpr BossBulletLook kShot{.graphic = 2,
                                          .colour = 0,
                                          .blendKind = 0,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 10,
                                          .mode = 0,
                                          .flash = true};
    BossShooter* s = OwnShooter(boss, i, 11);
    // Counters 0, 30, ..., 780 pass, so at most 27 shots; a nonzero flag stops new shots but not
    // the counting.
    if (s == nullptr || s->counter >= 800 || s->counter % 30 != 0 || s->flag != 0) return;
    // The spawn angle 0 is replaced in the callback, which sets a random colour and points the
    // shot at the boss's current heading plus a draw from DrawSymmetric(PI / 2).
    SpawnBossBullet(*s, boss.x, boss.y, 0, 5, kShot, [&](Bullet& b) {
        b.colour = plat::GetRand(9);
        PointAt(b, boss.heading + DrawSymmetric(PI / 2));
    });
}

namespace {

// 24 and 25: one short vertical beam below or above the boss.
struct ShortBeamRow {
    // Passed to OwnShooter, so each beam row has its own shooter.
    int pattern;
    double dy;        // beam origin below (+) or above (-) the boss
    int emitterKind;  // the drawn beam
    bool upward;      // the box spans up from the origin instead of down
};
// The down beam starts 50 below the boss and its box hangs downward; the up beam mirrors this 50
// above.
constexpr ShortBeamRow kShortBeamDown{24, 50, kEmitterShortLaserDown, false};
constexpr ShortBeamRow kShortBeamUp{25, -50, kEmitterShortLaserUp, true};

void ShortBeam(BossRecord& boss, int i, const ShortBeamRow& row) {
    // Box 0 because the hit box is rebuilt by hand every frame from width and height in the loop.
    static constexpr BossBulletLook kBeam{.graphic = 4,
                                          .colour = 0,
                                          .blendKind = 1,
                                          .blendParam = 0,
                                          .scale = 1.0,
                                          .box = 0,
                                          .mode = 10,
                                          .cullWindow = 0,
                                          .flash = false};
    BossShooter* s = OwnShooter(boss, i, row.pattern);
    if (s == nullptr) return;
    // The sound plays on the first frame even when the flag is set; only the bullet and its drawn
    // emitter depend on the flag.
    if (s->counter == 0) {
        RequestSe(se::BossB4nhl2);
        if (s->flag == 0) {
            SpawnBossBullet(*s, boss.x, boss.y + row.dy, 0, 0, kBeam);
            StartLaserEmitter(boss.x, boss.y + row.dy, boss.slot, row.emitterKind);
        }
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        if (b.mode != 10) return;
        // Moved before the box is rebuilt, so the box uses this frame's position.
        FollowBoss(b, boss);
        // Opens over 30 frames, holds, and narrows to nothing from age 250.
        if (b.age < 30) {
            // Width grows by 1 on each of ages 0 to 29, then the hold branch pins it at exactly
            // 30.
            b.width += 1;
            b.height = 300;
        } else if (b.age < 250) {
            b.width = 30;
            b.height = 300;
        } else if (b.age < 300) {
            // Fifty frames of 0.6 remove 50 * 0.6 = 30, so width runs from 30 to 0 by age 300;
            // later ages leave width and height untouched.
            b.width -= 0.6;
        }
        // The box is centred on x; for the down beam at y = 100 it spans y 100 to 400, for the up
        // beam y -200 to 100.
        b.boxX1 = b.x - b.width / 2;
        b.boxX2 = b.x + b.width / 2;
        b.boxY1 = row.upward ? b.y - b.height : b.y;
        b.boxY2 = row.upward ? b.y : b.y + b.height;
    });
}

}  // namespace

// Pattern 24: the beam below the boss.
void AttackShortBeamDown(BossRecord& boss, int i) {
    ShortBeam(boss, i, kShortBeamDown);
}

// Pattern 25: the beam above the boss.
void AttackShortBeamUp(BossRecord& boss, int i) {
    ShortBeam(boss, i, kShortBeamUp);
}

// 26: every 60 frames a half ring of twenty haloed bullets from straight up
// through right to straight down; the bullets flicker.
void AttackHalfRingFans(BossRecord& boss, int i) {
    static constexpr BossBulletLook kHalo{.graphic = 6,
                                          .colour = 9,
                                          .blendKind = 2,
                                          .blendParam = 50,
                                          .scale = 0.1,
                                          .box = 0,
                                          .mode = 10,
                                          .flash = false};
    // Mode 11 is the mode the loop flickers; the halo's mode 10 is left alone.
    static constexpr BossBulletLook kShot{.graphic = 1,
                                          .colour = 5,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 16,
                                          .mode = 11,
                                          .flash = false};
    BossShooter* s = OwnShooter(boss, i, 26);
    if (s == nullptr) return;
    // Counters 0, 60, ..., 240 pass: five fans of 20 halos and 20 shots, 200 bullets in all; this
    // test has no flag check.
    if (s->counter < 300 && s->counter % 60 == 0) {
        for (int n = 0; n < 20; ++n) {
            const double a = n * kHalfRingStep - PI / 2;
            SpawnBossBullet(*s, boss.x, boss.y, a, 1.5, kHalo);
            SpawnBossBullet(*s, boss.x, boss.y, a, 1.5, kShot);
        }
    }
    ForEachActive(*s, [](Bullet& b, int) {
        // Each frame the shot's blend parameter is redrawn around 200, which makes the flicker.
        if (b.mode == 11) b.blendParam = static_cast<int>(DrawSymmetric(50) + 200);
    });
}

// 27: pairs of saucers cross the field from the right edge, each firing an
// aimed pair when it appears and every 150 frames after.
void AttackSaucers(BossRecord& boss, int i) {
    // Saucers use mode 10, which the loop fires from; their halos and shots use mode 11 and never
    // fire.
    static constexpr BossBulletLook kSaucer{.graphic = 10,
                                            .colour = 0,
                                            .blendKind = 0,
                                            .blendParam = 255,
                                            .scale = 1.0,
                                            .box = 15,
                                            .mode = 10,
                                            .flash = false};
    static constexpr BossBulletLook kHalo{.graphic = 6,
                                          .colour = 9,
                                          .blendKind = 2,
                                          .blendParam = 40,
                                          .scale = 0.1,
                                          .box = 15,
                                          .mode = 11,
                                          .flash = false};
    static constexpr BossBulletLook kShot{.graphic = 1,
                                          .colour = 3,
                                          .blendKind = 1,
                                          .blendParam = 255,
                                          .scale = 1.0,
                                          .box = 15,
                                          .mode = 11,
                                          .flash = false};
    BossShooter* s = OwnShooter(boss, i, 27);
    if (s == nullptr) return;
    if (s->counter == 0) RequestSe(se::BossB4nhu);
    // Five waves at counters 0, 60, ..., 240, each a saucer at y 50 and one at y 430 starting at x
    // 700.
    if (s->counter < 300 && s->counter % 60 == 0 && s->flag == 0) {
        for (const double y : {50.0, 430.0}) {
            // Spawned at speed 0 and given vx directly; a failed spawn leaves nothing to set.
            if (Bullet* b = SpawnBossBullet(*s, 700, y, 0, 0, kSaucer)) b->vx = -3;
        }
    }
    ForEachActive(*s, [&](Bullet& b, int) {
        // Fires at age 0 as the saucer appears, then at 150, when at vx -3 it has moved from x 700
        // to 250, and at 300.
        if (b.mode != 10 || b.age % 150 != 0) return;
        // Aimed once per volley, so the halo and the shot leave together.
        const double a = AimAtTarget(b.x, b.y);
        SpawnBossBullet(*s, b.x, b.y, a, 1.5, kHalo);
        SpawnBossBullet(*s, b.x, b.y, a, 1.5, kShot);
    });
}

}  // namespace vm
