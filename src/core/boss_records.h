#pragma once

#include "core/bullet_records.h"

namespace vm {

// The boss records (operations: boss/boss.h).
constexpr int kBosses = 2;
constexpr int kBossBehaviourCount = 15;
constexpr int kBossAttackCount = 34;

// Boss record states.
constexpr int kBossEmpty = 0;     // cleared, only before the first battle
constexpr int kBossFighting = 1;  // script, motion, hits, attacks, drawing
constexpr int kBossBeaten = 2;    // defeat clock running; not drawn or hit
constexpr int kBossAbsent = 3;    // takes no part in this battle

struct BossRecord {
    int state;       // kBossEmpty .. kBossAbsent
    int behaviour;   // index into the behaviour table, 0..14
    int touchKills;  // 1: a player touching the hit box dies
    int brightness;  // 0..255 draw brightness
    int frame;       // behaviour clock; after the defeat, frames since it
    int hp;          // beaten when below 0
    int drawScale;   // whole-number draw scale
    int animFrame;   // sprite frame 0..3: (frame mod 20) div 5
    int slot;        // own index in the table; effects and emitters follow it
    int graphic;     // row of bossSprite
    double heading;  // polar direction; also the aim of attacks 10 and 11
    double angle;    // draw angle
    double polarSpeed;
    unsigned char mirrored;  // drawn mirrored left to right
    double x, y;             // centre
    double vx, vy;           // straight motion per frame, steered by the script
    double boxX1, boxY1, boxX2, boxY2;
    double width, height;  // hit box size; also the edge-bounce margin
    BossShooter shooters[kBossShooters];
    int scriptInt;        // script work value: variant, or a whole-number move distance
    double moveDistance;  // script work value: distance of the current eased move
    double moveX, moveY;  // this frame's displacement of the centre (the box follows it)
};

}  // namespace vm
