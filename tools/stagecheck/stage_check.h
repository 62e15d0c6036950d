// The content checker: loads a stage's block map, control script and enemy
// script with the game's own readers, plays the terrain through the scrolling
// part and reports what would spoil the stage for a player.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace stagecheck {

enum class Problem {
    ReadError,       // a file the stage needs could not be read
    ViewPastEnd,     // the view shows columns past the map's last column
    ViewOffMap,      // the view is left of, above or below the map
    Trap,            // no place in the players' area stays free of rock
    PillarBlocked,   // a pillar's travel cells are not empty
    BadMovePattern,  // movement pattern outside 0..72
    BadShotPattern,  // shot pattern outside -1..3
    BadItem,         // item kind outside -1..2
    BadSpawnFrame,   // spawn frame outside 1..stage length
    NoHitPoints,     // hit points <= 0 and no item: a shifted or empty line
    BornInRock,      // an enemy spawned on screen inside solid terrain
    UnusedPattern,   // a movement pattern no stage uses
};

struct Finding {
    Problem problem;
    int stage;  // stage index, -1 for the whole game
    int frame;  // stage frame, 0 when not tied to one
    int row;    // map cell, -1 when not tied to one
    int column;
    std::string text;
};

// "stage 2 frame 3410 cell (7, 88): trap: ..."
std::string Describe(const Finding& f);

struct StageSummary {
    int length = 0;
    int rows = 0;
    int columns = 0;
    int enemies = 0;
    int items[3] = {0, 0, 0};  // speed, power, extra life
    std::set<int> movePatterns;
    std::set<int> shotPatterns;
};

// Checks one stage (the dat directory must already be set). Adds the
// stage's movement patterns to `summary`.
std::vector<Finding> CheckStage(int stageIndex, StageSummary& summary);

// Checks the given stages and then that every movement pattern 0..72 is
// used by at least one of them.
std::vector<Finding> CheckGame(const std::vector<int>& stages,
                               std::vector<StageSummary>* summaries = nullptr);

}  // namespace stagecheck
