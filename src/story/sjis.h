// Shift-JIS (CP932) to UTF-8, for drawing story text.
#pragma once

#include <cstddef>

namespace vm {

// Converts a NUL-terminated Shift-JIS string into out (NUL-terminated,
// truncated to outSize). Bytes that do not convert are shown as "?".
void SjisToUtf8(const char* sjis, char* out, size_t outSize);

}  // namespace vm
