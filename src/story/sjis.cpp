#include "story/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace vm {
namespace {

iconv_t Converter() {
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
}

}  // namespace

void SjisToUtf8(const char* sjis, char* out, size_t outSize) {
    if (outSize == 0) return;
    out[0] = '\0';
    iconv_t cd = Converter();
    char* in = const_cast<char*>(sjis);
    size_t inLeft = std::strlen(sjis);
    char* dst = out;
    size_t dstLeft = outSize - 1;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter on this system: show the bytes as they are.
        const size_t n = inLeft < dstLeft ? inLeft : dstLeft;
        std::memcpy(out, sjis, n);
        out[n] = '\0';
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && dstLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        // Out of room, even when the converter reports the bad character
        // that came right after the output filled up.
        if (errno == E2BIG || dstLeft == 0) break;
        // An invalid or cut-off character: show "?" and go on after it.
        *dst++ = '?';
        --dstLeft;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    *dst = '\0';
}

}  // namespace vm
