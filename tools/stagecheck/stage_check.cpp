// The content checker's rules. The stage is loaded and its terrain stepped
// with the game's own code, so pillars move, scroll events apply and the view
// travels exactly as in play; only the players and enemies are left out.
#include "stage_check.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/world.h"
#include "bullet/effect.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "stage/stage_step.h"
#include "stage/terrain.h"

namespace stagecheck {

namespace {

using namespace vm;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int kStatusTop = 442;  // the status strip hides the playfield below
// Frames the terrain keeps scrolling after the bosses, before the story
// takes over the screen.
constexpr int kFramesAfterBosses = 300;
constexpr int kMovePatterns = 73;

// The players' area (centres) and hit box, and the slowest steering speed.
constexpr double kPlayerMinX = 10, kPlayerMaxX = 630;
constexpr double kPlayerMinY = 10, kPlayerMaxY = 420;
constexpr double kHalfBox = 5;
// Player centres are sampled every 2 px. At the slowest speed of 4 px a
// frame a player moves 2 samples along an axis or 1 sample diagonally
// (4 / sqrt 2 = 2.8 px, rounded down so that no escape is invented).
constexpr double kGrid = 2;
constexpr int kGridW = static_cast<int>((kPlayerMaxX - kPlayerMinX) / kGrid) + 1;  // 311
constexpr int kGridH = static_cast<int>((kPlayerMaxY - kPlayerMinY) / kGrid) + 1;  // 206
using Row = std::bitset<kGridW>;

struct Area {
    Row rows[kGridH];
    bool Empty() const {
        for (const Row& r : rows) {
            if (r.any()) return false;
        }
        return true;
    }
};

Row RangeMask(int lo, int hi) {  // bits lo..hi inclusive
    Row m;
    if (lo > hi) return m;
    m.set();
    m >>= kGridW - (hi - lo + 1);
    m <<= lo;
    return m;
}

// Player centres whose hit box strictly overlaps no solid, indestructible
// cell. Breakable blocks and turrets count as free: the players shoot them.
void FreeArea(const ActiveWindow& w, Area& out) {
    Row all;
    all.set();
    for (Row& r : out.rows) r = all;
    for (int r = w.rowBegin; r < w.rowEnd; ++r) {
        for (int c = w.columnBegin; c < w.columnEnd; ++c) {
            const BlockCell& cell = CellAt(r, c);
            if (!cell.solid || cell.destructible) continue;
            const double x1 = cell.boxX1 - g_scroll.scrollX, x2 = cell.boxX2 - g_scroll.scrollX;
            const double y1 = cell.boxY1 - g_scroll.scrollY, y2 = cell.boxY2 - g_scroll.scrollY;
            // Centre px overlaps when x1 - 5 < px < x2 + 5 (strictly).
            const int i1 =
                std::max(0, static_cast<int>(std::floor((x1 - kHalfBox - kPlayerMinX) / kGrid)) + 1);
            const int i2 =
                std::min(kGridW - 1, static_cast<int>(std::ceil((x2 + kHalfBox - kPlayerMinX) / kGrid)) - 1);
            const int j1 =
                std::max(0, static_cast<int>(std::floor((y1 - kHalfBox - kPlayerMinY) / kGrid)) + 1);
            const int j2 =
                std::min(kGridH - 1, static_cast<int>(std::ceil((y2 + kHalfBox - kPlayerMinY) / kGrid)) - 1);
            if (i1 > i2 || j1 > j2) continue;
            const Row keep = ~RangeMask(i1, i2);
            for (int j = j1; j <= j2; ++j) out.rows[j] &= keep;
        }
    }
}

// Where the players can be after one more frame: every reachable place
// moved by up to one step, kept only where it is free.
void Advance(const Area& reach, const Area& free, Area& out) {
    for (int j = 0; j < kGridH; ++j) {
        Row grown = reach.rows[j] | (reach.rows[j] << 1) | (reach.rows[j] >> 1) | (reach.rows[j] << 2) |
                    (reach.rows[j] >> 2);
        if (j > 0) grown |= reach.rows[j - 1] | (reach.rows[j - 1] << 1) | (reach.rows[j - 1] >> 1);
        if (j + 1 < kGridH) grown |= reach.rows[j + 1] | (reach.rows[j + 1] << 1) | (reach.rows[j + 1] >> 1);
        if (j > 1) grown |= reach.rows[j - 2];
        if (j + 2 < kGridH) grown |= reach.rows[j + 2];
        out.rows[j] = grown & free.rows[j];
    }
}

// The map cell under the middle of the places the players could still reach.
void MiddleCell(const Area& a, int& row, int& column) {
    double sx = 0, sy = 0, n = 0;
    for (int j = 0; j < kGridH; ++j) {
        for (int i = 0; i < kGridW; ++i) {
            if (a.rows[j][i]) {
                sx += i;
                sy += j;
                n += 1;
            }
        }
    }
    if (n == 0) n = 1;
    column = static_cast<int>((g_scroll.scrollX + kPlayerMinX + kGrid * sx / n) / kCellSize);
    row = static_cast<int>((g_scroll.scrollY + kPlayerMinY + kGrid * sy / n) / kCellSize);
}

Finding Make(Problem p, int stage, int frame, int row, int column, std::string text) {
    return Finding{p, stage, frame, row, column, std::move(text)};
}

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

bool SolidRock(int row, int column) {
    if (row < 0 || column < 0 || row >= g_blockMap.mapRows || column >= g_blockMap.mapColumns) return false;
    return CellAt(row, column).solid != 0;
}

void CheckPillars(int stage, std::vector<Finding>& out) {
    for (int r = 0; r < g_blockMap.mapRows; ++r) {
        for (int c = 0; c < g_blockMap.mapColumns; ++c) {
            const BlockCell& cell = CellAt(r, c);
            if (!cell.solid || (cell.behaviour != 2 && cell.behaviour != 3)) continue;
            const bool rising = cell.behaviour == 3;
            for (int k = 1; k <= 5; ++k) {
                const int tr = rising ? r - k : r + k;
                if (SolidRock(tr, c)) {
                    out.push_back(Make(Problem::PillarBlocked, stage, 0, r, c,
                                       Printf("%s pillar: its travel cell (%d, %d) is not empty",
                                              rising ? "rising" : "sinking", tr, c)));
                    break;
                }
            }
        }
    }
}

// Entries the file supplied: the loader leaves the rest of the cleared
// table at zero.
int UsedEntries() {
    int n = 0;
    for (int i = 0; i < kEnemyScriptEntries; ++i) {
        static const EnemyScriptEntry kZero{};
        if (std::memcmp(&g_enemyScript[i], &kZero, sizeof kZero) != 0) n = i + 1;
    }
    return n;
}

}  // namespace

std::string Describe(const Finding& f) {
    std::string s;
    if (f.stage >= 0) s += Printf("stage %d ", f.stage);
    if (f.frame > 0) s += Printf("frame %d ", f.frame);
    if (f.row >= 0) s += Printf("cell (%d, %d) ", f.row, f.column);
    if (!s.empty()) s.back() = ':';
    return s.empty() ? f.text : s + " " + f.text;
}

std::vector<Finding> CheckStage(int stage, StageSummary& summary) {
    std::vector<Finding> out;
    const size_t debugBefore = plat::DebugTextLog().size();
    const size_t boxesBefore = plat::MessageBoxLog().size();

    g_game = GameState{};
    g_game.stageIndex = stage;
    for (PlayerRecord& p : g_players) p = PlayerRecord{};
    ClearEffects();
    LoadStageTerrain();
    ClearEnemyScript();
    LoadEnemyScript(stage);

    for (size_t i = debugBefore; i < plat::DebugTextLog().size(); ++i) {
        std::string text = plat::DebugTextLog()[i];
        while (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(Make(Problem::ReadError, stage, 0, -1, -1, text));
    }
    for (size_t i = boxesBefore; i < plat::MessageBoxLog().size(); ++i) {
        out.push_back(Make(Problem::ReadError, stage, 0, -1, -1, "message box: " + plat::MessageBoxLog()[i]));
    }

    const int length = g_game.stageLength;
    const int rows = g_blockMap.mapRows;
    const int columns = g_blockMap.mapColumns;
    summary.length = length;
    summary.rows = rows;
    summary.columns = columns;
    if (rows <= 0 || columns <= 0) {
        out.push_back(Make(Problem::ReadError, stage, 0, -1, -1, "the block map has no cells in use"));
    }

    CheckPillars(stage, out);

    // The enemy script on its own.
    const int entries = UsedEntries();
    std::vector<std::vector<int>> spawnsAt(length + 2);
    for (int i = 0; i < entries; ++i) {
        const EnemyScriptEntry& e = g_enemyScript[i];
        const int f = e.spawnFrame;
        auto report = [&](Problem p, std::string text) {
            out.push_back(Make(p, stage, std::max(0, f), -1, -1, Printf("enemy entry %d: ", i + 1) + text));
        };
        if (e.movePattern < 0 || e.movePattern >= kMovePatterns) {
            report(Problem::BadMovePattern, Printf("movement pattern %d is not in 0..72", e.movePattern));
        } else {
            summary.movePatterns.insert(e.movePattern);
        }
        if (e.shotPattern < -1 || e.shotPattern > 3) {
            report(Problem::BadShotPattern, Printf("shot pattern %d is not in -1..3", e.shotPattern));
        } else if (e.shotPattern >= 0 && e.shotFrame > 0) {
            summary.shotPatterns.insert(e.shotPattern);
        }
        if (e.dropItem < -1 || e.dropItem > 2) {
            report(Problem::BadItem, Printf("item %d is not in -1..2", e.dropItem));
        } else if (e.dropItem >= 0) {
            summary.items[e.dropItem] += 1;
        }
        if (f < 1 || f > length) {
            report(Problem::BadSpawnFrame, Printf("spawn frame %d is not in 1..%d", f, length));
        } else {
            spawnsAt[f].push_back(i);
        }
        if (e.hitPoints <= 0 && e.dropItem == -1) {
            report(Problem::NoHitPoints, Printf("%d hit points and no item", e.hitPoints));
        }
    }
    summary.enemies = entries;

    // Play the terrain: the scrolling part, then the frames after the bosses.
    bool pastEnd = false, offMap = false;
    Area reach, free, next;
    bool trapped = false;
    for (int frame = 1; frame <= length + 1 + kFramesAfterBosses; ++frame) {
        const double sx = g_scroll.scrollX, sy = g_scroll.scrollY;
        if (!pastEnd && columns > 0 && sx + kViewWidth > columns * kCellSize) {
            pastEnd = true;
            out.push_back(Make(Problem::ViewPastEnd, stage, frame, static_cast<int>(sy / kCellSize), columns,
                               Printf("the view's right edge %.0f is past the map's end %d", sx + kViewWidth,
                                      columns * kCellSize)));
        }
        if (!offMap && rows > 0 && (sx < 0 || sy < 0 || sy + kViewHeight > rows * kCellSize)) {
            offMap = true;
            const char* where = sx < 0 ? "left of" : sy < 0 ? "above" : "below";
            out.push_back(Make(Problem::ViewOffMap, stage, frame,
                               static_cast<int>(std::floor(sy / kCellSize)),
                               static_cast<int>(std::floor(sx / kCellSize)),
                               Printf("the view (%.0f, %.0f) reaches %s the map", sx, sy, where)));
        }
        // Enemies born in sight inside rock, with the terrain as it is now.
        // Below the status strip's top the bottom row is a hidden sea floor
        // that enemies rising from below are meant to start in.
        if (frame <= length) {
            for (int i : spawnsAt[frame]) {
                const EnemyScriptEntry& e = g_enemyScript[i];
                if (e.x < 0 || e.x >= kViewWidth || e.y < 0 || e.y >= kStatusTop) continue;
                const int c = static_cast<int>((sx + e.x) / kCellSize);
                const int r = static_cast<int>((sy + e.y) / kCellSize);
                if (SolidRock(r, c) && !CellAt(r, c).destructible) {
                    out.push_back(
                        Make(Problem::BornInRock, stage, frame, r, c,
                             Printf("enemy entry %d is born inside rock at (%.0f, %.0f)", i + 1, e.x, e.y)));
                }
            }
        }
        if (frame <= length && rows > 0 && columns > 0) {
            FreeArea(CurrentActiveWindow(), free);
            if (frame == 1 || trapped) {
                // After a trap, start again once there is room again.
                reach = free;
                trapped = reach.Empty();
            } else {
                Advance(reach, free, next);
                if (next.Empty()) {
                    int r, c;
                    MiddleCell(reach, r, c);
                    out.push_back(Make(Problem::Trap, stage, frame, r, c,
                                       "trap: no 10 x 10 place in the players' area stays clear of rock"));
                    trapped = true;
                }
                reach = next;
            }
        }
        StageControlStep();
    }
    return out;
}

std::vector<Finding> CheckGame(const std::vector<int>& stages, std::vector<StageSummary>* summaries) {
    std::vector<Finding> out;
    std::set<int> used;
    for (int stage : stages) {
        StageSummary summary;
        std::vector<Finding> found = CheckStage(stage, summary);
        out.insert(out.end(), found.begin(), found.end());
        used.insert(summary.movePatterns.begin(), summary.movePatterns.end());
        if (summaries) summaries->push_back(summary);
    }
    std::string missing;
    for (int p = 0; p < kMovePatterns; ++p) {
        if (!used.count(p)) missing += Printf("%s%d", missing.empty() ? "" : ", ", p);
    }
    if (!missing.empty()) {
        out.push_back(
            Make(Problem::UnusedPattern, -1, 0, -1, -1, "movement patterns never used: " + missing));
    }
    return out;
}

}  // namespace stagecheck
