#pragma once

#include "core/ids.h"

namespace vm {

// Bullets and the shooters that own them (operations: bullet/bullet.h).
struct Bullet {
    unsigned char active;    // 0 free, 1 in use
    int age;                 // frames since the spawn; the motion step adds 1
    int graphic;             // image row (10 = the animated saucer)
    int colour;              // image column within the row, 0..9
    int mode;                // sub-kind, read only by the pattern that fired it
    int blendKind;           // 0 opaque, 1 additive, 2 alpha
    int blendParam;          // blend strength 0..255
    int cullWindow;          // boss bullets: removed at the edge only while age < cullWindow
    unsigned char mirrored;  // boss bullets: drawn mirrored left to right
    double heading;          // direction of the polar part of the motion
    double angle;            // draw angle
    double polarSpeed;
    double scale;
    double x, y;    // centre
    double vx, vy;  // straight part of the motion
    double boxX1, boxY1, boxX2, boxY2;
    double width, height;  // hit box size given at spawn
    int workInt;           // free for the pattern
    double workReal;       // free for the pattern
};

// The header every shooter starts with.
struct ShooterHeader {
    int state;     // 0 free, 1 running, 2 owner gone (enemy shooters: bullets fly on)
    int counter;   // frames since the start
    int duration;  // boss shooters: cleared once counter reaches it
    int flag;      // free for the pattern, 0 at the start
    int pattern;   // boss attack or enemy shot pattern; negative = none (enemies)
    unsigned char patternWork[60];
};

template <int N>
struct Shooter : ShooterHeader {
    static constexpr int kSlots = N;
    Bullet bullets[N];
};

constexpr int kBossShooterSlots = 1000;
constexpr int kEnemyShooterSlots = 10;
constexpr int kTurretBulletSlots = 10;
constexpr int kBossShooters = 4;

using BossShooter = Shooter<kBossShooterSlots>;
using EnemyShooter = Shooter<kEnemyShooterSlots>;

// The effect pool and the screen shake (operations: bullet/effect.h).
struct Effect {
    int active;      // 1 while in use, 0 free
    int age;         // frames since the spawn
    int imageGroup;  // row of effectImage
    int frame;       // column within the row
    int lifetime;    // freed when age equals it; -1 = no limit
    int blendKind;   // 0 none, 1 additive, 2 alpha
    int blendParam;  // may run outside 0..255; passed on as it is
    int drawStyle;   // 0 centred image, 1 cut rectangle, 2 beam
    int kind;        // kind routine 0..33, also the draw layer
    int owner;       // the boss, enemy slot or player the kind follows
    int mirrored;    // mirror flag for drawing (low byte)
    double polarSpeed;
    double scale;
    double heading;
    double angle;  // draw angle; beam direction for style 2
    double work;   // owned by the kind routine
    double x, y;   // centre (style 0), top-left (style 1), beam start (style 2)
    double vx, vy;
    double srcX, srcY;     // style 1: top-left of the cut rectangle
    double width, height;  // style 1: cut size; style 2: beam length and thickness
};

struct ShakeState {
    int shaking;  // 1 while a shake runs
    int shakeCounter;
    int shakeDuration;
    int shakeAmplitude;
    int shakeX, shakeY;  // the offsets the playfield drawing adds
};

constexpr int kEffectSlots = 512;
constexpr int kEffectKinds = 34;

// Items (operations: bullet/item.h).
struct Item {
    int active;                         // 1 while the item exists; 0 = free slot
    int age;                            // frames since the drop; drives the spinning overlay
    int kind;                           // 0 speed, 1 power, 2 extra life
    int scale;                          // draw scale, 1
    double angle;                       // draw angle of the base image, 0
    double x, y;                        // centre
    double vx, vy;                      // motion per frame: -2 and 0
    double boxX1, boxY1, boxX2, boxY2;  // pick-up box, 30 x 30 around the centre at the drop
    double width, height;               // 30 and 30
};

constexpr int kItemSlots = 16;

constexpr int kItemSpeed = 0;
constexpr int kItemPower = 1;
constexpr int kItemLife = 2;

// Effect emitters (operations: bullet/emitter.h).
struct Emitter {
    int active;   // 1 while running
    int age;      // steps done since the start
    int kind;     // see the kind numbers below
    int owner;    // boss index (boss kinds) or player pad index (life sparkle)
    double x, y;  // where the sequence takes place
};

constexpr int kEmitterSlots = 16;
constexpr int kEmitterKinds = 10;

// Kind numbers: EmitterKindId in core/ids.h.

}  // namespace vm
