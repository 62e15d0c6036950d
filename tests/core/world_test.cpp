// The world as one value: its part table covers every byte of it, a saved
// world comes back exactly, the terrain comes back only as far as a stage
// filled it, damaged bytes are refused, and the sync test catches state that
// lives outside the world.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/sync_test.h"
#include "boss/boss.h"
#include "core/world.h"
#include "platform/platform.h"
#include "player/player.h"
#include "stage/terrain.h"

namespace vm {
namespace {

class WorldTest : public ::testing::Test {
   protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
};

// A field added to World outside the part table would be neither saved nor
// hashed: the parts must run end to end over the whole record.
TEST_F(WorldTest, ThePartsCoverTheWholeWorldWithoutGaps) {
    unsigned char* const begin = reinterpret_cast<unsigned char*>(&g_world);
    unsigned char* expected = begin;
    for (size_t i = 0; i < kWorldPartCount; ++i) {
        const WorldPart& part = kWorldParts[i];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.start(g_world), expected);
        expected = part.start(g_world) + part.elementSize * part.maxCount;
    }
    EXPECT_EQ(static_cast<size_t>(expected - begin), sizeof(World));
}

// Values all over the world, terrain and turret banks included.
void Scribble() {
    g_game.scene = SCENE_BOSS;
    g_game.stageFrame = 4321;
    g_players[1].x = 123.25;
    g_bosses[0].shooters[3].bullets[999].y = -7.5;
    g_sharedVariant = 1;
    g_input.keyCounter[200] = 9;
    plat::SetRandState(0x1234567890ull);
    ParseBlockMap("##E\n#\n  A");
    g_world.turretBanks[0].bullets[4].x = 55;
}

TEST_F(WorldTest, ASavedWorldComesBackByteForByte) {
    Scribble();
    WorldSnapshot saved;
    SaveWorld(saved);
    const uint64_t checksum = WorldChecksum(saved);
    const std::vector<unsigned char> before(saved.Data(), saved.Data() + saved.Size());

    ResetWorld();
    EXPECT_NE(WorldChecksum(), checksum);
    EXPECT_EQ(g_players[1].x, 0);
    EXPECT_EQ(plat::GetRandState(), kDefaultRandSeed);

    ASSERT_TRUE(RestoreWorld(saved));
    EXPECT_EQ(WorldChecksum(), checksum);
    EXPECT_EQ(g_players[1].x, 123.25);
    EXPECT_EQ(g_bosses[0].shooters[3].bullets[999].y, -7.5);
    EXPECT_EQ(g_sharedVariant, 1);
    EXPECT_EQ(plat::GetRandState(), 0x1234567890ull);  // the game's random numbers draw from the world
    EXPECT_EQ(g_world.turretBanks[0].bullets[4].x, 55);
    WorldSnapshot again;
    SaveWorld(again);
    EXPECT_EQ(std::vector<unsigned char>(again.Data(), again.Data() + again.Size()), before);
}

// A world saved before a stage load, restored after it: the rows and turret
// banks the load filled are empty again, not left over.
TEST_F(WorldTest, RestoringAnEarlierWorldEmptiesTheTerrainFilledSince) {
    WorldSnapshot empty;
    SaveWorld(empty);
    ParseBlockMap("EEE\nE##\n  E");
    ASSERT_GT(g_blockMap.rowsWritten, 0);
    g_world.turretBanks[1].bullets[0].active = 1;
    ASSERT_TRUE(RestoreWorld(empty));
    EXPECT_EQ(g_blockMap.rowsWritten, 0);
    EXPECT_EQ(g_world.records.turretBanksInUse, 0);
    const BlockCell zero{};
    for (int c = 0; c < 3; ++c) EXPECT_EQ(std::memcmp(&CellAt(0, c), &zero, sizeof zero), 0) << c;
    EXPECT_EQ(g_world.turretBanks[1].bullets[0].active, 0);
    EXPECT_EQ(WorldChecksum(), WorldChecksum(empty));
}

TEST_F(WorldTest, BytesThatAreNotASavedWorldAreRefusedAndChangeNothing) {
    Scribble();
    WorldSnapshot good;
    SaveWorld(good);
    const uint64_t live = WorldChecksum();
    std::vector<unsigned char> bytes(good.Data(), good.Data() + good.Size());

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 1);
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    std::vector<unsigned char> tooManyCells = bytes;
    // The third part's count: more cells than the grid has.
    const size_t cellsCountAt = 8 + sizeof(WorldRecords) + 8 + offsetof(BlockMap, cells);
    const uint64_t huge = kMapCells + 1;
    std::memcpy(tooManyCells.data() + cellsCountAt, &huge, sizeof huge);
    const Case cases[] = {
        {"empty", {}},
        {"cut short by a byte", cut},
        {"a byte too many", longer},
        {"more cells than the grid", tooManyCells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RestoreWorld(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(WorldChecksum(), live);
    }
}

TEST_F(WorldTest, TheReplayChecksumLeavesOutOnlyTheTerrainGrid) {
    Scribble();
    const uint64_t withTerrain = WorldChecksum(true);
    const uint64_t without = WorldChecksum(false);
    CellAt(0, 0).hitPoints += 1;
    EXPECT_NE(WorldChecksum(true), withTerrain);
    EXPECT_EQ(WorldChecksum(false), without);
    g_blockMap.mapRows += 1;  // the map's size is not rebuilt in place: it counts
    EXPECT_NE(WorldChecksum(false), without);
}

TEST_F(WorldTest, ResetPutsBackTheStartingValues) {
    Scribble();
    g_buttonMap[1].shot = 9;
    ResetWorld();
    EXPECT_EQ(g_game.scene, 0);
    EXPECT_EQ(g_sharedVariant, 0);
    EXPECT_EQ(g_blockMap.rowsWritten, 0);
    EXPECT_EQ(g_buttonMap[1].shot, kDefaultButtonMap.shot);
    EXPECT_EQ(plat::GetRandState(), kDefaultRandSeed);
    EXPECT_EQ(CellAt(0, 2).solid, 0);
}

// A step whose outcome depends on a counter kept outside the world: rolling
// back cannot put the counter back, so the re-run comes out differently and
// the sync test names the frame. The same step on world state alone passes.
int g_outside = 0;

void StepWithOutsideState(const FrameInput&) {
    g_outside += 1;
    g_game.frameClock += g_outside;
}

void StepOnWorldOnly(const FrameInput& in) {
    g_game.frameClock += 1 + in.keys[3];
    g_players[0].x += plat::GetRand(5);
}

TEST_F(WorldTest, TheSyncTestCatchesStateKeptOutsideTheWorld) {
    struct Case {
        void (*step)(const FrameInput&);
        int failsAt;  // 0: never
    };
    for (int depth : {1, 4, 8}) {
        for (const Case& c : {Case{StepOnWorldOnly, 0}, Case{StepWithOutsideState, 2}}) {
            SCOPED_TRACE(depth);
            ResetWorld();
            g_outside = 0;
            SyncTest sync(depth, c.step);
            int failed = 0;
            for (int frame = 1; frame <= 20 && failed == 0; ++frame) {
                FrameInput in{};
                in.keys[3] = static_cast<char>(frame % 3);
                sync.BeforeStep(in);
                c.step(in);
                if (!sync.AfterStep()) failed = frame;
            }
            EXPECT_EQ(failed, c.failsAt);
            EXPECT_EQ(sync.FailedFrame(), c.failsAt);
        }
    }
}

// The game goes on from the first run's state whatever the re-run did.
TEST_F(WorldTest, AfterTheCheckTheWorldIsTheFirstRunsState) {
    SyncTest sync(8, StepOnWorldOnly);
    for (int frame = 1; frame <= 12; ++frame) {
        FrameInput in{};
        sync.BeforeStep(in);
        StepOnWorldOnly(in);
        const uint64_t firstRun = WorldChecksum();
        ASSERT_TRUE(sync.AfterStep());
        EXPECT_EQ(WorldChecksum(), firstRun);
    }
    EXPECT_FALSE(Resimulating());
    EXPECT_FALSE(plat::OutputsMuted());
}

}  // namespace
}  // namespace vm
