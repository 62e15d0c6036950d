#include "player/player.h"

namespace vm {


}  // namespace vm
