// The stage control step: scroll events, the terrain's behaviours (turrets,
// pillars), player shots against blocks, destruction, the turrets' bullets,
// and the advance of the stage frame and the scroll.
#pragma once

#include "stage/terrain.h"

namespace vm {

// One stage frame of the terrain, in this order: events, behaviours, cell
// boxes, shots against blocks, destruction, turret bullets, then stageFrame
// += 1 and the scroll moved by its velocity.
void StageControlStep();

// The parts of the step, in the order it runs them (exposed for tests).
void ApplyStageEvents();
void RunCellBehaviours(const ActiveWindow& window);
void MoveCellBoxes(const ActiveWindow& window);
void HitBlocksWithShots(const ActiveWindow& window);
void DestroyWornBlocks(const ActiveWindow& window);
void StepTurretBullets(const ActiveWindow& window);

// Puts the stage where its scrolling part would have left it, without
// playing it: the events and the scroll motion of stage frames 1 to
// stageLength + 1, leaving stageFrame at stageLength + 2. The terrain itself
// does not run. Used by a practice start at the bosses.
void SkipScrollingPart();

// A turret's shot: the first free slot of its bank aimed at the target
// player; nothing when the bank is full.
void FireTurret(BlockCell& cell);

}  // namespace vm
