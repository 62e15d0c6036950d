// The block-map fuzz target clears only the cells the previous map was read
// into. After a big map has been read and played (blocks shot down, pillars
// moved, turrets fired), laying a small map must leave the grid exactly as
// reading that map into a freshly cleared grid does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bullet/bullet.h"
#include "stage/terrain.h"
#include "targets.h"

namespace vm::fuzz {
namespace {

// 30 rows of 80 cells with every kind of cell, turrets in the first view.
// The last line, without a line feed, gives the width in use.
std::string BigMap() {
    const std::string rowKinds = "  E  N  #  A  V  _  T  E  ";
    std::string map;
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 80; ++c) map += rowKinds[(r * 7 + c) % rowKinds.size()];
        if (r + 1 < 30) map += '\n';
    }
    return map;
}

std::vector<unsigned char> GridBytes() {
    std::vector<unsigned char> bytes(sizeof g_blockMap);
    std::memcpy(bytes.data(), static_cast<const void*>(&g_blockMap), sizeof g_blockMap);
    return bytes;
}

TEST(LayBlockMap, LeavesTheGridAsAFreshReadOfTheNewMap) {
    const std::string big = BigMap();
    const std::string smallMaps[] = {
        "",
        "\n",
        "#",
        "E\n",                            // a turret takes the bank the big map's turrets fired from
        "   #\n##\n  E  ###",             // rows shorter than the big map's, the last without a line feed
        "  \n\n\n\n\n\n\n\n\n\n\nEEE\n",  // reaches rows the big map filled, with empty rows between
        std::string(400, '#'),            // a line too long: the reading stops
    };
    for (const std::string& small : smallMaps) {
        SCOPED_TRACE(testing::PrintToString(small));
        const std::string bytes = big;
        ASSERT_EQ(BlockMap(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ASSERT_GT(CountActiveTurretBullets(), 0);  // the big map's turrets have fired

        LayBlockMap(small);
        const std::vector<unsigned char> laid = GridBytes();
        for (int r = 0; r < kMapRows; ++r) {
            for (int c = 0; c < kMapColumns; ++c) {
                if (const Bullet* bank = TurretBullets(CellAt(r, c))) {
                    for (int i = 0; i < kTurretBulletSlots; ++i) ASSERT_EQ(bank[i].active, 0);
                }
            }
        }

        ClearBlockMap();
        g_blockMap.mapColumns = 0;
        g_blockMap.mapRows = 0;
        ParseBlockMap(small);
        EXPECT_TRUE(laid == GridBytes());
    }
}

}  // namespace
}  // namespace vm::fuzz
