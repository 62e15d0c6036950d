// Hold counters, the keyboard merge and the button-index check.
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace vm {
namespace {

constexpr const char* kBadIndexText = "CheckStatePadに渡した値が不正です\n";

class InputTest : public testing::Test {
   protected:
    void SetUp() override {
        plat::headless::ReleaseAll();
        plat::headless::SetPadConnected(0, false);
        plat::headless::SetPadConnected(1, false);
        ResetWorld();
    }
    void TearDown() override {
        plat::headless::ReleaseAll();
        ResetWorld();
    }
    // The input steps of one frame.
    static void Frame() {
        UpdateInput();
    }
};

TEST_F(InputTest, HeldKeyCountsFramesAndReleaseResets) {
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    for (int expected = 1; expected <= 4; ++expected) {
        Frame();
        EXPECT_EQ(PadShot(0), expected);
    }
    plat::headless::SetKey(plat::KEY_INPUT_Z, false);
    Frame();
    EXPECT_EQ(PadShot(0), 0);
}

TEST_F(InputTest, PadButtonHeldLongerKeepsItsCountWhenTheKeyJoins) {
    plat::headless::SetPadConnected(0, true);
    plat::headless::SetPadBit(0, 4, true);  // button 1
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(PadShot(0), 10);
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    Frame();
    EXPECT_EQ(PadShot(0), 11);
    Frame();
    EXPECT_EQ(PadShot(0), 12);
    // The pad released, the key's own count shows through.
    plat::headless::SetPadBit(0, 4, false);
    Frame();
    EXPECT_EQ(PadShot(0), 3);
}

// Every key reaches exactly its own player's entry, with no pad connected.
TEST_F(InputTest, KeyboardDrivesEachPlayersEntries) {
    struct Case {
        int pad;
        int key;
        int ButtonMap::*entry;
    };
    const Case cases[] = {
        {0, plat::KEY_INPUT_LEFT, &ButtonMap::left},    {0, plat::KEY_INPUT_UP, &ButtonMap::up},
        {0, plat::KEY_INPUT_RIGHT, &ButtonMap::right},  {0, plat::KEY_INPUT_DOWN, &ButtonMap::down},
        {0, plat::KEY_INPUT_Z, &ButtonMap::shot},       {0, plat::KEY_INPUT_LSHIFT, &ButtonMap::skip},
        {0, plat::KEY_INPUT_ESCAPE, &ButtonMap::pause}, {0, plat::KEY_INPUT_X, &ButtonMap::extraB},
        {1, plat::KEY_INPUT_J, &ButtonMap::left},       {1, plat::KEY_INPUT_I, &ButtonMap::up},
        {1, plat::KEY_INPUT_L, &ButtonMap::right},      {1, plat::KEY_INPUT_K, &ButtonMap::down},
        {1, plat::KEY_INPUT_S, &ButtonMap::shot},       {1, plat::KEY_INPUT_A, &ButtonMap::skip},
        {1, plat::KEY_INPUT_Q, &ButtonMap::pause},      {1, plat::KEY_INPUT_D, &ButtonMap::extraB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pad " + std::to_string(c.pad) + " key " + std::to_string(c.key));
        plat::headless::SetKey(c.key, true);
        Frame();
        Frame();
        EXPECT_EQ(CheckStatePad(c.pad, g_buttonMap[c.pad].*c.entry), 2);
        for (int b = 0; b < 16; ++b) {
            if (b != g_buttonMap[c.pad].*c.entry) {
                EXPECT_EQ(g_input.padCounter[c.pad][b], 0) << "bit " << b;
            }
            EXPECT_EQ(g_input.padCounter[1 - c.pad][b], 0) << "other pad, bit " << b;
        }
        plat::headless::SetKey(c.key, false);
        Frame();
    }
}

// Entries sharing one index: the counter is the largest of the pad bit and
// every key merged into it.
TEST_F(InputTest, SharedIndexTakesTheLongestHold) {
    g_buttonMap[0].skip = g_buttonMap[0].shot;  // as a damaged or swapped configuration can leave it
    plat::headless::SetPadConnected(0, true);
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, true);
    for (int i = 0; i < 3; ++i) Frame();
    plat::headless::SetPadBit(0, 4, true);
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    Frame();
    EXPECT_EQ(PadShot(0), 4);  // Shift's count, not Z's or the pad's 1
    // The pad bit, still held, counts on from the merged value.
    plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, false);
    Frame();
    EXPECT_EQ(PadShot(0), 5);
}

TEST_F(InputTest, SpaceAndWFireAndFollowTheConfiguredShot) {
    EXPECT_EQ(g_buttonMap[0].extraA, kNoButton);
    EXPECT_EQ(g_buttonMap[1].extraA, kNoButton);
    g_buttonMap[1].shot = 9;  // button 6, as the configuration screen can set it
    plat::headless::SetKey(plat::KEY_INPUT_SPACE, true);
    plat::headless::SetKey(plat::KEY_INPUT_W, true);
    Frame();
    EXPECT_EQ(PadShot(0), 1);
    EXPECT_EQ(CheckStatePad(1, 9), 1);
    EXPECT_EQ(CheckStatePad(1, kDefaultShotButton), 0);
    for (int pad = 0; pad < 2; ++pad) {
        EXPECT_EQ(CheckStatePad(pad, g_buttonMap[pad].down), 0) << "pad " << pad << " steers down";
    }
}

TEST_F(InputTest, InvalidQueryPrintsTheTextAndReadsNotPressed) {
    plat::headless::SetKey(plat::KEY_INPUT_DOWN, true);  // something held at index 0
    Frame();
    const struct {
        int pad;
        int button;
    } cases[] = {{0, 16}, {0, -1}, {1, 16}, {1, -1}, {0, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pad) + "/" + std::to_string(c.button));
        const size_t before = plat::DebugTextLog().size();
        EXPECT_EQ(CheckStatePad(c.pad, c.button), -1);
        ASSERT_EQ(plat::DebugTextLog().size(), before + 1);
        EXPECT_EQ(plat::DebugTextLog().back(), kBadIndexText);
    }
    const size_t before = plat::DebugTextLog().size();
    EXPECT_EQ(CheckStatePad(0, 15), 0);
    EXPECT_EQ(plat::DebugTextLog().size(), before);
}

