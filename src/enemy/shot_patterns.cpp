// The enemies' four shot patterns and the per-frame step of their shooters.
// Volleys are one second (60 frames) apart; enemy shots make no sound.
#include <cmath>

#include "bullet/bullet.h"
#include "bullet/targeting.h"
#include "enemy/enemy.h"
#include "enemy/move_patterns.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kVolleyInterval = 60;
constexpr double kBulletSize = 10;
constexpr double kAimedSpeed = 3;

// A bullet at the enemy's centre in the shooter's first free slot; nullptr
// (nothing fired) when all 10 are in flight.
Bullet* FireBullet(EnemyRecord& e) {
    const int i = FindFreeSlot(e.shooter.bullets);
    if (i < 0) return nullptr;
    Bullet& b = e.shooter.bullets[i];
    PlaceBullet(b, e.x, e.y, kBulletSize, kBulletSize);
    b.graphic = 0;
    b.colour = plat::GetRand(8);
    b.mode = 0;
    b.blendKind = 2;
    b.blendParam = 255;
    b.scale = 1.0;
    return &b;
}

struct VolleyRow {
    int volleys;  // at counter 0, 60, 120, ...
    bool aimed;   // aimed at the target player at 3 px/frame, else straight
    double vx;    // straight bullets' speed
};

template <const VolleyRow& R>
void Volleys(EnemyRecord& e) {
    const int c = e.shooter.counter;
    if (c % kVolleyInterval != 0 || c / kVolleyInterval >= R.volleys) return;
    Bullet* b = FireBullet(e);
    if (b == nullptr) return;
    if (R.aimed) {
        const PlayerRecord& target = PickTargetPlayer(e.x, e.y);
        b->heading = std::atan2(target.y - e.y, target.x - e.x);
        b->angle = b->heading;
        b->polarSpeed = kAimedSpeed;
        b->vx = 0;
        b->vy = 0;
    } else {
        b->vx = R.vx;
        b->vy = 0;
        b->heading = 0;
        b->angle = 0;
        b->polarSpeed = 0;
    }
}

constexpr VolleyRow kOneAimed = {1, true, 0};    // 0
constexpr VolleyRow kThreeAimed = {3, true, 0};  // 1
constexpr VolleyRow kFiveRight = {5, false, 8};  // 2
constexpr VolleyRow kFiveLeft = {5, false, -8};  // 3

}  // namespace

const ShotPattern kShotPatternTable[] = {
    Volleys<kOneAimed>,    // 0
    Volleys<kThreeAimed>,  // 1
    Volleys<kFiveRight>,   // 2
    Volleys<kFiveLeft>,    // 3
};
static_assert(sizeof kShotPatternTable / sizeof kShotPatternTable[0] == kShotPatterns);

void StepEnemyShooters() {
    for (EnemyRecord& e : g_enemies) {
        EnemyShooter& s = e.shooter;
        if (e.alive <= 0) {
            s.state = 2;  // owner gone: the bullets in flight go on
        } else if (s.state == 1) {
            // A pattern outside the table fires nothing, like -1.
            if (s.pattern >= 0 && s.pattern < kShotPatterns) kShotPatternTable[s.pattern](e);
            s.counter += 1;
        }
        // Moves the bullets; a shooter with none left in flight ends here.
        StepEnemyShooterBullets(s);
    }
}

}  // namespace vm
