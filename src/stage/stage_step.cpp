#include "stage/stage_step.h"

#include <cmath>

#include "core/slots.h"
#include "core/world.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/motion.h"
#include "player/player.h"

namespace vm {
namespace {

constexpr int kTurretPeriod = 180;
constexpr int kPillarStart = 60;
constexpr int kPillarStop = 300;
constexpr double kPillarSpeed = 5.0 / 6.0;  // 200 pixels in 240 frames
constexpr double kTurretBulletSpeed = 5.0;


template <typename Fn>
void ForEachCell(const ActiveWindow& w, Fn&& fn) {
    for (int r = w.rowBegin; r < w.rowEnd; ++r) {
        for (int c = w.columnBegin; c < w.columnEnd; ++c) fn(CellAt(r, c));
    }
}

template <typename Fn>
void ForEachSolidCell(const ActiveWindow& w, Fn&& fn) {
    ForEachCell(w, [&](BlockCell& cell) {
        if (cell.solid) fn(cell);
    });
}

// A shot's box, moved into world coordinates, against a cell's box (strict).
bool ShotTouchesCell(const PlayerShot& s, const BlockCell& cell, double sx, double sy) {
    return BoxesTouch(cell.boxX1, cell.boxY1, cell.boxX2, cell.boxY2, s.boxX1 + sx, s.boxY1 + sy,
                      s.boxX2 + sx, s.boxY2 + sy);
}

// Pillars move 200 pixels between their 60th and 300th active frame, raising
// dust all the way; only the sinking ones rumble and thud.
void StepPillar(BlockCell& cell, double direction, bool withSound) {
    if (cell.frame == kPillarStart) {
        cell.vy = direction * kPillarSpeed;
        if (withSound) RequestSe(se::PillarMoves);
    }
    if (cell.frame >= kPillarStart && cell.frame < kPillarStop) {
        SpawnDustPuff(cell.centreX - g_scroll.scrollX, cell.centreY - g_scroll.scrollY);
    }
    if (cell.frame == kPillarStop) {
        cell.vy = 0;
        if (withSound) RequestSe(se::PillarLands);
    }
}

void RunBehaviour(BlockCell& cell) {
    switch (cell.behaviour) {
        case 1:
            if (cell.frame % kTurretPeriod == 0) FireTurret(cell);
            break;
        case 2:
            StepPillar(cell, 1.0, true);
            break;
        case 3:
            StepPillar(cell, -1.0, false);
            break;
        default:
            break;
    }
}

// The shots of one bank that were in flight when the terrain's hit pass
// began, in slot order. The pass only ever ends shots, so no other slot can
// touch a cell in it: each solid cell checks these few instead of every slot
// of both players' banks. A shot an earlier cell stopped is still skipped
// by its own active flag.
template <int N>
struct LiveShots {
    PlayerShot* shots[N];
    int count = 0;

    explicit LiveShots(PlayerShot (&bank)[N]) {
        for (PlayerShot& s : bank) {
            if (s.active > 0) shots[count++] = &s;
        }
    }
};

// One bank of a player's shots against a destructible cell.
template <int N>
void WearDown(BlockCell& cell, const LiveShots<N>& live, double sx, double sy) {
    for (int i = 0; i < live.count; ++i) {
        PlayerShot& s = *live.shots[i];
        if (s.active <= 0 || !ShotTouchesCell(s, cell, sx, sy)) continue;
        cell.hitPoints -= s.damage;
        s.active = 0;
        SpawnHitSpark(s.x, s.y);
        RequestSe(se::BlockHit);
    }
}

// One bank of a player's shots against a solid block that cannot be
// destroyed: stopped with a spark. Anchored shots pass when `anchorsPass`.
template <int N>
void StopShots(const BlockCell& cell, const LiveShots<N>& live, bool anchorsPass, double sx, double sy) {
    for (int i = 0; i < live.count; ++i) {
        PlayerShot& s = *live.shots[i];
        if (s.active <= 0 || (anchorsPass && s.anchored == 1)) continue;
        if (!ShotTouchesCell(s, cell, sx, sy)) continue;
        s.active = 0;
        SpawnHitSpark(s.x, s.y);
    }
}

// Both live banks of one player.
struct PlayerLiveShots {
    LiveShots<kMainShots> main;
    LiveShots<kOptionShots> options;

