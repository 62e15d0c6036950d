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

// The shot's box: its width x height centred on its position.
inline void SetBox(PlayerShot& s) {
    s.boxX1 = s.x - s.width / 2;
    s.boxY1 = s.y - s.height / 2;
    s.boxX2 = s.x + s.width / 2;
    s.boxY2 = s.y + s.height / 2;
}

}  // namespace vm
