// The checksum of the game state that replays keep every 300 frames.
#pragma once

#include <cstdint>

namespace vm::replay {

// A hash of what a diverging game changes first: the game record, both
// players, every enemy and enemy or boss bullet with its position, the bosses and the
// random generator's state. Reads only; allocates nothing.
uint64_t StateChecksum();

}  // namespace vm::replay
