// Game controllers that exist only in software, for the tests: SDL's virtual
// joysticks, which the window backend sees and opens exactly as it would a
// controller plugged into the machine. The game itself never calls this; a
// test links it beside the window backend and drives the pads frame by frame.
#pragma once

namespace plat::virtualpad {

// A controller's buttons, in the numbering of SDL's game controller layer.
enum Button {
    kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
    kDpadUp, kDpadDown, kDpadLeft, kDpadRight,
};
// Its axes: the sticks -32768..32767, the triggers 0..32767.
enum Axis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };

// Plugs in a new controller. The window backend hears of it at its next
// event pump, like any other. Returns the pad's handle, or -1 when no
// controller support is running.
int Plug();
// Pulls the pad out. False for a handle that is not plugged in.
bool Unplug(int handle);
// Pulls out every pad still plugged in (before the kit is ended).
void UnplugAll();
// A button down or up, an axis moved; the game sees it at the next event
// pump. False for a handle that is not plugged in.
bool SetButton(int handle, int button, bool down);
bool SetAxis(int handle, int axis, int value);
// Button changes to come one per event pump, in order, for a loop that pumps
// events on its own (a message box waiting for its answer).
bool QueueButton(int handle, int button, bool down);

}  // namespace plat::virtualpad
