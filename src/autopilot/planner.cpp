#include "autopilot/planner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/world.h"
#include "boss/boss.h"
#include "bullet/item.h"
#include "bullet/motion.h"
#include "enemy/enemy.h"
#include "player/player_ops.h"
#include "stage/terrain.h"

namespace vm::autopilot {

namespace {

// Extra room kept around the hit box when testing a move.
constexpr double kSafetyMargin = 2.0;
// Boxes closer than this to where a move ends count as crowding it.
constexpr double kCrowdRadius = 56.0;
// Where the player likes to fly when nothing calls it elsewhere: the left of
// the field leaves the most time to read what comes from the right.
constexpr double kHomeX = 110;
constexpr double kHomeY = 210;
// Terrain arriving on the player's line sooner than this many frames pushes
// it towards an open line.
constexpr double kTerrainWarning = 150;
constexpr double kTerrainWeight = 120;
// Per pixel still to fly to an open line: above the pull of a target's line.
constexpr double kTerrainDistanceWeight = 3;

constexpr int kMoves[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

template <typename T>
MovingBox BoxOf(const T& o, double vx, double vy, double offsetX = 0, double offsetY = 0) {
    return MovingBox{static_cast<float>(o.boxX1 - offsetX),
                     static_cast<float>(o.boxY1 - offsetY),
                     static_cast<float>(o.boxX2 - offsetX),
                     static_cast<float>(o.boxY2 - offsetY),
                     static_cast<float>(vx),
                     static_cast<float>(vy)};
}

// The player's path when holding a move: the game's own step, each axis tried
// on its own and refused at the limits.
struct Path {
    double x[Planner::kLookAhead + 1];
    double y[Planner::kLookAhead + 1];
};

// The move is held for `hold` frames, then the player stands still.
void WalkPath(double x, double y, double speed, int dx, int dy, int hold, Path& path) {
    const double step = dx != 0 && dy != 0 ? speed / std::sqrt(2.0) : speed;
    path.x[0] = x;
    path.y[0] = y;
    for (int t = 1; t <= Planner::kLookAhead; ++t) {
        if (t > hold) dx = dy = 0;
        if (dx != 0 && InsideLimits(x + dx * step, y)) x += dx * step;
        if (dy != 0 && InsideLimits(x, y + dy * step)) y += dy * step;
        path.x[t] = x;
        path.y[t] = y;
    }
}

// The first frame of the path at which the padded hit box touches the box,
// or kLookAhead + 1. In frame t the player has taken t steps while the box
// has moved t - 1 times: players are tested before the hostile objects move.
int PathContact(const Path& path, double halfW, double halfH, const MovingBox& b) {
    for (int t = 1; t <= Planner::kLookAhead; ++t) {
        const double shift = t - 1;
        const double bx1 = b.x1 + b.vx * shift, bx2 = b.x2 + b.vx * shift;
        const double by1 = b.y1 + b.vy * shift, by2 = b.y2 + b.vy * shift;
        if (BoxesTouch(path.x[t] - halfW, path.y[t] - halfH, path.x[t] + halfW, path.y[t] + halfH, bx1, by1,
                       bx2, by2)) {
            return t;
        }
    }
    return Planner::kLookAhead + 1;
}

}  // namespace

bool InsideLimits(double x, double y) {
    return x >= kPlayerMinX && x <= kPlayerMaxX && y >= kPlayerMinY && y <= kPlayerMaxY;
}

Planner::Planner(uint32_t seed)
    : rng_(seed * 2654435761u + 0x9E3779B9u),
      boxes_(kMaxBoxes),
      head_(kGridColumns * kGridRows, -1),
      next_(kMaxEntries),
      entryBox_(kMaxEntries),
      stamp_(kMaxBoxes, 0),
      terrain_(kMaxTerrain),
      near_(kMaxNear),
      nearSwept_(kMaxNear) {
    if (rng_ == 0) rng_ = 1;
}

uint32_t Planner::NextRandom() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

void Planner::ClearBoxes() {
    boxCount_ = 0;
    terrainCount_ = 0;
    entryCount_ = 0;
    std::fill(head_.begin(), head_.end(), -1);
}

void Planner::AddBox(const MovingBox& b) {
    if (boxCount_ >= kMaxBoxes) return;
    // The cells the box sweeps over during the look-ahead.
    const float reach = kLookAhead - 1;
    const float x1 = std::min(b.x1, b.x1 + b.vx * reach), x2 = std::max(b.x2, b.x2 + b.vx * reach);
    const float y1 = std::min(b.y1, b.y1 + b.vy * reach), y2 = std::max(b.y2, b.y2 + b.vy * reach);
    const int c1 = std::max(0, static_cast<int>(std::floor((x1 - kGridLeft) / kGridCell)));
    const int c2 = std::min(kGridColumns - 1, static_cast<int>(std::floor((x2 - kGridLeft) / kGridCell)));
    const int r1 = std::max(0, static_cast<int>(std::floor((y1 - kGridTop) / kGridCell)));
    const int r2 = std::min(kGridRows - 1, static_cast<int>(std::floor((y2 - kGridTop) / kGridCell)));
    if (c1 > c2 || r1 > r2) return;  // never near the field
    const int index = boxCount_++;
    boxes_[index] = b;
    stamp_[index] = 0;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (entryCount_ >= kMaxEntries) return;
            const int cell = r * kGridColumns + c;
            entryBox_[entryCount_] = index;
            next_[entryCount_] = head_[cell];
            head_[cell] = entryCount_++;
        }
    }
}

