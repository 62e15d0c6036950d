// The boss table: the per-stage set-up, the players' shots against a boss
// and the defeat handling.
#include "boss/boss.h"

#include <cstring>

#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "core/slots.h"
#include "player/hits.h"
#include "player/player.h"

namespace vm {


namespace {


// The charged shot of the first character, and an anchor of the second,
// always take this much from a boss.
constexpr int kHeavyShotDamage = 50;

constexpr int kExtraStage = 6;
constexpr int kStageCount = 7;

// One boss of a stage's battle.
struct BossEntry {
    int graphic;
    int behaviour;
    int hp;
    double x, y;
    unsigned char mirrored;
};

// Boss A and boss B of every stage index; the extra stage's B is absent.
constexpr BossEntry kSetUps[kStageCount][kBosses] = {
    {{0, 4, 1000, 600, 50, 0}, {1, 5, 1000, 50, 150, 1}},
    {{2, 2, 1200, 600, 240, 0}, {3, 3, 1200, 50, 150, 0}},
    {{2, 6, 1400, 600, 50, 0}, {4, 7, 1400, 600, 150, 0}},
    {{4, 8, 1600, 600, 50, 0}, {5, 9, 1600, 600, 150, 1}},
    {{5, 10, 1800, 600, 50, 0}, {3, 11, 1800, 600, 150, 1}},
    {{6, 12, 2000, 600, 50, 0}, {7, 13, 2000, 600, 150, 1}},
    {{8, 14, 2500, 500, 240, 0}, {}},
};

constexpr double kBossSize = 40;
constexpr double kExtraBossSize = 100;

// Every field but the shooters to zero; the shooters are always clear
// between battles and are left as they are.
void ClearBossFields(BossRecord& b) {
    b.state = kBossEmpty;
    b.behaviour = 0;
    b.touchKills = 0;
    b.brightness = 0;
    b.frame = 0;
    b.hp = 0;
    b.drawScale = 0;
    b.animFrame = 0;
    b.slot = 0;
    b.graphic = 0;
    b.heading = 0;
    b.angle = 0;
    b.polarSpeed = 0;
    b.mirrored = 0;
    b.x = b.y = 0;
    b.vx = b.vy = 0;
    b.boxX1 = b.boxY1 = b.boxX2 = b.boxY2 = 0;
    b.width = b.height = 0;
    b.scriptInt = 0;
    b.moveDistance = 0;
    b.moveX = b.moveY = 0;
}

void FillBoss(BossRecord& b, int slot, const BossEntry& e, double size) {
    ClearBossFields(b);
    b.state = kBossFighting;
    b.behaviour = e.behaviour;
    b.brightness = 255;
    b.hp = e.hp;
    b.drawScale = 1;
    b.slot = slot;
    b.graphic = e.graphic;
    b.mirrored = e.mirrored;
    b.x = e.x;
    b.y = e.y;
    b.width = size;
    b.height = size;
    CentreBoxOn(b);
}

bool Hits(const BossRecord& b, const PlayerShot& s) {
    return s.active > 0 && BoxesTouch(b.boxX1, b.boxY1, b.boxX2, b.boxY2, s.boxX1, s.boxY1, s.boxX2, s.boxY2);
}

void TakeShot(BossRecord& b, PlayerShot& s, int damage) {
    b.hp -= damage;
    s.active = 0;
    SpawnHitSpark(b.x, b.y);
    RequestSe(se::Hit);
}

// Every shot of the table that overlaps the boss hits it and is used up.
// `damageOf` gives the damage of one shot.
template <int N, typename DamageOf>
void HitByShots(BossRecord& b, PlayerShot (&shots)[N], DamageOf damageOf) {
    for (PlayerShot& s : shots) {
        if (Hits(b, s)) TakeShot(b, s, damageOf(s));
    }
}

int OwnDamage(const PlayerShot& s) {
    return s.damage;
}

int AnchorOrOwnDamage(const PlayerShot& s) {
    return s.anchored != 0 ? kHeavyShotDamage : s.damage;
}

}  // namespace

void ClearBosses() {
    std::memset(static_cast<void*>(g_bosses), 0, sizeof(g_bosses));
}

void SetUpBosses(int stageIndex) {
    if (stageIndex < 0 || stageIndex >= kStageCount) return;
    const BossEntry(&row)[kBosses] = kSetUps[stageIndex];
    BossRecord& a = g_bosses[0];
    BossRecord& b = g_bosses[1];
    if (stageIndex == kExtraStage) {
        // A single large boss that kills on contact; its partner sits out.
        FillBoss(a, 0, row[0], kExtraBossSize);
        a.touchKills = 1;
        ClearBossFields(b);
        b.state = kBossAbsent;
        b.slot = 1;
        return;
    }
    FillBoss(a, 0, row[0], kBossSize);
    SpawnBossAura(a.x, a.y, 0, 0);
    FillBoss(b, 1, row[1], kBossSize);
    SpawnBossAura(b.x, b.y, 1, 1);
}

int BossFullHp(int stageIndex, int slot) {
    if (stageIndex < 0 || stageIndex >= kStageCount || slot < 0 || slot >= kBosses) return 0;
    return kSetUps[stageIndex][slot].hp;
}

void HitBoss(BossRecord& boss) {
    if (boss.state != kBossFighting) return;
    PlayerRecord& p1 = g_players[0];
    PlayerRecord& p2 = g_players[1];
    HitByShots(boss, p1.shots, OwnDamage);
    HitByShots(boss, p1.optionShots, OwnDamage);
    if (Hits(boss, p1.chargedShot)) TakeShot(boss, p1.chargedShot, kHeavyShotDamage);
    // The 2P charged shot is only the anchors' centre: it never hits a boss.
    HitByShots(boss, p2.shots, AnchorOrOwnDamage);
    HitByShots(boss, p2.optionShots, OwnDamage);
}

void UpdateBossDefeats() {
    for (BossRecord& b : g_bosses) {
        if (b.state == kBossFighting && b.hp < 0) {
            b.frame = 0;
            b.state = kBossBeaten;
            // The battle's sounds are cut off; the music plays on.
            StopAllSe();
        } else if (b.state == kBossBeaten) {
            if (b.frame == 1) {
                StartBossExplosion(b.x, b.y);
                RequestSe(se::BossDeath);
            }
            b.frame += 1;
        }
    }
}

void StepBosses() {
    RunBossBehaviours();
    MoveBossBoxes();
    HitBoss(g_bosses[0]);
    HitBoss(g_bosses[1]);
    StepBossAttacks();
    UpdateBossDefeats();
}

bool BothBossesDone() {
    return g_bosses[0].state >= kBossBeaten && g_bosses[1].state >= kBossBeaten;
}

int CountBossBullets(const BossRecord& boss) {
    int n = 0;
    for (const BossShooter& s : boss.shooters) {
        if (s.state <= 0) continue;
        for (const Bullet& b : s.bullets) n += b.active != 0 ? 1 : 0;
    }
    return n;
}

}  // namespace vm
