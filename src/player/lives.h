// Lives and continues: what happens in the frame a player loses its last
// life — an automatic continue while the partner plays, the continue
// question, leaving play while the partner plays on, or game over.
#pragma once

#include "player/player.h"

namespace vm {

// Lives and continues at a new game, and the lives a continue gives.
constexpr int kStartLives = 3;
constexpr int kStartContinues = 3;

// Once per stage or boss frame after both players have moved: the 1P record,
// then the 2P record. May store scene 43 or 44 (continue question over the
// stage or the boss battle) or 38 (game over); the frame runs on.
void LivesCheck();

// The check of one record against its partner. Acts only in the frame of the
// hit that took the last life (lifeState 2, stateFrame 1, lives below 0).
void LivesCheck(PlayerRecord& record, const PlayerRecord& other);

}  // namespace vm
