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

// Moves the main shots by their velocity and polar motion, then their boxes
// by the same displacement. Ordinary shots leave past the field's margins;
// anchors are freed once the anchor point has gone.
void MoveAnchorShots(PlayerRecord& record);
// The second character's charge (its row of kCharacters): closing rings of
// particles while held, sparks at full charge; a release at full charge
// throws the anchors at once.
void SpawnAnchorChargeParticles(PlayerRecord& record);
void ReleaseAnchors(PlayerRecord& record, bool full);
// Places the anchor point (the record's chargedShot) 100 pixels in front of
// the player.
void ThrowAnchors(PlayerRecord& record);
// While the anchor point lives: throws one anchor per frame, then leaves them
// flying out, pulls them back and stops them by their age.
void UpdateAnchors(PlayerRecord& record);

}  // namespace vm
