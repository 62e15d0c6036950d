#include "bullet/effect.h"

#include <cmath>
#include <cstring>

#include "core/world.h"
#include "assets/assets.h"
#include "bullet/effect_kinds.h"
#include "bullet/emitter.h"
#include "bullet/motion.h"
#include "bullet/random_util.h"
#include "platform/platform.h"

namespace vm {


namespace {

// The first free slot, cleared and marked in use with age 0; nullptr when the
// pool is full. Random values of a spawn are drawn only after this succeeds.
Effect* TakeEffect() {
    const int i = FindFreeSlot(g_effects);
    if (i < 0) return nullptr;
    Effect& e = g_effects[i];
    std::memset(static_cast<void*>(&e), 0, sizeof(e));
    e.active = 1;
    return &e;
}

inline double Unit() {
    return plat::GetRand(10000) / 10000.0;
}

}  // namespace

void ClearEffects() {
    std::memset(static_cast<void*>(g_effects), 0, sizeof(g_effects));
    std::memset(static_cast<void*>(&g_shake), 0, sizeof(g_shake));
}

int SpawnEffect(const Effect& fields) {
    const int i = FindFreeSlot(g_effects);
    if (i < 0) return -1;
    Effect& e = g_effects[i];
    e = fields;
    e.active = 1;
    e.age = 0;
    return i;
}

void SpawnEnemyExplosion(double x, double y) {
    if (Effect* e = TakeEffect()) {
        e->kind = fx::EnemyExplosion;
        e->imageGroup = 0;
        e->frame = plat::GetRand(7);
        e->blendKind = 2;
        e->blendParam = 200;
        e->scale = 0.2;
        e->lifetime = 120;
        e->x = x;
        e->y = y;
    }
    for (int ring = 0; ring < 2; ++ring) {
        Effect* e = TakeEffect();
        if (!e) return;
        e->kind = fx::ExplosionRing;
        e->imageGroup = 1;
        e->frame = plat::GetRand(7);
        e->blendKind = 1;
        e->blendParam = 100;
        e->scale = 0.5;
        e->angle = RandomAngle();
        e->lifetime = 120;
        e->x = x;
        e->y = y;
    }
}

void SpawnHitSpark(double x, double y) {
    Effect* e = TakeEffect();
    if (!e) return;
    e->kind = fx::HitSpark;
    e->imageGroup = 3;
    e->frame = plat::GetRand(8);
    e->blendKind = 1;
    e->blendParam = 255;
    e->scale = 0.5;
    e->lifetime = 20;
    // The vertical jitter is drawn first.
    const int r1 = plat::GetRand(10000);
    const int r2 = plat::GetRand(10000);
    e->x = x + r2 * 10.0 / 10000 - 5;
    e->y = y + r1 * 10.0 / 10000 - 5;
}

void SpawnBulletFlash(double x, double y) {
    Effect* e = TakeEffect();
    if (!e) return;
    e->kind = fx::BulletFlash;
    e->imageGroup = 2;
    e->frame = plat::GetRand(8);
    e->blendKind = 1;
    e->blendParam = 100;
    e->scale = 1.6;
    e->lifetime = 120;
    e->x = x;
    e->y = y;
}

void SpawnBossAura(double x, double y, int frame, int owner) {
    Effect* e = TakeEffect();
    if (!e) return;
    e->kind = fx::BossAura;
    e->imageGroup = 0;
    e->frame = frame;
    e->blendKind = 1;
    e->blendParam = 100;
    e->scale = 0.8;
    e->lifetime = -1;
    e->owner = owner;
    e->x = x;
    e->y = y;
}

void SpawnEnemyAura(double x, double y, int slot) {
    Effect* e = TakeEffect();
    if (!e) return;
    e->kind = fx::EnemyAura;
    e->imageGroup = 4;
    e->frame = 0;
    e->blendKind = 2;
    e->blendParam = 80;
    e->scale = 0.8;
    e->lifetime = -1;
    e->owner = slot;
    e->x = x;
    e->y = y;
}

void SpawnDustPuff(double x, double y) {
    Effect* e = TakeEffect();
    if (!e) return;
    e->kind = fx::DustPuff;
    e->imageGroup = 14;
    e->frame = 5;
    e->blendKind = 2;
    e->blendParam = 20 + plat::GetRand(10);
    e->heading = RandomAngle();
    e->angle = e->heading;
    e->polarSpeed = 2 + Unit();
    e->scale = 0.8 + 0.4 * Unit();
    e->lifetime = 90;
    e->x = x + RandomSymmetric(5);
    e->y = y + RandomSymmetric(5);
}

void SpawnDebris(double x, double y) {
    for (int piece = 0; piece < 5; ++piece) {
        Effect* e = TakeEffect();
        if (!e) return;
        e->kind = fx::Debris;
        e->imageGroup = 16;
        e->frame = g_game.stageIndex;
        e->blendKind = 2;
        e->blendParam = 255;
        e->scale = 1.0;
        e->polarSpeed = 1 + Unit();
        e->heading = 0;
        e->vx = RandomSymmetric(3);
        e->vy = -2.5 + Unit();
        e->lifetime = 300;
        e->x = x + RandomSymmetric(5);
        e->y = y + RandomSymmetric(5);
    }
}

void StartShake(int amplitude, int duration) {
    if (g_shake.shaking == 1) return;
    g_shake.shaking = 1;
    g_shake.shakeCounter = 0;
    g_shake.shakeDuration = duration;
    g_shake.shakeAmplitude = amplitude;
}

void StepShake() {
    if (g_shake.shaking != 1) return;
    g_shake.shakeX = static_cast<int>(RandomSymmetric(g_shake.shakeAmplitude));
    g_shake.shakeY = static_cast<int>(RandomSymmetric(g_shake.shakeAmplitude));
    g_shake.shakeCounter += 1;
    if (g_shake.shakeCounter >= g_shake.shakeDuration) {
        g_shake.shaking = 0;
        g_shake.shakeX = 0;
        g_shake.shakeY = 0;
    }
}

void StepEffects() {
    for (Effect& e : g_effects) {
        if (e.active <= 0) continue;
        // A kind outside the table has no routine; the effect still moves and ages.
        if (e.kind >= 0 && e.kind < kEffectKinds) kEffectKindTable[e.kind](e);
        // A routine that ended its effect still moves it and counts its age.
        e.x += PolarStepX(e);
        e.y += PolarStepY(e);
        if (e.age == e.lifetime) e.active = 0;
        e.age += 1;
    }

    // The emitters spawn their timed effect sequences (and start the
    // boss-explosion shake), so they run before the shake step.
    StepEmitters();

    StepShake();
}

void DrawEffects(int kind, int blendPercent) {
    const double shakeX = g_shake.shakeX;
    const double shakeY = g_shake.shakeY;
    for (const Effect& e : g_effects) {
        if (e.active <= 0 || e.kind != kind) continue;
        if (e.imageGroup < 0 || e.imageGroup > 16 || e.frame < 0 || e.frame > 9) continue;
        const int image = g_assets.effectImage[e.imageGroup][e.frame];

        const bool blended = e.blendKind == 1 || e.blendKind == 2;
        const int param = blendPercent == 100 ? e.blendParam : e.blendParam * blendPercent / 100;
        if (e.blendKind == 1) {
            plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, param);
        } else if (e.blendKind == 2) {
            plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, param);
        }
        if (e.scale != 1.0) plat::SetDrawMode(plat::DX_DRAWMODE_BILINEAR);

