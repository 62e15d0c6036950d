// The game's value of pi and the random draws every part of the game makes.
// Each draw is one call of the game's generator over 10000 steps, so the
// number of draws, and their order, is part of the game: a spawn draws only
// once it has its slot, and in the order its values are written.
#pragma once

#include "platform/platform.h"

namespace vm {

// The game's value of pi; every angle in the game uses it instead of the exact value.
inline constexpr double PI = 3.14159263;

// A value in [0, 1].
inline double DrawUnit() {
    return plat::GetRand(10000) / 10000.0;
}

// A value in [0, span].
inline double DrawSpan(double span) {
    return plat::GetRand(10000) * span / 10000;
}

// A value in [-r, r].
inline double DrawSymmetric(double r) {
    return DrawSpan(2.0 * r) - r;
}

// Any heading, in [-2 PI, 2 PI].
inline double DrawHeading() {
    return DrawSymmetric(2 * PI);
}

// The draw step of a spawn that draws nothing (see SpawnEffect, SpawnBossBullet).
struct NoDraw {
    template <typename T>
    void operator()(T&) const {}
};

}  // namespace vm
