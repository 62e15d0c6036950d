// The menu's demo: after a while without input on the main menu, a stage the
// player has reached plays by itself under the autopilot until any key or
// button is pressed.
#pragma once

namespace vm {

// True while the demo game is playing (it writes no records and is not kept
// as a replay).
bool DemoRunning();

}  // namespace vm
