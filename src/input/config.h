// The configuration file (buttons and volumes) and the configuration screen.
#pragma once

namespace vm {

struct ConfigScreen {
    int cursor;
    int pendingShot1, pendingSkip1, pendingPause1;
    int pendingShot2, pendingSkip2, pendingPause2;
    int savedFrames;  // frames "保存しました" stays up after a save that worked
};

extern ConfigScreen g_configScreen;

// Pending values back to the default buttons, cursor 0.
void ResetConfigScreen();
// Reads "dat/config/config.cfg" into the button maps, the pending values and
// both volume steps. A missing file shows a message box and keeps the defaults.
void ReadConfig();
// Writes the live settings to "dat/config/config.cfg" (atomically). Returns
// false, after the message box, when the file cannot be written.
bool WriteConfig();
void ApplyPending();
// Handler of the configuration scene.
void ConfigScene();

}  // namespace vm
