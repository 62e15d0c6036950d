// One function per subsystem, each copying that subsystem's records into the
// snapshot.
#include "harness/snapshot.h"

#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "stage/terrain.h"

namespace vm {

// Any slot other than 1 reads the first player record, so slot 5 reads record 0.
PlayerSnapshot SnapshotPlayer(int slot) {
    const PlayerRecord& p = g_players[slot == 1 ? 1 : 0];
    PlayerSnapshot s;
    s.lifeState = p.lifeState;
    s.stateFrame = p.stateFrame;
    s.blinkCount = p.blinkCount;
    s.power = p.power;
    s.lives = p.lives;
    s.charge = p.charge;
    s.formation = p.formation;
    s.continues = p.continues;
    s.speed = p.speed;
    s.x = p.x;
    s.y = p.y;
    s.shots = CountActive(p.shots, kMainShots);
    s.optionShots = CountActive(p.optionShots, kOptionShots);
    s.options = CountActiveOptions(p);
    // The charged shot is reported as a 0 or 1 flag rather than its raw active value.
    s.chargedShot = p.chargedShot.active > 0 ? 1 : 0;
    return s;
}

BossSnapshot SnapshotBoss(int slot) {
    // The slot maps the same way as for players: 1 reads the second boss record, and anything else
    // reads the first.
    const BossRecord& b = g_bosses[slot == 1 ? 1 : 0];
    BossSnapshot s;
    s.state = b.state;
    s.hp = b.hp;
    s.x = b.x;
    s.y = b.y;
    s.frame = b.frame;
    s.bullets = CountBossBullets(b);
    for (int i = 0; i < kBossShooters; ++i) {
        // A shooter whose state is 0 or below reports pattern -1, so an idle shooter's stale
        // pattern is hidden.
        s.patterns[i] = b.shooters[i].state > 0 ? b.shooters[i].pattern : -1;
    }
    return s;
}

ScrollSnapshot SnapshotScroll() {
    // The four scroll values are copied straight from g_scroll, with no conversion.
    return ScrollSnapshot{g_scroll.scrollX, g_scroll.scrollY, g_scroll.scrollVX, g_scroll.scrollVY};
}

// Each count comes from its own subsystem's counter, read at the moment of the call.
PoolCounts SnapshotPools() {
    PoolCounts counts;
    counts.enemies = CountAliveEnemies();
    counts.enemyBullets = CountEnemyBullets();
    counts.items = CountActiveItems();
    counts.emitters = CountActiveEmitters();
    counts.effects = CountActiveEffects();
    counts.turretBullets = CountActiveTurretBullets();
    return counts;
}

}  // namespace vm
