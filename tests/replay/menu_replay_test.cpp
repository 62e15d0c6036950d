// Games played from the menu in the window: recorded from their start to the
// return to the title, kept among the last games, kept for good on the
// question's "はい", and played back from the replay list frame for frame —
// or stopped with a message naming the frame once they no longer match.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/world.h"
#include "app/scene.h"
#include "boss/boss.h"
#include "harness/snapshot.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/session.h"
#include "replay/storage.h"
#include "replay/theatre.h"
#include "replay/theatre_controls.h"
#include "screens/records.h"
#include "screens/replay_screen.h"
#include "support/scratch_dat.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// What one step left behind; a replay that plays the recorded game gives the
// same sequence.
struct StepState {
    int scene, stageFrame, lifeState, bullets;
    double x, y;
    uint64_t rand;
    bool operator==(const StepState&) const = default;
};

StepState Capture() {
    const PlayerSnapshot p = SnapshotPlayer(0);
    return {g_game.scene, g_game.stageFrame,   p.lifeState, SnapshotPools().enemyBullets, p.x,
            p.y,          plat::GetRandState()};
}

// A new one-player game from the menu: the story skipped, a little flying and
// shooting, then pause and "タイトルへ戻る".
const std::map<int, std::vector<std::pair<int, bool>>>& GameScript() {
    static const auto* script = [] {
        auto* s = new std::map<int, std::vector<std::pair<int, bool>>>;
        auto tap = [&](int f, int key) {
            (*s)[f].push_back({key, true});
            (*s)[f + 1].push_back({key, false});
        };
        tap(10, plat::KEY_INPUT_Z);
        tap(90, plat::KEY_INPUT_Z);
        (*s)[400].push_back({plat::KEY_INPUT_LSHIFT, true});
        (*s)[430].push_back({plat::KEY_INPUT_LSHIFT, false});
        (*s)[440].push_back({plat::KEY_INPUT_UP, true});
        (*s)[470].push_back({plat::KEY_INPUT_UP, false});
        for (int f = 450; f < 1250; f += 6) tap(f, plat::KEY_INPUT_Z);
        tap(1300, plat::KEY_INPUT_ESCAPE);
        tap(1310, plat::KEY_INPUT_DOWN);
        tap(1320, plat::KEY_INPUT_Z);
        return s;
    }();
    return *script;
}

class MenuReplay : public ::testing::Test {
   protected:
    fs::path data_;
    void SetUp() override {
        const std::string dat = vmtest::MakeScratchDat("menureplay");
        data_ = fs::path(dat).parent_path() / "data";
        fs::remove_all(data_);
        plat::FileLayout layout;
        layout.datDir = dat;
        layout.dataDir = data_.string();
        plat::UseLayout(layout);
        plat::headless::ReleaseAll();
        ResetWorld();
        plat::SRand(5);
        ResetReplayScreen();
        replay::Reset();
        replay::EnableMenuRecording(true);
    }
    void TearDown() override {
        replay::EnableMenuRecording(false);
        replay::Reset();
        plat::headless::ReleaseAll();
        plat::SetDatDir(VALTMIRE_DAT);
    }

    // One pass of the frame loop's game part, as the loop runs it.
    void Step() {
        replay::BeforeStep();
        UpdateInput();
        StepScene();
        replay::AfterStep();
    }
    void Tap(int key) {
        plat::headless::SetKey(key, true);
        Step();
        plat::headless::SetKey(key, false);
        Step();
    }

    // Plays the scripted game until the keep question; returns the state
    // after each step of the recorded game (from its start).
    std::vector<StepState> PlayScriptedGame() {
        std::vector<StepState> steps;
        bool started = false;
        for (int f = 1; f <= 1400 && g_game.scene != SCENE_REPLAY_LIST; ++f) {
            const auto it = GameScript().find(f);
            if (it != GameScript().end()) {
                for (auto [key, down] : it->second) plat::headless::SetKey(key, down);
            }
            started = started || g_game.scene == SCENE_START_GAME;
            Step();
            if (started) steps.push_back(Capture());
        }
        plat::headless::ReleaseAll();
        return steps;
    }

    // Plays the scripted game, declines keeping it, and starts its playback
    // from the list (the playback's first frame is the next step).
    void StartPlaybackOfANewGame() {
        PlayScriptedGame();
        DeclineAndPlayFromTheList();
    }

