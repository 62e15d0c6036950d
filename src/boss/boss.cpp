#include "boss/boss.h"

#include <cstring>

namespace vm {

BossRecord g_bosses[kBosses];
int g_sharedVariant = 0;

void ClearBosses() {
    std::memset(static_cast<void*>(g_bosses), 0, sizeof(g_bosses));
}

// SCAFFOLD(boss records): set-up, shots against a boss and defeats.
void SetUpBosses(int) {}
void HitBoss(BossRecord&) {}
void UpdateBossDefeats() {}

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
