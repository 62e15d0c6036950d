// The 34 effect kind routines. Each sets fields of its effect by the effect's
// age (0 in the first step); the common motion step moves it afterwards.
// Kinds that differ only in their constants share one routine and a row of
// constants.
#include "bullet/effect_kinds.h"

#include <cmath>

#include "bullet/random_util.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"

namespace vm {

namespace {

// blendParam is an int: every fade or brighten truncates toward zero.
inline void Fade(Effect& e, double w) {
    e.blendParam = static_cast<int>(e.blendParam - w);
}
inline void Brighten(Effect& e, double w) {
    e.blendParam = static_cast<int>(e.blendParam + w);
}
inline bool AgeIn(const Effect& e, int first, int last) {
    return e.age >= first && e.age <= last;
}

// The 1P / 2P record follows: the charge particles and charge rings end as
// soon as that player's charge is released.
inline void MoveWithPlayer(Effect& e, const PlayerRecord& p) {
    e.vx = p.moveX;
    e.vy = p.moveY;
}

// ---- bursts: grow (or shrink) at first, then fade by a shrinking step -------

struct BurstRow {
    double fadeStart;  // first fade step, from age 5
    double fadeDecay;  // how much the fade step shrinks each frame
    int growAges;      // scale changes on ages 0 .. growAges - 1
    double growStep;
    double brightenStep;  // brightened on the same ages, before the fade
};

constexpr BurstRow kEnemyExplosionRow = {12.75, 0.25, 15, 1.0 / 30, 0};
constexpr BurstRow kExplosionRingRow = {12.75, 0.25, 10, 0.05, 0};
constexpr BurstRow kBulletFlashRow = {12.75, 0.25, 10, -0.15, 15.5};
constexpr BurstRow kPlayerDeathRow = {7.5, 0.1, 10, 0.17, 0};

void Burst(Effect& e, const BurstRow& r) {
    if (e.age == 0) e.work = r.fadeStart;
    if (e.age >= 0 && e.age < r.growAges) {
        e.scale += r.growStep;
        if (r.brightenStep != 0) Brighten(e, r.brightenStep);
    }
    if (AgeIn(e, 5, 29)) {
        Fade(e, e.work);
        e.work -= r.fadeDecay;
    }
}

void EnemyExplosion(Effect& e) {
    Burst(e, kEnemyExplosionRow);
}
void ExplosionRing(Effect& e) {
    Burst(e, kExplosionRingRow);
}
void BulletFlash(Effect& e) {
    Burst(e, kBulletFlashRow);
}
void PlayerDeath(Effect& e) {
    Burst(e, kPlayerDeathRow);
}

// ---- auras ------------------------------------------------------------------

void BossAura(Effect& e) {
    e.angle += PI / 30;
    // TODO(boss records): place the aura on the owner boss's centre each frame
    // and end it (active = 0) once that boss's state is 2 (beaten).
}

void EnemyAura(Effect& e) {
    e.angle += PI / 30;
    if (e.owner < 0 || e.owner >= kEnemySlots) {
        e.active = 0;
        return;
    }
    const EnemyRecord& enemy = g_enemies[e.owner];
    e.x = enemy.x;
    e.y = enemy.y;
    if (enemy.alive <= 0) e.active = 0;
}

// ---- the ring around each player, spinning faster as the charge grows -------

void PlayerRing(Effect& e, const PlayerRecord& p) {
    e.x = p.x;
    e.y = p.y;
    const int c = p.charge;
    if (c <= 0) {
        e.scale = 0.8;
        e.work = 360;
    } else if (c <= 4) {
        e.work = 360;
    } else if (c <= 19) {
        e.scale += 0.04;
        e.work = 344;
    } else {
        e.work = 120;
    }
    e.angle += 2 * PI / e.work;
}

void PlayerRing1(Effect& e) {
    PlayerRing(e, g_players[0]);
}
void PlayerRing2(Effect& e) {
    PlayerRing(e, g_players[1]);
}

// ---- charge particles and rings of the two characters ----------------------

void FirstCharge(Effect& e) {
    const PlayerRecord& p = g_players[0];
    if (AgeIn(e, 0, 66)) e.polarSpeed += 0.044;
    if (AgeIn(e, 0, 19)) {
        Brighten(e, 2.5);
    } else if (AgeIn(e, 20, 66)) {
        Fade(e, 0.625);
    }
    MoveWithPlayer(e, p);
    e.heading += e.owner != 0 ? -PI / 120 : PI / 120;
    e.angle = e.heading;
    if (p.charge == 0) e.active = 0;
}

void SecondCharge(Effect& e) {
    const PlayerRecord& p = g_players[1];
    if (AgeIn(e, 10, 19)) e.scale -= 0.05;
    MoveWithPlayer(e, p);
    e.angle = e.heading;
    if (p.charge == 0) e.active = 0;
}

void SecondChargeSpin(Effect& e) {
    const PlayerRecord& p = g_players[1];
    e.heading += e.owner == 0 ? PI / 60 : -PI / 60;
    if (AgeIn(e, 0, 19)) {
        e.scale += 0.05;
    } else if (AgeIn(e, 20, 29)) {
        Fade(e, 10);
    }
    MoveWithPlayer(e, p);
    if (p.charge == 0) e.active = 0;
}

void SecondFade(Effect& e) {
    if (AgeIn(e, 0, 9)) Fade(e, 7);
}

// ---- boss explosion, trails, flashes ----------------------------------------

void ExplosionSpark(Effect& e) {
    if (AgeIn(e, 0, 9)) {
        e.blendParam = static_cast<int>(e.blendParam * 1.38);
    } else if (AgeIn(e, 10, 24)) {
        e.blendParam = 255;
    }
    e.scale += 1.0 / 30;
}

void BulletTrail(Effect& e) {
    if (AgeIn(e, 0, 9)) {
        Brighten(e, 5);
    } else if (AgeIn(e, 10, 19)) {
        Fade(e, 25);
        e.scale -= 0.1;
    }
    // A jittering rise: the sideways swing first, then the rise.
    const double swing = std::sin((e.age % 5) * 2 * PI / 5);
    e.vx = swing * RandomSymmetric(5);
    e.vy = -3 + RandomSymmetric(0.5);
}

void ScreenFlash(Effect& e) {
    if (AgeIn(e, 0, 9)) {
        Brighten(e, 25.5);
    } else if (AgeIn(e, 11, 24)) {
        Fade(e, 10.2);
    }
}

void ChargeParticle(Effect& e) {
    if (AgeIn(e, 0, 19)) {
        e.scale += 0.05;
    } else if (AgeIn(e, 20, 29)) {
        Fade(e, 25.5);
    }
}

void SideBeamGlow(Effect& e) {
    if (e.age == 30) e.height = 20;
    if (e.age == 60) e.height = 2;
    e.blendParam = static_cast<int>(200 + RandomSymmetric(50));
}

void ExplosionBloom(Effect& e) {
    e.scale += 2.0 / 15;
    if (AgeIn(e, 10, 24)) e.blendParam = 255;
}

void HitSpark(Effect& e) {
    if (AgeIn(e, 0, 9)) {
        Brighten(e, 20);
        e.scale += 0.1;
    } else if (AgeIn(e, 20, 29)) {
        Fade(e, 20);
    }
}

void LifeSparkle(Effect& e) {
    e.angle += PI / 5;
    if (AgeIn(e, 10, 19)) Fade(e, 20);
}

void DustPuff(Effect& e) {
    e.angle += PI / 5;
    if (AgeIn(e, 30, 89)) {
        Fade(e, 20.0 / 3);
        e.scale -= 1.0 / 60;
    }
}

void Debris(Effect& e) {
    e.angle += PI / 30;
    e.vy += 0.1;
}

// ---- laser warnings: light up, hold, fade while the line narrows ------------

struct WarningRow {
    double widthStep;   // width taken per frame on ages 0..39 (x moves by half)
    double heightStep;  // height taken per frame on ages 0..29
};

constexpr WarningRow kHorizontalWarningRow = {2.5, 0};
constexpr WarningRow kVerticalWarningRow = {0, 10.0 / 3};

void LaserWarning(Effect& e, const WarningRow& r) {
    if (AgeIn(e, 0, 9)) {
        Brighten(e, 20);
    } else if (AgeIn(e, 10, 24)) {
        e.blendParam = 200;
    } else if (AgeIn(e, 25, 39)) {
        Fade(e, 5);
    }
    if (r.widthStep != 0 && AgeIn(e, 0, 39)) {
        e.width -= r.widthStep;
        e.x += r.widthStep / 2;
    }
    if (r.heightStep != 0 && AgeIn(e, 0, 29)) e.height -= r.heightStep;
}

void HorizontalWarning(Effect& e) {
    LaserWarning(e, kHorizontalWarningRow);
}
void VerticalWarning(Effect& e) {
    LaserWarning(e, kVerticalWarningRow);
}

void ShortWarning(Effect& e) {
    if (AgeIn(e, 0, 4)) {
        Brighten(e, 40);
    } else if (AgeIn(e, 5, 9)) {
        e.blendParam = 200;
    } else if (AgeIn(e, 10, 19)) {
        Fade(e, 5);
    } else if (AgeIn(e, 20, 24)) {
        e.width -= 50.0 / 3;
        e.x += 25.0 / 3;
    }
}

void LaserFlash(Effect& e) {
    if (AgeIn(e, 20, 29)) Fade(e, 3);
}

// ---- laser bodies and heads: flicker while the beam lasts, then close -------

// TODO(boss records): every routine in this group also sets (vx, vy) to the
// owner boss's straight velocity each frame, and all but the gathering ring
// (28) end (active = 0) once that boss's state is 2 (beaten).

struct BeamRow {
    int closeAge;  // first age of the closing phase (20 frames)
};

constexpr BeamRow kLongBeamRow = {850};
constexpr BeamRow kShortBeamRow = {250};

void HorizontalBeam(Effect& e, const BeamRow& r) {
    e.blendParam = 100 + plat::GetRand(100);
    if (e.age == 30) {
        e.width = 30;
        e.x -= 15;
    } else if (e.age >= 31 && e.age < r.closeAge) {
        e.width = 30 + RandomSymmetric(0.5);
    } else if (e.age >= r.closeAge && e.age < r.closeAge + 20) {
        e.height += 10;
        e.width -= 1.5;
        e.x += 0.75;
    }
}

void LongHorizontalBeam(Effect& e) {
    HorizontalBeam(e, kLongBeamRow);
}
void ShortHorizontalBeam(Effect& e) {
    HorizontalBeam(e, kShortBeamRow);
}

void VerticalBeam(Effect& e) {
    e.blendParam = 100 + plat::GetRand(100);
    if (e.age == 30) {
        e.height = 30;
    } else if (AgeIn(e, 31, 789)) {
        e.height = 30 + RandomSymmetric(0.5);
    } else if (AgeIn(e, 790, 809)) {
        e.width += 10;
        e.height -= 1.5;
    }
}

void BeamHead(Effect& e, const BeamRow& r) {
    if (e.age == 30) {
        e.blendParam = 255;
    } else if (e.age >= 31 && e.age < r.closeAge) {
        e.blendParam = 200 + plat::GetRand(55);
        e.scale = 0.4 + RandomSymmetric(0.05);
    } else if (e.age >= r.closeAge && e.age < r.closeAge + 20) {
        Fade(e, 10);
    }
}

void LongBeamHead(Effect& e) {
    BeamHead(e, kLongBeamRow);
}
void ShortBeamHead(Effect& e) {
    BeamHead(e, kShortBeamRow);
}

void GatheringRing(Effect& e) {
    if (AgeIn(e, 0, 19)) e.scale -= 0.4;
}

void GatheringGlow(Effect& e) {
    if (AgeIn(e, 0, 19)) e.scale -= 1.0 / 75;
}

}  // namespace

const EffectKindRoutine kEffectKindTable[] = {
    EnemyExplosion,       // 0
    ExplosionRing,        // 1
    BulletFlash,          // 2
    BossAura,             // 3
    EnemyAura,            // 4
    PlayerDeath,          // 5
    PlayerRing1,          // 6
    PlayerRing2,          // 7
    FirstCharge,          // 8
    SecondCharge,         // 9
    ExplosionSpark,       // 10
    BulletTrail,          // 11
    SecondFade,           // 12
    HorizontalWarning,    // 13
    LaserFlash,           // 14
    LongHorizontalBeam,   // 15
    VerticalWarning,      // 16
    VerticalBeam,         // 17
    LongBeamHead,         // 18
    ScreenFlash,          // 19
    ChargeParticle,       // 20
    SideBeamGlow,         // 21
    ShortWarning,         // 22
    LaserFlash,           // 23
    ShortHorizontalBeam,  // 24
    ShortBeamHead,        // 25
    SecondChargeSpin,     // 26
    ExplosionBloom,       // 27
    GatheringRing,        // 28
    GatheringGlow,        // 29
    HitSpark,             // 30
    LifeSparkle,          // 31
    DustPuff,             // 32
    Debris,               // 33
};
static_assert(sizeof(kEffectKindTable) / sizeof(kEffectKindTable[0]) == kEffectKinds,
              "one routine per effect kind");

}  // namespace vm
