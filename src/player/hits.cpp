#include "player/hits.h"

#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "enemy/enemy.h"
#include "stage/terrain.h"

namespace vm {

namespace {


constexpr double kSpeedStep = 0.5;
constexpr int kPowerStep = 4;

// Where the status strip draws its life marks: column 276 per pad, the new
// mark at 22 + 18 x lives from the column's left, on the line y = 467.
constexpr double kStatusColumnWidth = 276;
constexpr double kLifeMarkStep = 18;
constexpr double kLifeMarkOffset = 22;
constexpr double kLifeMarkY = 467;

// The player's hit box, in screen or in world coordinates.
struct HitBox {
    double x1, y1, x2, y2;

    bool Touches(double bx1, double by1, double bx2, double by2) const {
        return BoxesTouch(x1, y1, x2, y2, bx1, by1, bx2, by2);
    }
    bool Touches(const Bullet& b) const { return Touches(b.boxX1, b.boxY1, b.boxX2, b.boxY2); }
};

void Hit(PlayerRecord& r) {
    r.lifeState = 2;
    r.stateFrame = 0;
    SpawnPlayerDeath(r.x, r.y);
    RequestSe(se::PlayerDeath);
}

void TestEnemies(PlayerRecord& r, const HitBox& box) {
    for (const EnemyRecord& en : g_enemies) {
        if (en.alive > 0 && box.Touches(en.boxX1, en.boxY1, en.boxX2, en.boxY2)) Hit(r);
        // An enemy's bullets fly on after it is gone.
        for (const Bullet& b : en.shooter.bullets) {
            if (b.active && box.Touches(b)) Hit(r);
        }
    }
}

void TestItems(PlayerRecord& r, const HitBox& box) {
    for (Item& it : g_items) {
        if (it.active != 0 && box.Touches(it.boxX1, it.boxY1, it.boxX2, it.boxY2)) PickUpItem(r, it);
    }
}

// Every live bullet of both bosses' four shooters. A beaten boss's bullets
// are cleared at its next attack step; until then they still kill.
void TestBossBullets(PlayerRecord& r, const HitBox& box) {
    for (const BossRecord& boss : g_bosses) {
        for (const BossShooter& s : boss.shooters) {
            for (const Bullet& b : s.bullets) {
                if (b.active && box.Touches(b)) Hit(r);
            }
        }
    }
}

// A fighting boss whose body kills on contact (the extra stage's).
void TestBossBodies(PlayerRecord& r, const HitBox& box) {
    for (const BossRecord& boss : g_bosses) {
        if (boss.state == kBossFighting && boss.touchKills != 0 &&
            box.Touches(boss.boxX1, boss.boxY1, boss.boxX2, boss.boxY2)) {
            Hit(r);
        }
    }
}

void TestTerrain(PlayerRecord& r) {
    // Terrain lives in world coordinates.
    const HitBox world{r.hitX1 + g_scroll.scrollX, r.hitY1 + g_scroll.scrollY, r.hitX2 + g_scroll.scrollX,
                       r.hitY2 + g_scroll.scrollY};
    const ActiveWindow w = CurrentActiveWindow();
    for (int row = w.rowBegin; row < w.rowEnd; ++row) {
        for (int column = w.columnBegin; column < w.columnEnd; ++column) {
            const BlockCell& cell = CellAt(row, column);
            if (cell.solid && world.Touches(cell.boxX1, cell.boxY1, cell.boxX2, cell.boxY2)) Hit(r);
            // A destroyed turret's bullets fly on.
            const Bullet* bank = TurretBullets(cell);
            if (bank == nullptr) continue;
            for (int i = 0; i < kTurretBulletSlots; ++i) {
                if (bank[i].active && world.Touches(bank[i])) Hit(r);
            }
        }
    }
}

}  // namespace

bool CanBeHit(const PlayerRecord& r) {
    return r.lifeState == 1 && r.stateFrame > 0 && r.blinkCount == 0;
}

void SpawnPlayerDeath(double x, double y) {
    // An alpha layer and an additive one.
    Effect e = AdditiveEffect(fx::PlayerDeath, 5, 0, 120, 150, 0.4, x, y);
    e.blendKind = 2;
    SpawnEffect(e);
    e.blendKind = 1;
    SpawnEffect(e);
}

void PickUpItem(PlayerRecord& r, Item& it) {
    switch (it.kind) {
        case kItemSpeed:
            r.speed += kSpeedStep;
            RequestSe(se::SpeedItem);
            break;
        case kItemPower:
            r.power += kPowerStep;
            RequestSe(se::PowerItem);
            break;
        case kItemLife:
            if (r.lives < kMaxLives) r.lives += 1;
            // The sparkle marks the newest life mark, also when the count
            // was already full.
            StartLifeSparkle(r.padIndex * kStatusColumnWidth + r.lives * kLifeMarkStep + kLifeMarkOffset,
                             kLifeMarkY, r.padIndex);
            RequestSe(se::ExtraLife);
            break;
        default:
            break;
    }
    it.active = 0;
}

void PlayerHitTest(PlayerRecord& r) {
    if (!CanBeHit(r)) return;
    // Every test runs to the end: a second contact in the same pass is a hit
    // of its own, but the life is taken once, by the life-state step.
    const HitBox box{r.hitX1, r.hitY1, r.hitX2, r.hitY2};
    TestEnemies(r, box);
    TestItems(r, box);
    TestBossBullets(r, box);
    TestBossBodies(r, box);
    TestTerrain(r);
}

}  // namespace vm
