#include "bullet/emitter.h"

#include <cmath>
#include <cstring>

#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "core/random_draws.h"

namespace vm {


namespace {

// The passes of a step, one per kind in this order. Kind 1 has no sequence.
constexpr int kStepOrder[] = {
    kEmitterBossExplosion,  kEmitterLongLaserDown, kEmitterLongLaserUp,
    kEmitterShortLaserDown, kEmitterShortLaserUp,  kEmitterSideLaserLeft,
    kEmitterSideLaserRight, kEmitterGather,        kEmitterLifeSparkle,
};
static_assert(sizeof(kStepOrder) / sizeof(kStepOrder[0]) == kEmitterKinds - 1,
              "every kind but 1 has its pass");

// Takes the first free slot for a new sequence; false when all 16 run.
bool StartEmitter(int kind, double x, double y, int owner) {
    const int i = FindFreeSlot(g_emitters);
    if (i < 0) return false;
    Emitter& e = g_emitters[i];
    e.active = 1;
    e.age = 0;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.owner = owner;
    return true;
}

// Effect fields every sequence sets: an additive image of a row at a place,
// with the emitter's owner. Unnamed fields are 0.
Effect EmitterEffect(const Emitter& em, int kind, int imageGroup, int frame, int lifetime, int blendParam,
                     double scale, double x, double y) {
    Effect e = AdditiveEffect(kind, imageGroup, frame, lifetime, blendParam, scale, x, y);
    e.owner = em.owner;
    return e;
}

// A beam (style 2): `length` along angle 0 (negative to the left) and
// `thickness` centred on y.
Effect EmitterBeam(const Emitter& em, int kind, int imageGroup, int frame, int blendParam, int lifetime,
                   double x, double y, double length, double thickness) {
    Effect e = EmitterEffect(em, kind, imageGroup, frame, lifetime, blendParam, 1.0, x, y);
    e.drawStyle = 2;
    e.width = length;
    e.height = thickness;
    return e;
}

// The wash of light over the whole field when a laser opens.
void SpawnLaserFlash(const Emitter& em, int kind, int blendParam, int lifetime) {
    SpawnEffect(EmitterBeam(em, kind, 15, 6, blendParam, lifetime, 0, 240, 700, 500));
}

// ---- kind 0: boss explosion ----------------------------------------------------

constexpr int kExplosionEndAge = 120;
constexpr int kExplosionSparkEvery = 5;
constexpr int kExplosionBloomEvery = 30;
constexpr int kShakeAmplitude = 5;
constexpr int kShakeDuration = 60;

// A ring at the start, sparks flying out every 5 steps and a bloom every 30
// for two seconds, then the screen shakes (unless a shake is already running).
void BossExplosion(Emitter& em) {
    if (em.age == 0) SpawnEffect(EmitterEffect(em, fx::ExplosionRing, 7, 6, 120, 200, 0.4, em.x, em.y));
    if (em.age < kExplosionEndAge && em.age % kExplosionSparkEvery == 0) {
        const Effect spark = EmitterEffect(em, fx::ExplosionSpark, 5, 0, 30, 10, 0.4, em.x, em.y);
        for (int i = 0; i < 3; ++i) {
            const Effect* e = SpawnEffect(spark, [&](Effect& e) {
                e.frame = plat::GetRand(8);
                const double b = DrawHeading();
                const double d = DrawSymmetric(100);
                e.x = em.x + d * std::cos(b);
                e.y = em.y + d * std::sin(b);
            });
            if (e == nullptr) break;
        }
    }
    if (em.age < kExplosionEndAge && em.age % kExplosionBloomEvery == 0) {
        SpawnEffect(EmitterEffect(em, fx::ExplosionBloom, 8, 1, 60, 255, 0.4, em.x, em.y));
    }
    if (em.age == kExplosionEndAge) StartShake(kShakeAmplitude, kShakeDuration);
}

// ---- kinds 4..7: vertical lasers --------------------------------------------------

// What sets the long lasers (4, 5) apart from the short ones (6, 7).
struct VerticalLaserRow {
    int warningKind;
    int beamKind;
    int beamGroup, beamFrame;
    double beamLength;  // the beam runs this far from the emitter's y
    int headKind;
    int lifetime;  // of the beam and its head
    int flashKind;
};

constexpr VerticalLaserRow kLongLaserRow = {
    fx::VerticalLaserWarning, fx::LongVerticalBeam, 15, 4, 1000, fx::LongBeamHead, 900, fx::LaserFlash};
constexpr VerticalLaserRow kShortLaserRow = {fx::ShortVerticalLaserWarning,
                                             fx::ShortVerticalBeam,
                                             14,
                                             3,
                                             300,
                                             fx::ShortBeamHead,
                                             300,
                                             fx::ShortLaserFlash};

// At the start: two converging warning bands, the beam (two thin layers that
// open at age 30) and its glowing head at the emitter; at age 30 the flash.
// `direction` is 1 for a beam running down from y, -1 for one running up.
void VerticalLaser(Emitter& em, const VerticalLaserRow& r, double direction) {
    if (em.age == 0) {
        for (const double offset : {-55.0, -45.0}) {
            SpawnEffect(EmitterBeam(em, r.warningKind, 15, 6, 10, 40, em.x + offset, em.y, 100, 2000));
        }
        const double half = r.beamLength / 2;
        for (int layer = 0; layer < 2; ++layer) {
            SpawnEffect(EmitterBeam(em, r.beamKind, r.beamGroup, r.beamFrame, 0, r.lifetime, em.x - 1,
                                    em.y + direction * half, 2, direction * r.beamLength));
        }
        Effect head = EmitterEffect(em, r.headKind, 15, 8, r.lifetime, 0, 0.4, em.x, em.y);
        head.width = 64;
        head.height = 64;
        SpawnEffect(head);
    }
    if (em.age == 30) SpawnLaserFlash(em, r.flashKind, 30, 10);
}

void LongLaserDown(Emitter& em) {
    VerticalLaser(em, kLongLaserRow, 1);
}
void LongLaserUp(Emitter& em) {
    VerticalLaser(em, kLongLaserRow, -1);
}
void ShortLaserDown(Emitter& em) {
    VerticalLaser(em, kShortLaserRow, 1);
}
void ShortLaserUp(Emitter& em) {
    VerticalLaser(em, kShortLaserRow, -1);
}

// ---- kinds 2, 3: horizontal lasers ---------------------------------------------

constexpr double kSideLaserLength = 1000;

// Two warning bands 5 above and below the line, the beam (two layers), and at
// age 30 a flash of strength 0: the horizontal lasers open without a wash of
// light. `direction` is -1 to the left, 1 to the right.
void SideLaser(Emitter& em, double direction) {
    const double length = direction * kSideLaserLength;
    if (em.age == 0) {
        for (const double offset : {5.0, -5.0}) {
            SpawnEffect(
                EmitterBeam(em, fx::HorizontalLaserWarning, 15, 6, 10, 40, em.x, em.y + offset, length, 100));
        }
        for (int layer = 0; layer < 2; ++layer) {
            SpawnEffect(EmitterBeam(em, fx::HorizontalBeam, 15, 7, 0, 840, em.x, em.y, length, 2));
        }
    }
    if (em.age == 30) SpawnLaserFlash(em, fx::LaserFlash, 0, 30);
}

void SideLaserLeft(Emitter& em) {
    SideLaser(em, -1);
}
void SideLaserRight(Emitter& em) {
    SideLaser(em, 1);
}

// ---- kind 8: gathering cue -------------------------------------------------------

constexpr int kGatherEndAge = 80;
constexpr double kGatherRadius = 250;
constexpr int kGatherFrames = 30;

// Rings shrinking onto the owner boss every 20 steps and ten particles
// closing in on it from 250 pixels every 10, each reaching the centre in 30
// frames. Placed on the boss, not at the emitter's own position. A boss
// beaten during its cue keeps its cue to the end: the rings and
// particles are still spawned on the wreck, and their random numbers still
// drawn, which the surviving boss's later choices depend on. The particles
// end in the next effect step (kind 29 ends once its boss is beaten); the
// rings shrink away by themselves.
void Gather(Emitter& em) {
    if (em.age == 0) RequestSe(se::Gather);
    if (em.owner < 0 || em.owner >= kBosses) return;
    const BossRecord& boss = g_bosses[em.owner];
    if (em.age % 20 == 0)
        SpawnEffect(EmitterEffect(em, fx::GatheringRing, 8, 1, 40, 255, 8.0, boss.x, boss.y));
    if (em.age % 10 != 0) return;
    Effect glow = EmitterEffect(em, fx::GatheringGlow, 2, 0, kGatherFrames, 255, 0.4, boss.x, boss.y);
    glow.polarSpeed = -kGatherRadius / kGatherFrames;
    for (int i = 0; i < 10; ++i) {
        const Effect* e = SpawnEffect(glow, [&](Effect& e) {
            e.frame = plat::GetRand(8);
            const double b = DrawHeading();
            e.x = boss.x + kGatherRadius * std::cos(b);
            e.y = boss.y + kGatherRadius * std::sin(b);
            e.heading = b;
            e.angle = b;
        });
        if (e == nullptr) break;
    }
}

// ---- kind 9: extra-life sparkle ----------------------------------------------

constexpr int kSparkleLastSpawnAge = 60;
constexpr int kSparkleEvery = 5;

// Small glints rising from the new life mark, one every 5 steps, in the
// player's colour (frame 2 of the first player's row, 6 of the second's).
void LifeSparkle(Emitter& em) {
    if (em.age > kSparkleLastSpawnAge || em.age % kSparkleEvery != 0) return;
    Effect glint = EmitterEffect(em, fx::LifeSparkle, 9, em.owner * 4 + 2, 20, 200, 0, em.x, em.y);
    SpawnEffect(glint, [](Effect& e) {
        e.scale = 0.1 + DrawSymmetric(0.05);
        e.vy = -1 + DrawSymmetric(0.5);
        e.x += DrawSymmetric(10);
        e.y += DrawSymmetric(10);
    });
}

}  // namespace

// Indexed by kind.
const EmitterKind kEmitterKindTable[kEmitterKinds] = {
    {BossExplosion, kExplosionEndAge},        // 0 boss explosion
    {nullptr, 0},                             // 1 no sequence
    {SideLaserLeft, 120},                     // 2 horizontal laser to the left
    {SideLaserRight, 120},                    // 3 horizontal laser to the right
    {LongLaserDown, 120},                     // 4 long vertical laser down
    {LongLaserUp, 120},                       // 5 long vertical laser up
    {ShortLaserDown, 120},                    // 6 short vertical laser down
    {ShortLaserUp, 120},                      // 7 short vertical laser up
    {Gather, kGatherEndAge},                  // 8 gathering cue on the owner boss
    {LifeSparkle, kSparkleLastSpawnAge + 1},  // 9 extra-life sparkle: ends once its age is above 60
};
static_assert(sizeof(kEmitterKindTable) / sizeof(kEmitterKindTable[0]) == kEmitterKinds,
              "one entry per emitter kind");

void ClearEmitters() {
    std::memset(static_cast<void*>(g_emitters), 0, sizeof(g_emitters));
}

void StartLifeSparkle(double x, double y, int owner) {
    StartEmitter(kEmitterLifeSparkle, x, y, owner);
}

void StartBossExplosion(double x, double y) {
    StartEmitter(kEmitterBossExplosion, x, y, 0);
}

void StartLaserEmitter(double x, double y, int owner, int kind) {
    if (kind < kEmitterLongLaserDown || kind > kEmitterShortLaserUp) return;
    StartEmitter(kind, x, y, owner);
}

void StartSideLaserEmitter(int kind, double x, double y, int owner) {
    if (kind != kEmitterSideLaserLeft && kind != kEmitterSideLaserRight) return;
    StartEmitter(kind, x, y, owner);
}

void StartGatherEmitter(double x, double y, int owner) {
    StartEmitter(kEmitterGather, x, y, owner);
}

void StepEmitters(const EmitterKind (&table)[kEmitterKinds]) {
    for (const int kind : kStepOrder) {
        const EmitterKind& k = table[kind];
        for (Emitter& em : g_emitters) {
            if (em.active == 0 || em.kind != kind) continue;
            if (k.step != nullptr) k.step(em);
            if (em.age >= k.endAge) em.active = 0;
            em.age += 1;
        }
    }
}

void StepEmitters() {
    StepEmitters(kEmitterKindTable);
}

int CountActiveEmitters() {
    int n = 0;
    for (const Emitter& em : g_emitters) n += em.active != 0 ? 1 : 0;
    return n;
}

}  // namespace vm
