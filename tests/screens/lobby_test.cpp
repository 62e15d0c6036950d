// The online lobby: what it asks the program for, and what it refuses.
#include "screens/lobby.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "practice/practice.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

// The lobby's rows in cursor order, with kGameRow as 0 and kBackRow as 7.
enum Row { kGameRow, kDelayRow, kPortRow, kAddressRow, kPasteRow, kHostRow, kJoinRow, kBackRow };

// SetUp drains leftover typed text and any pending online request, so each test starts without
// either. The refusal test calls it again for every case.
class Lobby : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        g_practiceProgress = PracticeProgress{};
        plat::TakeTypedText();
        if (OnlineGameRequested()) TakeOnlineRequest();
        g_game.scene = SCENE_ONLINE_LOBBY;
    }
    void TearDown() override {
        if (OnlineGameRequested()) TakeOnlineRequest();
        ResetWorld();
    }
    void Frame(int ButtonMap::*entry = nullptr, int pad = 0) {
        if (entry != nullptr) SetHeld(pad, entry, 1);
        OnlineLobbyScene();
        ReleaseAllInput();
    }
    // Moves only downward. Reaching a row above the cursor, as at kGameRow after kHostRow, relies
    // on down wrapping from the last row to the first.
    void GoTo(int row) {
        while (g_lobby.cursor != row) Frame(&ButtonMap::down);
    }
    // Typing enters as frame input, a character a frame.
    void Type(const char* text) {
        // Each UpdateInput hands the scene one queued character. The loop runs once per byte from
        // strlen, so a multi-byte character such as é gets more than one frame.
        plat::headless::TypeText(text);
        for (size_t i = 0; i < std::strlen(text); ++i) {
            UpdateInput();
            OnlineLobbyScene();
        }
    }
};

TEST_F(Lobby, JoiningTakesTheTypedAddressAndTheDelay) {
    GoTo(kDelayRow);
    // Two rights raise the delay from its starting 2, the value seen in the hosting test, to 4.
    Frame(&ButtonMap::right);
    Frame(&ButtonMap::right);
    GoTo(kAddressRow);
    // Backspace mends a typo; spaces and other characters are not taken.
    Type("192.168.0.9:74600\b");
    Type(" é");
    EXPECT_STREQ(g_lobby.address, "192.168.0.9:7460");
    GoTo(kJoinRow);
    Frame(&ButtonMap::shot);
    ASSERT_TRUE(OnlineGameRequested());
    const OnlineRequest r = TakeOnlineRequest();
    EXPECT_FALSE(r.host);
    EXPECT_STREQ(r.address, "192.168.0.9:7460");
    EXPECT_EQ(r.delay, 4);
}

TEST_F(Lobby, AnAddressWithItsJoinCodeIsTakenAsPasted) {
    GoTo(kAddressRow);
    Type("198.51.100.7:7460/K4PZ7");
    GoTo(kJoinRow);
    Frame(&ButtonMap::shot);
    ASSERT_TRUE(OnlineGameRequested());
    EXPECT_STREQ(TakeOnlineRequest().address, "198.51.100.7:7460/K4PZ7");
}

TEST_F(Lobby, HostingOffersANewGameThenThePracticeStartsReached) {
    g_practiceProgress.stage[2] = true;
    GoTo(kHostRow);
    Frame(&ButtonMap::shot);
    ASSERT_TRUE(OnlineGameRequested());
    OnlineRequest r = TakeOnlineRequest();
    EXPECT_TRUE(r.host);
    EXPECT_EQ(r.port, kDefaultOnlinePort);
    EXPECT_EQ(r.practice, 0);  // a new game
    EXPECT_EQ(r.delay, 2);
    // Offered: stage 0's course and battle, then stage 2's course.
    GoTo(kGameRow);
    // The offered games are a new game, stage 0's course, stage 0's battle and stage 2's course.
    // Three rights land on stage 2's course, which the request reports as practice 1 and stage 2.
    for (int i = 0; i < 3; ++i) Frame(&ButtonMap::right);
    GoTo(kHostRow);
    Frame(&ButtonMap::shot);
    ASSERT_TRUE(OnlineGameRequested());
    r = TakeOnlineRequest();
    EXPECT_EQ(r.practice, 1);
    EXPECT_EQ(r.stage, 2);
}

