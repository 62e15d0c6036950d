#include "boss/boss.h"

namespace vm {

// SCAFFOLD(boss scripts): the 15 behaviour scripts and the motion step.
void RunBossBehaviours() {}
void MoveBossBoxes() {}

}  // namespace vm
