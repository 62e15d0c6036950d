// Shared set-up of the tests of the screens that change the player's
// settings (the configuration screen and the keyboard keys screen), driven
// through the headless keyboard and pads: a fresh world and input, every key
// and button let go, both pads unplugged, the default keyboard keys, no
// sounds or pictures, and a scratch dat/ for the files the screens save.
// Each test starts on the screen's own scene.
#pragma once

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "assets/sound.h"
#include "core/world.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/temp_dat_dir.h"

namespace vm::testing {

// `SceneHandler` runs one frame of the screen; `kScene` is its scene number.
template <void (*SceneHandler)(), int kScene>
class SettingsScreenTest : public ::testing::Test {
   protected:
    void SetUp() override {
        LetGoOfEverything();
        ResetWorld();
        ResetInput();
        ResetSound();
        ClearAssets();
        SetKeyBindings(kDefaultKeyBindings);
        g_game.scene = kScene;
    }
    void TearDown() override {
        SetKeyBindings(kDefaultKeyBindings);
        LetGoOfEverything();
        ResetWorld();
    }

    // One frame of the screen with its input.
    static void Frame() {
        ClearSeRequests();
        UpdateInput();
        SceneHandler();
    }
    // `key` down for one frame, then let go (the next frame sees it up).
    static void Tap(int key) {
        plat::headless::SetKey(key, true);
        Frame();
        plat::headless::SetKey(key, false);
    }
    static bool SeRequested(int id) { return g_sound.seRequest[id].play == 1; }

    vmtest::TempDatDir dat_;

   private:
    static void LetGoOfEverything() {
        plat::headless::ReleaseAll();
        plat::headless::SetPadConnected(0, false);
        plat::headless::SetPadConnected(1, false);
    }
};

}  // namespace vm::testing