    // At the keep question: "いいえ", then the newest replay from the list.
    void DeclineAndPlayFromTheList() {
        for (int n = 0; n < 25; ++n) Step();
        Tap(plat::KEY_INPUT_ESCAPE);  // "いいえ"

        g_game.scene = SCENE_REPLAY_LIST;
        Step();
        Tap(plat::KEY_INPUT_Z);
        ASSERT_TRUE(replay::PlayingBack());
    }

    // From the replay list: plays the newest replay until the list is back.
    std::vector<StepState> PlayNewestFromList() {
        g_game.scene = SCENE_REPLAY_LIST;
        Step();  // the list reads the folder
        plat::headless::SetKey(plat::KEY_INPUT_Z, true);
        std::vector<StepState> steps;
        Step();  // chooses: the game starts with the next step
        plat::headless::SetKey(plat::KEY_INPUT_Z, false);
        EXPECT_TRUE(replay::PlayingBack());
        for (int n = 0; n < 5000 && g_game.scene != SCENE_REPLAY_LIST; ++n) {
            Step();
            steps.push_back(Capture());
        }
        return steps;
    }

    bool Exists(const std::string& name) const { return fs::exists(data_ / name); }
};

TEST_F(MenuReplay, AGameIsKeptAndPlaysBackFrameForFrame) {
    const std::vector<StepState> played = PlayScriptedGame();
    // Back from the pause to the title: the question comes up first.
    ASSERT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    ASSERT_TRUE(Exists("replays/last_01.vrp"));
    replay::ReplayData kept;
    std::string error;
    ASSERT_TRUE(replay::ReadReplayFile((data_ / "replays/last_01.vrp").string(), kept, error)) << error;
    EXPECT_EQ(kept.start.kind, replay::StartKind::Menu);
    EXPECT_EQ(kept.start.playerCount, 1);
    EXPECT_EQ(kept.start.stageIndex, 0);
    EXPECT_EQ(kept.frames.size(), played.size());
    EXPECT_EQ(kept.checksums.size(), played.size() / 300);
    EXPECT_GT(kept.date, 0);

    // "はい" (the cursor starts on "いいえ"): kept for good, then the title.
    for (int n = 0; n < 25; ++n) Step();
    Tap(plat::KEY_INPUT_UP);
    Tap(plat::KEY_INPUT_Z);
    EXPECT_TRUE(Exists("replays/keep_001.vrp"));
    EXPECT_EQ(g_game.scene == SCENE_RESET_TO_TITLE || g_game.scene == SCENE_TITLE, true) << g_game.scene;

    std::vector<StepState> replayed = PlayNewestFromList();
    EXPECT_EQ(replay::MismatchFrame(), 0);
    EXPECT_EQ(ShownReplayMessage(), "");
    ASSERT_FALSE(replayed.empty());
    // The step that returns to the title is shown as the list again.
    replayed.pop_back();
    ASSERT_FALSE(played.empty());
    std::vector<StepState> expected(played.begin(), played.end() - 1);
    for (size_t i = 0; i < std::min(expected.size(), replayed.size()); ++i) {
        ASSERT_EQ(replayed[i], expected[i]) << "replay frame " << i + 1;
    }
    EXPECT_EQ(replayed.size(), expected.size());
    // Watching a replay keeps no new one.
    EXPECT_FALSE(Exists("replays/last_02.vrp"));
    EXPECT_FALSE(Exists("replays/keep_002.vrp"));
    EXPECT_FALSE(replay::PlayingBack());
}

// The choice the bosses of stages 4 and 5 share is kept from one battle to
// the next, so a game starts with whatever an earlier game left there: the
// replay's start must carry it, or a battle that reads it before drawing it
// anew plays differently.
TEST_F(MenuReplay, TheSharedBossChoiceAnEarlierGameLeftIsPartOfTheStart) {
    g_sharedVariant = 1;
    const std::vector<StepState> played = PlayScriptedGame();
    ASSERT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    replay::ReplayData kept;
    std::string error;
    ASSERT_TRUE(replay::ReadReplayFile((data_ / "replays/last_01.vrp").string(), kept, error)) << error;
    EXPECT_EQ(kept.start.sharedVariant, 1);
    for (int n = 0; n < 25; ++n) Step();
    Tap(plat::KEY_INPUT_ESCAPE);  // "いいえ"

    // Another game since drew 0; the replay plays its own game all the same.
    g_sharedVariant = 0;
    g_game.scene = SCENE_REPLAY_LIST;
    Step();
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    Step();
    plat::headless::SetKey(plat::KEY_INPUT_Z, false);
    ASSERT_TRUE(replay::PlayingBack());
    EXPECT_EQ(g_sharedVariant, 1);
    for (int n = 0; n < 5000 && g_game.scene != SCENE_REPLAY_LIST; ++n) Step();
    EXPECT_EQ(replay::MismatchFrame(), 0);
    EXPECT_EQ(ShownReplayMessage(), "");
    EXPECT_GT(played.size(), 300u);  // a checksum was compared on the way
}

