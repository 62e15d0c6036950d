// Bounded readers for the small comma-separated settings and record files.
#pragma once

#include "platform/byte_reader.h"

namespace vm {

// Reads characters up to and including the first line break. Returns false
// when the file ends first (nothing after it can be a value line).
bool SkipLine(plat::ByteReader& in);

// Reads one value: at most three characters, ended early by "," or a line
// break (which is consumed). The value is the number formed by the leading
// decimal digits, 0 when there are none. A value of three characters leaves
// the separator after it unread, so the next value reads as empty.
// Returns false, leaving *value untouched, when the file has already ended.
bool ReadValue(plat::ByteReader& in, int* value);

}  // namespace vm
