#include "screens/machine_start.h"

#include "input/config.h"
#include "practice/practice.h"
#include "screens/records.h"

namespace vm {

MachineStart ReadMachineStart() {
    MachineStart machine;
    ReadMachineRecords(machine);
    ReadMachineButtons(machine);
    // The progress was read at start-up (none for a scripted run).
    machine.practiceStages = ReachedBits(g_practiceProgress.stage);
    machine.practiceBosses = ReachedBits(g_practiceProgress.boss);
    return machine;
}

void PinMachineStart(const MachineStart& machine) {
    g_machine = machine;
    g_machinePinned = true;
    LoadPracticeProgress();
}

}  // namespace vm