void Planner::AddTerrain(const MovingBox& box) {
    MovingBox b = box;
    b.terrain = true;
    AddBox(b);
    if (terrainCount_ < kMaxTerrain) terrain_[terrainCount_++] = b;
}

void Planner::MeasureTerrainLines(double x, double halfW, double halfH) {
    std::fill(std::begin(lineFrames_), std::end(lineFrames_), 1e9);
    const double room = x - kPlayerMinX;
    for (int i = 0; i < terrainCount_; ++i) {
        const MovingBox& b = terrain_[i];
        if (b.vx >= 0 || b.x2 <= x - halfW) continue;
        // Frames until its left edge reaches the hit box, the player giving
        // way down to the left limit.
        const double frames = (std::max(0.0, b.x1 - (x + halfW)) + room) / -b.vx;
        const int first = std::max(0, static_cast<int>(std::ceil((b.y1 - halfH - 4) / kLineStep)));
        const int last = std::min(kLines - 1, static_cast<int>(std::floor((b.y2 + halfH + 4) / kLineStep)));
        for (int line = first; line <= last; ++line) lineFrames_[line] = std::min(lineFrames_[line], frames);
    }
}

double Planner::TerrainPressure(double y) const {
    const int here = std::clamp(static_cast<int>(std::lround(y / kLineStep)), 0, kLines - 1);
    if (lineFrames_[here] >= kTerrainWarning) return 0;
    const double urgency = 1.0 - lineFrames_[here] / kTerrainWarning;
    // The nearest open line the player can reach within its limits.
    const int lo = static_cast<int>(std::ceil(kPlayerMinY / kLineStep));
    const int hi = static_cast<int>(std::floor(kPlayerMaxY / kLineStep));
    int distance = kLines;
    for (int d = 1; d < kLines && distance == kLines; ++d) {
        if (here - d >= lo && lineFrames_[here - d] >= kTerrainWarning) distance = d;
        if (here + d <= hi && lineFrames_[here + d] >= kTerrainWarning) distance = d;
    }
    return urgency * (kTerrainWeight + kTerrainDistanceWeight * distance * kLineStep);
}

double Planner::TerrainEndOnLine(double y, double beforeX) const {
    double end = -1e9;
    for (int i = 0; i < terrainCount_; ++i) {
        const MovingBox& b = terrain_[i];
        if (b.y1 < y + 6 && b.y2 > y - 6 && b.x1 < beforeX) end = std::max<double>(end, b.x2);
    }
    return end;
}

