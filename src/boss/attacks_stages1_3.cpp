// Attack patterns of the stage 1 to 3 bosses: 0-9 and 20-23 (6 is also used
// by the second boss of stage 5).
//
// Each routine times its volleys by the shooter's counter and then makes one
// pass over the bank for the bullets that change every frame. Shapes shared
// by two patterns are one routine with a row of parameters.
#include <cmath>

#include "assets/sound.h"
#include "boss/attack.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"

namespace vm {

namespace {

// The small round bullet most stage 1 and 2 patterns fire.
constexpr BossBulletLook kRoundBullet{
    .graphic = 1, .colour = 7, .blendKind = 2, .blendParam = 255, .scale = 1.3, .box = 15, .mode = 0};

// ---- 0, 1: sideways rows -------------------------------------------------------

struct SidewaysRows {
    int pattern;
    bool firstRowFromBoss;  // row 0 starts at the boss's y, otherwise at 240
    double xOffset;         // spawn x around boss x + xOffset
    int colour;
};
constexpr SidewaysRows kSidewaysRowsA{0, false, -50, 7};
constexpr SidewaysRows kSidewaysRowsB{1, true, 50, 3};

// Volley i (counter i): two rows of two bullets, one flying right and one
// left. The rows move 20 px on odd volleys and 120 px every second volley,
// row 0 down the field and row 1 up from the boss.
void SpawnRowVolley(BossShooter& s, const BossRecord& boss, int i, const SidewaysRows& p) {
    const int step = 20 * (i % 2) + 120 * (i / 2);
    const BossBulletLook look{.graphic = 1,
                              .colour = p.colour,
                              .blendKind = 2,
                              .blendParam = 255,
                              .scale = 1.3,
                              .box = 15,
                              .mode = 0};
    const double firstRow = (p.firstRowFromBoss ? boss.y : 240.0) + step;
    for (int row = 0; row < 2; ++row) {
        const double rowY = row == 0 ? firstRow : boss.y - step;
        for (int dir = 0; dir < 2; ++dir) {
            // Jittered about (boss.x + xOffset, rowY), the vertical jitter drawn first.
            Bullet* b = SpawnBossBullet(s, boss.x + p.xOffset, rowY, dir == 0 ? PI / 2 : -PI / 2, 0, look,
                                        [](Bullet& b) {
                                            b.y += DrawSymmetric(5);
                                            b.x = b.x + DrawSpan(100) - 50;  // summed in this order
                                        });
            if (b == nullptr) continue;
            b->heading = 0;
            b->vx = dir == 0 ? 8 : -8;
        }
    }
}

void SidewaysRowsAttack(BossRecord& boss, int i, const SidewaysRows& p) {
    BossShooter* s = OwnShooter(boss, i, p.pattern);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0) RequestSe(se::BossB2nss);
    if (c <= 4 && s->flag == 0) SpawnRowVolley(*s, boss, c, p);
    if (c == 20) s->flag = 1;
    // Twenty frames of braking take the rows from 8 down to 2 px per frame;
    // the last volley (counter 4) has braked fully by counter 23.
    if (c > 4 + 19) return;
    for (Bullet& b : s->bullets) {
        if (!b.active || b.mode != 0 || b.age > 19) continue;
        b.vx += b.vx > 0 ? -0.3 : 0.3;
    }
}

// ---- 2, 3: orbiting torches ----------------------------------------------------

constexpr int kTorchTurnFrom = 240;
constexpr int kTorchTurnTo = 959;
constexpr double kTorchTurn = PI / 240;  // 1.5 turns over 720 frames
constexpr double kTorchReach = 40;

// A torch of group 0 stands 40 px from the boss along its angle, one of
// group 1 40 px the other way.
void PlaceTorch(Bullet& torch, const BossRecord& boss) {
    const double reach = torch.mode == 0 ? kTorchReach : -kTorchReach;
    torch.x = boss.x + reach * std::cos(torch.angle);
    torch.y = boss.y + reach * std::sin(torch.angle);
    CentreBoxOn(torch);
}

// Two torches facing each other across the boss, each drawn three times on
// one spot at growing sizes; workReal is the scale of its beam.
void SpawnTorches(BossShooter& s, const BossRecord& boss, double startAngle) {
    for (int group = 0; group < 2; ++group) {
        for (int j = 0; j < 3; ++j) {
            const BossBulletLook look{.graphic = 6,
                                      .colour = 0,
                                      .blendKind = 1,
                                      .blendParam = 120,
                                      .scale = 1 + 0.12 * j * j,
                                      .box = 40,
                                      .mode = group,
                                      .flash = false};
            Bullet* t = SpawnBossBullet(s, boss.x, boss.y, startAngle, 0, look);
            if (t == nullptr) continue;
            PlaceTorch(*t, boss);
            t->heading = 0;
            t->workInt = j;
            t->workReal = 0.8;
        }
    }
}

// A burning torch: it flickers, its beam widens from 0.8 to 2.8 over ages
// 60..89, it fades out over ages 1080..1139, and the first of each three
// lays a beam segment every frame, flying at 12 px across the torch's angle.
void BurnTorch(BossShooter& s, Bullet& t) {
    t.mirrored = plat::GetRand(1) != 0 ? 1 : 0;
    if (t.age < 1140) {
        t.blendParam = static_cast<int>(DrawSymmetric(50) + 200);
        if (t.age >= 60 && t.age <= 89) t.workReal += 1.0 / 15;
        if (t.age >= 1080) {
            t.scale -= 1.0 / 60;
            t.blendParam = static_cast<int>(t.blendParam - 8.5);
        }
    }
    if (t.workInt != 0) return;
    constexpr BossBulletLook kSegment{.graphic = 0,
                                      .colour = 6,
                                      .blendKind = 1,
                                      .blendParam = 100,
                                      .scale = 0,
                                      .box = 16,
                                      .mode = 2,
                                      .flash = false};
    BossBulletLook segment = kSegment;
    segment.scale = t.workReal;
    segment.mode = 2 + (t.mode != 0 ? 1 : 0);
    if (Bullet* b = SpawnBossBullet(s, t.x - 10, t.y, t.angle, 0, segment)) {
        b->heading = 0;
        b->vx = 12 * std::cos(t.angle - PI / 2);
        b->vy = 12 * std::sin(t.angle - PI / 2);
    }
}

void TorchesAttack(BossRecord& boss, int i, int pattern, double startAngle) {
    BossShooter* s = OwnShooter(boss, i, pattern);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0 && s->flag == 0) {
        RequestSe(se::BossB2nsl);
        SpawnTorches(*s, boss, startAngle);
    }
    if (c == 1) s->flag = 1;
    // The torches stand where they are except while they circle the boss.
    const bool turning = c >= kTorchTurnFrom && c <= kTorchTurnTo;
    if (!turning && s->flag != 1) return;
    for (Bullet& t : s->bullets) {
        if (!t.active || t.mode >= 2) continue;  // 2, 3: beam segments
        if (turning) {
            t.angle += kTorchTurn;
            PlaceTorch(t, boss);
        }
        if (s->flag == 1) BurnTorch(*s, t);
    }
}

