// Small helpers shared by both characters' shots.
#pragma once

#include "core/slots.h"
#include "input/input.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace vm {

// Hold counter of the shot button of the record's pad.
inline int ShotCounter(const PlayerRecord& r) {
    const int pad = PadOf(r);
    return CheckStatePad(pad, g_buttonMap[pad].shot);
}

// Whether a shot has left the field with its margin: x outside -50..690 or
// y outside -50..530 (the bounds themselves are inside).
inline bool OutsideShotField(const PlayerShot& s) {
    return s.x < -50 || s.x > 690 || s.y < -50 || s.y > 530;
}

// Moves the shot's box by the shot's straight velocity.
inline void MoveBox(PlayerShot& s) {
    s.boxX1 += s.vx;
    s.boxY1 += s.vy;
    s.boxX2 += s.vx;
    s.boxY2 += s.vy;
}

}  // namespace vm
