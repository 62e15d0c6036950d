#include "stage/playfield.h"

#include "app/game_state.h"
#include "assets/assets.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_draw.h"
#include "stage/backdrop.h"
#include "stage/status.h"
#include "stage/terrain.h"

namespace vm {
namespace {

// Effect layers drawn together at one place in the order.
constexpr int kMiddleEffectKinds[] = {20, 21, 10, 27, 11, 13, 14, 16, 15, 17, 18, 22, 23, 24, 25, 28, 29, 30};
constexpr int kUpperEffectKinds[] = {32, 33, 19};
constexpr int kTopEffectKinds[] = {0, 1, 2, 3, 6, 7, 31};

template <int N>
void DrawEffectLayers(const int (&kinds)[N]) {
    for (int kind : kinds) DrawEffects(kind);
}

int BlockImage(const BlockCell& cell) {
    if (cell.explodeKind == 1) {
        // The turret's four-frame animation, ten frames each.
        const int f = ((cell.frame % 40) + 40) % 40 / 10;
        return g_assets.turretSprite[f];
    }
    const int stage = g_game.stageIndex;
    if (stage < 0 || stage > 6 || cell.imageType < 0 || cell.imageType > 3) return -1;
    return g_assets.stageTileImage[stage][cell.imageType];
}

}  // namespace

void DrawTerrain() {
    const ActiveWindow w = CurrentActiveWindow();
    const double sx = g_scroll.scrollX;
    const double sy = g_scroll.scrollY;
    const double shakeX = g_shake.shakeX;
    const double shakeY = g_shake.shakeY;

    for (int r = w.rowBegin; r < w.rowEnd; ++r) {
        for (int c = w.columnBegin; c < w.columnEnd; ++c) {
            const BlockCell& cell = CellAt(r, c);
            if (!cell.solid) continue;
            // Turret sprites sit 4 pixels into their cell.
            const double inset = cell.explodeKind == 1 ? 4 : 0;
            const float x = static_cast<float>(cell.boxX1 - sx + inset + shakeX);
            const float y = static_cast<float>(cell.boxY1 - sy + inset + shakeY);
            if (cell.blendKind == 1) plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, cell.blendParam);
            plat::DrawGraphF(x, y, BlockImage(cell), 1);
            if (cell.blendKind == 1) plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
        }
    }

    // Turret bullets live in world coordinates.
    const float offsetX = static_cast<float>(shakeX - sx);
    const float offsetY = static_cast<float>(shakeY - sy);
    for (int r = w.rowBegin; r < w.rowEnd; ++r) {
        for (int c = w.columnBegin; c < w.columnEnd; ++c) {
            const Bullet* bank = TurretBullets(CellAt(r, c));
            if (bank == nullptr) continue;
            for (int i = 0; i < kTurretBulletSlots; ++i) {
                if (bank[i].active) DrawBullet(bank[i], g_assets.turretBulletImage, offsetX, offsetY, 0);
            }
        }
    }
}

void DrawBosses() {
    const float shakeX = static_cast<float>(g_shake.shakeX);
    const float shakeY = static_cast<float>(g_shake.shakeY);
    for (const BossRecord& boss : g_bosses) {
        if (boss.state != kBossFighting) continue;
        // The boss's brightness stays in force for everything drawn after it
        // in this frame.
        plat::SetDrawBright(boss.brightness, boss.brightness, boss.brightness);
        const bool known = boss.graphic >= 0 && boss.graphic < 9 && boss.animFrame >= 0 && boss.animFrame < 4;
        const int image = known ? g_assets.bossSprite[boss.graphic][boss.animFrame] : -1;
        plat::DrawRotaGraphF(static_cast<float>(boss.x) + shakeX, static_cast<float>(boss.y) + shakeY,
                             boss.drawScale, boss.angle, image, 1, boss.mirrored != 0 ? 1 : 0);
    }
}

void DrawBossBullets() {
    for (const BossRecord& boss : g_bosses) {
        for (const BossShooter& shooter : boss.shooters) DrawBossShooter(shooter);
    }
}

void DrawPlayfield() {
    const int bright = g_game.stageBrightness;
    plat::SetDrawBright(bright, bright, bright);
    DrawBackdrop();
    DrawCompanion();
    DrawEffects(8);
    DrawPlayerShots1P();
    DrawEffects(12);
    DrawShots2P();
    DrawOptions(g_players[1]);
    DrawOptionShots(g_players[1]);
    DrawEffects(5);
    DrawEffects(4);
    DrawPlayerSprite(g_players[0]);
    DrawPlayerSprite(g_players[1]);
    DrawEffects(26);
    DrawEffects(9);
    DrawEnemies();
    DrawEnemyBullets();
    DrawBosses();
    DrawBossBullets();
    DrawEffectLayers(kMiddleEffectKinds);
    DrawItems();
    DrawTerrain();
    DrawEffectLayers(kUpperEffectKinds);
    DrawStatus(g_players[0]);
    DrawStatus(g_players[1]);
    DrawEffectLayers(kTopEffectKinds);
}

}  // namespace vm
