// The two record files: reached endings and the extra-stage unlock.
#pragma once

#include <string_view>
#include <string>

namespace vm {

struct MachineStart;

void ReadClearFlags();
void WriteClearFlags();
void ReadExtraUnlock();
void WriteExtraUnlock();
// The readings from a file's bytes. A value the file does not hold keeps
// what was there (the clear flags also need the header's line break).
// ReadClearFlags and ReadExtraUnlock only parse text that passed the check
// below; anything else gives the defaults.
void ParseClearFlags(std::string_view bytes, int (&flags)[3]);
void ParseExtraUnlock(std::string_view bytes, int& unlocked);

// True when the text is a record file as the game writes it: sp.cnt is the
// header line and three flags, extra.cnt one flag; each flag 0 or 1, lines
// ended by LF or CR LF.
bool ClearFlagsTextIsSound(const std::string& text);
bool ExtraUnlockTextIsSound(const std::string& text);

// At start-up: a record file that fails the check is never used. An
// installed game moves it aside (NAME.bad, NAME.bad.1, ...) and writes the
// shipped default in its place; a build leaves its dat/ copy as it is. Either
// way a message box says what was done, and the readings above take the
// defaults for as long as the file stays damaged.
void RepairRecordFiles();

// The record files' flags as a run takes them at its start (damaged or
// missing: none reached, the extra stage closed). Reports nothing: the
// readings above do, when the game reads the files.
void ReadMachineRecords(MachineStart& machine);

}  // namespace vm
