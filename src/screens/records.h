// The two record files: reached endings and the extra-stage unlock.
#pragma once

#include <string_view>

namespace vm {

void ReadClearFlags();
void WriteClearFlags();
void ReadExtraUnlock();
void WriteExtraUnlock();
// The readings from a file's bytes. A value the file does not hold keeps
// what was there (the clear flags also need the header's line break).
void ParseClearFlags(std::string_view bytes, int (&flags)[3]);
void ParseExtraUnlock(std::string_view bytes, int& unlocked);

}  // namespace vm