// A map entry outside 0..15 (from a damaged configuration file) merges its
// key nowhere instead of writing past the counters.
TEST_F(InputTest, OutOfRangeMapEntryMergesNowhere) {
    g_buttonMap[0].shot = 99;
    g_buttonMap[1].shot = -5;
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    plat::headless::SetKey(plat::KEY_INPUT_S, true);
    Frame();
    for (int pad = 0; pad < 2; ++pad) {
        for (int b = 0; b < 16; ++b) EXPECT_EQ(g_input.padCounter[pad][b], 0) << pad << "/" << b;
    }
    EXPECT_EQ(PadShot(0), -1);
}


// A held rapid-fire key is its player's shot key pressed on every other
// frame, from the first frame held; letting go ends it, and holding again
// starts with a press.
TEST_F(InputTest, RapidFireKeyPressesTheShotEveryOtherFrame) {
    ResetInput();
    g_game.scene = SCENE_STAGE;
    const struct {
        int pad;
        int key;
    } cases[] = {{0, plat::KEY_INPUT_C}, {1, plat::KEY_INPUT_F}};
    for (const auto& c : cases) {
        SCOPED_TRACE("pad " + std::to_string(c.pad));
        plat::headless::SetKey(c.key, true);
        for (int f = 1; f <= 6; ++f) {
            Frame();
            EXPECT_EQ(PadShot(c.pad), f % 2) << "frame " << f;
            EXPECT_EQ(PadShot(1 - c.pad), 0) << "the other player, frame " << f;
        }
        plat::headless::SetKey(c.key, false);
        Frame();
        EXPECT_EQ(PadShot(c.pad), 0);
        plat::headless::SetKey(c.key, true);
        Frame();
        EXPECT_EQ(PadShot(c.pad), 1) << "held again";
        plat::headless::SetKey(c.key, false);
        Frame();
    }
}

// The rapid-fire pad button does the same through the shot key; its own bit
// never reaches the game. With no button chosen, that bit is an ordinary one.
TEST_F(InputTest, RapidFirePadButtonPressesTheShotAndHidesItself) {
    ResetInput();
    g_game.scene = SCENE_STAGE;
    plat::headless::SetPadConnected(1, true);
    SetRapidFireButton(1, 8);  // button 5
    plat::headless::SetPadBit(1, 8, true);
    for (int f = 1; f <= 4; ++f) {
        Frame();
        EXPECT_EQ(CheckStatePad(1, g_buttonMap[1].shot), f % 2) << "frame " << f;
        EXPECT_EQ(CheckStatePad(1, 8), 0) << "frame " << f;
    }
    SetRapidFireButton(1, kNoButton);
    Frame();
    EXPECT_EQ(CheckStatePad(1, g_buttonMap[1].shot), 0);
    EXPECT_EQ(CheckStatePad(1, 8), 1);
    SetRapidFireButton(1, kDefaultRapidFireButton);
}

