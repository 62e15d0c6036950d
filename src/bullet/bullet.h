// Hostile bullets: the bullet record, the shooters that hold fixed banks of
// them, the slot search, the motion step, the edge-of-field removal rules and
// the drawing shared by enemy, boss and turret bullets.
//
// Every bank is a fixed array inside its owner: a boss holds four shooters
// of 1000 slots, an enemy one shooter of 10, a terrain cell a bare bank of 10.
// The pattern that fired a bullet decides how it steers; this file only moves
// it, removes it at the edge and draws it.
#pragma once

#include "core/slots.h"
#include "core/world.h"

#include <cstring>

namespace vm {


// Marks a slot in use at (x, y): active 1, age 0, the size and a box of
// width x height centred on the point. Every other field keeps what the
// slot held; the spawning pattern sets the rest.
void PlaceBullet(Bullet& b, double x, double y, double width, double height);

// ------------------------------------------------------------ motion --------

// The motion step of every bank: centre and box move by the straight
// velocity plus the polar part, then age += 1.
void StepBullet(Bullet& b);

// Edge-of-field removal tests, applied right after the motion step.
// Enemy (and turret) bullets stay while -20 <= x < 660 and -20 <= y <= 500.
bool EnemyBulletLeftField(const Bullet& b);
// Boss bullets are tested only while age < cullWindow; then they stay while
// -60 <= x < 700 and -60 <= y < 540.
bool BossBulletLeftField(const Bullet& b);

// ------------------------------------------------------------ shooters ------

// Every field of the shooter, header and bank, set to 0.
template <int N>
void ClearShooter(Shooter<N>& shooter) {
    std::memset(static_cast<void*>(&shooter), 0, sizeof(shooter));
}

// A boss shooter is free while its state is 0.
struct ShooterIdle {
    bool operator()(const BossShooter& s) const { return s.state == 0; }
};

// Starts an attack in the first free boss shooter: state 1, counter 0, flag 0,
// the duration and the pattern; the bank is left as it is (all inactive,
// since a shooter is always cleared whole when it ends). Returns the shooter
// index, or -1 when all four are busy (the attack is dropped).
int StartShooter(BossShooter (&shooters)[kBossShooters], int pattern, int duration);

// An enemy starting its shot: the whole shooter cleared, then state 1,
// counter 0 and the pattern.
void StartEnemyShooter(EnemyShooter& shooter, int pattern);

// The bullet half of an enemy shooter's frame: each active slot takes the
// motion step and is removed when it left the field; then a shooter with no
// bullet left goes back to state 0, whatever its state was.
void StepEnemyShooterBullets(EnemyShooter& shooter);

// The bullet half of a boss shooter's attack step: each active slot in index
// order is cleared first when the boss is beaten (it still moves this once),
// then takes the motion step and the boss removal rule.
// The box moves here together with the centre: it moves by the same
// displacement, nothing changes the motion fields before the frame's box
// pass, and no pattern reads another shooter's bullets in between, so a
// separate box pass would only compute every displacement twice. The boss
// frame's box pass therefore has nothing left to move.
void StepBossShooterBullets(BossShooter& shooter, bool bossBeaten);
// The end of a boss shooter's frame: cleared whole once counter has reached
// duration, otherwise counter += 1.
void FinishBossShooterFrame(BossShooter& shooter);

// ------------------------------------------------------------ drawing -------

// The image of an enemy bullet, enemyBulletImage[graphic * 10 + colour], or -1
// outside the table.
int EnemyBulletImage(const Bullet& b);
// The image of a boss bullet: graphic 10 is the saucer animation,
// ufoImage[(age mod 40) div 10]; other rows bulletImage[graphic][colour];
// -1 outside the tables.
int BossBulletImage(const Bullet& b);

// Large additive lights (beams, glows and blasts that cover much of the
// field) drawn at this share of their blend strength, in percent: the
// soft-flash option lowers it while the playfield is drawn; 100 draws them
// as they are. A light counts as large when its drawn picture is at least
// kWideLight pixels on a side; the bullets a player dodges are far smaller.
inline constexpr double kWideLight = 150;
void SetWideLightPercent(int percent);
// The blend strength to draw an additive light of that drawn size with.
int WideLightParam(int param, double drawnWidth, double drawnHeight);
// The drawn size of an image at a scale (0 x 0 for no image).
void DrawnSize(int image, double scale, double& width, double& height);

// Draws one bullet centred at (x + offsetX, y + offsetY) with its scale and
// angle, transparent, mirrored when `mirrored` is non-zero, blended by its
// blend kind (1 additive, 2 alpha, with blendParam) and the blending reset
// afterwards. The playfield passes the screen shake as the offset (turret
// bullets add the negative scroll as well). `blendPercent` scales the blend
// strength of a blended bullet (dimmed flashes); an opaque one is unchanged.
void DrawBullet(const Bullet& b, int image, float offsetX, float offsetY, int mirrored, int blendPercent = 100);

// Every active slot of an enemy shooter, whatever its state, never mirrored,
// shaken by the screen shake.
void DrawEnemyShooterBullets(const EnemyShooter& shooter);
// Every active slot of a boss shooter whose state is above 0, with the
// bullet's own mirror flag, shaken by the screen shake. A free shooter is not
// drawn even if slots in it still carry active. `blendPercent` as for DrawBullet.
void DrawBossShooter(const BossShooter& shooter, int blendPercent = 100);

}  // namespace vm
