// The base of the fixtures whose tests start, and end, on a fresh world with
// no sound requests.
//
// `Fixture` is the fixture built on it. Its own static Reset(), when it has
// one, calls this one first and then adds the state its tests start from;
// that Reset() runs before and after every test, and a test that walks a
// table of cases calls it again between them.
#pragma once

#include <gtest/gtest.h>

#include "assets/sound.h"
#include "core/world.h"

namespace vm::testing {

template <typename Fixture>
class FreshWorldTest : public ::testing::Test {
   protected:
    void SetUp() override { Fixture::Reset(); }
    void TearDown() override { Fixture::Reset(); }

    static void Reset() {
        ResetWorld();
        ResetSound();
    }

    static bool Requested(int se) { return g_sound.seRequest[se].play == 1; }
};

}  // namespace vm::testing
