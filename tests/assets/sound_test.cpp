// Sound effects: the volume curve, loading, and the once-a-frame request
// player against the headless kit's virtual clock.
#include "assets/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/world.h"
#include "fixture_files.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace vm {
namespace {

// Each row's values equal base × (step + 1)² / 25 rounded down, so step 4 gives the base itself;
// for base 255 at step 2 that is 255 × 9 / 25 = 91.8, expected as 91.
TEST(VolumeTest, StepsFollowTheSquareCurve) {
    struct Case {
        int base;
        int volumes[5];  // steps 0..4
    };
    const Case cases[] = {
        {255, {10, 40, 91, 163, 255}},
        {90, {3, 14, 32, 57, 90}},
        {128, {5, 20, 46, 81, 128}},
        {32, {1, 5, 11, 20, 32}},
    };
    for (const Case& c : cases) {
        for (int step = 0; step <= 4; ++step) {
            EXPECT_EQ(VolumeFor(step, c.base), c.volumes[step]) << "base " << c.base << " step " << step;
        }
    }
}

// Each pair is an effect id and the base volume that id's volume steps scale from.
TEST(VolumeTest, BaseVolumesOfTheTable) {
    const int cases[][2] = {{0, 90},  {1, 255},  {7, 128},  {8, 128},  {9, 128},  {17, 128}, {18, 128},
                            {19, 32}, {21, 128}, {23, 128}, {24, 128}, {12, 255}, {46, 255}};
    for (const auto& c : cases) EXPECT_EQ(SeBaseVolume(c[0]), c[1]) << "id " << c[0];
}

// Effects last 100 ms of the headless kit's virtual time; the restart test sleeps 60% of this
// twice, so 120 ms pass after the first start.
constexpr int kSeMs = 100;

// The 47 sound-effect files, each 100 ms long.
class SoundEffectTest : public ::testing::Test {
   protected:
    // The files are written once for the whole suite, and every test reloads its handles from them
    // in SetUp.
    static void SetUpTestSuite() {
        dat_ = new fixture::DatDir("assets_se");
        const char* names[] = {"baro_shot", "baro_t_shot", "ch_death",    "it1up",   "ch_pup", "baro_charge",
                               "e_death1",  "itpup",       "itsup",       "decide",  "b1s",    "b_death",
                               "b2nss",     "felu_charge", "felu_t_shot", "bdamage", "kabe",   "cursor",
                               "k_dam",     "paper",       "ch_pdown",    "b3nnl",   "goro",   "don",
                               "b1ks",      "b1yl",        "b2nsl",       "b3nns1",  "b3nns2", "b4nhu",
                               "b4nhl1",    "b4nhl2",      "b5hsb",       "b5hsh",   "b5hsk",  "b5hss1",
                               "b5hss2",    "b5hss3",      "b5hss4",      "b6mm",    "b6mmc",  "b6mrs",
                               "b6rt",      "b7kh",        "b7ks",        "b6rml"};
        for (const char* n : names) dat_->Sound(std::string("dat/se/") + n + ".wav", kSeMs);
    }
    static void TearDownTestSuite() {
        delete dat_;
        dat_ = nullptr;
    }
    // Effects are loaded from the fixture folder, and then the default content folder is restored
    // at once; a test that reloads must switch to the fixture folder again.
    void SetUp() override {
        dat_->Use();
        ResetSound();
        LoadSoundEffects();
        plat::SetDatDir(VALTMIRE_DAT);
    }
    // Stops anything still sounding so that no effect runs on into the next test's virtual clock.
    void TearDown() override { StopAllSe(); }

    // One frame's epilogue with the given requests.
    static std::vector<int> Frame(std::initializer_list<int> ids) {
        // Requests left from an earlier frame are cleared first; the result lists only the ids the
        // player actually started in this frame, read from lastPlayed.
        ClearSeRequests();
        for (int id : ids) RequestSe(id);
        PlayRequestedSe();
        return std::vector<int>(g_sound.lastPlayed, g_sound.lastPlayed + g_sound.lastPlayedCount);
    }
    // Counts starts on the id's handle in the headless kit, so a restart counts as a second play.
    static int Plays(int id) { return plat::headless::SoundPlayCount(g_sound.seHandle[id]); }
    static bool Sounding(int id) { return plat::CheckSoundMem(g_sound.seHandle[id]) == 1; }

