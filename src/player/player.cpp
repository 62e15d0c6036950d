#include "player/player.h"

namespace vm {

PlayerRecord g_players[2];
PositionHistory g_history[2];

}  // namespace vm