// The replay recorder, behind the tap, sees the shot key's presses.
TEST_F(InputTest, TheTapSeesTheRapidFireShots) {
    struct Watcher : InputTap {
        std::string shots;
        void Keyboard(char (&keys)[256]) override { shots += keys[plat::KEY_INPUT_Z] != 0 ? '1' : '0'; }
        int Pad(int, int state) override { return state; }
    } watcher;
    ResetInput();
    g_game.scene = SCENE_BOSS;
    SetInputTap(&watcher);
    plat::headless::SetKey(plat::KEY_INPUT_C, true);
    for (int f = 0; f < 5; ++f) Frame();
    SetInputTap(nullptr);
    EXPECT_EQ(watcher.shots, "10101");
}

// Typing reaches the game as frame input, one character a frame and only in
// the lobby, through the tap like keys and pads.
TEST_F(InputTest, TypingEntersAsFrameInputACharacterAFrameInTheLobbyOnly) {
    struct Watcher : InputTap {
        std::string seen;
        void Keyboard(char (&)[256]) override {}
        int Pad(int, int state) override { return state; }
        char Typed(char typed) override {
            if (typed != 0) seen += typed;
            return typed == 'x' ? 'y' : typed;
        }
    } watcher;
    ResetInput();
    g_game.scene = SCENE_TITLE;
    plat::headless::TypeText("dropped");
    Frame();
    EXPECT_EQ(TypedChar(), 0) << "typing outside the lobby is dropped";
    g_game.scene = SCENE_ONLINE_LOBBY;
    plat::headless::TypeText("aÃ©	b");
    plat::headless::TypeText("x");
    SetInputTap(&watcher);
    std::string reached;
    for (int f = 0; f < 8; ++f) {
        Frame();
        reached += TypedChar() != 0 ? TypedChar() : '.';
    }
    SetInputTap(nullptr);
    EXPECT_EQ(reached, "aby....") << "printable ASCII and Backspace, as the tap hands them on";
    EXPECT_EQ(watcher.seen, "abx");
    // Leaving the lobby forgets what had not entered yet.
    plat::headless::TypeText("later");
    Frame();
    g_game.scene = SCENE_TITLE;
    Frame();
    g_game.scene = SCENE_ONLINE_LOBBY;
    Frame();
    EXPECT_EQ(TypedChar(), 0);
}

// On the configuration screen the pads are read as they are, so that its
// rows can take any button, the rapid-fire one too.
TEST_F(InputTest, NoRapidFireOnTheConfigurationScreen) {
    ResetInput();
    g_game.scene = SCENE_CONFIG;
    plat::headless::SetPadConnected(0, true);
    plat::headless::SetPadBit(0, kDefaultRapidFireButton, true);
    plat::headless::SetKey(plat::KEY_INPUT_C, true);
    Frame();
    Frame();
    EXPECT_EQ(CheckStatePad(0, kDefaultRapidFireButton), 2);
    EXPECT_EQ(PadShot(0), 0);
}

// Rapid fire fires in play only. On every other screen a held key answers
// nothing: no shot press reaches a question, a menu, a story page or a
// message, however long it is held, and its pad button stays hidden.
TEST_F(InputTest, RapidFireFiresInPlayOnly) {
    const struct {
        int scene;
        bool fires;
    } cases[] = {
        {SCENE_STAGE, true},           {SCENE_BOSS, true},           {SCENE_TITLE, false},
        {SCENE_MENU, false},           {SCENE_STORY_1, false},       {SCENE_STORY_4, false},
        {SCENE_PAUSE_STAGE, false},    {SCENE_PAUSE_BOSS, false},    {SCENE_CONTINUE_STAGE, false},
        {SCENE_CONTINUE_BOSS, false},  {SCENE_GAME_OVER, false},     {SCENE_RESULT, false},
        {SCENE_RECORDS, false},        {SCENE_EXTRAS_MENU, false},   {SCENE_PRACTICE_MENU, false},
        {SCENE_REPLAY_LIST, false},    {SCENE_ASSIST_OPTIONS, false}, {SCENE_ONLINE_LOBBY, false},
        {SCENE_STAGE_LOAD, false},
    };
    plat::headless::SetPadConnected(1, true);
    for (const auto& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ResetInput();
        g_game.scene = c.scene;
        plat::headless::SetKey(plat::KEY_INPUT_C, true);
        plat::headless::SetPadBit(1, kDefaultRapidFireButton, true);
        std::string first;
        std::string second;
        for (int f = 0; f < 6; ++f) {
            Frame();
            first += PadShot(0) == 1 ? '1' : '0';
            second += PadShot(1) == 1 ? '1' : '0';
            EXPECT_EQ(CheckStatePad(1, kDefaultRapidFireButton), 0);
        }
        EXPECT_EQ(first, c.fires ? "101010" : "000000");
        EXPECT_EQ(second, c.fires ? "101010" : "000000");
        plat::headless::ReleaseAll();
    }
}