// ---- 8, 9: three beams and falling shots --------------------------------------

struct BeamsAndShots {
    int pattern;
    double beamY;          // beam origins at boss y + beamY
    int beamBlend;         // additive strength of the beam bullets (255 shows the image)
    int verticalKind;      // laser emitter of the vertical beams
    double beamLength;     // vertical box length from the origin, negative upward
    double shotDirection;  // the single shots spread a quarter turn about it
};
constexpr BeamsAndShots kBeamsDown{8, 20, 0, kEmitterLongLaserDown, 2000, PI / 2};
constexpr BeamsAndShots kBeamsUp{9, -20, 255, kEmitterLongLaserUp, -2000, -PI / 2};

// Beam bullet modes; 12 is the rightward beam.
constexpr int kVerticalBeam = 10;
constexpr int kLeftBeam = 11;
constexpr double kBeamReach = 2000;

// Width (vertical) or height (horizontal) of a beam by its age: opens over
// 30 frames after a 30-frame warning, holds at 30, then narrows.
double BeamThickness(double now, int age, int narrowFrom) {
    if (age >= 30 && age <= 59) return now + 1;
    if (age >= 60 && age < narrowFrom) return 30;
    if (age >= narrowFrom && age < narrowFrom + 50) return now - 0.6;
    return now;
}

