/*
 * Defines boss attack entry points that take the same arguments as the other attack routines, a
 * boss record and a shooter index. Each body here is empty, so a call changes no boss, shooter or
 * bullet and requests no sound.
 */
#include "boss/attack.h"

namespace vm {

// SCAFFOLD(boss attacks): patterns 10-19, 24-29 and 31-33.
void AttackHeadingStream(BossRecord&, int) {}
void AttackHeadingSpray(BossRecord&, int) {}
void AttackFollowRing(BossRecord&, int) {}
void AttackFallingBurstsDown(BossRecord&, int) {}
void AttackFallingBurstsUp(BossRecord&, int) {}
void AttackGreatBeam(BossRecord&, int) {}
void AttackShotsUp(BossRecord&, int) {}
void AttackCurvingPairs(BossRecord&, int) {}
void AttackBouncingOrbs(BossRecord&, int) {}
void AttackSideBeamLeft(BossRecord&, int) {}
void AttackShortBeamDown(BossRecord&, int) {}
void AttackShortBeamUp(BossRecord&, int) {}
void AttackHalfRingFans(BossRecord&, int) {}
void AttackSaucers(BossRecord&, int) {}
void AttackWheel(BossRecord&, int) {}
void AttackSideBeamRight(BossRecord&, int) {}
void AttackDoubleRing(BossRecord&, int) {}
void AttackHomingStars(BossRecord&, int) {}
// Neither parameter is read, so any index, in range or not, is accepted.
void AttackFountain(BossRecord&, int) {}

}  // namespace vm
