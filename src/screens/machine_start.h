// The one place a run takes what it reads from the machine (core/machine.h):
// the record files, config.cfg's buttons and the practice progress.
#pragma once

#include "core/machine.h"

namespace vm {

// What this machine's files give a game starting now. Changes nothing.
MachineStart ReadMachineStart();

// From now on the game takes these values, not the files': the run's own
// start, or the one of the replay it plays.
void PinMachineStart(const MachineStart& machine);

}  // namespace vm
