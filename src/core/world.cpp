/*
 * Owns the one live World and turns it into flat bytes and back through the part table. SaveWorld
 * writes each part as a 64-bit element count followed by that many elements' raw bytes, in table
 * order. RestoreWorld checks that whole layout before it copies anything back, then zeroes the
 * live elements past the saved count. WorldChecksum hashes a snapshot part by part and can skip
 * the parts a stage load rebuilds. ResimulationScope sets the resimulating flag and mutes outputs
 * for its lifetime.
 */
#include "core/world.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/memory.h"
#include "platform/platform.h"

namespace vm {

World g_world;

namespace {

// The game's random numbers draw from the world's state.
const bool kRandomStateBound = (plat::UseRandomState(&g_world.records.randState), true);

size_t CellsInUse(const World& w) {
    // Clamps to 0..kMapRows: rowsWritten 120 gives 100 * 300 = 30000 cells, and -5 gives none.
    const int rows = w.blockMap.rowsWritten < 0 ? 0 : w.blockMap.rowsWritten;
    return static_cast<size_t>(rows > kMapRows ? kMapRows : rows) * kMapColumns;
}

size_t TurretBanksInUse(const World& w) {
    const int n = w.records.turretBanksInUse;
    return static_cast<size_t>(n < 0 ? 0 : (n > kMapCells ? kMapCells : n));
}

bool g_resimulating = false;

// Words of a saved world: a part's element count, then its bytes.
using Count = uint64_t;

size_t SavedSize(const World& w) {
    size_t n = 0;
    for (size_t p = 0; p < kWorldPartCount; ++p) {
        const WorldPart& part = kWorldParts[p];
        // Counts every part, including those a terrain-less save writes as empty, so the result is
        // enough for either kind of save.
        const size_t count = part.inUse ? part.inUse(w) : part.maxCount;
        n += sizeof(Count) + count * part.elementSize;
    }
    return n;
}

template <typename T>
unsigned char* Bytes(T& t) {
    return reinterpret_cast<unsigned char*>(&t);
}

}  // namespace

// Each entry is a name, a start function, an element size, a maximum count, an optional in-use
// count function and the rebuilt-by-stage-load flag; the order of the entries is the order of the
// saved bytes. The "block map size" entry covers only the header fields before the cells.
const WorldPart kWorldParts[] = {
    {"records", [](World& w) { return Bytes(w.records); }, sizeof(WorldRecords), 1, nullptr, false},
    {"block map size", [](World& w) { return Bytes(w.blockMap); }, offsetof(BlockMap, cells), 1, nullptr, false},
    {"block map cells", [](World& w) { return Bytes(w.blockMap.cells); }, sizeof(BlockCell), kMapCells, CellsInUse,
     true},
    {"turret banks", [](World& w) { return Bytes(w.turretBanks); }, sizeof(TurretBank), kMapCells, TurretBanksInUse,
     false},
};
const size_t kWorldPartCount = sizeof(kWorldParts) / sizeof(kWorldParts[0]);

unsigned char* WorldSnapshot::Reserve(size_t n) {
    if (n > capacity_) {
        // Grow with room to spare, so that a slowly growing world does not
        // reallocate on every save.
        const size_t room = n + n / 4;
        // The buffer never shrinks, and realloc keeps the old bytes: asking for 1000 bytes on a
        // smaller buffer leaves a capacity of 1250.
        void* p = std::realloc(bytes_, room);
        if (p == nullptr) throw std::bad_alloc();
        bytes_ = static_cast<unsigned char*>(p);
        capacity_ = room;
    }
    return bytes_;
}

void WorldSnapshot::Assign(const unsigned char* data, size_t n) {
    if (n > 0) std::memcpy(Reserve(n), data, n);
    size_ = n;
}

WorldSnapshot& WorldSnapshot::operator=(const WorldSnapshot& other) {
    // Without the check, the copy would read and write the same buffer.
    if (this != &other) Assign(other.bytes_, other.size_);
    return *this;
}

WorldSnapshot::~WorldSnapshot() {
    std::free(bytes_);
}

void SaveWorld(const World& world, WorldSnapshot& out, bool withTerrain) {
    unsigned char* p = out.Reserve(SavedSize(world));
    World& w = const_cast<World&>(world);  // read only; the part table hands out writable starts
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        // With 12 rows written and terrain included, the cells part stores 3600 elements; without
        // terrain it stores a count of 0 and no bytes.
        const Count count = !withTerrain && part.rebuiltByStageLoad ? 0
                            : part.inUse                          ? part.inUse(world)
                                                                  : part.maxCount;
        std::memcpy(p, &count, sizeof count);
        p += sizeof count;
        const size_t bytes = count * part.elementSize;
        std::memcpy(p, part.start(w), bytes);
        p += bytes;
    }
    // The size is what was actually written, which can be less than what was reserved.
    out.SetSize(static_cast<size_t>(p - out.Data()));
}

void SaveWorld(WorldSnapshot& out, bool withTerrain) {
    SaveWorld(g_world, out, withTerrain);
}

