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

void ClearPadding(World& w, size_t cells, size_t banks) {
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
    __builtin_clear_padding(&w.records);
    for (size_t i = 0; i < cells; ++i) __builtin_clear_padding(&w.blockMap.cells[i]);
    for (size_t i = 0; i < banks; ++i) __builtin_clear_padding(&w.turretBanks[i]);
#endif
#endif
    (void)w;
    (void)cells;
    (void)banks;
}

size_t SavedSize(const World& w) {
    size_t n = 0;
    for (size_t p = 0; p < kWorldPartCount; ++p) {
        const WorldPart& part = kWorldParts[p];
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
        const Count count = !withTerrain && part.rebuiltByStageLoad ? 0
                            : part.inUse                          ? part.inUse(world)
                                                                  : part.maxCount;
        std::memcpy(p, &count, sizeof count);
        p += sizeof count;
        const size_t bytes = count * part.elementSize;
        std::memcpy(p, part.start(w), bytes);
        p += bytes;
    }
    out.SetSize(static_cast<size_t>(p - out.Data()));
}

void SaveWorld(WorldSnapshot& out, bool withTerrain) {
    ClearPadding(g_world, CellsInUse(g_world), TurretBanksInUse(g_world));
    SaveWorld(g_world, out, withTerrain);
}

bool RestoreWorld(const unsigned char* data, size_t size) {
    // Checks the whole layout before writing anything.
    size_t at = 0;
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        Count count = 0;
        if (size - at < sizeof count) return false;
        std::memcpy(&count, data + at, sizeof count);
        at += sizeof count;
        if (count > part.maxCount || (part.inUse == nullptr && count != part.maxCount)) return false;
        if ((size - at) / part.elementSize < count) return false;
        at += count * part.elementSize;
    }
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
            plat::ClearLargeBlock(part.start(g_world) + bytes, (live[i] - count) * part.elementSize);
        }
    }
    return true;
}

bool RestoreWorld(const WorldSnapshot& in) {
    return RestoreWorld(in.Data(), in.Size());
}

void ResetWorld() {
    const size_t cells = CellsInUse(g_world);
    const size_t banks = TurretBanksInUse(g_world);
    g_world.records = WorldRecords{};
    plat::ClearLargeBlock(g_world.blockMap.cells, cells * sizeof(BlockCell));
    plat::ClearLargeBlock(g_world.turretBanks, banks * sizeof(TurretBank));
    g_world.blockMap.mapColumns = 0;
    g_world.blockMap.mapRows = 0;
    g_world.blockMap.rowsWritten = 0;
}

uint64_t WorldChecksum(const WorldSnapshot& saved, bool withTerrain) {
    // 64-bit words mixed one at a time: fast enough to check every frame.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](const unsigned char* p, size_t n) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    };
    const unsigned char* p = saved.Data();
    size_t at = 0;
    for (size_t i = 0; i < kWorldPartCount && at + sizeof(Count) <= saved.Size(); ++i) {
        const WorldPart& part = kWorldParts[i];
        Count count = 0;
        std::memcpy(&count, p + at, sizeof count);
        const size_t bytes = sizeof count + count * part.elementSize;
        if (withTerrain || !part.rebuiltByStageLoad) mix(p + at, bytes);
        at += bytes;
    }
    return h;
}

uint64_t WorldChecksum(bool withTerrain) {
    static WorldSnapshot scratch;
    SaveWorld(scratch);
    return WorldChecksum(scratch, withTerrain);
}

bool Resimulating() {
    return g_resimulating;
}

ResimulationScope::ResimulationScope() : before_(g_resimulating) {
    g_resimulating = true;
    plat::SetOutputsMuted(true);
}

ResimulationScope::~ResimulationScope() {
    g_resimulating = before_;
    plat::SetOutputsMuted(before_);
}

}  // namespace vm