void StepBeam(Bullet& b, const BossRecord& boss, double verticalLength) {
    b.vx = boss.vx;
    b.vy = boss.vy;
    if (b.mode == kVerticalBeam) {
        if (b.age >= 30 && b.age < 900) b.height = verticalLength;
        b.width = BeamThickness(b.width, b.age, 850);
        b.boxX1 = b.x - b.width / 2;
        b.boxX2 = b.x + b.width / 2;
        b.boxY1 = b.y + std::fmin(0.0, b.height);
        b.boxY2 = b.y + std::fmax(0.0, b.height);
        return;
    }
    if (b.age >= 30 && b.age < 840) b.width = kBeamReach;
    b.height = BeamThickness(b.height, b.age, 790);
    b.boxY1 = b.y - b.height / 2;
    b.boxY2 = b.y + b.height / 2;
    // Each box runs from the origin the way its beam is drawn.
    b.boxX1 = b.mode == kLeftBeam ? b.x - b.width : b.x;
    b.boxX2 = b.mode == kLeftBeam ? b.x : b.x + b.width;
}

void BeamsAttack(BossRecord& boss, int i, const BeamsAndShots& p) {
    BossShooter* s = OwnShooter(boss, i, p.pattern);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 30 || c == 90) {
        if (c == 30) RequestSe(se::BossB3nnl);
        for (int m = 0; m < 2; ++m) {
            const double x = boss.x - 50 + 100 * m;
            const double y = boss.y + p.beamY;
            const int mode = c == 30 ? kVerticalBeam : kLeftBeam + m;
            const BossBulletLook look{.graphic = 4,
                                      .colour = 0,
                                      .blendKind = 1,
                                      .blendParam = p.beamBlend,
                                      .scale = 1,
                                      .box = 0,
                                      .mode = mode,
                                      .flash = false};
            SpawnBossBullet(*s, x, y, c == 30 ? 0 : m * PI, 0, look);
            if (c == 30) {
                StartLaserEmitter(x, y, boss.slot, p.verticalKind);
            } else {
                StartSideLaserEmitter(kEmitterSideLaserLeft + m, x, y, boss.slot);
            }
        }
    }
    if (c >= 121 && c <= 799 && c % 30 == 0 && s->flag == 0) {
        constexpr BossBulletLook kShot{
            .graphic = 1, .colour = 0, .blendKind = 1, .blendParam = 255, .scale = 1, .box = 10, .mode = 1};
        SpawnBossBullet(*s, boss.x, boss.y, 0, 3, kShot, [&](Bullet& b) {
            b.colour = plat::GetRand(8);
            PointAt(b, DrawSymmetric(kQuarterTurn) + p.shotDirection);
        });
    }
    for (Bullet& b : s->bullets) {
        if (b.active && b.mode >= kVerticalBeam) StepBeam(b, boss, p.beamLength);
    }
}

// ---- 22, 23: bouncing heads with trails ---------------------------------------

struct BouncingHeads {
    int pattern;
    int sound;        // -1: none
    double upOrDown;  // +1 heads start downward, -1 upward
    int colour;
    bool blackHalo;  // each trail and burst bullet has a faint black twin under it
};
constexpr BouncingHeads kHeadsDown{22, se::BossB3nns2, 1, 2, true};
constexpr BouncingHeads kHeadsUp{23, -1, -1, 5, false};

constexpr int kHead = 10;
constexpr int kTrail = 20;
constexpr int kBurst = 30;
constexpr BossBulletLook kHalo{.graphic = 7,
                               .colour = 9,
                               .blendKind = 2,
                               .blendParam = 50,
                               .scale = 1.01,
                               .box = 16,
                               .mode = 0,
                               .flash = false};

// One trail or burst bullet, with its halo first when the pattern has one.
void SpawnHeadPiece(BossShooter& s, double x, double y, double angle, double speed, int mode,
                    const BouncingHeads& p) {
    if (p.blackHalo) {
        BossBulletLook halo = kHalo;
        halo.mode = mode;
        SpawnBossBullet(s, x, y, angle, speed, halo);
    }
    SpawnBossBullet(s, x, y, angle, speed,
                    BossBulletLook{.graphic = 2,
                                   .colour = p.colour,
                                   .blendKind = 1,
                                   .blendParam = 255,
                                   .scale = 1,
                                   .box = 16,
                                   .mode = mode,
                                   .flash = false});
}

