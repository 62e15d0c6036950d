// The player that enemies, bosses and turrets aim at.
#pragma once

#include "player/player.h"

namespace vm {

// The only player whose lifeState is 1 (playing); otherwise, with both or
// neither playing, the one whose centre is nearer to (x, y) by squared
// distance, the 1P record on a tie.
const PlayerRecord& PickTargetPlayer(double x, double y);

}  // namespace vm
