// The players' keyboard keys: keys.cfg, the refusal of clashes, and the
// chosen keys read as the default layout everywhere the keyboard is read.
#include "input/key_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "assist/assist.h"
#include "autopilot/autopilot.h"
#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

constexpr int kKeyV = 0x2F;
constexpr int kKeyB = 0x30;
constexpr int kKeyF11 = 0x57;
constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyKeypadEnter = 0x9C;
constexpr int kKeyKeypad4 = 0x4B;
constexpr int kNoSuchKey = 0x54;  // a code no key of the platform reports

KeyBindings With(int pad, int slot, int key, KeyBindings keys = kDefaultKeyBindings) {
    keys.key[pad][slot] = key;
    return keys;
}

// ------------------------------------------------------------------ file ---

TEST(KeysFile, ReadsWhatItWroteAndDamageKeepsTheDefaults) {
    KeyBindings swapped = With(0, kKeyShot, plat::KEY_INPUT_X);
    swapped.key[0][kKeyExtra] = plat::KEY_INPUT_Z;
    const KeyBindings chosen = With(1, kKeyLeft, kKeyKeypad4, With(0, kKeyShot, kKeyV));
    struct Case {
        const char* what;
        std::string text;
        KeyBindings expected;
    };
    const Case cases[] = {
        {"empty", "", kDefaultKeyBindings},
        {"two keys chosen", "# k\n1p.shot=V\n2p.left=KP_4\n", chosen},
        {"CR LF and no last line break", "1p.shot=V\r\n2p.left=KP_4", chosen},
        {"a swap, whatever the order", "1p.extra=Z\n1p.shot=X\n", swapped},
        {"unknown players, actions and keys",
         "3p.shot=V\n1p.fire=V\n1p.shot=v\n1p.shot=\n1p.shot=V=V\n1p shot V\n=V\n", kDefaultKeyBindings},
        {"reserved keys", "1p.shot=F3\n1p.up=RETURN\n2p.shot=F11\n2p.up=BACKSPACE\n", kDefaultKeyBindings},
        {"a key given twice: the later action keeps its default", "1p.shot=V\n1p.skip=V\n",
         With(0, kKeyShot, kKeyV)},
        {"defaults that would clash: nothing of the file", "1p.left=J\n", kDefaultKeyBindings},
        {"bytes that are no text", std::string("\0\xff=\n1p.\0=Z\n\xe3\x81", 13), kDefaultKeyBindings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyBindings read = ParseKeyBindings(c.text);
        EXPECT_TRUE(read == c.expected);
        EXPECT_TRUE(KeyBindingsUsable(read));
        EXPECT_TRUE(ParseKeyBindings(FormatKeyBindings(read)) == read) << FormatKeyBindings(read);
    }
}

TEST(KeysFile, ScriptedRunsNeitherReadNorWriteIt) {
    vmtest::TempDatDir dat;
    const std::string file = "config/keys.cfg";
    KeepPlayerFiles(true);
    SetKeyBindings(With(0, kKeyShot, kKeyV));
    ASSERT_TRUE(WriteKeyBindings());
    EXPECT_NE(dat.Read(file).find("1p.shot=V\n"), std::string::npos);
    EXPECT_NE(dat.Read(file).find("2p.rapid=F\n"), std::string::npos);
    SetKeyBindings(kDefaultKeyBindings);
    ReadKeyBindings();
    EXPECT_EQ(BoundKey(0, kKeyShot), kKeyV) << "read back on the next start";

    KeepPlayerFiles(false);
    ReadKeyBindings();
    EXPECT_TRUE(CurrentKeyBindings() == kDefaultKeyBindings) << "a scripted run keeps the default layout";
    dat.Remove(file);
    SetKeyBindings(With(0, kKeyShot, kKeyB));
    EXPECT_TRUE(WriteKeyBindings());
    EXPECT_FALSE(dat.Exists(file));
    SetKeyBindings(kDefaultKeyBindings);
}

// ---------------------------------------------------------------- clashes ---

TEST(KeyCheckTest, AKeyOfAnotherActionOrOfTheGameIsRefused) {
    struct Case {
        int key;
        KeyVerdict verdict;
        int pad, slot;  // who has it, for Taken
    };
    // Asking for the first player's shot with the default keys.
    const Case cases[] = {
        {plat::KEY_INPUT_Z, KeyVerdict::Unchanged, -1, -1},
        {kKeyV, KeyVerdict::Accepted, -1, -1},
        {plat::KEY_INPUT_S, KeyVerdict::Taken, 1, kKeyShot},
        {plat::KEY_INPUT_X, KeyVerdict::Taken, 0, kKeyExtra},
        {plat::KEY_INPUT_F, KeyVerdict::Taken, 1, kKeyRapid},
        {plat::KEY_INPUT_ESCAPE, KeyVerdict::Taken, 0, kKeyPause},
        {plat::KEY_INPUT_F3, KeyVerdict::Reserved, -1, -1},
        {kKeyF11, KeyVerdict::Reserved, -1, -1},
        {plat::KEY_INPUT_RETURN, KeyVerdict::Reserved, -1, -1},
        {kKeyKeypadEnter, KeyVerdict::Reserved, -1, -1},
        {kKeyBackspace, KeyVerdict::Reserved, -1, -1},
        {kNoSuchKey, KeyVerdict::Reserved, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        const KeyCheck check = CheckKey(kDefaultKeyBindings, 0, kKeyShot, c.key);
        EXPECT_EQ(check.verdict, c.verdict);
        if (c.verdict == KeyVerdict::Taken) {
            EXPECT_EQ(check.pad, c.pad);
            EXPECT_EQ(check.slot, c.slot);
        }
    }
    // A key let go by its action is free for another.
    const KeyBindings moved = With(1, kKeyShot, kKeyV);
    EXPECT_EQ(CheckKey(moved, 0, kKeyShot, plat::KEY_INPUT_S).verdict, KeyVerdict::Accepted);
}

// ------------------------------------------------- the keys in the game ---

class ChosenKeysTest : public testing::Test {
   protected:
    void SetUp() override {
        plat::headless::ReleaseAll();
        ResetWorld();
        ResetInput();
    }
    void TearDown() override {
        SetKeyBindings(kDefaultKeyBindings);
        plat::headless::ReleaseAll();
        ResetWorld();
    }
    static void Hold(int key) {
        plat::headless::ReleaseAll();
        plat::headless::SetKey(key, true);
        UpdateInput();
    }
};

// The chosen key works as its action and the default key it replaced no
// longer does, while keys no action moved keep theirs.
TEST_F(ChosenKeysTest, AChosenKeyActsAsItsActionAndTheOldKeyNoLonger) {
    KeyBindings keys = With(0, kKeyShot, plat::KEY_INPUT_X);
    keys.key[0][kKeyExtra] = plat::KEY_INPUT_Z;
    keys.key[1][kKeyLeft] = kKeyV;
    SetKeyBindings(keys);
    struct Case {
        int key;
        int pad;
        int button;  // the pad input it must reach, and no other of that pad
    };
    const Case cases[] = {
        {plat::KEY_INPUT_X, 0, kDefaultButtonMap.shot},
        {plat::KEY_INPUT_Z, 0, kDefaultButtonMap.extraB},
        {kKeyV, 1, kDefaultButtonMap.left},
        {plat::KEY_INPUT_J, 1, -1},
        {plat::KEY_INPUT_UP, 0, kDefaultButtonMap.up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        Hold(c.key);
        for (int pad = 0; pad < 2; ++pad) {
            for (int b = 0; b < 16; ++b) {
                const bool expected = pad == c.pad && b == c.button;
                EXPECT_EQ(CheckStatePad(pad, b) > 0, expected) << "pad " << pad << " input " << b;
            }
        }
    }
}

// The replay recorder and online play see the default layout: a chosen key
// is recorded as its action's default key and sent as the action's bit. The
// chosen key itself is no key the game reads, so it reads as up.
TEST_F(ChosenKeysTest, ReplaysAndOnlinePlaySeeTheDefaultLayout) {
    struct Watcher : InputTap {
        std::string seen;
        void Keyboard(char (&keys)[256]) override {
            seen += keys[plat::KEY_INPUT_Z] != 0 ? 'Z' : '-';
            seen += keys[kKeyV] != 0 ? 'V' : '-';
        }
        int Pad(int, int state) override { return state; }
    } watcher;
    SetKeyBindings(With(0, kKeyShot, kKeyV));
    SetInputTap(&watcher);
    plat::headless::SetKey(kKeyV, true);
    const FrameInput withV = ReadFrameInput();
    plat::headless::ReleaseAll();
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    const FrameInput withZ = ReadFrameInput();
    SetInputTap(nullptr);
    EXPECT_EQ(watcher.seen, "Z---");
    EXPECT_EQ(LocalPlayerWord(withV, kDefaultButtonMap, kDefaultButtonMap), 1 << kDefaultButtonMap.shot);
    EXPECT_EQ(LocalPlayerWord(withZ, kDefaultButtonMap, kDefaultButtonMap), 0);
}

// Rapid fire follows its chosen key, and presses the shot that reaches the
// game whatever key the shot is on.
TEST_F(ChosenKeysTest, RapidFireFollowsItsChosenKey) {
    g_game.scene = SCENE_STAGE;  // rapid fire fires in play only
    KeyBindings keys = With(1, kKeyRapid, kKeyB);
    keys.key[1][kKeyShot] = kKeyV;
    SetKeyBindings(keys);
    plat::headless::SetKey(plat::KEY_INPUT_F, true);
    UpdateInput();
    EXPECT_EQ(PadShot(1), 0) << "F is no longer rapid fire";
    plat::headless::ReleaseAll();
    UpdateInput();
    plat::headless::SetKey(kKeyB, true);
    for (int f = 1; f <= 4; ++f) {
        UpdateInput();
        EXPECT_EQ(PadShot(1), f % 2) << "frame " << f;
    }
}

// The bot presses the keys a player chose, so that it still steers.
TEST_F(ChosenKeysTest, TheBotPressesTheChosenKeys) {
    SetKeyBindings(With(0, kKeyShot, kKeyV));
    EXPECT_EQ(autopilot::KeysOf(0).shot, kKeyV);
    EXPECT_EQ(autopilot::KeysOf(0).left, plat::KEY_INPUT_LEFT);
    EXPECT_EQ(autopilot::KeysOf(1).shot, plat::KEY_INPUT_S);
}

// The configuration screen names the keys chosen.
TEST_F(ChosenKeysTest, TheConfigurationScreenNamesTheChosenKeys) {
    KeyBindings keys = With(0, kKeyShot2, kKeyB);
    keys.key[0][kKeyRapid] = kKeyKeypad4;
    SetKeyBindings(keys);
    char names[48];
    KeyNames(0, &ButtonMap::shot, names, sizeof names);
    EXPECT_STREQ(names, "Z / B");
    EXPECT_STREQ(RapidFireKeyName(0), "テンキー4");
}

}  // namespace
}  // namespace vm
