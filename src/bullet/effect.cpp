/*
 * Runs the decorative effect pool held in g_effects and the screen shake in g_shake. Each spawn
 * helper builds its fields, takes the first free slot through FillFreeEffect, and only then draws
 * its random values in a lambda, so a full pool draws none. StepEffects runs once per frame: each
 * active effect's kind routine, then the polar motion and lifetime check, then the emitters, then
 * the shake. DrawEffects draws one kind at a time and reads the shake offsets that StepShake left.
 */
#include "bullet/effect.h"

#include <cmath>
#include <cstring>

#include "core/world.h"
#include "assets/assets.h"
#include "bullet/bullet.h"
#include "bullet/effect_kinds.h"
#include "bullet/emitter.h"
#include "bullet/motion.h"
#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {



void ClearEffects() {
    std::memset(static_cast<void*>(g_effects), 0, sizeof(g_effects));
    std::memset(static_cast<void*>(&g_shake), 0, sizeof(g_shake));
}

Effect* FillFreeEffect(const Effect& fields) {
    const int i = FindFreeSlot(g_effects);
    if (i < 0) return nullptr;
    Effect& e = g_effects[i];
    // The copy brings in every field, then active and age are overwritten, so whatever the caller
    // put in those two is ignored.
    e = fields;
    e.active = 1;
    e.age = 0;
    return &e;
}

void SpawnEnemyExplosion(double x, double y) {
    // The template is additive, but the blast itself is switched to alpha blending.
    Effect blast = AdditiveEffect(fx::EnemyExplosion, 0, 0, 120, 200, 0.2, x, y);
    blast.blendKind = 2;
    SpawnEffect(blast, [](Effect& e) { e.frame = plat::GetRand(7); });
    const Effect ring = AdditiveEffect(fx::ExplosionRing, 1, 0, 120, 100, 0.5, x, y);
    for (int n = 0; n < 2; ++n) {
        const Effect* e = SpawnEffect(ring, [](Effect& e) {
            e.frame = plat::GetRand(7);
            e.angle = DrawHeading();
        });
        // A null result means the pool is full, and the second ring would find no slot either.
        if (e == nullptr) return;
    }
}

void SpawnHitSpark(double x, double y) {
    SpawnEffect(AdditiveEffect(fx::HitSpark, 3, 0, 20, 255, 0.5, x, y), [](Effect& e) {
        e.frame = plat::GetRand(8);
        const double jitterY = DrawSpan(10);  // drawn before the horizontal one
        e.x = e.x + DrawSpan(10) - 5;
        e.y = e.y + jitterY - 5;
    });
}

void SpawnBulletFlash(double x, double y) {
    SpawnEffect(AdditiveEffect(fx::BulletFlash, 2, 0, 120, 100, 1.6, x, y),
                [](Effect& e) { e.frame = plat::GetRand(8); });
}

void SpawnBossAura(double x, double y, int frame, int owner) {
    // With lifetime -1 the check age == lifetime in StepEffects never matches, so only the kind
    // routine ends this aura.
    Effect e = AdditiveEffect(fx::BossAura, 0, frame, -1, 100, 0.8, x, y);
    e.owner = owner;
    SpawnEffect(e);
}

void SpawnEnemyAura(double x, double y, int slot) {
    Effect e = AdditiveEffect(fx::EnemyAura, 4, 0, -1, 80, 0.8, x, y);
    e.blendKind = 2;
    e.owner = slot;
    SpawnEffect(e);
}

void SpawnDustPuff(double x, double y) {
    Effect puff = AdditiveEffect(fx::DustPuff, 14, 5, 90, 0, 0.8, x, y);
    puff.blendKind = 2;
    SpawnEffect(puff, [](Effect& e) {
        e.blendParam = 20 + plat::GetRand(10);
        e.heading = DrawHeading();
        e.angle = e.heading;
        e.polarSpeed = 2 + DrawUnit();
        e.scale = 0.8 + 0.4 * DrawUnit();
        e.x += DrawSymmetric(5);
        e.y += DrawSymmetric(5);
    });
}

void SpawnDebris(double x, double y) {
    // The stage index picks the frame, so each stage shows its own debris picture.
    Effect piece = AdditiveEffect(fx::Debris, 16, g_game.stageIndex, 300, 255, 1.0, x, y);
    piece.blendKind = 2;
    for (int n = 0; n < 5; ++n) {
        const Effect* e = SpawnEffect(piece, [](Effect& e) {
            e.polarSpeed = 1 + DrawUnit();
            e.vx = DrawSymmetric(3);
            e.vy = -2.5 + DrawUnit();
            e.x += DrawSymmetric(5);
            e.y += DrawSymmetric(5);
        });
        if (e == nullptr) return;
    }
}

void StartShake(int amplitude, int duration) {
    // A request while a shake is running is dropped; it neither restarts nor extends that shake.
    if (g_shake.shaking == 1) return;
    g_shake.shaking = 1;
    g_shake.shakeCounter = 0;
    g_shake.shakeDuration = duration;
    g_shake.shakeAmplitude = amplitude;
}

void StepShake() {
    if (g_shake.shaking != 1) return;
    g_shake.shakeX = static_cast<int>(DrawSymmetric(g_shake.shakeAmplitude));
    g_shake.shakeY = static_cast<int>(DrawSymmetric(g_shake.shakeAmplitude));
    g_shake.shakeCounter += 1;
    // Example with duration 3: new offsets are drawn on the first two steps. The third step draws
    // offsets too, then counter 3 reaches 3 and the offsets are reset to 0 before anything is
    // drawn. With duration 0 the first step ends the shake at once.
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
        // Age is compared before it is incremented, so an effect with lifetime L steps at ages 0
        // to L and is freed at the end of step L+1.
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
        // A group above 16 or a frame above 9 is skipped without drawing.
        if (e.imageGroup < 0 || e.imageGroup > 16 || e.frame < 0 || e.frame > 9) continue;
        const int image = g_assets.effectImage[e.imageGroup][e.frame];

        const bool blended = e.blendKind == 1 || e.blendKind == 2;
        // Integer arithmetic truncates here: a blendParam of 255 at 50 percent gives 127.
        int param = blendPercent == 100 ? e.blendParam : e.blendParam * blendPercent / 100;
        // The large-light reduction applies only at 100 percent; a dimmed draw is scaled by
        // blendPercent alone.
        if (e.blendKind == 1 && blendPercent == 100) {
            // Drawn as a cut-out or a stretched beam, its size is its own;
            // otherwise the picture's at the effect's scale.
            double w = e.width;
            double h = e.height;
            if (e.drawStyle != 1 && e.drawStyle != 2) DrawnSize(image, e.scale, w, h);
            param = WideLightParam(param, w, h);
        }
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
            // At angle 0 the corners are (x, y-W/2), (x+L, y-W/2), (x+L, y+W/2) and (x, y+W/2): a
            // band centred on the line from the origin. Neither this style nor style 1 adds the
            // shake offset.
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
        // The draw mode goes back to nearest after every effect, whether or not bilinear was set.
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