TEST_F(Lobby, ABadPortOrAddressIsRefusedOnScreen) {
    struct Case {
        int field;
        const char* typed;
        int action;
    };
    // Four backspaces empty the port field of its default 7460 before the new digits are typed.
    const Case cases[] = {{kPortRow, "\b\b\b\b0", kHostRow},
                          {kPortRow, "\b\b\b\b70000", kHostRow},
                          {kAddressRow, "localhost", kJoinRow},
                          {kAddressRow, "host:0", kJoinRow},
                          {kAddressRow, ":7460", kJoinRow},
                          // A join code with a dash, too short, or missing after the '/'.
                          {kAddressRow, "host:7460/K4-Z7", kJoinRow},
                          {kAddressRow, "host:7460/K4P", kJoinRow},
                          {kAddressRow, "host:7460/", kJoinRow}};
    for (const Case& c : cases) {
        // The lobby is reset for each case; without this, typing would add to the previous case's
        // field.
        SetUp();
        GoTo(c.field);
        Type(c.typed);
        GoTo(c.action);
        Frame(&ButtonMap::shot);
        EXPECT_FALSE(OnlineGameRequested()) << c.typed;
        EXPECT_GT(g_lobby.errorFrames, 0) << c.typed;
    }
}

TEST_F(Lobby, ThePortTakesDigitsOnlyAndTheSecondPlayersKeysDoNotMoveTheCursor) {
    GoTo(kPortRow);
    // After the four backspaces, only the digits 7, 1 and 0 are kept.
    Type("\b\b\b\bab7:1-0");
    EXPECT_STREQ(g_lobby.port, "710");
    // I, J, K and L are letters of host names: the second pad moves nothing.
    Frame(&ButtonMap::down, 1);
    Frame(&ButtonMap::up, 1);
    EXPECT_EQ(g_lobby.cursor, kPortRow);
}

TEST_F(Lobby, PauseOrBackLeavesForTheSubMenu) {
    // Pause leaves from any row, and shot leaves from the back row. Neither one asks for a game.
    Frame(&ButtonMap::pause);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
    g_game.scene = SCENE_ONLINE_LOBBY;
    GoTo(kBackRow);
    Frame(&ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_EXTRAS_MENU);
    EXPECT_FALSE(OnlineGameRequested());
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The pad's paste item: the clipboard's text replaces the address, entering
// as typing over the next frames; the step itself never reads the clipboard.
TEST_F(Lobby, ThePasteItemTypesTheClipboardIntoTheAddress) {
    // The space and é in the clipboard text are dropped on entry, in the same way as typed
    // characters.
    ASSERT_TRUE(plat::SetClipboardText("203.0.113.7:7460/K4PZ é"));
    GoTo(kAddressRow);
    Type("old.example");
    GoTo(kPasteRow);
    Frame(&ButtonMap::shot);
    // The press clears the address at once, before any pasted character arrives.
    EXPECT_STREQ(g_lobby.address, "");
    // Changing the clipboard after the press shows which text is taken. The result matches this
    // text, not the earlier one.
    ASSERT_TRUE(plat::SetClipboardText("changed after the press"));
    Type("");
    for (int i = 0; i < 30; ++i) {
        UpdateInput();
        OnlineLobbyScene();
    }
    EXPECT_STREQ(g_lobby.address, "changedafterthepress") << "the clipboard is read when the paste enters";
    plat::SetClipboardText("");
}

TEST_F(Lobby, APasteAskedByAFrameRunAgainIsNotTaken) {
    ASSERT_TRUE(plat::SetClipboardText("192.0.2.1:7460"));
    GoTo(kPasteRow);
    {
        // A paste requested while the scope is active is dropped, so 20 input updates deliver no
        // character.
        ResimulationScope quiet;
        RequestPaste();
    }
    for (int i = 0; i < 20; ++i) {
        UpdateInput();
        EXPECT_EQ(TypedChar(), 0);
    }
    // Empties the clipboard, so its text does not reach other tests.
    plat::SetClipboardText("");
}

}  // namespace
}  // namespace vm
