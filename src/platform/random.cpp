// The game's random numbers: splitmix64, a 64-bit counter hashed by a fixed
// mixing function. Every state is valid (zero included), the whole state is
// one integer that the game state can save and restore, and a seed gives the
// same sequence on every machine.
#include <cstdint>

#include "platform/platform.h"

namespace plat {
namespace {

constexpr uint64_t kDefaultSeed = 1;
constexpr uint64_t kVisualSeed = 0x5DEECE66Dull;

uint64_t g_ownState = kDefaultSeed;
// The state in use: the game binds it to its own record (UseRandomState).
uint64_t* g_state = &g_ownState;
uint64_t g_visualState = kVisualSeed;

uint64_t Next(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 0..n inclusive: the high half of a 64x64-bit product spreads the draw over
// n + 1 outcomes with a bias below 2^-32.
int Range(uint64_t& s, int n) {
    // A negative range has no outcome; 0 is the one harmless answer.
    if (n <= 0) return 0;
    unsigned __int128 wide = static_cast<unsigned __int128>(Next(s)) * (static_cast<uint64_t>(n) + 1);
    return static_cast<int>(wide >> 64);
}

}  // namespace

int GetRand(int n) {
    return Range(*g_state, n);
}
void SRand(uint32_t seed) {
    *g_state = seed;
}
uint64_t GetRandState() {
    return *g_state;
}
void SetRandState(uint64_t state) {
    *g_state = state;
}
void UseRandomState(uint64_t* state) {
    if (state == nullptr) state = &g_ownState;
    g_state = state;
}
int GetVisualRand(int n) {
    return Range(g_visualState, n);
}

}  // namespace plat
