// What the online lobby remembers: lobby.cfg, its damage, and the lobby
// showing it again.
#include "screens/lobby_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assist/assist.h"
#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "practice/practice.h"
#include "screens/lobby.h"
#include "support/frame_input.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

constexpr const char* kLobbyFile = "config/lobby.cfg";

LobbySettings Remembered() {
    LobbySettings s;
    s.delay = 5;
    s.practice = 2;
    s.stage = 3;
    s.port = 17460;
    s.hosts = {{"friend.example:7460/K4PZ", 1765741234}, {"198.51.100.7:7461", 1700000000}};
    return s;
}

TEST(LobbyFile, ReadsWhatItWrote) {
    for (const LobbySettings& s : {LobbySettings{}, Remembered()}) {
        LobbySettings read;
        EXPECT_TRUE(ParseLobbySettings(FormatLobbySettings(s), read)) << FormatLobbySettings(s);
        EXPECT_TRUE(read == s) << FormatLobbySettings(s);
    }
}

// A damaged line loses only its own value; the rest of the file stands.
TEST(LobbyFile, ADamagedLineKeepsItsDefaultAndNothingElseIsLost) {
    const std::string good = FormatLobbySettings(Remembered());
    struct Case {
        const char* what;
        std::string added;
    };
    const Case cases[] = {
        {"a delay out of range", "delay=9\n"},
        {"a port of 0", "port=0\n"},
        {"a number with junk", "port=7460x\n"},
        {"an unknown choice", "play=extra:1\n"},
        {"a stage out of range", "play=stage:7\n"},
        {"a host without a date", "host=203.0.113.9:7460\n"},
        {"a host with a space in it", "host=a b 12\n"},
        {"a sixth host", "host=h3:1 1\nhost=h4:1 1\nhost=h5:1 1\nhost=h6:1 1\n"},
        {"the same host twice", "host=198.51.100.7:7461 5\n"},
        {"an unknown name", "colour=red\n"},
        {"a line without =", "delay 2\n"},
        {"bytes that are no text", std::string("\0\xff=\n\xe3\x81", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbySettings read;
        EXPECT_FALSE(ParseLobbySettings(good + c.added, read));
        LobbySettings expected = Remembered();
        if (std::string(c.what) == "a sixth host") {
            expected.hosts.push_back({"h3:1", 1});
            expected.hosts.push_back({"h4:1", 1});
            expected.hosts.push_back({"h5:1", 1});
        }
        EXPECT_TRUE(read == expected) << FormatLobbySettings(read);
    }
    LobbySettings read;
    EXPECT_FALSE(ParseLobbySettings("delay=-1\nport=99999\nplay=boss\nhost=\n", read));
    EXPECT_TRUE(read == LobbySettings{}) << "all damaged: the defaults";
}

TEST(LobbyFile, TheHostsJoinedAreNewestFirstOnceAndAtMostFive) {
    LobbySettings s;
    for (int i = 1; i <= 6; ++i) NoteJoinedHost(s, "h" + std::to_string(i) + ":1", i);
    NoteJoinedHost(s, "h4:1", 10);
    NoteJoinedHost(s, "bad address with spaces", 11);
    ASSERT_EQ(s.hosts.size(), 5u);
    const char* order[] = {"h4:1", "h6:1", "h5:1", "h3:1", "h2:1"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.hosts[i].address, order[i]);
    EXPECT_EQ(s.hosts[0].when, 10);
}

// A damaged file is kept aside for a look; the other settings files are
// not touched, and the next save writes a sound file.
TEST(LobbyFile, ADamagedFileIsKeptAsideAndTheOtherSettingsStay) {
    vmtest::TempDatDir dat;
    KeepPlayerFiles(true);
    const std::string keys = "1p.shot=V\n";
    dat.Write("config/keys.cfg", keys);
    dat.Write(kLobbyFile, "delay=3\nport=banana\n");
    const LobbySettings read = LoadLobbySettings();
    EXPECT_EQ(read.delay, 3);
    EXPECT_EQ(read.port, 7460);
    EXPECT_FALSE(dat.Exists(kLobbyFile));
    EXPECT_EQ(dat.Read("config/lobby.cfg.bad"), "delay=3\nport=banana\n");
    EXPECT_EQ(dat.Read("config/keys.cfg"), keys);
    ASSERT_TRUE(SaveLobbySettings(read));
    LobbySettings again;
    EXPECT_TRUE(ParseLobbySettings(dat.Read(kLobbyFile), again));
    EXPECT_TRUE(LoadLobbySettings() == read);
    KeepPlayerFiles(false);
}

class LobbyMemory : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        g_practiceProgress = PracticeProgress{};
        KeepPlayerFiles(true);
        g_game.scene = SCENE_ONLINE_LOBBY;
    }
    void TearDown() override {
        KeepPlayerFiles(false);
        if (OnlineGameRequested()) TakeOnlineRequest();
        ResetWorld();
    }
    void Frame(int ButtonMap::*entry = nullptr) {
        if (entry != nullptr) testing::SetHeld(0, entry, 1);
        OnlineLobbyScene();
        testing::ReleaseAllInput();
    }
    vmtest::TempDatDir dat_;
};

