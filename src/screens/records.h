// The two record files: reached endings and the extra-stage unlock.
#pragma once

namespace vm {

void ReadClearFlags();
void WriteClearFlags();
void ReadExtraUnlock();
void WriteExtraUnlock();

}  // namespace vm
