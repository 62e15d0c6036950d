// The configuration screen: button rows, both volumes, the way to the
// keyboard keys screen (screens/keys_screen.h), save and return. The file it
// saves to is input/config.h.
#pragma once

namespace vm {

// Pending values back to the default buttons, cursor 0.
void ResetConfigScreen();
// Handler of the configuration scene.
void ConfigScene();

}  // namespace vm