// Two heads toward each lower (or upper) corner, each turned its own random
// amount within an eighth of a turn.
void SpawnHeads(BossShooter& s, const BossRecord& boss, const BouncingHeads& p) {
    const BossBulletLook head{.graphic = 2,
                              .colour = p.colour,
                              .blendKind = 1,
                              .blendParam = 0,
                              .scale = 1,
                              .box = 16,
                              .mode = kHead,
                              .flash = false};
    for (int h = 0; h < 4; ++h) {
        const double base = h < 2 ? 5 * PI / 6 : PI / 6;
        SpawnBossBullet(s, boss.x, boss.y, 0, 1, head,
                        [&](Bullet& b) { PointAt(b, p.upOrDown * base + DrawSymmetric(PI / 8)); });
    }
}

// A head speeds up from 1 to 6, lays its trail, and bursts into eight at a
// side edge. Heads leaving at the top or bottom go by the edge rule without
// a burst.
void StepHead(BossShooter& s, Bullet& head, const BouncingHeads& p) {
    if (head.age <= 29) head.polarSpeed += 1.0 / 6;
    SpawnHeadPiece(s, head.x, head.y, head.angle, 0, kTrail, p);
    if (head.x < 640 - head.width / 2 && head.x >= head.width / 2) return;
    head.active = 0;
    const double x = head.x;
    const double y = head.y;
    for (int k = 0; k < 8; ++k) SpawnHeadPiece(s, x, y, k * kEighthTurn, 3, kBurst, p);
}

void BouncingHeadsAttack(BossRecord& boss, int i, const BouncingHeads& p) {
    BossShooter* s = OwnShooter(boss, i, p.pattern);
    if (s == nullptr) return;
    if (s->counter == 0) {
        if (p.sound >= 0) RequestSe(p.sound);
        SpawnHeads(*s, boss, p);
    }
    // One pass over the bank in slot order: each slot is
    // handled once, by its mode as it stands when the pass reaches it. A
    // trail laid into a slot after its head's shrinks already in this pass;
    // one laid into a slot before it (freed earlier) from the next frame on.
    for (Bullet& b : s->bullets) {
        if (!b.active) continue;
        if (b.mode == kHead) {
            StepHead(*s, b, p);
        } else if (b.mode == kTrail) {
            if (b.age <= 29) {
                b.scale -= 1.0 / 30;
            } else {
                b.active = 0;
            }
        }
    }
}

}  // namespace

void AttackSidewaysRowsA(BossRecord& boss, int i) {
    SidewaysRowsAttack(boss, i, kSidewaysRowsA);
}

void AttackSidewaysRowsB(BossRecord& boss, int i) {
    SidewaysRowsAttack(boss, i, kSidewaysRowsB);
}

void AttackTorchesUp(BossRecord& boss, int i) {
    TorchesAttack(boss, i, 2, -PI / 2);
}

void AttackTorchesDown(BossRecord& boss, int i) {
    TorchesAttack(boss, i, 3, PI / 2);
}

// 4: one aimed shot a second for seven seconds.
void AttackAimedShots(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 4);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c >= 420 || c % 60 != 0 || s->flag != 0) return;
    SpawnBossBullet(*s, boss.x, boss.y, AimAtTarget(boss.x, boss.y), 5, kRoundBullet);
    RequestSe(se::BossB1s);
}

