// The configuration screen: button rows, both volumes, save and return. The
// file it saves to is input/config.h.
#pragma once

namespace vm {

// Pending values back to the default buttons, cursor 0.
void ResetConfigScreen();
// Handler of the configuration scene.
void ConfigScene();

}  // namespace vm
