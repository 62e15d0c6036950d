// The boss attack framework: the pattern table, the bullet fill every
// pattern uses, and the effect spawners of the boss attacks.
#pragma once

#include "boss/boss.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

// One attack pattern: the owning boss and the index 0..3 of the shooter
// that runs it. A pattern keeps all its state in that shooter.
using BossAttack = void (*)(BossRecord& boss, int shooter);
extern const BossAttack kBossAttacks[kBossAttackCount];

// The values of a boss bullet that differ from pattern to pattern. Unnamed
// spawn values are the defaults: heading = angle, no straight velocity,
// mirrored left as found, spawn flash started.
struct BossBulletLook {
    int graphic;
    int colour;
    int blendKind;   // 0 none, 1 additive, 2 alpha
    int blendParam;  // 0..255
    double scale;
    double box;  // width = height = box, centred on the spawn point
    int mode;
    int cullWindow = 100;
    bool flash = true;  // start the spawn flash at the bullet
};

// The shooter i of the boss when it runs pattern p, otherwise null: the
// first step of every pattern.
BossShooter* OwnShooter(BossRecord& boss, int i, int pattern);

// The two halves of SpawnBossBullet around the pattern's draws: the fill of
// the first free slot (null when the bank is full), and the box and flash.
Bullet* FillFreeBossBullet(BossShooter& s, double x, double y, double angle, double polarSpeed,
                           const BossBulletLook& look);
void PlaceBossBullet(Bullet& b, const BossBulletLook& look);

// The one way a pattern spawns a bullet. Takes the first free slot of the
// shooter and fills it: active 1, age 0, the look, (x, y), heading = angle =
// `angle`, the polar speed, (vx, vy) = 0. Then `draw` runs on the filled
// bullet: there the pattern draws its random values, in the game's order,
// and sets what differs from the fill (the point, heading, colour, velocity).
// Last, the box is centred on the bullet's point and the spawn flash starts
// there when the look asks for it. Returns the bullet, or null when the bank
// is full: nothing is spawned and no random value is drawn. Values that need
// no draw may also be set on the returned bullet.
template <typename Draw = NoDraw>
Bullet* SpawnBossBullet(BossShooter& s, double x, double y, double angle, double polarSpeed,
                        const BossBulletLook& look, Draw&& draw = {}) {
    Bullet* b = FillFreeBossBullet(s, x, y, angle, polarSpeed, look);
    if (b == nullptr) return nullptr;
    draw(*b);
    PlaceBossBullet(*b, look);
    return b;
}

// A spawn whose colour is drawn from 0..maxColour.
inline Bullet* SpawnColoured(BossShooter& s, double x, double y, double angle, double speed,
                             const BossBulletLook& look, int maxColour) {
    return SpawnBossBullet(s, x, y, angle, speed, look,
                           [maxColour](Bullet& b) { b.colour = plat::GetRand(maxColour); });
}

// Visits every active slot in index order as f(bullet, slot). A bullet
// spawned during the pass into a later slot is visited too.
template <typename F>
inline void ForEachActive(BossShooter& s, F&& f) {
    for (int k = 0; k < kBossShooterSlots; ++k) {
        Bullet& b = s.bullets[k];
        if (b.active != 0) f(b, k);
    }
}

// Turns a bullet's heading and its picture to `a` together.
inline void PointAt(Bullet& b, double a) {
    b.heading = a;
    b.angle = a;
}

// Moves a bullet with its boss.
inline void FollowBoss(Bullet& b, const BossRecord& boss) {
    b.vx = boss.vx;
    b.vy = boss.vy;
}

// The angle steps of the patterns, as the game's pi gives them.
constexpr double kQuarterTurn = PI / 2;
constexpr double kEighthTurn = PI / 4;
constexpr double kTwentiethTurn = PI / 10;  // 20 bullets to a ring
constexpr double kSpinStep = PI / 30;       // a spinning bullet's turn per frame

// Heading from (fromX, fromY) toward the player that bosses aim at.
double AimAtTarget(double fromX, double fromY);

// Effect spawners of the boss attacks; each takes one free effect slot
// (nothing when the pool is full).
void SpawnScreenFlash();
void SpawnChargeParticle(int toLeft, double x, double y);
void SpawnSideBeamGlow(double x, double y);  // two effects
void SpawnMuzzleGlow(double x, double y);
void SpawnBulletTrail(double x, double y);

// Patterns by stage family, indexed into kBossAttacks.
void AttackSidewaysRowsA(BossRecord& boss, int i);  // 0
void AttackSidewaysRowsB(BossRecord& boss, int i);  // 1
void AttackTorchesUp(BossRecord& boss, int i);      // 2
void AttackTorchesDown(BossRecord& boss, int i);    // 3
void AttackAimedShots(BossRecord& boss, int i);     // 4
void AttackSpiralRings(BossRecord& boss, int i);    // 5
void AttackTrailShots(BossRecord& boss, int i);     // 6
void AttackBigFan(BossRecord& boss, int i);         // 7
void AttackBeamsDown(BossRecord& boss, int i);      // 8
void AttackBeamsUp(BossRecord& boss, int i);        // 9
void AttackHeadingStream(BossRecord& boss, int i);  // 10
void AttackHeadingSpray(BossRecord& boss, int i);   // 11
void AttackFollowRing(BossRecord& boss, int i);     // 12
void AttackFallingBurstsDown(BossRecord& boss, int i);  // 13
void AttackFallingBurstsUp(BossRecord& boss, int i);    // 14
void AttackGreatBeam(BossRecord& boss, int i);          // 15
void AttackShotsUp(BossRecord& boss, int i);            // 16
void AttackCurvingPairs(BossRecord& boss, int i);       // 17
void AttackBouncingOrbs(BossRecord& boss, int i);       // 18
void AttackSideBeamLeft(BossRecord& boss, int i);       // 19
void AttackShortFan(BossRecord& boss, int i);           // 20
void AttackEightWay(BossRecord& boss, int i);           // 21
void AttackBouncingHeadsDown(BossRecord& boss, int i);  // 22
void AttackBouncingHeadsUp(BossRecord& boss, int i);    // 23
void AttackShortBeamDown(BossRecord& boss, int i);      // 24
void AttackShortBeamUp(BossRecord& boss, int i);        // 25
void AttackHalfRingFans(BossRecord& boss, int i);       // 26
void AttackSaucers(BossRecord& boss, int i);            // 27
void AttackWheel(BossRecord& boss, int i);              // 28
void AttackSideBeamRight(BossRecord& boss, int i);      // 29
void AttackDoubleRing(BossRecord& boss, int i);         // 31
void AttackHomingStars(BossRecord& boss, int i);        // 32
void AttackFountain(BossRecord& boss, int i);           // 33

}  // namespace vm