// Play that ends under a held rapid-fire key (the player dies, the continue
// question comes up) ends its presses with it: the question never sees a
// press, and play that comes back under the same key fires at once.
TEST_F(InputTest, HeldRapidFireStopsWhenPlayStopsAndFiresAgainWhenItComesBack) {
    ResetInput();
    g_game.scene = SCENE_STAGE;
    plat::headless::SetKey(plat::KEY_INPUT_C, true);
    Frame();
    ASSERT_EQ(PadShot(0), 1);  // the last frame of play pressed shot
    g_game.scene = SCENE_CONTINUE_STAGE;
    for (int f = 0; f < 80; ++f) {
        Frame();
        ASSERT_NE(PadShot(0), 1) << "question frame " << f;
    }
    g_game.scene = SCENE_STAGE;
    Frame();
    EXPECT_EQ(PadShot(0), 1);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// Online play: the first player's keys and the first pad, as this machine
// maps that pad, become pad bits of the game's map for the local player.
TEST(OnlineInputWord, TheFirstPlayersKeysAndPadBecomeTheGamesBits) {
    ButtonMap machine = kDefaultButtonMap;  // this machine's first pad: shot on bit 12, pause on bit 15
    machine.shot = 12;
    machine.pause = 15;
    ButtonMap game = kDefaultButtonMap;
    game.skip = 7;  // a game map unlike the machine's
    struct Case {
        const char* name;
        std::vector<int> keys;
        int pad0;
        int pad1;
        uint16_t word;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0, 0, 0},
        {"arrows", {plat::KEY_INPUT_LEFT, plat::KEY_INPUT_UP}, 0, 0,
         static_cast<uint16_t>(1 << game.left | 1 << game.up)},
        {"Z and Space fire", {plat::KEY_INPUT_SPACE}, 0, 0, static_cast<uint16_t>(1 << game.shot)},
        {"Left Shift skips", {plat::KEY_INPUT_LSHIFT}, 0, 0, static_cast<uint16_t>(1 << game.skip)},
        {"the machine's shot button", {}, 1 << 12, 0, static_cast<uint16_t>(1 << game.shot)},
        {"the machine's pause button", {}, 1 << 15, 0, static_cast<uint16_t>(1 << game.pause)},
        {"a button of no entry", {}, 1 << 13, 0, 0},
        {"the second player's keys and pad are not this machine's player",
         {plat::KEY_INPUT_J, plat::KEY_INPUT_S}, 0, 0xffff, 0},
    };
    for (const Case& c : cases) {
        FrameInput in{};
        for (int key : c.keys) in.keys[key] = 1;
        in.pads[0] = c.pad0;
        in.pads[1] = c.pad1;
        EXPECT_EQ(LocalPlayerWord(in, machine, game), c.word) << c.name;
    }
}

TEST(OnlineInputWord, TheWordsReachTheGameAsTheirPlayersPads) {
    ResetWorld();
    const uint16_t words[2] = {static_cast<uint16_t>(1 << kDefaultButtonMap.shot),
                               static_cast<uint16_t>(1 << kDefaultButtonMap.left)};
    ApplyFrameInput(NetFrameInput(words));
    EXPECT_EQ(PadShot(0), 1);
    EXPECT_EQ(CheckStatePad(1, g_buttonMap[1].left), 1);
    EXPECT_EQ(PadShot(1), 0);
    ResetWorld();
}

}  // namespace
}  // namespace vm
