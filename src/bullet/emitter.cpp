#include "bullet/emitter.h"

#include <cstring>

#include "bullet/effect.h"
#include "bullet/random_util.h"

namespace vm {

Emitter g_emitters[kEmitterSlots];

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
    const int i = FindFreeEmitter();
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

// ---- kind 9: extra-life sparkle ----------------------------------------------

constexpr int kSparkleLastSpawnAge = 60;
constexpr int kSparkleEvery = 5;

// Small glints rising from the new life mark, one every 5 steps, in the
// player's colour (frame 2 of the first player's row, 6 of the second's).
void LifeSparkle(Emitter& em) {
    if (em.age > kSparkleLastSpawnAge || em.age % kSparkleEvery != 0) return;
    // The random values are drawn only for a sparkle that gets a slot.
    if (FindFreeEffect() < 0) return;
    Effect e{};
    e.kind = 31;
    e.imageGroup = 9;
    e.frame = em.owner * 4 + 2;
    e.blendKind = 1;
    e.blendParam = 200;
    e.scale = 0.1 + RandomSymmetric(0.05);
    e.vx = 0;
    e.vy = -1 + RandomSymmetric(0.5);
    e.lifetime = 20;
    e.x = em.x + RandomSymmetric(10);
    e.y = em.y + RandomSymmetric(10);
    e.owner = em.owner;
    SpawnEffect(e);
}

}  // namespace

// Indexed by kind. The boss sequences come with the bosses; until then their
// entries carry only their end ages.
const EmitterKind kEmitterKindTable[kEmitterKinds] = {
    {nullptr, 120},  // 0 TODO(boss): boss explosion — burst, sparks, blooms, then the shake at 120
    {nullptr, 0},    // 1 no sequence
    {nullptr, 120},  // 2 TODO(boss): horizontal laser to the left
    {nullptr, 120},  // 3 TODO(boss): horizontal laser to the right
    {nullptr, 120},  // 4 TODO(boss): long vertical laser down
    {nullptr, 120},  // 5 TODO(boss): long vertical laser up
    {nullptr, 120},  // 6 TODO(boss): short vertical laser down
    {nullptr, 120},  // 7 TODO(boss): short vertical laser up
    {nullptr, 80},   // 8 TODO(boss): gathering cue on the owner boss
    {LifeSparkle, kSparkleLastSpawnAge + 1},  // 9 extra-life sparkle: ends once its age is above 60
};
static_assert(sizeof(kEmitterKindTable) / sizeof(kEmitterKindTable[0]) == kEmitterKinds,
              "one entry per emitter kind");

void ClearEmitters() {
    std::memset(static_cast<void*>(g_emitters), 0, sizeof(g_emitters));
}

int FindFreeEmitter() {
    for (int i = 0; i < kEmitterSlots; ++i) {
        if (g_emitters[i].active == 0) return i;
    }
    return -1;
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
