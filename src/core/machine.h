// What a game reads from the machine it runs on rather than from its input:
// the record files (extra.cnt, sp.cnt), the buttons of config.cfg and the
// practice progress of practice.dat. A run takes them once, at its start
// (screens/machine_start.h), or from the replay it plays; the game's own
// writes keep them up to date. The readers of those files hand the game
// these values, never what a file says later, so that a replay carrying them
// plays the same on any machine.
#pragma once

#include <cstdint>

#include "core/input_records.h"

namespace vm {

struct MachineStart {
    int32_t extraUnlocked = 0;
    int32_t clearFlags[3] = {0, 0, 0};
    ButtonMap buttonMaps[2] = {kDefaultButtonMap, kDefaultButtonMap};
    // Bit i: stage i (or its boss battle) reached; bit 0 always set.
    uint8_t practiceStages = 1;
    uint8_t practiceBosses = 1;
};

// The values the games of this process take. Outside the world: like the
// files, they change only when the game writes them.
inline MachineStart g_machine;
// True once a run has taken its machine start (or a replay's): from then on
// the readers of those files give the game g_machine instead of the files.
// Until then (tests of a reader) they read the files.
inline bool g_machinePinned = false;

// A progress array as its bits, and back.
template <int N>
uint8_t ReachedBits(const bool (&reached)[N]) {
    uint8_t bits = 0;
    for (int i = 0; i < N && i < 8; ++i) bits |= reached[i] ? static_cast<uint8_t>(1u << i) : 0;
    return bits;
}
template <int N>
void FromReachedBits(uint8_t bits, bool (&reached)[N]) {
    for (int i = 0; i < N; ++i) reached[i] = i < 8 && (bits & (1u << i)) != 0;
}

}  // namespace vm
