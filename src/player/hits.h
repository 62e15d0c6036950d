// The player's hit test: one touch of an enemy, a bullet, a boss body or the
// terrain kills; touching an item picks it up. Runs inside the player's motion
// step, between the formation switch and the life-state step, which then
// takes the life.
#pragma once

#include "bullet/item.h"
#include "bullet/motion.h"
#include "player/player.h"

namespace vm {

// Whether the record can be hit (and pick items up) this frame: playing,
// past its first state frame, not blinking.
bool CanBeHit(const PlayerRecord& record);

// The whole test, in this order: enemies and their bullets, items, boss
// bullets, the touch-kill boss, terrain and turret bullets. Does nothing
// unless CanBeHit. Every contact is a hit of its own (lifeState 2,
// stateFrame 0, a pair of death effects, the death sound); the life itself
// is taken once, by the life-state step.
void PlayerHitTest(PlayerRecord& record);

// The death burst at the player's position: two effects of kind 5, the first
// alpha-blended, the second additive.
void SpawnPlayerDeath(double x, double y);

// What picking an item up gives the player, with its sound; the item is
// removed whatever its kind.
void PickUpItem(PlayerRecord& record, Item& item);

// Highest number of lives the items can raise a player to.
constexpr int kMaxLives = 7;

}  // namespace vm
