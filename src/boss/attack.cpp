#include "boss/attack.h"

#include <cmath>

#include "bullet/effect.h"
#include "bullet/random_util.h"
#include "bullet/targeting.h"

namespace vm {

// Sized by its entries, so that an entry left out fails the size check below
// instead of becoming a silent null at the end.
constexpr BossAttack kBossAttacks[] = {
    AttackSidewaysRowsA,
    AttackSidewaysRowsB,
    AttackTorchesUp,
    AttackTorchesDown,
    AttackAimedShots,
    AttackSpiralRings,
    AttackTrailShots,
    AttackBigFan,
    AttackBeamsDown,
    AttackBeamsUp,
    AttackHeadingStream,
    AttackHeadingSpray,
    AttackFollowRing,
    AttackFallingBurstsDown,
    AttackFallingBurstsUp,
    AttackGreatBeam,
    AttackShotsUp,
    AttackCurvingPairs,
    AttackBouncingOrbs,
    AttackSideBeamLeft,
    AttackShortFan,
    AttackEightWay,
    AttackBouncingHeadsDown,
    AttackBouncingHeadsUp,
    AttackShortBeamDown,
    AttackShortBeamUp,
    AttackHalfRingFans,
    AttackSaucers,
    AttackWheel,
    AttackSideBeamRight,
    nullptr,  // 30: started by no script
    AttackDoubleRing,
    AttackHomingStars,
    AttackFountain,
};

static_assert(sizeof(kBossAttacks) / sizeof(kBossAttacks[0]) == kBossAttackCount,
              "one entry per attack pattern");

void StepBossAttacks() {
    for (BossRecord& boss : g_bosses) {
        const bool beaten = boss.state == kBossBeaten;
        for (int i = 0; i < kBossShooters; ++i) {
            BossShooter& s = boss.shooters[i];
            if (s.state <= 0) continue;
            if (s.pattern >= 0 && s.pattern < kBossAttackCount && kBossAttacks[s.pattern] != nullptr) {
                kBossAttacks[s.pattern](boss, i);
            }
            StepBossShooterBullets(s, beaten);
            FinishBossShooterFrame(s);
        }
    }
}

BossShooter* OwnShooter(BossRecord& boss, int i, int pattern) {
    if (i < 0 || i >= kBossShooters) return nullptr;
    BossShooter& s = boss.shooters[i];
    if (s.state <= 0 || s.pattern != pattern) return nullptr;
    return &s;
}

Bullet* SpawnBossBullet(BossShooter& s, double x, double y, double angle, double polarSpeed,
                        const BossBulletLook& look) {
    const int slot = FindFreeSlot(s.bullets);
    if (slot < 0) return nullptr;
    FillBossBullet(s.bullets[slot], x, y, angle, polarSpeed, look);
    return &s.bullets[slot];
}

void FillBossBullet(Bullet& b, double x, double y, double angle, double polarSpeed,
                    const BossBulletLook& look) {
    b.active = 1;
    b.age = 0;
    b.graphic = look.graphic;
    b.colour = look.colour;
    b.blendKind = look.blendKind;
    b.blendParam = look.blendParam;
    b.mode = look.mode;
    b.cullWindow = look.cullWindow;
    b.x = x;
    b.y = y;
    b.vx = 0;
    b.vy = 0;
    b.heading = angle;
    b.angle = angle;
    b.polarSpeed = polarSpeed;
    b.scale = look.scale;
    b.width = look.box;
    b.height = look.box;
    CentreBoxOn(b);
    if (look.flash) SpawnBulletFlash(x, y);
}

double AimAtTarget(double fromX, double fromY) {
    const PlayerRecord& t = PickTargetPlayer(fromX, fromY);
    return std::atan2(t.y - fromY, t.x - fromX);
}

// ---- effect spawners of the boss attacks --------------------------------------

namespace {

// Takes a free effect slot with the common values set; null when the pool is full.
Effect* TakeAttackEffect(int kind, int imageGroup, int frame, int lifetime, int blendParam, double scale,
                         double x, double y) {
    Effect e = AdditiveEffect(kind, imageGroup, frame, lifetime, blendParam, scale);
    e.x = x;
    e.y = y;
    const int slot = SpawnEffect(e);
    return slot < 0 ? nullptr : &g_effects[slot];
}

}  // namespace

void SpawnScreenFlash() {
    TakeAttackEffect(fx::ScreenFlash, 15, 9, 30, 0, 1.0, 320, 240);
}

void SpawnChargeParticle(int toLeft, double x, double y) {
    // The frame is drawn only for a particle that gets a slot.
    if (FindFreeSlot(g_effects) < 0) return;
    Effect* e = TakeAttackEffect(fx::ChargeParticle, 10, plat::GetRand(9), 30, 200, 0.7, x, y);
    e->vx = toLeft ? -5 : 5;
    e->owner = 1;
}

void SpawnSideBeamGlow(double x, double y) {
    if (Effect* e = TakeAttackEffect(fx::SideBeamGlow, 14, 2, 60, 50, 1.0, x, y)) {
        e->width = 540;
        e->height = 2;
        e->owner = 0;
    }
    if (Effect* e = TakeAttackEffect(fx::SideBeamGlow, 14, 1, 60, 200, 1.1, x, y)) {
        e->width = 540;
        e->height = 2;
        e->owner = 1;
    }
}

void SpawnMuzzleGlow(double x, double y) {
    if (Effect* e = TakeAttackEffect(fx::SideBeamGlow, 9, 0, 60, 50, 0.3, x, y)) e->height = 2;
}

void SpawnBulletTrail(double x, double y) {
    TakeAttackEffect(fx::BulletTrail, 2, 4, 30, 150, 1.0, x, y);
}

}  // namespace vm