    explicit PlayerLiveShots(PlayerRecord& p) : main(p.shots), options(p.optionShots) {}
};

}  // namespace

void ApplyStageEvents() {
    // In table order, so a later entry for the same frame wins.
    for (const StageEvent& ev : g_stageEvents) {
        if (ev.active && ev.frame == g_game.stageFrame) {
            g_scroll.scrollVX = ev.scrollVX;
            g_scroll.scrollVY = ev.scrollVY;
        }
    }
}

void FireTurret(BlockCell& cell) {
    // Target: the only playing record, otherwise the nearer one (the 1P
    // record on a tie), compared in world coordinates from the cell's corner.
    const PlayerRecord& p1 = g_players[0];
    const PlayerRecord& p2 = g_players[1];
    const double dx1 = p1.x + g_scroll.scrollX - cell.x;
    const double dy1 = p1.y + g_scroll.scrollY - cell.y;
    const double dx2 = p2.x + g_scroll.scrollX - cell.x;
    const double dy2 = p2.y + g_scroll.scrollY - cell.y;
    bool second;
    if ((p1.lifeState == 1) != (p2.lifeState == 1)) {
        second = p2.lifeState == 1;
    } else {
        second = dx2 * dx2 + dy2 * dy2 < dx1 * dx1 + dy1 * dy1;
    }
    const double dx = second ? dx2 : dx1;
    const double dy = second ? dy2 : dy1;

    Bullet* bank = TurretBullets(cell);
    if (bank == nullptr) return;
    const int slot = FindFreeSlot(bank, kTurretBulletSlots);
    if (slot < 0) return;
    Bullet& b = bank[slot];
    const double a = std::atan2(dy, dx);
    b.active = 1;
    b.age = 0;
    b.x = cell.x + 20;
    b.y = cell.y + 20;
    b.heading = a;
    b.vx = kTurretBulletSpeed * std::cos(a);
    b.vy = kTurretBulletSpeed * std::sin(a);
    b.angle = 0;
    b.scale = 1.0;
    b.blendKind = 0;
    b.blendParam = 255;
    b.graphic = 0;
    b.colour = 0;
    b.width = 16;
    b.height = 16;
    CentreBoxOn(b);
}

void RunCellBehaviours(const ActiveWindow& window) {
    ForEachSolidCell(window, [](BlockCell& cell) {
        RunBehaviour(cell);
        cell.frame += 1;
        cell.x += cell.vx;
        cell.y += cell.vy;
    });
}

void MoveCellBoxes(const ActiveWindow& window) {
    ForEachSolidCell(window, [](BlockCell& cell) {
        cell.boxX1 += cell.vx;
        cell.boxY1 += cell.vy;
        cell.boxX2 += cell.vx;
        cell.boxY2 += cell.vy;
    });
}

void HitBlocksWithShots(const ActiveWindow& window) {
    const double sx = g_scroll.scrollX;
    const double sy = g_scroll.scrollY;
    const PlayerLiveShots live[2] = {PlayerLiveShots(g_players[0]), PlayerLiveShots(g_players[1])};
    ForEachSolidCell(window, [sx, sy, &live](BlockCell& cell) {
        if (cell.destructible) {
            // Every touching shot counts, even once the cell is down to 0.
            for (const PlayerLiveShots& p : live) {
                WearDown(cell, p.main, sx, sy);
                WearDown(cell, p.options, sx, sy);
            }
            // Charged shots wear it down every frame of contact and fly on.
            for (const PlayerRecord& p : g_players) {
                const PlayerShot& s = p.chargedShot;
                if (s.active <= 0 || !ShotTouchesCell(s, cell, sx, sy)) continue;
                cell.hitPoints -= s.damage;
                RequestSe(se::BlockHit);
            }
        } else {
            // The second character's anchors pass through; charged shots too.
            for (int i = 0; i < 2; ++i) {
                StopShots(cell, live[i].main, i == 1, sx, sy);
                StopShots(cell, live[i].options, false, sx, sy);
            }
        }
    });
}

void DestroyWornBlocks(const ActiveWindow& window) {
    ForEachSolidCell(window, [](BlockCell& cell) {
        if (cell.hitPoints > 0) return;
        cell.solid = 0;
        // At the cell's top-left corner on screen. Its bullets fly on.
        const double x = cell.x - g_scroll.scrollX;
        const double y = cell.y - g_scroll.scrollY;
        if (cell.explodeKind == 1) {
            RequestSe(se::EnemyDeath);
            SpawnEnemyExplosion(x, y);
        } else {
            RequestSe(se::BlockBreak);
            SpawnDebris(x, y);
        }
    });
}

void StepTurretBullets(const ActiveWindow& window) {
    const double left = g_scroll.scrollX - 10;
    const double right = g_scroll.scrollX + 650;
    const double top = g_scroll.scrollY - 10;
    const double bottom = g_scroll.scrollY + 490;
    // Every cell, solid or not, so a destroyed turret's bullets fly on.
    ForEachCell(window, [&](BlockCell& cell) {
        Bullet* bank = TurretBullets(cell);
        if (bank == nullptr) return;
        for (int i = 0; i < kTurretBulletSlots; ++i) {
            Bullet& b = bank[i];
            if (!b.active) continue;
            b.age += 1;
            b.x += b.vx;
            b.y += b.vy;
            if (b.x < left || b.x > right || b.y < top || b.y > bottom) {
                b.active = 0;
                continue;
            }
            b.boxX1 += b.vx;
            b.boxY1 += b.vy;
            b.boxX2 += b.vx;
            b.boxY2 += b.vy;
        }
    });
}

void StageControlStep() {
    ApplyStageEvents();
    // The scroll moves only at the end, so one window serves the whole step.
    const ActiveWindow window = CurrentActiveWindow();
    RunCellBehaviours(window);
    MoveCellBoxes(window);
    HitBlocksWithShots(window);
    DestroyWornBlocks(window);
    StepTurretBullets(window);
    g_game.stageFrame += 1;
    g_scroll.scrollX += g_scroll.scrollVX;
    g_scroll.scrollY += g_scroll.scrollVY;
}

void SkipScrollingPart() {
    while (g_game.stageFrame <= g_game.stageLength + 1) {
        ApplyStageEvents();
        g_game.stageFrame += 1;
        g_scroll.scrollX += g_scroll.scrollVX;
        g_scroll.scrollY += g_scroll.scrollVY;
    }
}

}  // namespace vm
