// The decorative effect pool (explosions, rings, flashes, auras, charge
// particles, laser beams, dust and debris) and the screen shake.
//
// An effect is spawned with a position, an image and a blend, then lives by
// itself: each frame its kind routine (one of 34) may change its brightness,
// size, angle or motion, the common motion step moves it, and it is freed
// when its age reaches its lifetime or its kind routine ends it. Effects
// never hit anything.
#pragma once

#include "core/slots.h"

#include "core/world.h"

namespace vm {


inline Effect (&g_effects)[kEffectSlots] = g_world.records.effects;
inline ShakeState& g_shake = g_world.records.shake;

// Every effect slot and the shake set to zeros (return to the title, new game).
void ClearEffects();
// Takes the first free slot, clears it, copies `fields` into it and marks it
// active with age 0. Returns the slot, or -1 (nothing created) when the pool
// is full. Used by every part that spawns its own kinds.
int SpawnEffect(const Effect& fields);

// The fields of an additive effect that most spawns share; every other field 0.
inline Effect AdditiveEffect(int kind, int imageGroup, int frame, int lifetime, int blendParam, double scale) {
    Effect e{};
    e.kind = kind;
    e.imageGroup = imageGroup;
    e.frame = frame;
    e.lifetime = lifetime;
    e.blendKind = 1;
    e.blendParam = blendParam;
    e.scale = scale;
    return e;
}

// Spawns of this pool's own kinds. A full pool skips them silently.
void SpawnEnemyExplosion(double x, double y);
void SpawnHitSpark(double x, double y);
void SpawnBulletFlash(double x, double y);
void SpawnBossAura(double x, double y, int frame, int owner);
void SpawnEnemyAura(double x, double y, int slot);
void SpawnDustPuff(double x, double y);
void SpawnDebris(double x, double y);

// Starts a shake of the given amplitude for `duration` frames, only when no
// shake is running.
void StartShake(int amplitude, int duration);

// Once per frame in the stage and the boss battle: every active effect's kind
// routine, motion and lifetime, then the emitters, then the shake.
void StepEffects();
// The shake part of the step (new offsets each frame, 0 when it ends).
void StepShake();

// Draws the active effects of one kind in slot order. `blendPercent` scales
// the blend strength of blended effects (the dimmed flash).
void DrawEffects(int kind, int blendPercent = 100);

// How many slots are in use.
int CountActiveEffects();

}  // namespace vm
