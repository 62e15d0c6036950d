// The enemies of the scrolling part: the stage's enemy script, the table of
// 64 live enemies with their motion, damage and death, their shooters and
// drawing.
//
// Each stage has a text file listing every enemy with the frame it enters,
// where, how it moves, how tough it is, when and how it shoots and what it
// drops. The stage set-up loads it into a table of 400 entries; each stage
// frame the spawner turns the entries due in that frame into live enemies.
#pragma once

#include "core/world.h"

#include <string_view>

#include "bullet/bullet.h"

namespace vm {


inline EnemyScriptEntry (&g_enemyScript)[kEnemyScriptEntries] = g_world.records.enemyScript;
inline EnemyRecord (&g_enemies)[kEnemySlots] = g_world.records.enemies;

// Every script entry to zeros (return to the title).
void ClearEnemyScript();
// Every enemy slot, shooter and bullets included, to zeros (return to the
// title). The boss set-up does not clear them: the enemy steps do not run in
// the boss battle, so bullets still in flight (and an enemy spawned too late
// for the stage-end removal) hang frozen on the field, drawn and still deadly.
void ClearEnemies();

// Reads "dat/csv/stage_<stageIndex>.stg" into the script table, which is
// cleared first so that a shorter script replays nothing of an earlier one.
// At most 400 entries are taken; the rest of the file is not read. A missing
// file prints "enemy read error\n" and leaves the table empty.
void LoadEnemyScript(int stageIndex);
// The reading itself, from the file's bytes into a cleared table. Hit points
// are held to +-1 000 000 000; an entry whose position is not a finite
// single-precision number is dropped (left all zeros, so it never spawns).
void ParseEnemyScript(std::string_view bytes, EnemyScriptEntry (&table)[kEnemyScriptEntries]);
// The same for g_game.stageIndex (the stage set-up).
void LoadEnemyScript();

// The stage frame's enemy steps, in this order.
void SpawnEnemies();
void MoveEnemies();
void MoveEnemyBoxes();
void HitEnemy(int slot);
// HitEnemy for each of the 64 slots in slot order.
void HitEnemies();
void KillEnemies();
void StepEnemyShooters();
// The whole enemy step of a stage frame: spawn, move, boxes, hits, deaths,
// shooters.
void StepEnemies();

// Playfield drawing: live enemies, then every active enemy bullet.
void DrawEnemies();
void DrawEnemyBullets();

// Live enemies; active bullets of all enemy shooters.
int CountAliveEnemies();
int CountEnemyBullets();

}  // namespace vm
