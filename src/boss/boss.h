// The two boss records of a battle, the per-stage set-up, the players' shots
// against a boss and the defeat handling.
//
// Both records live in the world (g_world) for the whole run. A record is
// large (four shooters of 1000 bullet slots), so it is always passed by
// reference and never copied.
#pragma once

#include "core/world.h"

#include "bullet/bullet.h"

namespace vm {


// The boss table (boss A = 0, boss B = 1).
inline BossRecord (&g_bosses)[kBosses] = g_world.records.bosses;
// The random choice that both bosses of stages 4 and 5 follow. Not reset
// between battles.
inline int& g_sharedVariant = g_world.records.sharedVariant;

// Both records to zeros, shooters included (every new-game reset).
void ClearBosses();

// Fills both records for the battle of stageIndex 0..6 and spawns the auras.
void SetUpBosses(int stageIndex);
// The hp a boss of that battle starts with (slot 0 or 1); 0 for none.
int BossFullHp(int stageIndex, int slot);

// The players' shots against one boss, in their fixed order; only while the
// boss fights.
void HitBoss(BossRecord& boss);

// Defeat handling for boss 0, then boss 1: state 2 in the frame hp drops
// below 0 (every sound effect stopped), the burst and its sound two frames
// later.
void UpdateBossDefeats();

// Behaviour scripts and motion for both bosses, then their boxes.
void RunBossBehaviours();
void MoveBossBoxes();

// The attack step of every running shooter of both bosses. Each bullet's box
// moves with its centre inside that step.
void StepBossAttacks();

// The bosses' part of a battle frame, in its fixed order: scripts and
// motion, boxes, the players' shots against boss 0 then boss 1, the attacks,
// the bullet boxes, then the defeats.
void StepBosses();

// True once both records have state 2 or more (beaten or absent).
bool BothBossesDone();

// The live bullets of one boss record (all four shooters), for counts.
int CountBossBullets(const BossRecord& boss);

}  // namespace vm
