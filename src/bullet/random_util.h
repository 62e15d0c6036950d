// Random helpers shared by enemies, bosses, turrets and effects.
#pragma once

#include "platform/platform.h"

namespace vm {

// The game's value of pi; every angle in the game uses it instead of the exact value.
inline constexpr double PI = 3.14159263;

// A uniform value in [-r, r] from the game's generator (one GetRand call).
inline double RandomSymmetric(double r) {
    return plat::GetRand(10000) * (2.0 * r) / 10000.0 - r;
}

// A random angle in [-2 PI, 2 PI] (one GetRand call).
inline double RandomAngle() {
    return plat::GetRand(10000) * 4.0 * PI / 10000.0 - 2.0 * PI;
}

}  // namespace vm
