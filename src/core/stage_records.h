#pragma once

#include "core/bullet_records.h"

namespace vm {

// The terrain, the stage control events and the view (operations: stage/terrain.h).
constexpr int kMapRows = 100;
constexpr int kMapColumns = 300;
constexpr int kMapCells = kMapRows * kMapColumns;
constexpr int kCellSize = 40;
constexpr int kStageEvents = 10;

// One cell of the block map.
struct BlockCell {
    double x, y;                        // world position of the top-left corner; moved by (vx, vy)
    double vx, vy;                      // per-frame motion, set only by the pillars
    double boxX1, boxY1, boxX2, boxY2;  // hit box, world coordinates, moved with the cell
    double width, height;               // 40 x 40, or 40 x 240 for the pillars
    double centreX, centreY;            // where a pillar's dust rises; fixed
    unsigned char solid;                // 1 = the cell exists: updated, drawn, collides, can be shot
    unsigned char destructible;         // 1 = player shots wear it down
    int hitPoints;                      // destroyed at 0 or less
    int explodeKind;                    // 0 plain block, 1 turret (animated sprite, big explosion)
    int behaviour;                      // 0 none, 1 turret, 2 sinking pillar, 3 rising pillar
    int frame;                          // frames counted while the cell is in the active window
    int imageType;                      // which of the stage's four block images; 19 for empty cells
    int blendKind;                      // 1 = drawn additively with blendParam
    int blendParam;
    // The cell's bank of turret bullets: 0 = none, otherwise the bank's index
    // in the turret bank pool plus one. Only turret cells ever fire, so only
    // they are given a bank (see TurretBullets()).
    int turretBank;
};

// One line of the stage control script.
struct StageEvent {
    unsigned char active;  // 1 for a loaded line
    int frame;             // the stage frame at which it applies
    double scrollVX, scrollVY;
};

// The view's world position and its per-frame motion.
struct ScrollState {
    double scrollX, scrollY;
    double scrollVX, scrollVY;
};

struct BlockMap {
    // Rows and columns in use: every pass over the grid stops at them.
    int mapColumns;
    int mapRows;
    // Rows that may hold anything since the grid was last cleared (a map's
    // last line, or a damaged map, can write past mapRows); the rest are zero.
    int rowsWritten;
    BlockCell cells[kMapCells];
};

// Ten turret bullets, in the bullet layout shared by every bank.
struct TurretBank {
    Bullet bullets[kTurretBulletSlots];
};

}  // namespace vm
