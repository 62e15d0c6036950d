/*
 * Reads the small comma-separated files one byte at a time. SkipLine passes over one line, and
 * ReadValue takes one field of at most three characters and turns its leading digits into a
 * number.
 */
#include "input/value_reader.h"

namespace vm {

namespace {
constexpr int kMaxValueChars = 3;
}

bool SkipLine(plat::ByteReader& in) {
    for (;;) {
        int c = in.Getc();
        if (c < 0) return false;
        if (c == '\n') return true;
    }
}

bool ReadValue(plat::ByteReader& in, int* value) {
    char text[kMaxValueChars];
    int length = 0;
    bool any = false;
    while (length < kMaxValueChars) {
        int c = in.Getc();
        if (c < 0) break;
        any = true;
        if (c == ',' || c == '\n') break;
        text[length++] = static_cast<char>(c);
    }
    if (!any) return false;
    int result = 0;
    // Stops at the first non-digit: "7x" gives 7, "-5" gives 0, and three characters give at most
    // 999.
    for (int i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

}  // namespace vm
