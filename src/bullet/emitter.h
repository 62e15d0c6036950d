// Effect emitters: timed sequences of effects (a beaten boss bursting, a boss
// laser's warning, beam and flash, the particles gathering before a boss
// attack, the sparkle of an extra life). Each sequence is a small record in a
// pool of 16 that spawns effects at fixed ages of its own; the effects then
// live on by themselves in the effect pool.
#pragma once

#include "core/slots.h"

#include "core/world.h"

namespace vm {


inline Emitter (&g_emitters)[kEmitterSlots] = g_world.records.emitters;

// Every slot to zeros (return to the title, new game).
void ClearEmitters();

// The sparkle over the status strip when an extra life is picked up, at the
// new life mark, with the player's pad index as owner. Dropped when the pool
// is full.
void StartLifeSparkle(double x, double y, int owner);

// The boss sequences. Each takes the first free slot; dropped when all run.
// The burst of a beaten boss at its centre (no owner).
void StartBossExplosion(double x, double y);
// The vertical lasers, kind 4..7, following boss `owner`; other kinds start nothing.
void StartLaserEmitter(double x, double y, int owner, int kind);
// The horizontal lasers: only kind 2 or 3 is accepted; any other starts nothing.
void StartSideLaserEmitter(int kind, double x, double y, int owner);
// The particles gathering on boss `owner` before an attack (kind 8).
void StartGatherEmitter(double x, double y, int owner);

// Once per frame, from StepEffects after the effects have moved: one pass
// over the pool per kind, in the kind order 0, 4, 5, 6, 7, 2, 3, 8, 9. Each
// running emitter of the pass's kind does the step of its age, is freed once
// its age has reached the kind's end age, and then counts its age up.
void StepEmitters();

// One entry of the kind table: the routine that spawns the effects of an age
// (null for kind 1, which spawns nothing) and the age at which the
// emitter is freed, after that age's step.
struct EmitterKind {
    void (*step)(Emitter& emitter);
    int endAge;
};
extern const EmitterKind kEmitterKindTable[kEmitterKinds];

// StepEmitters over another kind table (tests watch the passes with it).
void StepEmitters(const EmitterKind (&table)[kEmitterKinds]);

// How many slots are running.
int CountActiveEmitters();

}  // namespace vm
