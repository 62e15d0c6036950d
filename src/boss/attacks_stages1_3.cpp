#include "boss/attack.h"

namespace vm {

// SCAFFOLD(boss attacks): patterns 0-9 and 20-23.
void AttackSidewaysRowsA(BossRecord&, int) {}
void AttackSidewaysRowsB(BossRecord&, int) {}
void AttackTorchesUp(BossRecord&, int) {}
void AttackTorchesDown(BossRecord&, int) {}
void AttackAimedShots(BossRecord&, int) {}
void AttackSpiralRings(BossRecord&, int) {}
void AttackTrailShots(BossRecord&, int) {}
void AttackBigFan(BossRecord&, int) {}
void AttackBeamsDown(BossRecord&, int) {}
void AttackBeamsUp(BossRecord&, int) {}
void AttackShortFan(BossRecord&, int) {}
void AttackEightWay(BossRecord&, int) {}
void AttackBouncingHeadsDown(BossRecord&, int) {}
void AttackBouncingHeadsUp(BossRecord&, int) {}

}  // namespace vm
