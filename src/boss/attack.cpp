/*
 * Runs the boss attack patterns each frame and gives them their shared tools. StepBossAttacks
 * walks every boss's shooters and calls each shooter's pattern through the kBossAttacks table by
 * its pattern index. A pattern first checks with OwnShooter that the shooter is still its own. It
 * then spawns bullets through FillFreeBossBullet and PlaceBossBullet, often aiming with
 * AimAtTarget. The effect spawners at the end add the glows, flashes and particles that go with
 * the attacks.
 */
#include "boss/attack.h"

#include <cmath>

#include "bullet/effect.h"
#include "core/random_draws.h"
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

// A live shooter (state above 0) runs its pattern before its bullets step. An out-of-range pattern
// or the empty entry 30 runs nothing, but the shooter's bullets still step and its frame still
// finishes.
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

// Returns null for a bad index, an idle shooter, or one now running another pattern. A pattern
// called for a shooter that has switched patterns therefore changes nothing.
BossShooter* OwnShooter(BossRecord& boss, int i, int pattern) {
    if (i < 0 || i >= kBossShooters) return nullptr;
    BossShooter& s = boss.shooters[i];
    if (s.state <= 0 || s.pattern != pattern) return nullptr;
    return &s;
}

// A full bank returns null before anything is written. Zeroing vx and vy leaves the polar speed as
// the only motion until the pattern's draw or caller sets a velocity.
Bullet* FillFreeBossBullet(BossShooter& s, double x, double y, double angle, double polarSpeed,
                           const BossBulletLook& look) {
    const int slot = FindFreeSlot(s.bullets);
    if (slot < 0) return nullptr;
    Bullet& b = s.bullets[slot];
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
    return &b;
}

// Runs after the draw, since the draw may move the bullet's point.
void PlaceBossBullet(Bullet& b, const BossBulletLook& look) {
    CentreBoxOn(b);
    if (look.flash) SpawnBulletFlash(b.x, b.y);
}

// Screen y grows downward: from (100, 100) to a target at (100, 200), atan2(100, 0) gives PI/2,
// straight down.
double AimAtTarget(double fromX, double fromY) {
    const PlayerRecord& t = PickTargetPlayer(fromX, fromY);
    return std::atan2(t.y - fromY, t.x - fromX);
}

// ---- effect spawners of the boss attacks --------------------------------------

void SpawnScreenFlash() {
    SpawnEffect(AdditiveEffect(fx::ScreenFlash, 15, 9, 30, 0, 1.0, 320, 240));
}

void SpawnChargeParticle(int toLeft, double x, double y) {
    Effect particle = AdditiveEffect(fx::ChargeParticle, 10, 0, 30, 200, 0.7, x, y);
    particle.vx = toLeft ? -5 : 5;
    particle.owner = 1;
    // Each particle starts at a random frame from GetRand(9), so a burst does not animate in step.
    SpawnEffect(particle, [](Effect& e) { e.frame = plat::GetRand(9); });
}

// Two layers of glow along a side beam, owner 0 the wide faint one.
void SpawnSideBeamGlow(double x, double y) {
    Effect glow = AdditiveEffect(fx::SideBeamGlow, 14, 2, 60, 50, 1.0, x, y);
    glow.width = 540;
    glow.height = 2;
    SpawnEffect(glow);
    // The second layer reuses the same values, changed to frame 1, a stronger blend, scale 1.1 and
    // owner 1.
    glow.frame = 1;
    glow.blendParam = 200;
    glow.scale = 1.1;
    glow.owner = 1;
    SpawnEffect(glow);
}

void SpawnMuzzleGlow(double x, double y) {
    Effect glow = AdditiveEffect(fx::SideBeamGlow, 9, 0, 60, 50, 0.3, x, y);
    glow.height = 2;
    SpawnEffect(glow);
}

void SpawnBulletTrail(double x, double y) {
    SpawnEffect(AdditiveEffect(fx::BulletTrail, 2, 4, 30, 150, 1.0, x, y));
}

}  // namespace vm