        if (e.drawStyle == 1) {
            plat::DrawRectGraphF(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<int>(e.srcX),
                                 static_cast<int>(e.srcY), static_cast<int>(e.width),
                                 static_cast<int>(e.height), image, 1);
        } else if (e.drawStyle == 2) {
            // The image stretched, opaque, into the beam of length L and
            // thickness W starting at (x, y) along the angle.
            const double L = e.width;
            const double W = e.height;
            const double c = std::cos(e.angle);
            const double s = std::sin(e.angle);
            plat::DrawModiGraphF(
                static_cast<float>(e.x + W * s / 2), static_cast<float>(e.y - W * c / 2),
                static_cast<float>(e.x + L * c + W * s / 2), static_cast<float>(e.y + L * s - W * c / 2),
                static_cast<float>(e.x + L * c - W * s / 2), static_cast<float>(e.y + L * s + W * c / 2),
                static_cast<float>(e.x - W * s / 2), static_cast<float>(e.y + W * c / 2), image, 0);
        } else {
            plat::DrawRotaGraphF(static_cast<float>(e.x + shakeX), static_cast<float>(e.y + shakeY), e.scale,
                                 e.angle, image, 1, e.mirrored & 0xFF);
        }

        if (blended) plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
        plat::SetDrawMode(plat::DX_DRAWMODE_NEAREST);
    }
}

int CountActiveEffects() {
    int n = 0;
    for (const Effect& e : g_effects) {
        if (e.active > 0) ++n;
    }
    return n;
}

}  // namespace vm
