/*
 * Places, steps and culls the bullets of enemy and boss shooters, starts and retires shooters, and
 * draws bullets with their blend modes. A boss attack begins in StartShooter. Each frame
 * StepBossShooterBullets moves and culls its bullets, and FinishBossShooterFrame counts its frames
 * until it is cleared. An enemy shooter goes idle once none of its bullets is live. Drawing maps a
 * bullet's graphic and colour to an image and sets the blend mode. Additive light on large sprites
 * is scaled by the global percentage that SetWideLightPercent keeps.
 */
#include "bullet/bullet.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "bullet/effect.h"
#include "bullet/motion.h"
#include "core/slots.h"
#include "platform/platform.h"

namespace vm {

void PlaceBullet(Bullet& b, double x, double y, double width, double height) {
    b.active = 1;
    b.age = 0;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    // Width and height are set first because the box is derived from them.
    CentreBoxOn(b);
}

void StepBullet(Bullet& b) {
    const double dx = PolarStepX(b);
    const double dy = PolarStepY(b);
    b.x += dx;
    b.y += dy;
    // The box moves by the same step, so it stays centred without being rebuilt.
    b.boxX1 += dx;
    b.boxY1 += dy;
    b.boxX2 += dx;
    b.boxY2 += dy;
    b.age += 1;
}

bool EnemyBulletLeftField(const Bullet& b) {
    // A 20-pixel margin round the 640 by 480 field; the right edge uses >= while the bottom uses
    // >.
    return b.x >= 660 || b.x < -20 || b.y > 500 || b.y < -20;
}

bool BossBulletLeftField(const Bullet& b) {
    // Until its age reaches cullWindow, a boss bullet is kept however far out it is; after that,
    // the margin is 60 pixels.
    if (b.age >= b.cullWindow) return false;
    return b.x >= 700 || b.x < -60 || b.y >= 540 || b.y < -60;
}

int StartShooter(BossShooter (&shooters)[kBossShooters], int pattern, int duration) {
    const int i = FindFreeSlot(shooters, ShooterIdle{});
    // With every shooter busy, nothing is changed and -1 is returned.
    if (i < 0) return -1;
    BossShooter& s = shooters[i];
    s.state = 1;
    s.counter = 0;
    s.flag = 0;
    s.duration = duration;
    s.pattern = pattern;
    return i;
}

void StartEnemyShooter(EnemyShooter& shooter, int pattern) {
    ClearShooter(shooter);
    shooter.state = 1;
    shooter.counter = 0;
    shooter.pattern = pattern;
}

void StepEnemyShooterBullets(EnemyShooter& shooter) {
    bool any = false;
    for (Bullet& b : shooter.bullets) {
        if (!b.active) continue;
        StepBullet(b);
        if (EnemyBulletLeftField(b)) {
            b.active = 0;
        } else {
            any = true;
        }
    }
    // A shooter with no live bullet after this pass goes idle, including one that had none to
    // begin with.
    if (!any) shooter.state = 0;
}

void StepBossShooterBullets(BossShooter& shooter, bool bossBeaten) {
    for (Bullet& b : shooter.bullets) {
        if (!b.active) continue;
        // A bullet switched off here still takes this frame's step; from the next frame on it is
        // skipped.
        if (bossBeaten) b.active = 0;
        StepBullet(b);
        if (BossBulletLeftField(b)) b.active = 0;
    }
}

void FinishBossShooterFrame(BossShooter& shooter) {
    // A shooter whose time is up is all zeros again, ready for the next attack.
    if (shooter.counter >= shooter.duration) {
        // The counter runs 0..duration, so a duration of 60 lasts 61 finish calls.
        ClearShooter(shooter);
    } else {
        shooter.counter += 1;
    }
}

int EnemyBulletImage(const Bullet& b) {
    const int index = b.graphic * 10 + b.colour;
    // Only graphic 0 fits the ten-entry table: graphic 1 with colour 2 gives index 12 and -1.
    if (b.colour < 0 || b.colour > 9 || index < 0 || index >= 10) return -1;
    return g_assets.enemyBulletImage[index];
}

int BossBulletImage(const Bullet& b) {
    if (b.graphic == 10) {
        // A new saucer frame every 10 frames, cycling through the four.
        int age = b.age % 40;
        // C++ % keeps the sign, so a negative age is brought back into 0..39; age 25 shows frame
        // 2.
        if (age < 0) age += 40;
        return g_assets.ufoImage[age / 10];
    }
    // Anything outside the 8 by 10 table gives -1.
    if (b.graphic < 0 || b.graphic >= 8 || b.colour < 0 || b.colour > 9) return -1;
    return g_assets.bulletImage[b.graphic][b.colour];
}

namespace {
int g_wideLightPercent = 100;
}  // namespace

void SetWideLightPercent(int percent) {
    g_wideLightPercent = std::clamp(percent, 0, 100);
}

int WideLightParam(int param, double drawnWidth, double drawnHeight) {
    // At 50 percent, param 200 on a sprite smaller than kWideLight on both sides stays 200; on a
    // larger one it becomes 100.
    if (g_wideLightPercent >= 100 || std::max(drawnWidth, drawnHeight) < kWideLight) return param;
    return param * g_wideLightPercent / 100;
}

void DrawnSize(int image, double scale, double& width, double& height) {
    int w = 0;
    int h = 0;
    // A negative image or a failed size query gives a size of 0.
    if (image < 0 || plat::GetGraphSize(image, &w, &h) != 0) w = h = 0;
    width = w * scale;
    height = h * scale;
}

void DrawBullet(const Bullet& b, int image, float offsetX, float offsetY, int mirrored, int blendPercent) {
    // Integer scaling: 255 at 50 percent gives 127.
    int param = blendPercent == 100 ? b.blendParam : b.blendParam * blendPercent / 100;
    // The wide-light reduction applies only at full blendPercent.
    if (b.blendKind == 1 && blendPercent == 100) {
        double w = 0;
        double h = 0;
        DrawnSize(image, b.scale, w, h);
        param = WideLightParam(param, w, h);
    }
    if (b.blendKind == 1) {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, param);
    } else if (b.blendKind == 2) {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, param);
    }
    plat::DrawRotaGraphF(static_cast<float>(b.x) + offsetX, static_cast<float>(b.y) + offsetY, b.scale,
                         b.angle, image, 1, mirrored);
    // The blend mode is reset, so later draws are not blended.
    if (b.blendKind > 0) plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
}

