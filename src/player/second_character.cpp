#include "player/second_character.h"

#include <cmath>

#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/motion.h"
#include "core/random_draws.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/character.h"
#include "player/first_character.h"
#include "player/player_ops.h"
#include "player/shot_util.h"

namespace vm {

namespace {

// Anchor ages: trail while flying out, pulled back from kPullFrom, stopped at
// kStopAt.
constexpr int kPullFrom = 20;
constexpr int kStopAt = 40;
// Distance of a new anchor from the player, and its outward speed.
constexpr double kAnchorStart = 50;
constexpr double kAnchorSpeed = 12;
// The pull closes this fraction of the distance to the player each frame.
constexpr double kPullDivisor = 20;


// Five particles on a ring of `radius` around the player, starting at
// direction `phase`, closing in on it.
void SpawnClosingRing(const PlayerRecord& r, double radius, double phase) {
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * PI * i / 5 + phase;
        Effect e = ChargeParticle(fx::SecondCharge, 16, 5, 20, 120, 0.7);
        e.heading = a;
        e.polarSpeed = 5;
        e.x = r.x - radius * std::cos(a);
        e.y = r.y - radius * std::sin(a);
        if (SpawnEffect(e, [](Effect& e) { e.owner = plat::GetRand(1); }) == nullptr) return;
    }
}

// Five particles that spin out from just above the player at full charge.
void SpawnFullChargeSparks(const PlayerRecord& r) {
    Effect spark = ChargeParticle(fx::SecondChargeSpin, 14, 4, 30, 100, 0.1);
    spark.x = r.x;
    spark.y = r.y - 20;
    for (int i = 0; i < 5; ++i) {
        const Effect* e = SpawnEffect(spark, [](Effect& e) {
            e.heading = DrawHeading();
            e.owner = plat::GetRand(1);
        });
        if (e == nullptr) return;
    }
}

// Anchor n of the circle, 50 pixels out from the player in direction n * 2 PI / 10.
void ThrowAnchor(PlayerRecord& r, int n) {
    const int slot = FindFreeSlot(r.shots, kMainShots);
    if (slot < 0) return;
    const double a = n * 2 * PI / kAnchorCount;
    PlayerShot& s = r.shots[slot];
    s = PlayerShot{};
    s.active = 1;
    s.damage = 50;
    s.imageIndex = 1;
    s.blendKind = 2;
    s.blendParam = 255;
    s.anchored = 1;
    s.scale = 1.0;
    s.heading = a;
    s.angle = a;
    s.polarSpeed = kAnchorSpeed;
    s.x = r.x + kAnchorStart * std::cos(a);
    s.y = r.y + kAnchorStart * std::sin(a);
    s.width = 100;
    s.height = 100;
    CentreBoxOn(s);
    if (n == 0) RequestSe(se::AnchorsThrown);
}

void SpawnAnchorTrail(const PlayerShot& s) {
    Effect e = AdditiveEffect(fx::SecondFade, 15, 3, 10, 70, 1.0, s.x, s.y);
    e.heading = s.heading;
    e.angle = s.heading;
    e.polarSpeed = -0.5;
    SpawnEffect(e);
}

// Flies out leaving a trail, then is pulled back by a twentieth of its
// distance per frame, then stops.
void SteerAnchor(PlayerShot& s, const PlayerRecord& r) {
    if (s.age >= 0 && s.age < kPullFrom) {
        SpawnAnchorTrail(s);
    } else if (s.age >= kPullFrom && s.age < kStopAt) {
        const double dx = s.x - r.x;
        const double dy = s.y - r.y;
        s.heading = std::atan2(dy, dx);
        s.angle = s.heading;
        s.polarSpeed = -std::sqrt(dx * dx + dy * dy) / kPullDivisor;
    } else if (s.age == kStopAt) {
        s.polarSpeed = 0;
    }
}

}  // namespace

void MoveAnchorShots(PlayerRecord& r) {
    const bool pointAlive = r.chargedShot.active != 0;
    for (PlayerShot& s : r.shots) {
        if (s.active != 1) continue;
        s.age += 1;
        s.x += PolarStepX(s);
        s.y += PolarStepY(s);
        if (s.anchored == 1 ? !pointAlive : OutsideShotField(s)) s.active = 0;
    }
    // The boxes move by the same displacement, in a pass of their own.
    for (PlayerShot& s : r.shots) {
        if (s.active <= 0) continue;
        const double dx = PolarStepX(s);
        const double dy = PolarStepY(s);
        s.boxX1 += dx;
        s.boxY1 += dy;
        s.boxX2 += dx;
        s.boxY2 += dy;
    }
}

void SpawnAnchorChargeParticles(PlayerRecord& r) {
    if (r.charge % 20 == 0) SpawnClosingRing(r, 100, 0);
    if (r.charge % 20 == 10) SpawnClosingRing(r, 90, PI / 5);
    if (r.charge >= kFullCharge && r.charge % 10 == 0) SpawnFullChargeSparks(r);
}

void ReleaseAnchors(PlayerRecord& r, bool full) {
    if (full) ThrowAnchors(r);
}

void ThrowAnchors(PlayerRecord& r) {
    PlayerShot& s = r.chargedShot;
    s = PlayerShot{};
    s.active = 1;
    s.damage = 200;
    s.imageIndex = 0;
    s.blendKind = 1;
    s.blendParam = 255;
    s.scale = 1.0;
    s.x = r.x + 100;
    s.y = r.y;
    s.width = 20;
    s.height = 20;
    CentreBoxOn(s);
}

void UpdateAnchors(PlayerRecord& r) {
    PlayerShot& point = r.chargedShot;
    if (point.active == 0) return;
    if (point.age >= 0 && point.age < kAnchorCount) ThrowAnchor(r, point.age);
    for (PlayerShot& s : r.shots) {
        if (s.active > 0 && s.anchored == 1) SteerAnchor(s, r);
    }
    point.age += 1;
    if (point.age >= kAnchorPointLife) point.active = 0;
}

}  // namespace vm
