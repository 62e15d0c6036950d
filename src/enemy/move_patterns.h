// The enemies' movement and shot pattern tables.
//
// A movement pattern only sets the enemy's motion fields (vx, vy and, for
// some, heading, polarSpeed and angle) by its age; the common motion step of
// MoveEnemies moves the enemy afterwards. Whatever a pattern does not set
// keeps its value from the previous frame.
#pragma once

#include "enemy/enemy.h"

namespace vm {

using MovePattern = void (*)(EnemyRecord&);
using ShotPattern = void (*)(EnemyRecord&);

// kMovePatterns entries, indexed by movePattern (checked where defined).
extern const MovePattern kMovePatternTable[];
// kShotPatterns entries, indexed by the shooter's pattern.
extern const ShotPattern kShotPatternTable[];

// Entry movePattern of the table; an index outside 0..72 leaves the enemy
// as it is, like entry 39.
void RunMovePattern(EnemyRecord& e);

}  // namespace vm
