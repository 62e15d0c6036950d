// The block map and the stage control script, each laid out and scrolled a
// few frames: the map over several views (cell boxes, turrets, pillars,
// destruction), the control script's events at their own frames.
#include "stage/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/world.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "player/player.h"
#include "stage/playfield.h"
#include "stage/stage_step.h"
#include "targets.h"

namespace vm::fuzz {

namespace {

// A small map with every kind of cell, under the fuzzed control scripts.
constexpr std::string_view kSmallMap =
    "                    \n"
    "   E      V     N   \n"
    "  ###  E    _  ###  \n"
    "     A    TTT     # \n"
    "####################\n";

// The cells the last map was read into, row by row: each row from its first
// column to just past its line's end (the reader stores the line feed or the
// end of the file too). Only solid cells change while the stage steps, and
// only cells that were read can be solid, so clearing these leaves the grid
// as a fresh game has it without clearing the whole of it for every input.
int g_rowWidths[kMapRows] = {};
int g_rowsLaid = 0;

void ClearLaidCells() {
    for (int r = 0; r < g_rowsLaid; ++r) {
        std::memset(static_cast<void*>(&CellAt(r, 0)), 0, sizeof(BlockCell) * g_rowWidths[r]);
        g_rowWidths[r] = 0;
    }
    g_rowsLaid = 0;
    // No rows, only the turret banks the last map took.
    ClearBlockMapRows(0);
}

void NoteLaidCells(std::string_view bytes) {
    int r = 0;
    int width = 0;
    for (const char ch : bytes) {
        width += 1;
        if (ch != '\n') continue;
        g_rowWidths[r] = std::min(width, kMapColumns);
        width = 0;
        if (++r == kMapRows) break;
    }
    if (r < kMapRows) g_rowWidths[r++] = std::min(width + 1, kMapColumns);
    g_rowsLaid = r;
}

}  // namespace

void LayBlockMap(std::string_view bytes) {
    ClearLaidCells();
    // The map's size as before any map was read: a map that stops early
    // keeps it.
    g_blockMap.mapColumns = 0;
    g_blockMap.mapRows = 0;
    // Every cell a map wrote is clear again.
    g_blockMap.rowsWritten = 0;
    ParseBlockMap(bytes);
    NoteLaidCells(bytes);
}

namespace {

void ResetStage() {
    ResetWorld();
    ResetSound();
    g_game.stageFrame = 1;
    g_game.stageLength = 8500;
    g_game.stageBrightness = 255;
    g_scroll = ScrollState{0.0, 0.0, 1.0, 0.0};
    g_players[0].x = 100;
    g_players[0].y = 240;
}

void StepFrames(int frames) {
    for (int f = 0; f < frames; ++f) {
        StageControlStep();
        DrawTerrain();
        StepEffects();
        ClearSeRequests();
    }
}

void CheckWindow() {
    const ActiveWindow w = CurrentActiveWindow();
    Require(w.columnBegin >= 0 && w.columnEnd <= kMapColumns && w.rowBegin >= 0 && w.rowEnd <= kMapRows,
            "the terrain's active window outside the grid");
}

}  // namespace

int BlockMap(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetStage();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LayBlockMap(bytes);
    Require(g_blockMap.mapColumns >= 0 && g_blockMap.mapColumns <= kMapColumns && g_blockMap.mapRows >= 0 &&
                g_blockMap.mapRows <= kMapRows,
            "the map's size outside the grid");
    // The start, the middle and the far end of what was read, two frames
    // each: turrets fire in the first and their bullets move in the second;
    // pillars only start moving after a second in view.
    const double far = static_cast<double>(g_blockMap.mapColumns) * kCellSize;
    const double views[] = {0.0, far / 2, std::max(0.0, far - 640)};
    for (double x : views) {
        g_scroll.scrollX = x;
        g_scroll.scrollY = 0.0;
        StepFrames(2);
        CheckWindow();
    }
    return 0;
}

int StageControl(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetStage();
    LayBlockMap(kSmallMap);
    ParseStageControl(std::string_view(reinterpret_cast<const char*>(data), size), g_stageEvents);
    // Each event at its own frame, then a few frames of the scroll it set.
    for (const StageEvent& ev : g_stageEvents) {
        // Frames the stage never reaches never apply.
        if (!ev.active || ev.frame < 1 || ev.frame > g_game.stageLength) continue;
        g_game.stageFrame = ev.frame;
        StepFrames(2);
        CheckWindow();
    }
    return 0;
}

}  // namespace vm::fuzz