bool RestoreWorld(const unsigned char* data, size_t size) {
    // Checks the whole layout before writing anything.
    size_t at = 0;
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        Count count = 0;
        // The position never passes size, so this subtraction cannot wrap.
        if (size - at < sizeof count) return false;
        std::memcpy(&count, data + at, sizeof count);
        at += sizeof count;
        // A part with no in-use function must carry exactly its maximum, so the records part must
        // hold a count of 1.
        if (count > part.maxCount || (part.inUse == nullptr && count != part.maxCount)) return false;
        // Comparing by division means that a large count cannot overflow the multiplication.
        if ((size - at) / part.elementSize < count) return false;
        at += count * part.elementSize;
    }
    // Trailing bytes make the whole restore fail, and the world is left as it was.
    if (at != size) return false;

    // What the live world uses now, read before the records (which hold the
    // counts) are overwritten.
    size_t live[sizeof(kWorldParts) / sizeof(kWorldParts[0])];
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        live[i] = part.inUse ? part.inUse(g_world) : part.maxCount;
    }
    at = 0;
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        Count count = 0;
        std::memcpy(&count, data + at, sizeof count);
        at += sizeof count;
        const size_t bytes = count * part.elementSize;
        std::memcpy(part.start(g_world), data + at, bytes);
        at += bytes;
        // Elements the live world used past the saved ones go back to zero.
        if (live[i] > count) {
            // With 40 rows live and 10 saved, 30 * 300 cells are cleared. A snapshot saved without
            // terrain has a cells count of 0, so restoring it zeroes every cell that was in use.
            plat::ClearLargeBlock(part.start(g_world) + bytes, (live[i] - count) * part.elementSize);
        }
    }
    return true;
}

bool RestoreWorld(const WorldSnapshot& in) {
    return RestoreWorld(in.Data(), in.Size());
}

void ResetWorld() {
    // Read before the records are reset, because turretBanksInUse lives in the records.
    const size_t cells = CellsInUse(g_world);
    const size_t banks = TurretBanksInUse(g_world);
    g_world.records = WorldRecords{};
    // Only the in-use prefix is cleared; the part past it is taken to be zero already.
    plat::ClearLargeBlock(g_world.blockMap.cells, cells * sizeof(BlockCell));
    plat::ClearLargeBlock(g_world.turretBanks, banks * sizeof(TurretBank));
    g_world.blockMap.mapColumns = 0;
    g_world.blockMap.mapRows = 0;
    g_world.blockMap.rowsWritten = 0;
}

uint64_t WorldChecksum(const WorldSnapshot& saved, bool withTerrain) {
    // Four independent lanes of 64-bit words, so that the multiplications do
    // not wait on each other: fast enough to check every frame.
    constexpr uint64_t kPrime = 0x100000001B3ull;
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    auto mix = [&lane](const unsigned char* p, size_t n) {
        // Lanes in locals: the byte pointer could alias the array otherwise.
        uint64_t a = lane[0], b = lane[1], c = lane[2], d = lane[3];
        size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            uint64_t w[4];
            std::memcpy(w, p + i, 32);
            a = (a ^ w[0]) * kPrime;
            b = (b ^ w[1]) * kPrime;
            c = (c ^ w[2]) * kPrime;
            d = (d ^ w[3]) * kPrime;
            a ^= a >> 29;
            b ^= b >> 29;
            c ^= c >> 29;
            d ^= d >> 29;
        }
        // Bytes after the last full 32-byte block are folded into the first lane only.
        for (; i < n; ++i) a = (a ^ p[i]) * kPrime;
        lane[0] = a;
        lane[1] = b;
        lane[2] = c;
        lane[3] = d;
    };
    const unsigned char* p = saved.Data();
    size_t at = 0;
    // Stops early on a snapshot too short to hold the next count word. A skipped part's bytes are
    // still stepped over.
    for (size_t i = 0; i < kWorldPartCount && at + sizeof(Count) <= saved.Size(); ++i) {
        const WorldPart& part = kWorldParts[i];
        Count count = 0;
        std::memcpy(&count, p + at, sizeof count);
        const size_t bytes = sizeof count + count * part.elementSize;
        // The count word is hashed together with the part's bytes.
        if (withTerrain || !part.rebuiltByStageLoad) mix(p + at, bytes);
        at += bytes;
    }
    uint64_t h = lane[0];
    // Folds the four lanes into one value, so that the order of the lanes affects the result.
    for (int k = 1; k < 4; ++k) h = (h ^ (lane[k] + (h << 6) + (h >> 2))) * kPrime;
    return h;
}

uint64_t WorldChecksum(bool withTerrain) {
    // Kept between calls, so its buffer is allocated once and then reused; the snapshot always
    // uses SaveWorld's default, and withTerrain only chooses what is hashed.
    static WorldSnapshot scratch;
    SaveWorld(scratch);
    return WorldChecksum(scratch, withTerrain);
}

bool Resimulating() {
    return g_resimulating;
}

// Saves the flag as it was before, so that when a nested scope ends, the outer scope's state and
// muting are back in place.
ResimulationScope::ResimulationScope() : before_(g_resimulating) {
    g_resimulating = true;
    plat::SetOutputsMuted(true);
}

ResimulationScope::~ResimulationScope() {
    g_resimulating = before_;
    plat::SetOutputsMuted(before_);
}

}  // namespace vm
