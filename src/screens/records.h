// The two record files: reached endings and the extra-stage unlock.
#pragma once

#include <string_view>
#include <string>

namespace vm {

void ReadClearFlags();
void WriteClearFlags();
void ReadExtraUnlock();
void WriteExtraUnlock();
// The readings from a file's bytes. A value the file does not hold keeps
// what was there (the clear flags also need the header's line break).
void ParseClearFlags(std::string_view bytes, int (&flags)[3]);
void ParseExtraUnlock(std::string_view bytes, int& unlocked);

// True when the text is a record file as the game writes it: sp.cnt is the
// header line and three flags, extra.cnt one flag; each flag 0 or 1, lines
// ended by LF or CR LF.
bool ClearFlagsTextIsSound(const std::string& text);
bool ExtraUnlockTextIsSound(const std::string& text);

// An installed game's record files that fail the check are moved aside to
// NAME.bad and replaced with the shipped defaults, with a message box for
// each, so that a damaged record is never lost silently.
void RepairRecordFiles();

}  // namespace vm
