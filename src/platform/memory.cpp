/*
 * Zeroes a block. On Linux, when at least sixteen whole pages lie inside it, those pages are
 * dropped with madvise and only the partial head and tail are written.
 */
#include "platform/memory.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace plat {

void ClearLargeBlock(void* p, std::size_t bytes) {
#if defined(__linux__)
    // Below this many whole pages, writing zeros is as cheap.
    constexpr std::uintptr_t kMinPages = 16;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize > 0) {
        const auto page = static_cast<std::uintptr_t>(pageSize);
        const auto begin = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t end = begin + bytes;
        // first rounds begin up to a page and last rounds end down: with 4096-byte pages, begin
        // 5000 and 100000 bytes give first 8192 and last 102400, 23 whole pages.
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = end / page * page;
        if (last > first && last - first >= kMinPages * page &&
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            std::memset(p, 0, first - begin);
            std::memset(reinterpret_cast<void*>(last), 0, end - last);
            return;
        }
    }
#endif
    std::memset(p, 0, bytes);
}

}  // namespace plat
