// The keyboard keys screen: choosing an action, pressing its new key, the
// refusals, restoring the defaults and leaving.
#include "screens/keys_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/assets.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "core/world.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/settings_screen.h"

namespace vm {
namespace {

constexpr const char* kKeysFile = "config/keys.cfg";
constexpr int kKeyV = 0x2F;
constexpr int kRestoreRow = kKeySlotCount;
constexpr int kBackRow = kKeySlotCount + 1;

class KeysScreenTest : public testing::SettingsScreenTest<KeysScene, SCENE_KEYS> {
   protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        KeepPlayerFiles(true);
    }
    void TearDown() override {
        KeepPlayerFiles(false);
        SettingsScreenTest::TearDown();
    }
    // Down for a frame, then up for a frame.
    static void Tap(int key) {
        SettingsScreenTest::Tap(key);
        Frame();
    }
    // The cursor on an action of a player, asked for its new key.
    static void Ask(int pad, int slot) {
        g_keysScreen.cursor = slot;
        g_keysScreen.column = pad;
        Tap(plat::KEY_INPUT_Z);
        ASSERT_EQ(g_keysScreen.phase, 1);
    }
};

TEST_F(KeysScreenTest, TheNewKeyIsTakenSavedAndWorksAtOnce) {
    Ask(1, kKeyPause);
    plat::headless::SetKey(kKeyV, true);
    Frame();
    EXPECT_EQ(BoundKey(1, kKeyPause), kKeyV);
    EXPECT_TRUE(g_sound.seRequest[9].play == 1);
    EXPECT_NE(dat_.Read(kKeysFile).find("2p.pause=V\n"), std::string::npos);
    // Held on, the new key is not taken for a press on the screen.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(g_keysScreen.phase, 2);
    EXPECT_EQ(g_game.scene, SCENE_KEYS);
    plat::headless::SetKey(kKeyV, false);
    Frame();
    EXPECT_EQ(g_keysScreen.phase, 0);
    // Pressed again, it is the second player's pause: it leaves the screen.
    Tap(kKeyV);
    EXPECT_EQ(g_game.scene, SCENE_CONFIG);
    EXPECT_EQ(g_keysScreen.cursor, 0);
}

TEST_F(KeysScreenTest, AKeyInUseOrKeptByTheGameIsRefusedWithANote) {
    struct Case {
        int key;
        int note;  // 1 taken, 2 kept by the game
        int notePad, noteSlot;
    };
    const Case cases[] = {
        {plat::KEY_INPUT_S, 1, 1, kKeyShot},       // the other player's
        {plat::KEY_INPUT_LSHIFT, 1, 0, kKeySkip},  // another action of the same player
        {plat::KEY_INPUT_F3, 2, 0, 0},
        {plat::KEY_INPUT_RETURN, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        Ask(0, kKeyShot);
        Tap(c.key);
        EXPECT_TRUE(CurrentKeyBindings() == kDefaultKeyBindings);
        EXPECT_FALSE(dat_.Exists(kKeysFile));
        EXPECT_EQ(g_keysScreen.phase, 0);
        EXPECT_EQ(g_keysScreen.note, c.note);
        EXPECT_GT(g_keysScreen.noteFrames, 0);
        if (c.note == 1) {
            EXPECT_EQ(g_keysScreen.notePad, c.notePad);
            EXPECT_EQ(g_keysScreen.noteSlot, c.noteSlot);
        }
    }
}

// The action's own key, or a pad button, ends the question with no change.
TEST_F(KeysScreenTest, OwnKeyOrAPadButtonLeavesTheKeyAsItWas) {
    Ask(0, kKeyUp);
    Tap(plat::KEY_INPUT_UP);
    EXPECT_EQ(g_keysScreen.phase, 0);
    EXPECT_EQ(g_keysScreen.cursor, kKeyUp) << "the key is not read as a cursor move";
    plat::headless::SetPadConnected(0, true);
    Ask(0, kKeyUp);
    plat::headless::SetPadBit(0, 9, true);
    Frame();
    EXPECT_EQ(g_keysScreen.phase, 0);
    plat::headless::SetPadBit(0, 9, false);
    Tap(kKeyV);
    EXPECT_TRUE(CurrentKeyBindings() == kDefaultKeyBindings);
    EXPECT_FALSE(dat_.Exists(kKeysFile));
}

TEST_F(KeysScreenTest, CursorCrossesRowsAndPlayers) {
    Tap(plat::KEY_INPUT_UP);
    EXPECT_EQ(g_keysScreen.cursor, kBackRow);
    Tap(plat::KEY_INPUT_DOWN);
    Tap(plat::KEY_INPUT_DOWN);
    EXPECT_EQ(g_keysScreen.cursor, 1);
    Tap(plat::KEY_INPUT_L);
    EXPECT_EQ(g_keysScreen.column, 1);
    Tap(plat::KEY_INPUT_RIGHT);
    EXPECT_EQ(g_keysScreen.column, 0);
}

TEST_F(KeysScreenTest, RestoreDefaultsPutsBackEveryKeyAndSavesThem) {
    KeyBindings keys = kDefaultKeyBindings;
    keys.key[0][kKeyShot] = kKeyV;
    keys.key[1][kKeyShot] = plat::KEY_INPUT_Z;
    SetKeyBindings(keys);
    g_keysScreen.cursor = kRestoreRow;
    Tap(plat::KEY_INPUT_Z);  // the second player's shot now
    EXPECT_TRUE(CurrentKeyBindings() == kDefaultKeyBindings);
    EXPECT_EQ(g_keysScreen.note, 3);
    EXPECT_TRUE(ParseKeyBindings(dat_.Read(kKeysFile)) == kDefaultKeyBindings);
    EXPECT_EQ(g_game.scene, SCENE_KEYS);
}

TEST_F(KeysScreenTest, BackRowReturnsToTheConfigurationScreen) {
    g_keysScreen.cursor = kBackRow;
    Tap(plat::KEY_INPUT_S);
    EXPECT_EQ(g_game.scene, SCENE_CONFIG);
    EXPECT_FALSE(dat_.Exists(kKeysFile)) << "nothing changed, nothing written";
}

// A failed write keeps the new key for this run and says so.
TEST_F(KeysScreenTest, AKeyThatCannotBeSavedStillWorksAndSaysSo) {
    dat_.Block("config");
    Ask(0, kKeyShot);
    Tap(kKeyV);
    EXPECT_EQ(BoundKey(0, kKeyShot), kKeyV);
    EXPECT_EQ(g_keysScreen.note, 4);
}

}  // namespace
}  // namespace vm
