// The enemy table: motion through the movement patterns, the hit box, the
// start of the shooter, damage from the players' shots, death and drawing.
#include "enemy/enemy.h"

#include <cmath>
#include <cstring>

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "bullet/motion.h"
#include "enemy/move_patterns.h"
#include "platform/platform.h"
#include "player/player.h"

namespace vm {


namespace {


// The area an enemy may roam; beyond it the enemy is gone without a trace.
constexpr double kAreaLeft = -200;
constexpr double kAreaRight = 840;
constexpr double kAreaTop = -200;
constexpr double kAreaBottom = 680;

// Main and option shots are used up by a hit.
template <int N>
void HitByShots(EnemyRecord& e, PlayerShot (&shots)[N]) {
    for (PlayerShot& s : shots) {
        if (s.active <= 0 || !BoxesTouch(s, e)) continue;
        e.hitPoints -= s.damage;
        s.active = 0;
        RequestSe(se::Hit);
    }
}

}  // namespace

void ClearEnemies() {
    std::memset(static_cast<void*>(g_enemies), 0, sizeof g_enemies);
}

void MoveEnemies() {
    for (EnemyRecord& e : g_enemies) {
        if (e.alive <= 0) continue;
        RunMovePattern(e);
        e.x += PolarStepX(e);
        e.y += PolarStepY(e);
        e.age += 1;
        e.animFrame = (e.age % 18) / 6;
        if (e.x < kAreaLeft || e.x > kAreaRight || e.y < kAreaTop || e.y > kAreaBottom) e.alive = 0;
        // Two frames before the scrolling part ends every enemy vanishes.
        if (g_game.stageFrame == g_game.stageLength - 1) e.alive = 0;
        if (e.age == e.shotFrame && e.shooter.state == 0) StartEnemyShooter(e.shooter, e.shotPattern);
    }
}

void MoveEnemyBoxes() {
    for (EnemyRecord& e : g_enemies) {
        if (e.alive <= 0) continue;
        const double dx = PolarStepX(e);
        const double dy = PolarStepY(e);
        e.boxX1 += dx;
        e.boxY1 += dy;
        e.boxX2 += dx;
        e.boxY2 += dy;
    }
}

void HitEnemy(int slot) {
    if (slot < 0 || slot >= kEnemySlots) return;
    EnemyRecord& e = g_enemies[slot];
    if (e.alive <= 0) return;
    for (PlayerRecord& p : g_players) {
        HitByShots(e, p.shots);
        HitByShots(e, p.optionShots);
    }
    // The charged shot is not used up: it hurts in every frame of overlap.
    for (const PlayerRecord& p : g_players) {
        const PlayerShot& c = p.chargedShot;
        if (c.active <= 0 || !BoxesTouch(c, e)) continue;
        e.hitPoints -= c.damage;
        RequestSe(se::Hit);
    }
}

void HitEnemies() {
    for (int slot = 0; slot < kEnemySlots; ++slot) HitEnemy(slot);
}

void KillEnemies() {
    for (EnemyRecord& e : g_enemies) {
        if (e.alive <= 0 || e.hitPoints >= 0) continue;
        e.alive = 0;
        SpawnEnemyExplosion(e.x, e.y);
        DropItem(e.dropItem, e.x, e.y);
        RequestSe(se::EnemyDeath);
        // The shooter is left alone: its bullets fly on.
    }
}

void StepEnemies() {
    SpawnEnemies();
    MoveEnemies();
    MoveEnemyBoxes();
    HitEnemies();
    KillEnemies();
    StepEnemyShooters();
}

void DrawEnemies() {
    const float sx = static_cast<float>(g_shake.shakeX);
    const float sy = static_cast<float>(g_shake.shakeY);
    for (const EnemyRecord& e : g_enemies) {
        if (e.alive <= 0) continue;
        int image = -1;
        if (e.graphic >= 0 && e.graphic < 5 && e.animFrame >= 0 && e.animFrame < 4) {
            image = g_assets.enemySprite[e.graphic][e.animFrame];
        }
        plat::DrawRotaGraphF(static_cast<float>(e.x) + sx, static_cast<float>(e.y) + sy, e.scale, e.angle,
                             image, 1, 0);
    }
}

void DrawEnemyBullets() {
    // Bullets of dead enemies still fly and are drawn.
    for (const EnemyRecord& e : g_enemies) DrawEnemyShooterBullets(e.shooter);
}

int CountAliveEnemies() {
    int n = 0;
    for (const EnemyRecord& e : g_enemies) n += e.alive > 0 ? 1 : 0;
    return n;
}

int CountEnemyBullets() {
    int n = 0;
    for (const EnemyRecord& e : g_enemies) {
        for (const Bullet& b : e.shooter.bullets) n += b.active ? 1 : 0;
    }
    return n;
}

}  // namespace vm
