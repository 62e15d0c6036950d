// The 34 effect kind routines. Each sets fields of its effect by the effect's
// age (0 in the first step); the common motion step moves it afterwards.
// Kinds that differ only in their constants share one routine and a row of
// constants.
#include "bullet/effect_kinds.h"

#include <cmath>

#include "boss/boss.h"
#include "core/random_draws.h"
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

// The boss an effect follows, or null when its owner is not a boss index.
inline const BossRecord* OwnerBoss(const Effect& e) {
    return e.owner >= 0 && e.owner < kBosses ? &g_bosses[e.owner] : nullptr;
}

// Whether the boss an effect follows is gone (beaten, absent, or no boss at all).
inline bool OwnerBossGone(const BossRecord* boss) {
    return boss == nullptr || boss->state >= kBossBeaten;
}

// Moves the effect along with its boss: its straight velocity becomes the
// boss's, so it keeps its place relative to the moving boss.
inline void MoveWithBoss(Effect& e, const BossRecord* boss) {
    e.vx = boss != nullptr ? boss->vx : 0;
    e.vy = boss != nullptr ? boss->vy : 0;
}

// Parts of a boss laser and of the gathering cue: they ride along with their
// boss and vanish the moment it is beaten.
inline void FollowBossUntilBeaten(Effect& e) {
    const BossRecord* boss = OwnerBoss(e);
    MoveWithBoss(e, boss);
    if (OwnerBossGone(boss)) e.active = 0;
}

// ---- auras ------------------------------------------------------------------

void BossAura(Effect& e) {
    e.angle += PI / 30;
    const BossRecord* boss = OwnerBoss(e);
    if (boss != nullptr) {
        e.x = boss->x;
        e.y = boss->y;
    }
    if (OwnerBossGone(boss)) e.active = 0;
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
    e.vx = swing * DrawSymmetric(5);
    e.vy = -3 + DrawSymmetric(0.5);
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
    e.blendParam = static_cast<int>(200 + DrawSymmetric(50));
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

// The vertical lasers' warning is a tall band that narrows sideways; the
// horizontal lasers' a wide band that narrows in height.
constexpr WarningRow kVerticalLaserWarningRow = {2.5, 0};
constexpr WarningRow kHorizontalLaserWarningRow = {0, 10.0 / 3};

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

void VerticalLaserWarning(Effect& e) {
    LaserWarning(e, kVerticalLaserWarningRow);
}
void HorizontalLaserWarning(Effect& e) {
    LaserWarning(e, kHorizontalLaserWarningRow);
}

// The short vertical lasers' quicker warning.
void ShortVerticalLaserWarning(Effect& e) {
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

// Every routine in this group rides along with its boss (its velocity), and
// all but the gathering ring end the moment that boss is beaten.

struct BeamRow {
    int closeAge;  // first age of the closing phase (20 frames)
};

constexpr BeamRow kLongBeamRow = {850};
constexpr BeamRow kShortBeamRow = {250};

// A vertical beam: `width` is its thickness, opened to 30 about its middle.
void VerticalBeam(Effect& e, const BeamRow& r) {
    e.blendParam = 100 + plat::GetRand(100);
    FollowBossUntilBeaten(e);
    if (e.age == 30) {
        e.width = 30;
        e.x -= 15;
    } else if (e.age >= 31 && e.age < r.closeAge) {
        e.width = 30 + DrawSymmetric(0.5);
    } else if (e.age >= r.closeAge && e.age < r.closeAge + 20) {
        e.height += 10;
        e.width -= 1.5;
        e.x += 0.75;
    }
}

void LongVerticalBeam(Effect& e) {
    VerticalBeam(e, kLongBeamRow);
}
void ShortVerticalBeam(Effect& e) {
    VerticalBeam(e, kShortBeamRow);
}

// A horizontal beam: `height` is its thickness.
void HorizontalBeam(Effect& e) {
    e.blendParam = 100 + plat::GetRand(100);
    FollowBossUntilBeaten(e);
    if (e.age == 30) {
        e.height = 30;
    } else if (AgeIn(e, 31, 789)) {
        e.height = 30 + DrawSymmetric(0.5);
    } else if (AgeIn(e, 790, 809)) {
        e.width += 10;
        e.height -= 1.5;
    }
}

void BeamHead(Effect& e, const BeamRow& r) {
    FollowBossUntilBeaten(e);
    if (e.age == 30) {
        e.blendParam = 255;
    } else if (e.age >= 31 && e.age < r.closeAge) {
        e.blendParam = 200 + plat::GetRand(55);
        e.scale = 0.4 + DrawSymmetric(0.05);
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

// The shrinking ring of the gathering cue; it has shrunk away 20 frames in,
// so it simply runs out, even after its boss is beaten.
void GatheringRing(Effect& e) {
    if (AgeIn(e, 0, 19)) e.scale -= 0.4;
    MoveWithBoss(e, OwnerBoss(e));
}

void GatheringGlow(Effect& e) {
    if (AgeIn(e, 0, 19)) e.scale -= 1.0 / 75;
    FollowBossUntilBeaten(e);
}

}  // namespace

const EffectKindRoutine kEffectKindTable[] = {
    EnemyExplosion,             // 0
    ExplosionRing,              // 1
    BulletFlash,                // 2
    BossAura,                   // 3
    EnemyAura,                  // 4
    PlayerDeath,                // 5
    PlayerRing1,                // 6
    PlayerRing2,                // 7
    FirstCharge,                // 8
    SecondCharge,               // 9
    ExplosionSpark,             // 10
    BulletTrail,                // 11
    SecondFade,                 // 12
    VerticalLaserWarning,       // 13
    LaserFlash,                 // 14
    LongVerticalBeam,           // 15
    HorizontalLaserWarning,     // 16
    HorizontalBeam,             // 17
    LongBeamHead,               // 18
    ScreenFlash,                // 19
    ChargeParticle,             // 20
    SideBeamGlow,               // 21
    ShortVerticalLaserWarning,  // 22
    LaserFlash,                 // 23
    ShortVerticalBeam,          // 24
    ShortBeamHead,              // 25
    SecondChargeSpin,           // 26
    ExplosionBloom,             // 27
    GatheringRing,              // 28
    GatheringGlow,              // 29
    HitSpark,                   // 30
    LifeSparkle,                // 31
    DustPuff,                   // 32
    Debris,                     // 33
};
static_assert(sizeof(kEffectKindTable) / sizeof(kEffectKindTable[0]) == kEffectKinds,
              "one routine per effect kind");

}  // namespace vm
