// The first character: main volley, charge, companion and charged shot, and
// the option rules (appearance, formations, option shots) that the second
// character shares.
#pragma once

#include "core/world.h"

#include "player/player.h"

namespace vm {


inline CompanionRecord& g_companion = g_world.records.companion;

// Power needed for options 1, 2 and 3.
constexpr int kOptionPower[kOptions] = {20, 30, 60};
// Charge at which a release launches the charged shot.
constexpr int kFullCharge = 80;
// Smallest charge that a release resets (a smaller one is kept).
constexpr int kMinCharge = 5;
// Frames an option takes to glide to a new place in its formation.
constexpr int kGlideFrames = 30;

// Places the companion next to the 1P record (every reset).
void PlaceCompanion();

// One volley to the right: one shot of 10, or from power 10 two shots of 8.
void FireMainShot(PlayerRecord& record);
void MoveMainShots(PlayerRecord& record);
// The first character's charge (its row of kCharacters): particles and the
// companion's pose while held; a release sets the companion firing (full) or
// back to rest.
void ChargeCompanion(PlayerRecord& record);
void ReleaseCompanion(PlayerRecord& record, bool full);
// The companion's large shot from the player's position.
void FireChargedShot(PlayerRecord& record);
void MoveChargedShot(PlayerRecord& record);

// Options appear and vanish with power (either record).
void UpdateOptions(PlayerRecord& record);
// Formation handlers (either record): each active option glides to its place.
void FormationTrail(PlayerRecord& record, const PositionHistory& history);
void FormationFront(PlayerRecord& record, const PositionHistory& history);
void FormationBack(PlayerRecord& record, const PositionHistory& history);
// The handler chosen by the record's formation (0 trail, 1 front, 2 back).
void RunFormation(PlayerRecord& record, PositionHistory& history);
// Each active option fires two shots when the shot button is pressed.
void FireOptionShots(PlayerRecord& record);
void MoveOptionShots(PlayerRecord& record);

// Follows the 1P record and fires the charged shot three frames after release.
void UpdateCompanion();

}  // namespace vm
