// One function per subsystem. A subsystem that is not wired up yet reports
// its zero state (no players in play, empty tables, free boss shooters); fill
// in its function here once the subsystem exists.
#include "harness/snapshot.h"

namespace vm {

// Players: zeros until the player records are wired up here.
PlayerSnapshot SnapshotPlayer(int slot) {
    (void)slot;
    return PlayerSnapshot{};
}

// Bosses: zeros and free shooters until the boss records are wired up here.
BossSnapshot SnapshotBoss(int slot) {
    (void)slot;
    return BossSnapshot{};
}

// Terrain scroll: zeros until the stage control step is wired up here.
ScrollSnapshot SnapshotScroll() {
    return ScrollSnapshot{};
}

// Enemies, bullets, items, effects, emitters and turret bullets: zeros until
// each table is wired up here.
PoolCounts SnapshotPools() {
    PoolCounts counts;
    return counts;
}

}  // namespace vm