void Planner::Observe() {
    ClearBoxes();
    // The enemy steps do not run in the boss battle: enemies and enemy bullets
    // left over from the scrolling part stand still there, deadly all the same.
    const bool enemiesMove = g_game.scene != SCENE_BOSS;
    for (const EnemyRecord& e : g_enemies) {
        if (e.alive > 0) AddBox(BoxOf(e, enemiesMove ? PolarStepX(e) : 0, enemiesMove ? PolarStepY(e) : 0));
        // An enemy's bullets fly on after it is gone.
        for (const Bullet& b : e.shooter.bullets) {
            if (b.active) AddBox(BoxOf(b, enemiesMove ? PolarStepX(b) : 0, enemiesMove ? PolarStepY(b) : 0));
        }
    }
    for (const BossRecord& boss : g_bosses) {
        if (boss.state == kBossFighting && boss.touchKills != 0) AddBox(BoxOf(boss, boss.moveX, boss.moveY));
        for (const BossShooter& s : boss.shooters) {
            for (const Bullet& b : s.bullets) {
                if (b.active) AddBox(BoxOf(b, PolarStepX(b), PolarStepY(b)));
            }
        }
    }
    // Terrain and turret bullets live in world coordinates; the view moves by
    // the scroll velocity, except while a boss fights (the scroll stands still).
    const bool scrolling = g_game.scene != SCENE_BOSS || BothBossesDone();
    const double svx = scrolling ? g_scroll.scrollVX : 0;
    const double svy = scrolling ? g_scroll.scrollVY : 0;
    const ActiveWindow w = CurrentActiveWindow();
    for (int row = w.rowBegin; row < w.rowEnd; ++row) {
        for (int column = w.columnBegin; column < w.columnEnd; ++column) {
            const BlockCell& cell = CellAt(row, column);
            if (cell.solid) {
                AddTerrain(BoxOf(cell, cell.vx - svx, cell.vy - svy, g_scroll.scrollX, g_scroll.scrollY));
            }
            const Bullet* bank = TurretBullets(cell);
            if (bank == nullptr) continue;
            for (int i = 0; i < kTurretBulletSlots; ++i) {
                const Bullet& b = bank[i];
                if (b.active) {
                    AddBox(BoxOf(b, PolarStepX(b) - svx, PolarStepY(b) - svy, g_scroll.scrollX,
                                 g_scroll.scrollY));
                }
            }
        }
    }
}

void Planner::GatherNear(double x1, double y1, double x2, double y2) {
    nearCount_ = 0;
    if (++query_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        query_ = 1;
    }
    const int c1 = std::max(0, static_cast<int>(std::floor((x1 - kGridLeft) / kGridCell)));
    const int c2 = std::min(kGridColumns - 1, static_cast<int>(std::floor((x2 - kGridLeft) / kGridCell)));
    const int r1 = std::max(0, static_cast<int>(std::floor((y1 - kGridTop) / kGridCell)));
    const int r2 = std::min(kGridRows - 1, static_cast<int>(std::floor((y2 - kGridTop) / kGridCell)));
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            for (int e = head_[r * kGridColumns + c]; e >= 0; e = next_[e]) {
                const int index = entryBox_[e];
                if (stamp_[index] == query_) continue;
                stamp_[index] = query_;
                if (nearCount_ >= kMaxNear) continue;
                const MovingBox& b = boxes_[index];
                const float reach = kLookAhead - 1;
                nearSwept_[nearCount_] =
                    SweptBox{std::min(b.x1, b.x1 + b.vx * reach), std::min(b.y1, b.y1 + b.vy * reach),
                             std::max(b.x2, b.x2 + b.vx * reach), std::max(b.y2, b.y2 + b.vy * reach)};
                near_[nearCount_++] = index;
            }
        }
    }
}

int Planner::FirstContact(double x, double y, double halfW, double halfH, double speed, int dx, int dy) {
    Path path;
    WalkPath(x, y, speed, dx, dy, kLookAhead, path);
    const double reach = speed * kLookAhead + std::max(halfW, halfH) + 1;
    GatherNear(x - reach, y - reach, x + reach, y + reach);
    int first = kLookAhead + 1;
    for (int i = 0; i < nearCount_; ++i)
        first = std::min(first, PathContact(path, halfW, halfH, boxes_[near_[i]]));
    return first;
}

