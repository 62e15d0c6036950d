// libFuzzer's entry for one target, chosen when the program is built.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "targets.h"

#ifndef VALTMIRE_FUZZ_TARGET
#error "VALTMIRE_FUZZ_TARGET names the target this program fuzzes"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vm::fuzz::Target* target = vm::fuzz::FindTarget(VALTMIRE_FUZZ_TARGET);
    if (!target) {
        std::fputs("unknown fuzz target " VALTMIRE_FUZZ_TARGET "\n", stderr);
        std::abort();
    }
    return target->entry(data, size);
}
