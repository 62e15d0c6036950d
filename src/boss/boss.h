// The two boss records of a battle, the per-stage set-up, the players' shots
// against a boss and the defeat handling.
//
// Both records live in one static table for the whole run. A record is
// large (four shooters of 1000 bullet slots), so it is always passed by
// reference and never copied.
#pragma once

#include "bullet/bullet.h"

namespace vm {

constexpr int kBosses = 2;
constexpr int kBossBehaviourCount = 15;
constexpr int kBossAttackCount = 34;

// Boss record states.
constexpr int kBossEmpty = 0;     // cleared, only before the first battle
constexpr int kBossFighting = 1;  // script, motion, hits, attacks, drawing
constexpr int kBossBeaten = 2;    // defeat clock running; not drawn or hit
constexpr int kBossAbsent = 3;    // takes no part in this battle

struct BossRecord {
    int state;       // kBossEmpty .. kBossAbsent
    int behaviour;   // index into the behaviour table, 0..14
    int touchKills;  // 1: a player touching the hit box dies
    int brightness;  // 0..255 draw brightness
    int frame;       // behaviour clock; after the defeat, frames since it
    int hp;          // beaten when below 0
    int drawScale;   // whole-number draw scale
    int animFrame;   // sprite frame 0..3: (frame mod 20) div 5
    int slot;        // own index in the table; effects and emitters follow it
    int graphic;     // row of bossSprite
    double heading;  // polar direction; also the aim of attacks 10 and 11
    double angle;    // draw angle
    double polarSpeed;
    unsigned char mirrored;  // drawn mirrored left to right
    double x, y;             // centre
    double vx, vy;           // straight motion per frame, steered by the script
    double boxX1, boxY1, boxX2, boxY2;
    double width, height;  // hit box size; also the edge-bounce margin
    BossShooter shooters[kBossShooters];
    int scriptInt;        // script work value: variant, or a whole-number move distance
    double moveDistance;  // script work value: distance of the current eased move
    double moveX, moveY;  // this frame's displacement of the centre (the box follows it)
};

// The boss table (boss A = 0, boss B = 1).
extern BossRecord g_bosses[kBosses];
// The random choice that both bosses of stages 4 and 5 follow. Not reset
// between battles.
extern int g_sharedVariant;

// Both records to zeros, shooters included (every new-game reset).
void ClearBosses();

// Fills both records for the battle of stageIndex 0..6 and spawns the auras.
void SetUpBosses(int stageIndex);

// The players' shots against one boss, in their fixed order; only while the
// boss fights.
void HitBoss(BossRecord& boss);

// Defeat handling for boss 0, then boss 1: state 2 in the frame hp drops
// below 0 (every sound effect stopped), the burst and its sound two frames
// later.
void UpdateBossDefeats();

// Behaviour scripts and motion for both bosses, then their boxes.
void RunBossBehaviours();
void MoveBossBoxes();

// The attack step of every running shooter of both bosses, then the box pass.
void StepBossAttacks();
void MoveBossBulletBoxes();

// The bosses' part of a battle frame, in its fixed order: scripts and
// motion, boxes, the players' shots against boss 0 then boss 1, the attacks,
// the bullet boxes, then the defeats.
void StepBosses();

// True once both records have state 2 or more (beaten or absent).
bool BothBossesDone();

// The live bullets of one boss record (all four shooters), for counts.
int CountBossBullets(const BossRecord& boss);

}  // namespace vm