TEST_F(MenuReplay, AReplayThatNoLongerMatchesStopsWithTheFrame) {
    PlayScriptedGame();
    ASSERT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    for (int n = 0; n < 25; ++n) Step();
    Tap(plat::KEY_INPUT_ESCAPE);  // "いいえ"
    EXPECT_FALSE(Exists("replays/keep_001.vrp"));

    // Down held for replay frames 450..479 (in the stage): the player ends up
    // elsewhere and the checksum after frame 600 is the first to differ.
    const std::string path = (data_ / "replays/last_01.vrp").string();
    replay::ReplayData data;
    std::string error;
    ASSERT_TRUE(replay::ReadReplayFile(path, data, error)) << error;
    ASSERT_GT(data.frames.size(), 900u);
    for (size_t f = 449; f < 479; ++f) data.frames[f] |= replay::InputWord{1} << 3;  // DOWN
    ASSERT_TRUE(plat::WriteWholeFileAtomic(path, replay::Encode(data)));

    PlayNewestFromList();
    EXPECT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    EXPECT_EQ(ShownReplayMessage(), "リプレイが一致しません（フレーム 600）");
    EXPECT_FALSE(replay::PlayingBack());
    // A key pressed as the message comes up leaves it to be read; a key
    // once it has been up a moment takes it away and shows the list.
    Tap(plat::KEY_INPUT_Z);
    EXPECT_NE(ShownReplayMessage(), "");
    for (int f = 0; f < 20; ++f) Step();
    Tap(plat::KEY_INPUT_Z);
    EXPECT_EQ(ShownReplayMessage(), "");
    EXPECT_EQ(g_game.scene, SCENE_REPLAY_LIST);
}

// The theatre over a game from the menu: wherever it goes, forward past
// anything kept, back through the kept worlds or a frame at a time, it shows
// the recorded game's frame.
TEST_F(MenuReplay, TheTheatreShowsTheRecordedFrameWhereverItGoes) {
    const std::vector<StepState> played = PlayScriptedGame();
    ASSERT_GT(played.size(), 1100u);
    DeclineAndPlayFromTheList();
    ASSERT_TRUE(replay::PlayingBack());

    replay::Theatre& theatre = replay::TheTheatre();
    const replay::TheatreSteps steps{[this] {
                                         Step();
                                         return true;
                                     },
                                     [this] { Step(); }};
    for (int n = 0; n < 10; ++n) theatre.RunPass(steps);
    EXPECT_EQ(replay::ShownReplayFrame(), 11);
    const int targets[] = {900, 301, 300, 299, 1000, 2, 650, 649, 648};
    for (const int target : targets) {
        theatre.GoTo(target, steps);
        ASSERT_EQ(replay::ShownReplayFrame(), target);
        EXPECT_EQ(Capture(), played[target - 1]) << "replay frame " << target;
    }
    theatre.StepBack();
    theatre.RunPass(steps);
    EXPECT_EQ(Capture(), played[646]);
    theatre.Resume();
    for (int n = 0; n < 100; ++n) theatre.RunPass(steps);
    EXPECT_EQ(Capture(), played[746]);
    EXPECT_EQ(replay::MismatchFrame(), 0);
}