TEST_F(LobbyMemory, TheLobbyOpensWithWhatItRemembers) {
    g_practiceProgress.boss[3] = true;
    dat_.Write(kLobbyFile, FormatLobbySettings(Remembered()));
    Frame();
    EXPECT_EQ(g_lobby.delay, 5);
    EXPECT_STREQ(g_lobby.port, "17460");
    EXPECT_STREQ(g_lobby.address, "friend.example:7460/K4PZ") << "the newest host joined";
    // Left and right on the address bring the other hosts joined.
    while (g_lobby.cursor != 3) Frame(&ButtonMap::down);
    Frame(&ButtonMap::right);
    EXPECT_STREQ(g_lobby.address, "198.51.100.7:7461");
    Frame(&ButtonMap::right);
    EXPECT_STREQ(g_lobby.address, "friend.example:7460/K4PZ");
    // The boss practice of stage 3 is still offered: hosting plays it again.
    while (g_lobby.cursor != 5) Frame(&ButtonMap::down);
    Frame(&ButtonMap::shot);
    ASSERT_TRUE(OnlineGameRequested());
    const OnlineRequest r = TakeOnlineRequest();
    EXPECT_EQ(r.practice, 2);
    EXPECT_EQ(r.stage, 3);
    EXPECT_EQ(r.port, 17460);
    EXPECT_EQ(r.delay, 5);
}

// After a game, a cancel or an error: the lobby as it was left, typing and all.
TEST_F(LobbyMemory, BackFromAnOnlineGameTheLobbyKeepsWhatWasTyped) {
    Frame();
    g_lobby.cursor = 3;
    std::strcpy(g_lobby.address, "typed.but.not:1");
    const LobbyScreen kept = g_lobby;
    LobbySettings joined;
    NoteJoinedHost(joined, "203.0.113.5:7460", 42);
    ASSERT_TRUE(SaveLobbySettings(joined));
    ResetWorld();
    ReturnToLobby(kept);
    EXPECT_EQ(g_game.scene, SCENE_ONLINE_LOBBY);
    EXPECT_STREQ(g_lobby.address, "typed.but.not:1");
    EXPECT_EQ(g_lobby.cursor, 3);
    ASSERT_EQ(g_lobby.recentCount, 1);
    EXPECT_STREQ(g_lobby.recent[0], "203.0.113.5:7460");
}

// The button that answered the question after the game may still be down
// when the lobby is back: it does not press the row under the cursor.
TEST_F(LobbyMemory, ThePressThatLeftTheGameDoesNotHostAgain) {
    Frame();
    while (g_lobby.cursor != 5) Frame(&ButtonMap::down);
    const LobbyScreen kept = g_lobby;
    ResetWorld();
    ReturnToLobby(kept);
    Frame(&ButtonMap::shot);
    EXPECT_FALSE(OnlineGameRequested());
    for (int f = 0; f < 10; ++f) Frame();
    Frame(&ButtonMap::shot);
    EXPECT_TRUE(OnlineGameRequested()) << "a fresh press hosts";
}

}  // namespace
}  // namespace vm
