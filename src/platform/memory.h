// Clearing large tables without holding memory for the parts never used.
#pragma once

#include <cstddef>

namespace plat {

// Sets `bytes` bytes at `p` to zero. The whole pages inside a large block
// are handed back to the system instead of written (Linux): they read as
// zero again and take no memory until the game writes to them, so that a
// big table cleared for a small use does not hold memory for all of it.
// For static and heap memory only, never a mapped file.
void ClearLargeBlock(void* p, std::size_t bytes);

}  // namespace plat