// Taken over from the list: the players play on from the frame shown, the
// game writes no records, and at its end it is kept among the last games
// and offered to keep, its input the replay's up to the take-over.
TEST_F(MenuReplay, AGameTakenOverFromTheListIsRecordedOnAndOfferedToKeep) {
    PlayScriptedGame();
    replay::ReplayData original;
    std::string error;
    ASSERT_TRUE(replay::ReadReplayFile((data_ / "replays/last_01.vrp").string(), original, error)) << error;
    DeclineAndPlayFromTheList();
    ASSERT_TRUE(replay::PlayingBack());

    replay::Theatre& theatre = replay::TheTheatre();
    const replay::TheatreSteps steps{[this] {
                                         Step();
                                         return true;
                                     },
                                     [this] { Step(); }};
    while (replay::ShownReplayFrame() < 500) theatre.RunPass(steps);
    theatre.TakeOverNow();
    theatre.BeforePass(1000);
    ASSERT_TRUE(replay::TakenOver());
    EXPECT_TRUE(replay::PlayingBack());  // a replay's game: no records
    EXPECT_FALSE(replay::WatchingFromList());

    // Past the next checksum, then pause, "タイトルへ戻る".
    for (int n = 0; n < 150; ++n) Step();
    Tap(plat::KEY_INPUT_ESCAPE);
    for (int n = 0; n < 8; ++n) Step();
    Tap(plat::KEY_INPUT_DOWN);
    for (int n = 0; n < 8; ++n) Step();
    Tap(plat::KEY_INPUT_Z);
    for (int n = 0; n < 300 && g_game.scene != SCENE_REPLAY_LIST; ++n) Step();
    ASSERT_EQ(g_game.scene, SCENE_REPLAY_LIST);  // the keep question
    EXPECT_FALSE(replay::TakenOver());

    replay::ReplayData taken;
    ASSERT_TRUE(replay::ReadReplayFile((data_ / "replays/last_01.vrp").string(), taken, error)) << error;
    EXPECT_EQ(taken.start.kind, replay::StartKind::Menu);
    ASSERT_GT(taken.frames.size(), 550u);
    EXPECT_TRUE(std::equal(taken.frames.begin(), taken.frames.begin() + 500, original.frames.begin()));
    EXPECT_TRUE(Exists("replays/last_02.vrp"));  // the replay watched, one place down

    // It plays back like any game kept: the checksum after the take-over matches.
    ASSERT_GT(taken.checksums.size(), 1u);
    for (int n = 0; n < 25; ++n) Step();
    Tap(plat::KEY_INPUT_ESCAPE);  // "いいえ"
    PlayNewestFromList();
    EXPECT_EQ(replay::MismatchFrame(), 0);
    EXPECT_EQ(ShownReplayMessage(), "");
}

// The theatre's keys in the window: a press acts once, the speeds stop at
// ×¼ and ×8, a seek moves five seconds, and the take-over key hands over.
TEST_F(MenuReplay, TheTheatresKeysPauseChangeTheSpeedSeekAndTakeOver) {
    StartPlaybackOfANewGame();
    ASSERT_TRUE(replay::PlayingBack());
    replay::Theatre& theatre = replay::TheTheatre();
    const replay::TheatreSteps steps{[this] {
                                         Step();
                                         return true;
                                     },
                                     [this] { Step(); }};
    auto press = [&](int action, int times = 1) {
        for (int n = 0; n < times; ++n) {
            plat::headless::SetKey(replay::TheatreKey(action), true);
            replay::ReadTheatreControls(theatre);
            plat::headless::SetKey(replay::TheatreKey(action), false);
            replay::ReadTheatreControls(theatre);
        }
    };
    for (int n = 0; n < 20; ++n) theatre.RunPass(steps);
    const int before = replay::ShownReplayFrame();

    press(replay::kTheatrePause);
    for (int n = 0; n < 5; ++n) theatre.RunPass(steps);
    EXPECT_TRUE(theatre.Paused());
    EXPECT_EQ(replay::ShownReplayFrame(), before);
    press(replay::kTheatrePause);
    EXPECT_FALSE(theatre.Paused());

    press(replay::kTheatreFaster, 7);
    EXPECT_EQ(theatre.SpeedQuarters(), 32);  // ×8 at most
    theatre.RunPass(steps);
    EXPECT_EQ(replay::ShownReplayFrame(), before + 8);
    press(replay::kTheatreSlower, 9);
    EXPECT_EQ(theatre.SpeedQuarters(), 1);  // ×¼ at least
    press(replay::kTheatreFaster, 2);
    EXPECT_EQ(theatre.SpeedQuarters(), replay::kNormalSpeed);

    press(replay::kTheatreForward5);
    theatre.RunPass(steps);
    EXPECT_EQ(replay::ShownReplayFrame(), before + 8 + replay::kShortSeek);
    press(replay::kTheatreBack5);
    theatre.RunPass(steps);
    EXPECT_EQ(replay::ShownReplayFrame(), before + 8);

    press(replay::kTheatreTakeOver);
    theatre.BeforePass(1000);
    EXPECT_TRUE(replay::TakenOver());
}

