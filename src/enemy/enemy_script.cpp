// The stage's enemy script: the reader of "dat/csv/stage_%d.stg" and the
// spawner that turns the entries due in a stage frame into live enemies.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/slots.h"
#include "core/world.h"
#include "bullet/effect.h"
#include "enemy/enemy.h"
#include "platform/byte_reader.h"
#include "platform/platform.h"

namespace vm {


namespace {

constexpr int kColumns = 12;
constexpr int kFieldChars = 64;

// Hit points are held to this size either way, so that the damage of a whole
// stage taken from them can never run past the int range.
constexpr int kMaxScriptHitPoints = 1'000'000'000;

// What Getc gives at the end; a 0xFF byte ends the file the same way.
bool EndOfFile(int c) {
    return c < 0 || c == 0xFF;
}

// atoi without its undefined overflow: leading blanks, a sign, digits; no
// number reads 0, and values beyond int are held at the int limits.
int ReadInt(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// atof, held in single precision as the positions are.
// Values beyond single precision read as infinite (and so are dropped).
double ReadReal(const char* text) {
    const double v = std::strtod(text, nullptr);
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return v > 0 ? HUGE_VAL : -HUGE_VAL;
    return static_cast<double>(static_cast<float>(v));
}

void StoreField(EnemyScriptEntry& e, int column, const char* text) {
    switch (column) {
        case 0:
            e.spawnFrame = ReadInt(text);
            break;
        case 1:
            e.movePattern = ReadInt(text);
            break;
        case 2:
            e.graphic = ReadInt(text);
            break;
        case 3:
            e.x = ReadReal(text);
            break;
        case 4:
            e.y = ReadReal(text);
            break;
        case 5:
            e.hitPoints = std::clamp(ReadInt(text), -kMaxScriptHitPoints, kMaxScriptHitPoints);
            break;
        case 6:
            e.shotFrame = ReadInt(text);
            break;
        case 7:
            e.shotPattern = ReadInt(text);
            break;
        case 8:
            e.spareValue = ReadInt(text);
            break;
        case 9:
            e.height = ReadInt(text);
            break;
        case 10:
            e.width = ReadInt(text);
            break;
        case 11:
            e.dropItem = ReadInt(text);
            break;
        default:
            break;
    }
}

// Skips up to and including the next newline. False when the file ends first.
bool SkipLine(plat::ByteReader& in) {
    for (;;) {
        const int c = in.Getc();
        if (EndOfFile(c)) return false;
        if (c == '\n') return true;
    }
}

// Reads the next field into `text` (at most 64 characters kept; the rest of
// a longer field is dropped). A '/' discards the field and the rest of its
// line, and the field is read again from the next line. Returns false when
// the file ended before the field did; `text` then holds what was read.
bool ReadField(plat::ByteReader& in, char (&text)[kFieldChars + 1]) {
    int n = 0;
    for (;;) {
        const int c = in.Getc();
        if (EndOfFile(c)) {
            text[n] = '\0';
            return false;
        }
        if (c == ',' || c == '\n') {
            text[n] = '\0';
            return true;
        }
        if (c == '/') {
            n = 0;
            if (!SkipLine(in)) {
                text[0] = '\0';
                return false;
            }
            continue;
        }
        if (n < kFieldChars) text[n++] = static_cast<char>(c);
    }
}

void ReadScript(plat::ByteReader& in, EnemyScriptEntry (&table)[kEnemyScriptEntries]) {
    if (!SkipLine(in) || !SkipLine(in)) return;
    char text[kFieldChars + 1];
    for (int field = 0; field < kEnemyScriptEntries * kColumns; ++field) {
        EnemyScriptEntry& e = table[field / kColumns];
        const bool ended = ReadField(in, text);
        // A last value cut off by the end of the file (no final newline)
        // still counts; an empty tail changes nothing.
        if (ended || text[0] != '\0') StoreField(e, field % kColumns, text);
        if (!ended) return;
    }
    // 400 entries read: the rest of the file is not accepted.
}

// An enemy placed at no real position ("nan", "inf", or beyond single
// precision) could never be hit nor leave the field: its entry is dropped.
void DropUnplaceableEntries(EnemyScriptEntry (&table)[kEnemyScriptEntries]) {
    for (EnemyScriptEntry& e : table) {
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) e = EnemyScriptEntry{};
    }
}

}  // namespace

void ParseEnemyScript(std::string_view bytes, EnemyScriptEntry (&table)[kEnemyScriptEntries]) {
    std::memset(static_cast<void*>(table), 0, sizeof table);
    plat::ByteReader in(bytes);
    ReadScript(in, table);
    DropUnplaceableEntries(table);
}

void ClearEnemyScript() {
    std::memset(static_cast<void*>(g_enemyScript), 0, sizeof g_enemyScript);
}

void LoadEnemyScript(int stageIndex) {
    // A shorter script than the last stage's must not replay its enemies.
    ClearEnemyScript();
    char path[32];
    std::snprintf(path, sizeof path, "dat/csv/stage_%d.stg", stageIndex);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) {
        plat::printfDx("enemy read error\n");
        return;
    }
    ParseEnemyScript(bytes, g_enemyScript);
}

void LoadEnemyScript() {
    LoadEnemyScript(g_game.stageIndex);
}

namespace {

void SpawnEnemy(const EnemyScriptEntry& s, int slot) {
    EnemyRecord& e = g_enemies[slot];
    // The whole record, shooter and bullets included: whatever the slot's
    // last enemy left in flight vanishes here.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.movePattern = s.movePattern;
    e.hitPoints = s.hitPoints;
    e.graphic = s.graphic;
    e.shotFrame = s.shotFrame;
    e.shotPattern = s.shotPattern;
    e.spareValue = s.spareValue;
    e.dropItem = s.dropItem;
    e.alive = 1;
    e.slot = slot;
    e.scale = 1;
    e.x = s.x;
    e.y = s.y;
    e.width = s.width;
    e.height = s.height;
    CentreBoxOn(e);
    SpawnEnemyAura(e.x, e.y, slot);
}

}  // namespace

void SpawnEnemies() {
    for (const EnemyScriptEntry& s : g_enemyScript) {
        if (s.spawnFrame != g_game.stageFrame) continue;
        // No free slot: this enemy is lost for good.
        const int slot = FindFreeSlot(g_enemies, [](const EnemyRecord& e) { return e.alive <= 0; });
        if (slot >= 0) SpawnEnemy(s, slot);
    }
}

}  // namespace vm
