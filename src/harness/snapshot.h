// What the harness reads from each gameplay subsystem, for the state dump
// and the trace. Every subsystem is read in exactly one function of
// snapshot.cpp, so wiring up a new subsystem touches one place.
//
// All results are plain values: reading them allocates nothing, so the trace
// can do it every frame.
#pragma once

namespace vm {

struct PlayerSnapshot {
    int lifeState = 0;
    int stateFrame = 0;
    int blinkCount = 0;
    int power = 0;
    int lives = 0;
    int charge = 0;
    int formation = 0;
    int continues = 0;
    double speed = 0;
    double x = 0;
    double y = 0;
    // Counts of active slots.
    int shots = 0;
    int optionShots = 0;
    int options = 0;
    int chargedShot = 0;
};

struct BossSnapshot {
    int state = 0;
    int hp = 0;
    double x = 0;
    double y = 0;
    int frame = 0;
    int bullets = 0;                     // live bullets in the boss's four banks
    int patterns[4] = {-1, -1, -1, -1};  // attack pattern of each shooter, -1 when free
};

struct ScrollSnapshot {
    double x = 0, y = 0, vx = 0, vy = 0;
};

struct PoolCounts {
    int enemies = 0;        // live enemies
    int enemyBullets = 0;   // live bullets of the enemies' shooters
    int items = 0;          // active items
    int effects = 0;        // active effects
    int emitters = 0;       // active emitters
    int turretBullets = 0;  // live bullets of the terrain turrets
};

PlayerSnapshot SnapshotPlayer(int slot);  // 0 = 1P, 1 = 2P
BossSnapshot SnapshotBoss(int slot);      // 0 = boss A, 1 = boss B
ScrollSnapshot SnapshotScroll();
PoolCounts SnapshotPools();

}  // namespace vm
