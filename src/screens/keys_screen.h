// The keyboard keys screen, reached from the configuration screen: both
// players' keys, each changed by choosing its action and pressing the new
// key. A key another action already has, or one the game keeps, is refused
// with a note. Every change is saved to keys.cfg at once (input/key_bindings.h).
#pragma once

#include "core/world.h"

namespace vm {

inline KeysScreen& g_keysScreen = g_world.records.screens.keysScreen;

void ResetKeysScreen();
void KeysScene();

}  // namespace vm