Choice Planner::Choose(const PlayerRecord& r, bool shotDown) {
    Choice choice;
    // Fire is tapped: every press fires a volley.
    choice.shot = !shotDown;

    const double halfW = r.hitWidth / 2 + kSafetyMargin;
    const double halfH = r.hitHeight / 2 + kSafetyMargin;
    const double reach = r.speed * kLookAhead + std::max(halfW, halfH) + kCrowdRadius;
    GatherNear(r.x - reach, r.y - reach, r.x + reach, r.y + reach);

    // Where to go: an item first, then the line of a boss or an enemy ahead.
    double targetX = kHomeX, targetY = r.y, alignWeight = 0.0, itemWeight = 0.0, xWeight = 0.25;
    double bestItem = 1e18;
    // Items are not moved in the boss battle either: one left over from the
    // scrolling part is met where it stands, not where its drift would take it.
    const bool inBattle = g_game.scene == SCENE_BOSS;
    const double itemFrames = inBattle ? 0 : kLookAhead;
    for (const Item& it : g_items) {
        if (it.active == 0 || it.x < 20 || it.x > 640) continue;
        const double d = std::abs(it.x - r.x) + std::abs(it.y - r.y);
        if (d < bestItem) {
            bestItem = d;
            targetX = it.x + it.vx * itemFrames;
            targetY = it.y + it.vy * itemFrames;
            itemWeight = 1.0;
            xWeight = 1.0;
        }
    }
    if (itemWeight == 0.0) {
        double best = 1e18;
        for (const BossRecord& boss : g_bosses) {
            if (boss.state != kBossFighting) continue;
            const double d = std::abs(boss.y - r.y) + (boss.x > r.x + 20 ? 0 : 400);
            if (d < best) {
                best = d;
                targetY = boss.y;
                // Shots fly to the right: stay on the boss's left, even when
                // it sweeps to the left edge.
                targetX = std::clamp(boss.x - 160, kPlayerMinX, kHomeX);
                // Terrain on that line between the player and the boss takes
                // the shots: fly past it.
                const double wall = TerrainEndOnLine(boss.y, boss.boxX1);
                if (wall + 24 > targetX && wall + 24 < boss.boxX1 - 10) targetX = wall + 24;
                xWeight = 0.5;
                alignWeight = 1.0;
            }
        }
        // An enemy left over in the boss battle cannot be shot down: not a target.
        for (const EnemyRecord& e : g_enemies) {
            if (inBattle || e.alive <= 0 || e.x > 640 || e.x < r.x + 20) continue;
            const double d = (e.x - r.x) + std::abs(e.y - r.y) * 0.5 + 300;
            if (d < best) {
                best = d;
                targetY = e.y + PolarStepY(e) * kLookAhead;
                alignWeight = 1.0;
            }
        }
        if (alignWeight == 0.0) targetY = kHomeY;
    }

    MeasureTerrainLines(r.x, halfW, halfH);

    double bestScore = -1e30;
    // Each move held over the whole look-ahead, or for a few frames and then
    // standing: the short holds let the player edge up to a wall or a gap.
    constexpr int kHolds[] = {kLookAhead, 6, 2};
    for (const int hold : kHolds) {
        for (const auto& move : kMoves) {
            if (hold != kLookAhead && move[0] == 0 && move[1] == 0) continue;
            Path path;
            WalkPath(r.x, r.y, r.speed, move[0], move[1], hold, path);
            int contact = kLookAhead + 1;
            double crowd = 0;
            const double ex = path.x[kLookAhead], ey = path.y[kLookAhead];
            // The padded hit box's extent over the whole path: a box whose sweep
            // lies outside it cannot touch the path.
            double px1 = path.x[0], px2 = path.x[0], py1 = path.y[0], py2 = path.y[0];
            for (int t = 1; t <= kLookAhead; ++t) {
                px1 = std::min(px1, path.x[t]);
                px2 = std::max(px2, path.x[t]);
                py1 = std::min(py1, path.y[t]);
                py2 = std::max(py2, path.y[t]);
            }
            px1 -= halfW;
            px2 += halfW;
            py1 -= halfH;
            py2 += halfH;
            for (int i = 0; i < nearCount_; ++i) {
                const MovingBox& b = boxes_[near_[i]];
                const SweptBox& sw = nearSwept_[i];
                if (sw.x2 > px1 && sw.x1 < px2 && sw.y2 > py1 && sw.y1 < py2) {
                    contact = std::min(contact, PathContact(path, halfW, halfH, b));
                }
                if (b.terrain) continue;
                const double shift = kLookAhead - 1;
                const double cx = (b.x1 + b.x2) / 2 + b.vx * shift, cy = (b.y1 + b.y2) / 2 + b.vy * shift;
                const double bw = (b.x2 - b.x1) / 2, bh = (b.y2 - b.y1) / 2;
                // Distance from the end point to the box's edge, not its centre:
                // walls and beams are large.
                const double gx = std::max(0.0, std::abs(cx - ex) - bw),
                             gy = std::max(0.0, std::abs(cy - ey) - bh);
                const double gap = std::sqrt(gx * gx + gy * gy);
                if (gap < kCrowdRadius) crowd += (kCrowdRadius - gap) / kCrowdRadius;
            }
            double score;
            if (contact <= kLookAhead) {
                // No safe way: put off the touch as long as possible.
                score = -1e9 + contact * 1e6 - crowd;
            } else {
                score = -crowd * 6.0 - TerrainPressure(ey);
                score -= std::abs(ey - targetY) * (alignWeight + itemWeight);
                score -= std::abs(ex - targetX) * xWeight;
                // Corners and edges leave fewer ways out.
                if (ex < 40) score -= (40 - ex);
                if (ey < 30) score -= (30 - ey);
                if (ey > 400) score -= (ey - 400);
            }
            score += (NextRandom() & 1023) / 4096.0;
            if (score > bestScore) {
                bestScore = score;
                choice.dx = move[0];
                choice.dy = move[1];
            }
        }
    }
    return choice;
}

}  // namespace vm::autopilot
