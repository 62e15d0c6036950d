// The autopilot's planner: reads the playfield and picks, for one player, the
// move and the shot button of the coming frame.
//
// Every hostile box (enemy, turret and boss bullets, enemy bodies, a boss
// body that kills on contact, terrain cells) is projected along its current
// motion for a short look-ahead. The boxes go into a coarse grid once per
// frame, so a player's query only reads the cells around it instead of every
// bullet slot. Each of the nine moves is then held over the look-ahead; the
// moves that keep the hit box clear longest win, and among the safe ones the
// planner prefers the line of a target, items and room to dodge.
#pragma once

#include <cstdint>
#include <vector>

#include "player/player.h"

namespace vm::autopilot {

// What a player does in one frame: dx, dy in -1, 0, 1 (screen directions)
// and whether the shot button is down.
struct Choice {
    int dx = 0;
    int dy = 0;
    bool shot = false;
};

// A box on the screen moving by (vx, vy) per frame.
struct MovingBox {
    float x1, y1, x2, y2;
    float vx, vy;
    bool terrain = false;  // a wall: deadly, but not a crowd to keep away from
};

class Planner {
   public:
    // Frames looked ahead for every candidate move.
    static constexpr int kLookAhead = 14;
    // Grid over the field and a margin around it.
    static constexpr int kGridCell = 32;
    static constexpr int kGridLeft = -96;
    static constexpr int kGridTop = -96;
    static constexpr int kGridColumns = (640 + 192) / kGridCell;
    static constexpr int kGridRows = (480 + 192) / kGridCell;
    static constexpr int kMaxBoxes = 16384;
    static constexpr int kMaxEntries = 1 << 17;
    static constexpr int kMaxNear = 4096;
    static constexpr int kMaxTerrain = 4096;

    explicit Planner(uint32_t seed);

    // Gathers every hostile box of the current frame into the grid. Call once
    // per frame before Choose.
    void Observe();
    // Adds one box by hand (tests and the benchmark build fields this way).
    void AddBox(const MovingBox& box);
    // Adds a terrain box: a hostile box that is also watched far ahead, so
    // the player never waits in front of a wall that will pin it to the left
    // edge.
    void AddTerrain(const MovingBox& box);
    // Forgets every box.
    void ClearBoxes();

    // The choice for a player record in play; shotDown says whether the shot
    // button was down in the last frame (fire is tapped: down every other frame).
    Choice Choose(const PlayerRecord& record, bool shotDown);

    // The frame (1..kLookAhead) at which a player at (x, y) holding (dx, dy)
    // at `speed` first touches a box, or kLookAhead + 1 when it never does.
    // halfW, halfH: half the hit box.
    int FirstContact(double x, double y, double halfW, double halfH, double speed, int dx, int dy);

    int BoxCount() const { return boxCount_; }

   private:
    void GatherNear(double x1, double y1, double x2, double y2);
    // For lines 4 pixels apart: the frames until the terrain ahead would pin
    // a player at x against the left limit on that line.
    void MeasureTerrainLines(double x, double halfW, double halfH);
    // The penalty for ending a move on line y: how soon it is pinned there,
    // and how far the nearest line without that danger is.
    double TerrainPressure(double y) const;

    // The right end of the last terrain box that crosses line y left of
    // beforeX (where the shots along that line stop), or -1e9.
    double TerrainEndOnLine(double y, double beforeX) const;

    static constexpr int kLineStep = 4;
    static constexpr int kLines = 480 / kLineStep;
    double lineFrames_[kLines] = {};
    uint32_t NextRandom();

    uint32_t rng_;
    std::vector<MovingBox> boxes_;  // sized once; boxCount_ of them in use
    int boxCount_ = 0;
    std::vector<int> head_;  // first entry per grid cell, -1 none
    std::vector<int> next_;
    std::vector<int> entryBox_;
    int entryCount_ = 0;
    std::vector<uint32_t> stamp_;  // per box: the query that last took it
    uint32_t query_ = 0;
    std::vector<MovingBox> terrain_;
    int terrainCount_ = 0;
    std::vector<int> near_;  // boxes gathered for the current query
    // Where each gathered box goes over the look-ahead.
    struct SweptBox {
        float x1, y1, x2, y2;
    };
    std::vector<SweptBox> nearSwept_;
    int nearCount_ = 0;
};

// Whether the player at (x, y) would stay inside the movement limits; a move
// that would leave them is not taken on that axis (as the game does).
bool InsideLimits(double x, double y);

}  // namespace vm::autopilot
