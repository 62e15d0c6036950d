#include "stage/terrain.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/language.h"
#include "core/world.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/platform.h"

namespace vm {


namespace {

// The turret bank pool. A map can hold at most one turret per cell, so the
// pool has a bank for every cell; turrets take banks in reading order, and
// only the banks handed out are ever written or cleared. The untouched rest
// of the array is never paged in, so the memory in use follows the number
// of turrets while every map still gets a full 10-slot bank per turret.
TurretBank (&g_turretBanks)[kMapCells] = g_world.turretBanks;
int& g_turretBanksInUse = g_world.records.turretBanksInUse;

// Map characters and the cells they make.
constexpr CellKind kEmptyKind = {0, 0, 0, 100, 19, 0, 0, 0, 0, false};
constexpr CellKind kCellKinds[] = {
    // ch  solid destr hp  image behaviour explode boxTop boxHeight pillar
    {'#', 1, 0, 100, 0, 0, 0, 0, 40, false},
    {'_', 1, 0, 100, 0, 0, 0, 0, 40, false},
    {'T', 1, 0, 100, 0, 0, 0, 0, 40, false},
    {'N', 1, 1, 100, 2, 0, 0, 0, 40, false},
    {'E', 1, 1, 50, 3, 1, 1, 0, 40, false},
    {'A', 1, 0, 100, 1, 3, 0, 0, 240, true},     // rising pillar: this cell and 5 below
    {'V', 1, 0, 100, 1, 2, 0, -200, 240, true},  // sinking pillar: this cell and 5 above
};

constexpr int kStageLengths[7] = {8500, 8500, 8500, 8500, 8500, 1500, 1300};

int StageLengthFor(int stageIndex) {
    return kStageLengths[std::clamp(stageIndex, 0, 6)];
}

void ClearTurretBanks() {
    std::memset(static_cast<void*>(g_turretBanks), 0, sizeof(TurretBank) * g_turretBanksInUse);
    g_turretBanksInUse = 0;
}

// Fills cell (r, c) from the character read for it.
void StoreCell(int r, int c, int ch) {
    const CellKind& kind = CellKindFor(ch);
    BlockCell& cell = CellAt(r, c);
    // Saving the world copies the grid only as far as a map has written it.
    if (r >= g_blockMap.rowsWritten) g_blockMap.rowsWritten = r + 1;
    const double x0 = kCellSize * c;
    const double y0 = kCellSize * r;
    cell.x = x0;
    cell.y = y0;
    cell.solid = kind.solid;
    cell.destructible = kind.destructible;
    cell.hitPoints = kind.hitPoints;
    cell.imageType = kind.imageType;
    cell.behaviour = kind.behaviour;
    cell.explodeKind = kind.explodeKind;
    if (kind.solid) {
        cell.boxX1 = x0;
        cell.boxY1 = y0 + kind.boxTop;
        cell.boxX2 = x0 + kCellSize;
        cell.boxY2 = y0 + kind.boxTop + kind.boxHeight;
        cell.width = kCellSize;
        cell.height = kind.boxHeight;
    }
    if (kind.pillar) {
        cell.centreX = x0 + kCellSize / 2;
        cell.centreY = y0 + kCellSize / 2;
    }
    if (kind.behaviour == 1 && cell.turretBank == 0 && g_turretBanksInUse < kMapCells) {
        g_turretBanksInUse += 1;
        cell.turretBank = g_turretBanksInUse;
    }
}

// ---- stage control script ----------------------------------------------------

constexpr int kFieldMax = 64;

// Reads the script byte by byte, with one byte of look-back for a field cut
// at its 64th character.
class ScriptReader {
   public:
    explicit ScriptReader(std::string_view bytes) : bytes_(bytes) {}

    int Next() {
        if (pending_ != kNone) {
            const int ch = pending_;
            pending_ = kNone;
            return ch;
        }
        return bytes_.Getc();
    }
    void PutBack(int ch) { pending_ = ch; }

    // Skips to just past the next line feed; false at the end of the file.
    bool SkipLine() {
        for (;;) {
            const int ch = Next();
            if (ch < 0) return false;
            if (ch == '\n') return true;
        }
    }

