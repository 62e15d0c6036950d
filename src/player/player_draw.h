// Drawing of the players' sprites, shots, options and the companion. Every
// position is drawn plus the screen-shake offset.
#pragma once

#include "player/player.h"

namespace vm {

// The companion while shown or attacking (playfield layer 3).
void DrawCompanion();
// 1P main shots, options, option shots, then the charged shot (layer 5).
void DrawPlayerShots1P();
// 2P main shots, each anchor with its chain from the player (layer 7). The
// anchor point is not drawn.
void DrawShots2P();
// A record's options and option shots (shared by both characters).
void DrawOptions(const PlayerRecord& record);
void DrawOptionShots(const PlayerRecord& record);
// The player while in play, on even blink counts only (layer 9).
void DrawPlayerSprite(const PlayerRecord& record);

}  // namespace vm
