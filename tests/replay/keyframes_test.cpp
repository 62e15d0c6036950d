// Kept worlds of the theatre: a world put back from its keyframe is the
// world that was kept, byte for byte; the nearest keyframe before a frame is
// found; and the densest battle the game has packs small enough that a
// thirty-minute replay keeps its keyframes in 64 MiB.
#include <gtest/gtest.h>

#include <cstring>

#include "../bench/densest_battle.h"
#include "core/world.h"
#include "platform/paths.h"
#include "replay/keyframes.h"
#include "stage/terrain.h"

namespace vm::replay {
namespace {

// The densest battle over the tallest stage map: the world at its largest.
void FillDensestWorld() {
    bench::FillBossesWithPatterns();
    plat::SetDatDir(VALTMIRE_DAT);
    ReadBlockMap(2);
}

TEST(Keyframes, APutBackWorldIsTheKeptWorldAndItsPlaybackPlace) {
    FillDensestWorld();
    WorldSnapshot kept;
    SaveWorld(kept);
    KeyframeStore store;
    PlaybackMark mark;
    mark.started = true;
    mark.frame = 600;
    MusicMark music;
    music.number = 3;
    store.Capture(600, mark, music);

    for (int i = 0; i < 40; ++i) bench::DensestBattleFrame();
    WorldSnapshot moved;
    SaveWorld(moved);
    ASSERT_NE(WorldChecksum(moved), WorldChecksum(kept));

    const Keyframe* key = store.AtOrBefore(600);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(store.Restore(*key));
    WorldSnapshot back;
    SaveWorld(back);
    ASSERT_EQ(back.Size(), kept.Size());
    EXPECT_EQ(std::memcmp(back.Data(), kept.Data(), kept.Size()), 0);
    EXPECT_EQ(key->playback.frame, 600u);
    EXPECT_EQ(key->music.number, 3);

    // Damaged bytes are refused and leave the world alone.
    Keyframe damaged = *key;
    damaged.packed.resize(damaged.packed.size() / 2);
    RestoreWorld(moved);
    EXPECT_FALSE(store.Restore(damaged));
    EXPECT_EQ(WorldChecksum(), WorldChecksum(moved));
    ResetWorld();
}

TEST(Keyframes, TheNearestKeptFrameAtOrBeforeAFrameIsFound) {
    ResetWorld();
    KeyframeStore store;
    // The first frame playback reaches is kept whatever its number; then
    // every interval's frame once.
    const int kept[] = {1, kKeyframeInterval, 3 * kKeyframeInterval, 2 * kKeyframeInterval};
    for (const int f : kept) store.Capture(f, PlaybackMark{}, MusicMark{});
    EXPECT_FALSE(store.Wants(2 * kKeyframeInterval));
    EXPECT_TRUE(store.Wants(4 * kKeyframeInterval));
    EXPECT_FALSE(store.Wants(4 * kKeyframeInterval + 1));
    struct Case {
        int frame;
        int expected;  // -1: none
    };
    const Case cases[] = {{0, -1},
                          {1, 1},
                          {kKeyframeInterval - 1, 1},
                          {kKeyframeInterval, kKeyframeInterval},
                          {2 * kKeyframeInterval + 5, 2 * kKeyframeInterval},
                          {100 * kKeyframeInterval, 3 * kKeyframeInterval}};
    for (const Case& c : cases) {
        const Keyframe* key = store.AtOrBefore(c.frame);
        EXPECT_EQ(key ? key->frame : -1, c.expected) << "frame " << c.frame;
    }
    EXPECT_EQ(store.LastFrame(), 3 * kKeyframeInterval);
}

TEST(Keyframes, AThirtyMinuteReplayOfTheDensestBattleKeepsItsKeyframesIn64MiB) {
    FillDensestWorld();
    KeyframeStore store;
    constexpr int kThirtyMinutes = 30 * 60 * 60;
    store.Plan(kThirtyMinutes);
    // The battle moves on between the kept worlds; each is as large as a
    // world of the game gets.
    for (int f = 0; f <= kThirtyMinutes; f += kKeyframeInterval) {
        bench::DensestBattleFrame();
        if (store.Wants(f)) store.Capture(f, PlaybackMark{}, MusicMark{});
    }
    EXPECT_LE(store.PackedBytes(), kKeyframeBudget)
        << store.Count() << " keyframes, " << store.Interval() << " frames apart";
    // Still close enough together for a quick seek, and evenly spread.
    EXPECT_LE(store.Interval(), 4 * kKeyframeInterval);
    for (int f = 0; f <= kThirtyMinutes; f += store.Interval()) {
        const Keyframe* key = store.AtOrBefore(f);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->frame, f);
    }
    ResetWorld();
}

// An ordinary replay keeps its worlds five seconds apart.
TEST(Keyframes, AReplayThatFitsKeepsAWorldEveryFiveSeconds) {
    ResetWorld();
    KeyframeStore store;
    store.Plan(30 * 60 * 60);
    for (int f = 0; f <= 30 * 60 * 60; f += kKeyframeInterval) {
        if (store.Wants(f)) store.Capture(f, PlaybackMark{}, MusicMark{});
    }
    EXPECT_EQ(store.Interval(), kKeyframeInterval);
    EXPECT_EQ(store.Count(), static_cast<size_t>(30 * 60 * 60 / kKeyframeInterval + 1));
}

}  // namespace
}  // namespace vm::replay