   private:
    static constexpr int kNone = -2;
    plat::ByteReader bytes_;
    int pending_ = kNone;
};

// The optionally signed decimal integer at the start of a field: leading
// blanks skipped, reading stops at the first other character, 0 without
// digits. Values beyond the int range are held at its ends.
int FieldValue(const char* text, int length) {
    int i = 0;
    while (i < length && text[i] != '\0' && std::strchr(" \t\r\v\f", text[i]) != nullptr) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
        ++i;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

enum class FieldEnd { Separator, EndOfText, EndOfFile };

// Reads one field into `value`. A "/" throws the rest of its line away and
// the field starts again on the next line. EndOfText: the file ended right
// after the field's text, without a separator.
FieldEnd ReadField(ScriptReader& in, int* value) {
    char text[kFieldMax];
    int length = 0;
    for (;;) {
        const int ch = in.Next();
        if (ch < 0) {
            *value = FieldValue(text, length);
            return length > 0 ? FieldEnd::EndOfText : FieldEnd::EndOfFile;
        }
        if (ch == ',' || ch == '\n') break;
        if (ch == '/') {
            // A comment running into the end of the file ends the reading.
            if (!in.SkipLine()) return FieldEnd::EndOfFile;
            length = 0;
            continue;
        }
        text[length++] = static_cast<char>(ch);
        if (length == kFieldMax) {
            // Cut at 64 characters: a separator right after it still ends this
            // field; anything else starts the next one.
            const int after = in.Next();
            if (after != ',' && after != '\n') in.PutBack(after);
            break;
        }
    }
    *value = FieldValue(text, length);
    return FieldEnd::Separator;
}

}  // namespace

const CellKind& CellKindFor(int ch) {
    for (const CellKind& kind : kCellKinds) {
        if (kind.character == ch) return kind;
    }
    return kEmptyKind;
}

Bullet* TurretBullets(const BlockCell& cell) {
    if (cell.turretBank <= 0 || cell.turretBank > g_turretBanksInUse) return nullptr;
    return g_turretBanks[cell.turretBank - 1].bullets;
}

ActiveWindow CurrentActiveWindow() {
    // Held to 0..limit in doubles before the conversion: the same bounds as
    // truncating first, without overflowing an int however far the view is.
    auto bound = [](double value, int limit) {
        if (!(value > 0.0)) return 0;
        if (value >= limit) return limit;
        return static_cast<int>(value);
    };
    const double sx = g_scroll.scrollX;
    const double sy = g_scroll.scrollY;
    ActiveWindow w;
    w.columnBegin = bound(sx / kCellSize - 2, g_blockMap.mapColumns);
    w.columnEnd = bound((sx + 700) / kCellSize, g_blockMap.mapColumns);
    w.rowBegin = bound(sy / kCellSize - 2, g_blockMap.mapRows);
    w.rowEnd = bound((sy + 500) / kCellSize, g_blockMap.mapRows);
    // A begin at or past its end is an empty window.
    return w;
}

void ClearBlockMap() {
    ClearBlockMapRows(kMapRows);
}

void ClearBlockMapRows(int rows) {
    const int n = std::clamp(rows, 0, kMapRows);
    // The grid has room for far larger maps than the stages': the rows no
    // map reaches then take no memory.
    plat::ClearLargeBlock(g_blockMap.cells, sizeof(BlockCell) * kMapColumns * n);
    if (n >= g_blockMap.rowsWritten) g_blockMap.rowsWritten = 0;
    ClearTurretBanks();
}

void ParseStageControl(std::string_view bytes, StageEvent (&events)[kStageEvents]) {
    ScriptReader in(bytes);
    // Two header lines.
    bool more = in.SkipLine() && in.SkipLine();
    // Lines beyond the tenth event are not read.
    for (int e = 0; more && e < kStageEvents; ++e) {
        int values[3] = {0, 0, 0};
        int fields = 0;
        while (fields < 3) {
            const FieldEnd end = ReadField(in, &values[fields]);
            if (end == FieldEnd::EndOfFile) {
                more = false;
                break;
            }
            fields += 1;
            // The last line of a file without a final line feed still gives
            // its event when all three values are there.
            if (end == FieldEnd::EndOfText) {
                more = false;
                break;
            }
        }
        // The end of the file in the middle of an event leaves it inactive.
        if (fields < 3) break;
        StageEvent& ev = events[e];
        ev.frame = values[0];
        ev.scrollVX = values[1];
        ev.scrollVY = values[2];
        ev.active = 1;
    }
}

void ReadStageControlScript(int stageIndex) {
    char path[64];
    std::snprintf(path, sizeof(path), "dat/stc/stage_%d.stc", stageIndex);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) {
        plat::printfDx("stc read error\n");
        return;
    }
    ParseStageControl(bytes, g_stageEvents);
}

void ParseBlockMap(std::string_view bytes) {
    plat::ByteReader in(bytes);
    int r = 0;
    int c = 0;
    for (;;) {
        const int ch = in.Getc();
        StoreCell(r, c, ch);
        c += 1;
        // A line too long: stop, keeping the previous map's counts.
        if (c >= kMapColumns) break;
        if (ch == '\n') {
            r += 1;
            // Too many rows: stop the same way.
            if (r >= kMapRows) break;
            c = 0;
            continue;
        }
        // The end of the file (a 0xFF byte reads the same): the final line,
        // the one without a line feed, gives the width in use.
        if (ch < 0 || ch == 0xFF) {
            g_blockMap.mapColumns = c - 1;
            g_blockMap.mapRows = r;
            break;
        }
    }
}

void ReadBlockMap(int stageIndex) {
    char path[64];
    std::snprintf(path, sizeof(path), "dat/blockmat/stage%d.map", stageIndex);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) {
        plat::MessageBoxA(Pick("ステージデータが見つかりません", "The stage data is missing"), "error", plat::MB_OK);
        // An empty map: no rows or columns in use.
        g_blockMap.mapColumns = 0;
        g_blockMap.mapRows = 0;
        return;
    }
    ParseBlockMap(bytes);
}

void LoadStageTerrain() {
    g_scroll = ScrollState{0.0, 0.0, 1.0, 0.0};
    g_game.stageFrame = 1;
    g_game.stageBrightness = 255;
    g_game.frameClock = 0;
    g_game.stageLength = StageLengthFor(g_game.stageIndex);
    std::memset(static_cast<void*>(g_stageEvents), 0, sizeof(g_stageEvents));
    ReadStageControlScript(g_game.stageIndex);
    ClearBlockMap();
    ReadBlockMap(g_game.stageIndex);
}

int CountActiveTurretBullets() {
    int count = 0;
    for (int k = 0; k < g_turretBanksInUse; ++k) {
        for (const Bullet& b : g_turretBanks[k].bullets) count += b.active ? 1 : 0;
    }
    return count;
}

}  // namespace vm