void DrawEnemyShooterBullets(const EnemyShooter& shooter) {
    const float sx = static_cast<float>(g_shake.shakeX);
    const float sy = static_cast<float>(g_shake.shakeY);
    for (const Bullet& b : shooter.bullets) {
        if (b.active) DrawBullet(b, EnemyBulletImage(b), sx, sy, 0);
    }
}

namespace {

// The torches' beams (TorchesUp and TorchesDown, bullets of modes 2 and 3) are
// additive segments laid one a frame, each many times longer than the step
// between two: every pair of neighbours is drawn as one segment of twice the
// strength, the same light for half the filling.
bool PairedBeamSegment(const BossShooter& shooter, const Bullet& b) {
    return (shooter.pattern == attack::TorchesUp || shooter.pattern == attack::TorchesDown) &&
           (b.mode == 2 || b.mode == 3) && b.blendKind == 1;
}

}  // namespace

void DrawBossShooter(const BossShooter& shooter, int blendPercent) {
    if (shooter.state <= 0) return;
    const float sx = static_cast<float>(g_shake.shakeX);
    const float sy = static_cast<float>(g_shake.shakeY);
    for (const Bullet& b : shooter.bullets) {
        if (!b.active) continue;
        if (PairedBeamSegment(shooter, b)) {
            // Laid in the same frame, the segments keep their pairing all their life.
            if (((shooter.counter - b.age) & 1) != 0) continue;
            Bullet pair = b;
            // Together the segments are one beam across the field: a large light.
            pair.blendParam = WideLightParam(std::min(255, 2 * b.blendParam), kWideLight, kWideLight);
            DrawBullet(pair, BossBulletImage(b), sx, sy, b.mirrored == 1 ? 1 : 0, blendPercent);
            continue;
        }
        DrawBullet(b, BossBulletImage(b), sx, sy, b.mirrored == 1 ? 1 : 0, blendPercent);
    }
}

}  // namespace vm
