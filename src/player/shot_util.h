// Small helpers shared by both characters' shots.
#pragma once

#include "input/input.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace vm {

// First free slot of a shot table (lowest index), or -1 when all fly.
inline int FindFreeShot(const PlayerShot* shots, int n) {
    for (int i = 0; i < n; ++i) {
        if (shots[i].active == 0) return i;
    }
    return -1;
}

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

// The shot's box: its width x height centred on its position.
inline void SetBox(PlayerShot& s) {
    s.boxX1 = s.x - s.width / 2;
    s.boxY1 = s.y - s.height / 2;
    s.boxX2 = s.x + s.width / 2;
    s.boxY2 = s.y + s.height / 2;
}

// Moves the shot's box by the shot's straight velocity.
inline void MoveBox(PlayerShot& s) {
    s.boxX1 += s.vx;
    s.boxY1 += s.vy;
    s.boxX2 += s.vx;
    s.boxY2 += s.vy;
}

}  // namespace vm