    static fixture::DatDir* dat_;
};

fixture::DatDir* SoundEffectTest::dat_ = nullptr;

// Every id below kSeLoaded must hold its own live handle, and every slot from kSeLoaded up to
// kSeSlots must hold -1; the volume step starts at 1 after ResetSound.
TEST_F(SoundEffectTest, LoadsFortySevenDistinctHandlesAndLeavesTheRestEmpty) {
    EXPECT_EQ(g_sound.seVolumeStep, 1);
    std::vector<int> seen;
    for (int id = 0; id < kSeLoaded; ++id) {
        const int h = g_sound.seHandle[id];
        ASSERT_GE(h, 0) << "id " << id;
        EXPECT_TRUE(plat::headless::SoundLoaded(h)) << "id " << id;
        for (int other : seen) EXPECT_NE(h, other) << "id " << id << " shares a handle";
        seen.push_back(h);
    }
    for (int id = kSeLoaded; id < kSeSlots; ++id) EXPECT_EQ(g_sound.seHandle[id], -1) << "id " << id;
}

// Loading a second time must free the earlier handles, so the count of loaded sounds stays the
// same.
TEST_F(SoundEffectTest, LoadingAgainReleasesTheOldHandles) {
    const int before = plat::headless::LoadedSoundCount();
    dat_->Use();
    LoadSoundEffects();
    plat::SetDatDir(VALTMIRE_DAT);
    EXPECT_EQ(plat::headless::LoadedSoundCount(), before);
}

// Repeated requests for one id within a frame collapse into a single start.
TEST_F(SoundEffectTest, SeveralRequestsInAFramePlayOnce) {
    EXPECT_EQ(Frame({4, 4, 4}), std::vector<int>{4});
    EXPECT_EQ(Plays(4), 1);
    EXPECT_TRUE(Sounding(4));
}

// Case 8 is the only case that must not be restarted while it is still sounding.
TEST_F(SoundEffectTest, ASoundingEffectIsRestartedExceptTheSpeedItem) {
    struct Case {
        int id;
        bool restarts;
    };
    const Case cases[] = {{0, true}, {6, true}, {12, true}, {46, true}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        const int plays = Plays(c.id);
        EXPECT_EQ(Frame({c.id}), std::vector<int>{c.id});
        // 60 ms in, the 100 ms effect is still sounding, so the second frame meets a live sound.
        plat::Sleep(kSeMs * 6 / 10);
        ASSERT_TRUE(Sounding(c.id));
        const std::vector<int> started = Frame({c.id});
        EXPECT_EQ(started.empty(), !c.restarts);
        // A restart adds a second play; a skipped request adds nothing beyond the first play.
        EXPECT_EQ(Plays(c.id), plays + (c.restarts ? 2 : 1));
        // 120 ms after the first start: only a restarted sound is still on.
        plat::Sleep(kSeMs * 6 / 10);
        // At 120 ms a restarted sound is only 60 ms into its new play, while a sound that was not
        // restarted ended at 100 ms.
        EXPECT_EQ(Sounding(c.id), c.restarts);
        plat::Sleep(kSeMs);
        EXPECT_FALSE(Sounding(c.id));
    }
}

// After 120 ms the first play of id 8 has ended, so a new request starts it again.
TEST_F(SoundEffectTest, TheSpeedItemPlaysAgainOnceItHasEnded) {
    Frame({8});
    plat::Sleep(kSeMs + 20);
    ASSERT_FALSE(Sounding(8));
    EXPECT_EQ(Frame({8}), std::vector<int>{8});
    EXPECT_EQ(Plays(8), 2);
}

TEST_F(SoundEffectTest, TwoHandlesOfOneFileSoundSeparately) {
    EXPECT_EQ(Frame({6, 12}), (std::vector<int>{6, 12}));
    EXPECT_EQ(Plays(6), 1);
    EXPECT_EQ(Plays(12), 1);
}

// Id 3 ended before the empty frame, so any play here could only come from a request carried over.
TEST_F(SoundEffectTest, RequestsDoNotCarryOverToTheNextFrame) {
    Frame({3});
    plat::Sleep(kSeMs + 20);
    // The next frame requests nothing: the old request must not replay.
    EXPECT_TRUE(Frame({}).empty());
    EXPECT_EQ(Plays(3), 1);
    // A request cleared before the player runs is dropped.
    RequestSe(5);
    ClearSeRequests();
    PlayRequestedSe();
    EXPECT_EQ(g_sound.lastPlayedCount, 0);
    EXPECT_EQ(Plays(5), 0);
}

// Ids with no file hold -1, and -1 and kSeSlots are out of range; none of these may play anything,
// including handle 0.
TEST_F(SoundEffectTest, IdsWithoutAFileAreHarmless) {
    // Handle 0 is a real sound in the kit; an id without a file must not reach it.
    int plays[kSeLoaded];
    for (int id = 0; id < kSeLoaded; ++id) plays[id] = Plays(id);
    const int handleZeroPlays = plat::headless::SoundPlayCount(0);
    ClearSeRequests();
    for (int id = kSeLoaded; id < kSeSlots; ++id) RequestSe(id);
    RequestSe(-1);
    RequestSe(kSeSlots);
    PlayRequestedSe();
    EXPECT_EQ(g_sound.lastPlayedCount, 0);
    for (int id = 0; id < kSeLoaded; ++id) EXPECT_EQ(Plays(id), plays[id]) << "id " << id;
    EXPECT_EQ(plat::headless::SoundPlayCount(0), handleZeroPlays);
    StopAllSe();
}

// Only the file of id 9 exists, so reloading leaves id 0 empty and a request for id 0 is dropped.
// The sparse folder's destructor sets the default folder again.
TEST_F(SoundEffectTest, AMissingFileLeavesAnEmptyId) {
    fixture::DatDir sparse("assets_se_sparse");
    sparse.Sound("dat/se/decide.wav", kSeMs);
    sparse.Use();
    LoadSoundEffects();
    plat::SetDatDir(VALTMIRE_DAT);
    EXPECT_GE(g_sound.seHandle[9], 0);
    EXPECT_EQ(g_sound.seHandle[0], -1);
    EXPECT_EQ(Frame({0, 9}), std::vector<int>{9});
}

TEST_F(SoundEffectTest, StopAllSeSilencesEverything) {
    Frame({0, 1, 8, 46});
    StopAllSe();
    for (int id : {0, 1, 8, 46}) EXPECT_FALSE(Sounding(id)) << "id " << id;
}

// For example, step 0 with id 0, whose base is 90, gives 90 / 25 = 3.6, expected as 3; step 4
// gives the base unchanged.
TEST_F(SoundEffectTest, ApplySeVolumeUsesTheStepAndEachBase) {
    struct Case {
        int step;
        int id;
        int volume;
    };
    const Case cases[] = {{0, 0, 3},  {0, 1, 10},  {0, 8, 5},   {0, 19, 1},  {2, 0, 32},
                          {4, 0, 90}, {4, 9, 128}, {4, 19, 32}, {4, 46, 255}};
    for (const Case& c : cases) {
        g_sound.seVolumeStep = c.step;
        ApplySeVolume();
        EXPECT_EQ(plat::headless::SoundVolume(g_sound.seHandle[c.id]), c.volume)
            << "step " << c.step << " id " << c.id;
    }
}

// With the generated content in build/dat, every sound effect and every
// music piece the game asks for loads.
TEST(GeneratedSoundTest, EveryEffectAndPieceLoads) {
    // The test runs only when generated content with an se folder exists; otherwise it is skipped
    // instead of failing.
    if (!std::filesystem::exists(std::filesystem::path(VALTMIRE_DAT) / "se")) {
        GTEST_SKIP() << "no generated sounds in " << VALTMIRE_DAT;
    }
    plat::SetDatDir(VALTMIRE_DAT);
    ResetSound();
    LoadSoundEffects();
    for (int id = 0; id < kSeLoaded; ++id) EXPECT_GE(g_sound.seHandle[id], 0) << "sound effect " << id;
    StopAllSe();
    struct Piece {
        const char* name;
        int first;
        int last;
    };
    for (const Piece& p : {Piece{"ttl", 0, 0}, Piece{"adv", 0, 0}, Piece{"end", 0, 0}, Piece{"stg", 0, 6},
                           Piece{"boss", 0, 6}}) {
        for (int n = p.first; n <= p.last; ++n) {
            LoadMusic(p.name, n);
            EXPECT_GE(g_sound.bgmHandle, 0) << p.name << "_" << n;
        }
    }
    // The game-over scene from state 0 releases the last loaded piece, so no music handle stays
    // loaded after this test.
    g_musicState = 0;
    UpdateMusic(SCENE_GAME_OVER, 0);
}

}  // namespace
}  // namespace vm
