#pragma once

#include "core/bullet_records.h"

namespace vm {

// The enemy script and the live enemies (operations: enemy/enemy.h).
constexpr int kEnemyScriptEntries = 400;
constexpr int kEnemySlots = 64;
constexpr int kMovePatterns = 73;
constexpr int kShotPatterns = 4;

// One line of an enemy script, fields in file-column order.
struct EnemyScriptEntry {
    int spawnFrame;   // stageFrame at which the enemy spawns (0 never does)
    int movePattern;  // 0..72
    int graphic;      // enemy image set 0..4
    double x, y;      // spawn centre, read in single precision
    int hitPoints;    // the enemy dies when they fall below 0
    int shotFrame;    // age at which the shooter starts; <= 0 never
    int shotPattern;  // 0..3, -1 starts no pattern
    int spareValue;   // stored, never read
    double height;    // hit box height (column 9)
    double width;     // hit box width (column 10)
    int dropItem;     // item kind 0..2 dropped at death, -1 none
};

struct EnemyRecord {
    int alive;        // 1 while the enemy exists, 0 = free slot
    int movePattern;  // 0..72
    int hitPoints;
    int animFrame;  // 0..2
    int age;        // motion steps done since spawn (0 during the first)
    int graphic;    // image set 0..4
    int shotFrame;
    int shotPattern;
    int spareValue;
    int slot;  // the record's own index
    int scale;
    int dropItem;
    double heading;  // direction of the polar part of the motion
    double angle;    // draw angle
    double polarSpeed;
    EnemyShooter shooter;  // the enemy's 10 bullets
    double boxX1, boxY1, boxX2, boxY2;
    double width, height;
    double x, y;    // centre
    double vx, vy;  // straight part of the motion
};

}  // namespace vm
