// The request to end the frame loop: made by the exit scene, read by the
// loop and the scene step, taken back by the harness when it keeps playing.
// Not part of the world: a rollback never undoes it.
#pragma once

namespace vm {

// Asks the loop to end after the current pass (the menu's exit item).
void RequestExit();
bool ExitRequested();
// Takes back a request made in this pass, so that the loop goes on.
void CancelExit();

}  // namespace vm
