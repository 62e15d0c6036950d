// The second character: main shots that also carry a polar motion, the charge
// and the anchor attack. Its volley, options, formations and option shots are
// the shared routines of first_character.h, called with the 2P record.
#pragma once

#include "player/player.h"

namespace vm {

// Frames the anchor point lives after the throw.
constexpr int kAnchorPointLife = 45;
// Anchors thrown per attack, one per frame.
constexpr int kAnchorCount = 10;

// Moves the main shots by their velocity and polar motion. Ordinary shots
// leave past the field's margins; anchors are freed once the anchor point
// has gone.
void MoveShots2(PlayerRecord& record);
// Moves the boxes of the main shots by the same displacement.
void MoveShotBoxes2(PlayerRecord& record);
// Charge while the shot button is held; a release at full charge throws the
// anchors at once.
void UpdateCharge2(PlayerRecord& record);
// Places the anchor point (the record's chargedShot) 100 pixels in front of
// the player.
void ThrowAnchors(PlayerRecord& record);
// While the anchor point lives: throws one anchor per frame, then leaves them
// flying out, pulls them back and stops them by their age.
void UpdateAnchors(PlayerRecord& record);

// The whole second-player part of a stage or boss frame, in its fixed order.
// The second character has no companion.
void StepSecondPlayer();

}  // namespace vm
