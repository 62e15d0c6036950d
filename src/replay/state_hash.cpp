/*
 * Folds a fixed list of game-state values, in a fixed order, into one 64-bit hash. Hasher holds
 * the running value; AddPlayer adds one player snapshot and AddBullets adds one shooter.
 * StateChecksum walks the game record, both players, the scroll, the pool counts, enemies, bosses,
 * the shared variant and the random generator's state. The order of the Add calls is part of the
 * result, so moving or adding a field changes every checksum.
 */
#include "replay/state_hash.h"

#include "core/world.h"
#include "boss/boss.h"
#include "enemy/enemy.h"
#include "harness/snapshot.h"
#include "platform/platform.h"
#include "replay/replay_file.h"

namespace vm::replay {

namespace {

class Hasher {
   public:
    template <typename T>
    void Add(const T& value) {
        // Hashes the bytes of the value as it sits in memory, seeded with the hash so far, so each
        // call chains on all earlier ones.
        h_ = Fnv1a64(&value, sizeof value, h_);
    }
    uint64_t Value() const { return h_; }

   private:
    // The seed that the first Add call passes to Fnv1a64.
    uint64_t h_ = 14695981039346656037ull;
};

template <int N>
void AddBullets(Hasher& h, const Shooter<N>& shooter) {
    h.Add(shooter.state);
    h.Add(shooter.pattern);
    for (const Bullet& b : shooter.bullets) {
        // Only active bullet slots count, so a slot's old position after its bullet ends has no
        // effect on the hash.
        if (!b.active) continue;
        h.Add(b.x);
        h.Add(b.y);
    }
}

void AddPlayer(Hasher& h, const PlayerSnapshot& p) {
    // The braced list makes each field an int, so every one is hashed as an int's bytes.
    for (int v : {p.lifeState, p.stateFrame, p.blinkCount, p.power, p.lives, p.charge, p.formation,
                  p.continues, p.shots, p.optionShots, p.options, p.chargedShot})
        h.Add(v);
    h.Add(p.speed);
    h.Add(p.x);
    h.Add(p.y);
}

}  // namespace

uint64_t StateChecksum() {
    Hasher h;
    const GameState& g = g_game;
    for (int v : {g.scene, g.stageIndex, g.playerCount, g.extraUnlocked, g.clearFlags[0], g.clearFlags[1],
                  g.clearFlags[2], g.stageFrame, g.stageLength, g.stageBrightness, g.frameClock})
        h.Add(v);
    AddPlayer(h, SnapshotPlayer(0));
    AddPlayer(h, SnapshotPlayer(1));
    const ScrollSnapshot scroll = SnapshotScroll();
    h.Add(scroll.x);
    h.Add(scroll.y);
    const PoolCounts pools = SnapshotPools();
    // The terrain's turret bullets are left out: a new game keeps the last
    // game's until its stage loads, and the start does not record them.
    for (int v : {pools.enemies, pools.enemyBullets, pools.items, pools.effects, pools.emitters}) h.Add(v);
    for (const EnemyRecord& e : g_enemies) {
        // Dead enemies add no position, only their shooter's bullets below.
        if (e.alive) {
            h.Add(e.x);
            h.Add(e.y);
        }
        // An enemy's bullets fly on after it is gone.
        if (e.shooter.state != 0) AddBullets(h, e.shooter);
    }
    for (const BossRecord& b : g_bosses) {
        h.Add(b.state);
        h.Add(b.hp);
        h.Add(b.x);
        h.Add(b.y);
        for (const BossShooter& s : b.shooters) AddBullets(h, s);
    }
    h.Add(g_sharedVariant);
    h.Add(plat::GetRandState());
    return h.Value();
}

}  // namespace vm::replay