// 5: thirty rings of eight, each spawned nearer the boss and turned a
// twentieth of pi further, speeding up from 2 to 5.
void AttackSpiralRings(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 5);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0) RequestSe(se::BossB1ks);
    if (c % 2 == 0 && c <= 58 && s->flag == 0) {
        const int n = c / 2;
        const double r = 100 - n * (10.0 / 3);
        BossBulletLook look = kRoundBullet;
        look.mode = 1;
        for (int k = 0; k < 8; ++k) {
            const double a = k * kEighthTurn + n * (PI / 20);
            SpawnBossBullet(*s, boss.x + r * std::cos(a), boss.y + r * std::sin(a), a, 2, look);
        }
    }
    if (c > 58 + 90) return;  // the last ring has reached its full speed
    for (Bullet& b : s->bullets) {
        if (!b.active || b.mode != 1) continue;
        if (b.age <= 29) {
            b.polarSpeed += 0.1;
        } else if (b.age == 90) {
            b.polarSpeed = 5;  // settles the sum of the ramp at exactly 5
        }
    }
}

// 6: a shot a second from a random point around the boss, roughly aimed,
// each leaving a rising trail.
void AttackTrailShots(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 6);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c < 540 && c % 60 == 0 && s->flag == 0) {
        BossBulletLook look = kRoundBullet;
        look.blendKind = 1;
        look.mode = 2;
        SpawnBossBullet(*s, boss.x, boss.y, 0, 2, look, [&](Bullet& b) {
            const double around = DrawHeading();
            PointAt(b, AimAtTarget(boss.x, boss.y) + DrawSymmetric(PI / 3));
            b.x = boss.x + 30 * std::cos(around);
            b.y = boss.y + 30 * std::sin(around);
        });
        RequestSe(se::BossB5hsh);
    }
    for (const Bullet& b : s->bullets) {
        if (b.active && b.mode == 2) SpawnBulletTrail(b.x, b.y);
    }
}

// 7: four bursts of ten big bullets, each burst a full turn over 20 frames.
void AttackBigFan(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 7);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c >= 320) return;
    if (c % 80 == 0) RequestSe(se::BossB3nns1);
    if (c % 80 % 2 != 0 || c % 80 > 18 || s->flag != 0) return;
    constexpr BossBulletLook kBig{
        .graphic = 3, .colour = 0, .blendKind = 0, .blendParam = 255, .scale = 1.3, .box = 15, .mode = 0};
    const double a = (c % 80 / 2) * (2 * PI / 9);
    SpawnColoured(*s, boss.x + 40 * std::cos(a), boss.y + 40 * std::sin(a), a, 5, kBig, 9);
}

void AttackBeamsDown(BossRecord& boss, int i) {
    BeamsAttack(boss, i, kBeamsDown);
}

void AttackBeamsUp(BossRecord& boss, int i) {
    BeamsAttack(boss, i, kBeamsUp);
}

// 20: five bullets fanned toward the far half of the field.
void AttackShortFan(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 20);
    if (s == nullptr || s->counter != 0) return;
    RequestSe(se::BossB2nss);
    const double start = boss.x >= 320 ? 3 * PI / 4 : -PI / 4;
    constexpr BossBulletLook look{.graphic = 1,
                                  .colour = 0,
                                  .blendKind = 1,
                                  .blendParam = 255,
                                  .scale = 1,
                                  .box = 16,
                                  .mode = 10,
                                  .flash = false};
    for (int n = 0; n < 5; ++n) {
        SpawnBossBullet(*s, boss.x, boss.y, n * (PI / 10) + start, 3, look);
    }
}

// 21: twenty rings of eight in forty frames, eight straight streams.
void AttackEightWay(BossRecord& boss, int i) {
    BossShooter* s = OwnShooter(boss, i, 21);
    if (s == nullptr) return;
    const int c = s->counter;
    if (c == 0) RequestSe(se::BossB1yl);
    if (c > 38 || c % 2 != 0 || s->flag != 0) return;
    constexpr BossBulletLook look{.graphic = 2,
                                  .colour = 2,
                                  .blendKind = 1,
                                  .blendParam = 255,
                                  .scale = 1,
                                  .box = 16,
                                  .mode = 10,
                                  .flash = false};
    for (int k = 0; k < 8; ++k) SpawnBossBullet(*s, boss.x, boss.y, k * kEighthTurn, 3, look);
}

void AttackBouncingHeadsDown(BossRecord& boss, int i) {
    BouncingHeadsAttack(boss, i, kHeadsDown);
}

void AttackBouncingHeadsUp(BossRecord& boss, int i) {
    BouncingHeadsAttack(boss, i, kHeadsUp);
}

}  // namespace vm
