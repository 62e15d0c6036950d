// The densest battle the benchmarks measure: both bosses fighting, all eight
// shooters running with every one of their 1000 slots alive, both players in
// play with a full volley in flight.
#pragma once

#include "boss/attack.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"
#include "platform/platform.h"
#include "player/hits.h"
#include "player/player.h"
#include "player/player_ops.h"

namespace vm::bench {

// A pattern index with no routine: the attack step only runs the bank.
inline constexpr int kBankOnlyPattern = 30;

inline void FillBosses() {
    ResetWorld();
    plat::SRand(7);
    for (int i = 0; i < kBosses; ++i) {
        BossRecord& boss = g_bosses[i];
        boss.state = kBossFighting;
        boss.slot = i;
        boss.hp = 1000000;
        boss.brightness = 255;
        boss.drawScale = 1;
        boss.behaviour = 4 + i;
        boss.x = 600 - 500 * i;
        boss.y = 100;
        boss.width = 40;
        boss.height = 40;
        boss.boxX1 = boss.x - 20;
        boss.boxY1 = boss.y - 20;
        boss.boxX2 = boss.x + 20;
        boss.boxY2 = boss.y + 20;
        for (BossShooter& s : boss.shooters) {
            s.state = 1;
            s.pattern = kBankOnlyPattern;
            s.duration = 1 << 30;
            for (Bullet& b : s.bullets) {
                PlaceBullet(b, 40 + plat::GetRand(560), 40 + plat::GetRand(340), 12, 12);
                b.heading = DrawHeading();
                b.angle = b.heading;
                b.polarSpeed = 0;
                b.scale = 1;
                b.cullWindow = 100;
            }
        }
    }
    // Both players playing below the bullets, each with a full volley of shots
    // in flight that miss the bosses.
    for (int p = 0; p < 2; ++p) {
        InitPlayer(g_players[p], p, 440);
        g_players[p].x = 200 + 200 * p;
        RecomputeHitBox(g_players[p]);
        for (PlayerShot& s : g_players[p].shots) {
            s.active = 1;
            s.x = 320;
            s.y = 460;
            s.boxX1 = 310;
            s.boxY1 = 455;
            s.boxX2 = 330;
            s.boxY2 = 465;
        }
    }
}

// The same frame with the shooters running real patterns whose per-frame
// passes do the most work per bullet: the wheel's orbit (trigonometry for
// every slot), the homing stars (atan2 and a random draw), the ring that rides
// with its boss (two random draws), the curving pairs and the flickering fans.
// Every bank is full of that pattern's own bullets, never culled; the banks
// are refilled every 256 frames so that the homing and orbits never settle.
struct PatternFill {
    int pattern;
    int mode;
};
inline constexpr PatternFill kHeavyPatterns[kBosses][kBossShooters] = {
    {{28, 1}, {32, 3}, {12, 1}, {17, 0}},
    {{28, 2}, {32, 4}, {12, 2}, {26, 11}},
};

inline void FillBossesWithPatterns() {
    FillBosses();
    for (int i = 0; i < kBosses; ++i) {
        g_bosses[i].y = 200;  // above the middle: the curving pairs turn every frame
        for (int k = 0; k < kBossShooters; ++k) {
            BossShooter& s = g_bosses[i].shooters[k];
            s.pattern = kHeavyPatterns[i][k].pattern;
            s.counter = 1;
            s.flag = 1;
            for (Bullet& b : s.bullets) {
                b.mode = kHeavyPatterns[i][k].mode;
                b.age = 100;
                b.cullWindow = 0;
                b.workInt = 5;
                b.workReal = 80;
                b.blendKind = 1;
                b.blendParam = 200;
            }
        }
    }
}

// The boss part of a battle frame, the players' hit tests and the effects.
inline void DensestBattleFrame() {
    StepBosses();
    PlayerHitTest(g_players[0]);
    PlayerHitTest(g_players[1]);
    StepEffects();
}

}  // namespace vm::bench
