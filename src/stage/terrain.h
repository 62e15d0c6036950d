// The stage terrain: the block map read from "dat/blockmat/stage%d.map", the
// stage control events read from "dat/stc/stage_%d.stc", the scroll state,
// and the turrets' bullet banks.
//
// The terrain lives in world coordinates: a point is on screen at
// (world x - scrollX, world y - scrollY). Cell (row r, column c) covers world
// x 40c..40c + 40 and y 40r..40r + 40; it is cell r * 300 + c of the grid.
#pragma once

#include "core/world.h"

#include <string_view>

#include "bullet/bullet.h"

namespace vm {


inline BlockMap& g_blockMap = g_world.blockMap;
inline StageEvent (&g_stageEvents)[kStageEvents] = g_world.records.stageEvents;
inline ScrollState& g_scroll = g_world.records.scroll;

// What a map character makes of a cell (anything not listed is empty).
struct CellKind {
    char character;
    unsigned char solid;
    unsigned char destructible;
    int hitPoints;
    int imageType;
    int behaviour;
    int explodeKind;
    // Box relative to the cell's top-left corner.
    double boxTop;     // 0, or -200 for a sinking pillar reaching up
    double boxHeight;  // 40, or 240 for the pillars
    bool pillar;       // centreX, centreY = the cell's centre
};

// The kind of a map character, or the empty kind.
const CellKind& CellKindFor(int ch);

inline BlockCell& CellAt(int row, int column) {
    return g_blockMap.cells[row * kMapColumns + column];
}

// The bank of a turret cell, or null for a cell without one (nothing it could
// hold would ever be active).
Bullet* TurretBullets(const BlockCell& cell);

// The part of the map that is updated, tested and drawn in a frame: columns
// columnBegin <= c < columnEnd and rows rowBegin <= r < rowEnd, always inside
// the loaded map. Empty when the view is off the map.
struct ActiveWindow {
    int columnBegin, columnEnd;
    int rowBegin, rowEnd;
};
// The window for the current scroll offset: two cells of margin on the left
// and top, about 60 pixels on the right and 20 at the bottom.
ActiveWindow CurrentActiveWindow();

// Part of the stage load: stage length, frame counters, brightness, scroll,
// the control script and the block map.
void LoadStageTerrain();
// The readers on their own (LoadStageTerrain runs both after clearing).
void ReadStageControlScript(int stageIndex);
void ReadBlockMap(int stageIndex);
// The same readings from a file's bytes. The control script fills events in
// order (they are not cleared first); the map is laid over g_blockMap's cells
// and turret banks as ReadBlockMap does, after the caller's ClearBlockMap.
void ParseStageControl(std::string_view bytes, StageEvent (&events)[kStageEvents]);
void ParseBlockMap(std::string_view bytes);
// The whole grid and every turret bank cleared to zeros.
void ClearBlockMap();
// The same for only the first `rows` rows, for a caller that knows the map it
// laid reached no further (the whole 30 000 cells take a while to clear).
void ClearBlockMapRows(int rows);

// Live turret bullets over the whole map (the harness counts them).
int CountActiveTurretBullets();

}  // namespace vm
