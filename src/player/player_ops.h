// Placing the player records (new game, stage start, boss start), the
// per-frame motion step and the position history. Works on either record.
#pragma once

#include "player/player.h"

namespace vm {

// Movement limits of a steering player (bounds included).
constexpr double kPlayerMinX = 10;
constexpr double kPlayerMaxX = 630;
constexpr double kPlayerMinY = 10;
constexpr double kPlayerMaxY = 420;

// The pad (0 or 1) whose buttons steer the record.
inline int PadOf(const PlayerRecord& record) {
    return record.padIndex == 1 ? 1 : 0;
}

// A player joining a new game: a fresh record at (100, startY), playing,
// with 3 lives, 3 continues, formation 1 and speed 4.
void InitPlayer(PlayerRecord& record, int padIndex, double startY);
// The 2P record of a one-player game: all zeros, out of play, pad 1.
void ClearPlayer(PlayerRecord& record);
// Stage start: enters from x = -100 at startY (also brings back a player who
// was out of play). In the extra stage the player has no continues.
void EnterStage(PlayerRecord& record, double startY);
// Boss start, for a record in play: re-enters at (320, 200) already able to
// steer, still safe for 180 frames. Does nothing when lifeState is 0.
void PlaceForBoss(PlayerRecord& record);

// Once per frame for each record: movement, hit box, formation switch on the
// skip button, then the dying/entering timers.
void StepPlayerMotion(PlayerRecord& record);
// The parts of StepPlayerMotion, in the order it runs them. The hit test of
// the player against enemies, bullets, terrain and items belongs between
// SwitchFormationOnSkip and StepLifeState.
void MovePlayer(PlayerRecord& record);
void SwitchFormationOnSkip(PlayerRecord& record);
void StepLifeState(PlayerRecord& record);

// Hit box of hitWidth x hitHeight centred on the player.
void RecomputeHitBox(PlayerRecord& record);

// Adds the player's position as the newest history point, unless the player
// has moved by 0.1 pixel or less since the last point.
void RecordHistory(const PlayerRecord& record, PositionHistory& history);
// Every point of the history at the player's position.
void FillHistory(const PlayerRecord& record, PositionHistory& history);

// New game (and return to the title): the 1P record and its aura, the 2P
// record (in play with its aura when two play, cleared otherwise), both
// histories, and the companion.
void ResetPlayersForNewGame();

// Counts for the harness dump.
int CountActive(const PlayerShot* shots, int n);
int CountActiveOptions(const PlayerRecord& record);

}  // namespace vm
