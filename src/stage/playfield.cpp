#include "stage/playfield.h"

#include <algorithm>

#include "core/world.h"
#include "assets/assets.h"
#include "assist/assist.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_draw.h"
#include "replay/session.h"
#include "stage/backdrop.h"
#include "stage/status.h"
#include "stage/terrain.h"

namespace vm {
namespace {

// Effect layers drawn together at one place in the order.
constexpr int kMiddleEffectKinds[] = {fx::ChargeParticle,   fx::SideBeamGlow,
                                      fx::ExplosionSpark,   fx::ExplosionBloom,
                                      fx::BulletTrail,      fx::VerticalLaserWarning,
                                      fx::LaserFlash,       fx::HorizontalLaserWarning,
                                      fx::LongVerticalBeam, fx::HorizontalBeam,
                                      fx::LongBeamHead,     fx::ShortVerticalLaserWarning,
                                      fx::ShortLaserFlash,  fx::ShortVerticalBeam,
                                      fx::ShortBeamHead,    fx::GatheringRing,
                                      fx::GatheringGlow,    fx::HitSpark};
constexpr int kUpperEffectKinds[] = {fx::DustPuff, fx::Debris, fx::ScreenFlash};
constexpr int kTopEffectKinds[] = {fx::EnemyExplosion,  fx::ExplosionRing,    fx::BulletFlash, fx::BossAura,
                                   fx::FirstPlayerRing, fx::SecondPlayerRing, fx::LifeSparkle};

template <int N>
void DrawEffectLayers(const int (&kinds)[N]) {
    for (int kind : kinds) DrawEffects(kind);
}

// The hit-box marker: a bright frame on the player's 10 x 10 box with a dot
// in its middle, for each player in play or entering.
void DrawHitBoxMarkers() {
    const unsigned edge = plat::GetColor(255, 255, 255);
    const unsigned core = plat::GetColor(255, 40, 80);
    plat::SetDrawBright(255, 255, 255);
    for (const PlayerRecord& r : g_players) {
        if (r.lifeState != 1 && r.lifeState != 3) continue;
        const int x1 = static_cast<int>(r.hitX1 + g_shake.shakeX);
        const int y1 = static_cast<int>(r.hitY1 + g_shake.shakeY);
        const int x2 = static_cast<int>(r.hitX2 + g_shake.shakeX);
        const int y2 = static_cast<int>(r.hitY2 + g_shake.shakeY);
        plat::DrawBox(x1 - 1, y1 - 1, x2 + 1, y2 + 1, plat::GetColor(0, 0, 0), 0);
        plat::DrawBox(x1, y1, x2, y2, edge, 0);
        plat::DrawBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, core, 1);
    }
}

// With the shake switched off the playfield is drawn as if it stood still.
// The shake itself still runs (it draws random numbers), so play is the
// same either way; only the offsets the drawing reads are held at zero.
class ShakeHiddenWhileDrawing {
   public:
    explicit ShakeHiddenWhileDrawing(bool hide) : hide_(hide), x_(g_shake.shakeX), y_(g_shake.shakeY) {
        if (hide_) g_shake.shakeX = g_shake.shakeY = 0;
    }
    ~ShakeHiddenWhileDrawing() {
        if (!hide_) return;
        g_shake.shakeX = x_;
        g_shake.shakeY = y_;
    }
    ShakeHiddenWhileDrawing(const ShakeHiddenWhileDrawing&) = delete;
    ShakeHiddenWhileDrawing& operator=(const ShakeHiddenWhileDrawing&) = delete;

   private:
    bool hide_;
    int x_, y_;
};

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
        for (const BossShooter& shooter : boss.shooters) {
            // The great beam's backdrops and layers are its only bullets.
            DrawBossShooter(shooter, shooter.pattern == attack::GreatBeam ? FlashBlendPercent() : 100);
        }
    }
}

namespace {

// The bosses' health gauges (an assist option): one thin bar per fighting
// boss across the top of the field, in that boss's colour, emptying as its
// hp falls. A beaten boss's gauge is gone.
constexpr int kGaugeLeft = 170;
constexpr int kGaugeRight = 470;
constexpr int kGaugeTop = 6;
constexpr int kGaugeHeight = 4;
constexpr int kGaugeGap = 5;
// One colour per boss picture (BossRecord::graphic).
constexpr unsigned char kGaugeColours[9][3] = {
    {120, 230, 140}, {180, 130, 255}, {255, 210, 80}, {110, 170, 255}, {255, 110, 100},
    {90, 220, 230},  {255, 130, 200}, {255, 160, 70}, {230, 60, 80},
};

void DrawBossGauges() {
    plat::SetDrawBright(255, 255, 255);
    int row = 0;
    for (const BossRecord& boss : g_bosses) {
        if (boss.state != kBossFighting) continue;
        const int full = BossFullHp(g_game.stageIndex, boss.slot);
        if (full <= 0) continue;
        const int y = kGaugeTop + row * (kGaugeHeight + kGaugeGap);
        ++row;
        const int hp = std::clamp(boss.hp, 0, full);
        const int filled = (kGaugeRight - kGaugeLeft) * hp / full;
        const unsigned char(&c)[3] = kGaugeColours[boss.graphic >= 0 && boss.graphic < 9 ? boss.graphic : 0];
        // A dark frame and the emptied part in a dim shade of the colour,
        // so that what is left reads against any backdrop.
        const int bottom = y + kGaugeHeight;
        plat::DrawBox(kGaugeLeft - 1, y - 1, kGaugeRight + 1, bottom + 1, plat::GetColor(10, 10, 20), 1);
        plat::DrawBox(kGaugeLeft, y, kGaugeRight, bottom, plat::GetColor(c[0] / 4, c[1] / 4, c[2] / 4), 1);
        plat::DrawBox(kGaugeLeft, y, kGaugeLeft + filled, bottom, plat::GetColor(c[0], c[1], c[2]), 1);
    }
}

}  // namespace

void DrawPlayfield() {
    const ShakeHiddenWhileDrawing still(g_assist.noShake);
    // The soft-flash option dims every large additive light on the field:
    // flashes, beams, blasts.
    SetWideLightPercent(FlashBlendPercent());
    const int bright = g_game.stageBrightness;
    plat::SetDrawBright(bright, bright, bright);
    DrawBackdrop();
    DrawCompanion();
    DrawEffects(fx::FirstCharge);
    DrawPlayerShots1P();
    DrawEffects(fx::SecondFade);
    DrawShots2P();
    DrawOptions(g_players[1]);
    DrawOptionShots(g_players[1]);
    DrawEffects(fx::PlayerDeath);
    DrawEffects(fx::EnemyAura);
    DrawPlayerSprite(g_players[0]);
    DrawPlayerSprite(g_players[1]);
    DrawEffects(fx::SecondChargeSpin);
    DrawEffects(fx::SecondCharge);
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
    if (replay::WatchingFromList()) DrawReplayMark(replay::StepsThisPass() > 1);
    DrawEffectLayers(kTopEffectKinds);
    if (g_assist.bossGauge) DrawBossGauges();
    // Above everything, so that no bullet or flash hides it.
    if (g_assist.hitBoxes) DrawHitBoxMarkers();
    SetWideLightPercent(100);
}

}  // namespace vm
