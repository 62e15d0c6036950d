// The decorative effect pool (explosions, rings, flashes, auras, charge
// particles, laser beams, dust and debris) and the screen shake.
//
// An effect is spawned with a position, an image and a blend, then lives by
// itself: each frame its kind routine (one of 34) may change its brightness,
// size, angle or motion, the common motion step moves it, and it is freed
// when its age reaches its lifetime or its kind routine ends it. Effects
// never hit anything.
#pragma once

#include "core/random_draws.h"
#include "core/slots.h"
#include "core/world.h"

namespace vm {


inline Effect (&g_effects)[kEffectSlots] = g_world.records.effects;
inline ShakeState& g_shake = g_world.records.shake;

// Every effect slot and the shake set to zeros (return to the title, new game).
void ClearEffects();
// The one way to spawn an effect. Takes the first free slot, copies
// `fields` into it and marks it active with age 0; then `draw` runs on it:
// there the spawn draws its random values, in the game's order, and sets
// them. Returns the effect, or null when the pool is full: nothing is
// created and no random value is drawn.
Effect* FillFreeEffect(const Effect& fields);
template <typename Draw = NoDraw>
Effect* SpawnEffect(const Effect& fields, Draw&& draw = {}) {
    Effect* e = FillFreeEffect(fields);
    if (e != nullptr) draw(*e);
    return e;
}

// The fields of an additive effect at (x, y) that most spawns share; every
// other field 0.
inline Effect AdditiveEffect(int kind, int imageGroup, int frame, int lifetime, int blendParam, double scale,
                             double x = 0, double y = 0) {
    Effect e{};
    e.kind = kind;
    e.imageGroup = imageGroup;
    e.frame = frame;
    e.lifetime = lifetime;
    e.blendKind = 1;
    e.blendParam = blendParam;
    e.scale = scale;
    e.x = x;
    e.y = y;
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