TEST_F(MenuReplay, SkipRunsFourFramesAShownFrameAndPauseLeavesToTheList) {
    StartPlaybackOfANewGame();
    EXPECT_TRUE(replay::WatchingFromList());  // the playfield shows "REPLAY"
    EXPECT_EQ(replay::StepsThisPass(), 1);
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, true);
    Step();
    EXPECT_EQ(replay::StepsThisPass(), 4);
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, false);
    Step();
    EXPECT_EQ(replay::StepsThisPass(), 1);
    // The live keys steer only the playback: the replayed game saw none of them.
    for (int n = 0; n < 100; ++n) Step();
    EXPECT_TRUE(replay::PlayingBack());
    EXPECT_EQ(replay::MismatchFrame(), 0);

    Tap(plat::KEY_INPUT_ESCAPE);
    EXPECT_FALSE(replay::PlayingBack());
    EXPECT_FALSE(replay::WatchingFromList());
    EXPECT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    EXPECT_EQ(ShownReplayMessage(), "");
    // Out of the list with the pause key: the sub-menu (once the list has
    // settled after the playback).
    for (int n = 0; n < 10; ++n) Step();
    Tap(plat::KEY_INPUT_ESCAPE);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
}

TEST_F(MenuReplay, FastForwardHeldToTheEndOfAPlaybackStaysOnTheList) {
    StartPlaybackOfANewGame();
    // Skip (Left Shift) held through the end: once live input is back it
    // reads as freshly pressed, which must not also leave the list.
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, true);
    for (int n = 0; n < 2000 && replay::PlayingBack(); ++n) Step();
    ASSERT_FALSE(replay::PlayingBack());
    for (int n = 0; n < 5; ++n) Step();
    EXPECT_EQ(g_game.scene, SCENE_REPLAY_LIST);
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, false);
    for (int n = 0; n < 10; ++n) Step();
    EXPECT_EQ(g_game.scene, SCENE_REPLAY_LIST);
}

TEST_F(MenuReplay, AReplayBeingWatchedWritesNoRecords) {
    replay::ReplayData d;
    d.gameVersion = replay::GameVersion();
    replay::BeginPlayback(d, /*stopAtEnd=*/true);
    const std::string sp = plat::CurrentLayout().datDir + "/control/sp.cnt";
    const std::string extra = plat::CurrentLayout().datDir + "/control/extra.cnt";
    std::string spBefore, extraBefore, spAfter, extraAfter;
    ASSERT_TRUE(plat::ReadWholeFile(sp, spBefore));
    ASSERT_TRUE(plat::ReadWholeFile(extra, extraBefore));
    g_game.clearFlags[CLEAR_S] = 1;
    g_game.extraUnlocked = 1;
    WriteClearFlags();
    WriteExtraUnlock();
    ASSERT_TRUE(plat::ReadWholeFile(sp, spAfter));
    ASSERT_TRUE(plat::ReadWholeFile(extra, extraAfter));
    EXPECT_EQ(spAfter, spBefore);
    EXPECT_EQ(extraAfter, extraBefore);
    // Once it is over the game writes them again.
    replay::Reset();
    WriteClearFlags();
    ASSERT_TRUE(plat::ReadWholeFile(sp, spAfter));
    EXPECT_NE(spAfter, spBefore);
}

TEST_F(MenuReplay, TheLastTwentyGamesRotateNewestFirst) {
    replay::ReplayData d;
    d.gameVersion = replay::GameVersion();
    d.start.kind = replay::StartKind::Menu;
    for (int n = 1; n <= 22; ++n) {
        d.date = 1000 + n;
        ASSERT_TRUE(replay::KeepAsLast(d));
    }
    EXPECT_FALSE(Exists("replays/last_21.vrp"));
    const std::vector<replay::ListedReplay> list = replay::ListReplays();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().data.date, 1022);
    EXPECT_EQ(list.back().data.date, 1003);
}


// A game kept for good is also the newest of the last games: the list shows
// it once, marked kept, beside the games that were not kept.
TEST_F(MenuReplay, AKeptGameIsListedOnceAsKept) {
    replay::ReplayData d;
    d.gameVersion = replay::GameVersion();
    d.start.kind = replay::StartKind::Menu;
    d.date = 2000;
    ASSERT_TRUE(replay::KeepAsLast(d));
    d.date = 2001;
    ASSERT_TRUE(replay::KeepAsLast(d));
    ASSERT_TRUE(replay::KeepForGood(d));
    const std::vector<replay::ListedReplay> list = replay::ListReplays();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].data.date, 2001);
    EXPECT_TRUE(list[0].kept);
    EXPECT_EQ(list[1].data.date, 2000);
    EXPECT_FALSE(list[1].kept);
}

}  // namespace
}  // namespace vm
