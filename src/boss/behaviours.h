// The boss behaviour scripts: one looping programme per boss that sets the
// boss's velocity and facing and starts its attacks by its frame clock.
#pragma once

#include "boss/boss.h"

namespace vm {

// One script; it reads the boss's frame and sets velocities, facing and the
// script work values. The motion step moves the boss afterwards.
using BossBehaviour = void (*)(BossRecord& boss);

// Indexed by BossRecord::behaviour. Entries 0 and 1 belong to no boss and are null.
extern const BossBehaviour kBossBehaviours[kBossBehaviourCount];

}  // namespace vm
