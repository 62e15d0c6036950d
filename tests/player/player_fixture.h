// Shared set-up of the player tests: a fresh world (default button maps, no
// input, fresh records, an empty effect pool) and no pending sound requests.
#pragma once

#include <gtest/gtest.h>

#include "core/world.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/character.h"
#include "player/first_character.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "support/frame_input.h"
#include "support/fresh_world.h"

namespace vm::testing {

class PlayerTest : public FreshWorldTest<PlayerTest> {
   protected:
    // One first-player step as the stage frame runs it, with the shot button
    // held for `shotFrames` frames (0 = up).
    static void FirstPlayerFrame(int shotFrames) {
        ClearSeRequests();
        SetHeld(0, &ButtonMap::shot, shotFrames);
        StepPlayer(0);
    }

    // Holds the shot button for n frames, then releases it; returns after the
    // release frame.
    static void HoldAndRelease(int n) {
        for (int i = 1; i <= n; ++i) FirstPlayerFrame(i);
        FirstPlayerFrame(0);
    }
};

}  // namespace vm::testing
