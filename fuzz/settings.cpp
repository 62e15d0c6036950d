// The configuration file and the two record files: read, then the screens
// that use them run a few frames (the configuration screen with its cursor
// moving and the menu with its confirm button).
#include <string_view>

#include "core/world.h"
#include "assets/sound.h"
#include "input/config.h"
#include "input/input.h"
#include "screens/config_screen.h"
#include "screens/front.h"
#include "screens/records.h"
#include "targets.h"

namespace vm::fuzz {

namespace {

constexpr int kFirstButton = 4;
constexpr int kPadBits = 16;

bool IsButton(int b) {
    return b >= kFirstButton && b < kPadBits;
}

}  // namespace

int Config(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetWorld();
    ResetSound();
    g_sound.bgmVolumeStep = 2;
    g_sound.seVolumeStep = 1;
    ParseConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every configurable entry names a real button: the shot confirms the
    // menu, so without one the game could never get past it.
    for (const ButtonMap& m : g_buttonMap) {
        Require(IsButton(m.shot) && IsButton(m.skip) && IsButton(m.pause), "a button entry with no button");
    }
    g_game.scene = SCENE_CONFIG;
    for (int frame = 0; frame < 12; ++frame) {
        // Down the rows, pressing the shot on each: volumes applied, buttons swapped.
        g_input.padCounter[0][3] = frame % 2 == 0 ? 1 : 0;
        g_input.padCounter[0][g_buttonMap[0].shot] = frame % 2 == 1 ? 1 : 0;
        ConfigScene();
        ClearSeRequests();
    }
    return 0;
}

int Records(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetWorld();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ParseClearFlags(bytes, g_game.clearFlags);
    ParseExtraUnlock(bytes, g_game.extraUnlocked);
    ResetSound();
    g_game.scene = SCENE_MENU;
    for (int frame = 0; frame < 40 && g_game.scene == SCENE_MENU; ++frame) {
        // Down the menu to the extra stage's row, then confirm.
        g_input.padCounter[0][3] = frame % 4 == 0 && frame < 24 ? 1 : 0;
        g_input.padCounter[0][g_buttonMap[0].shot] = frame == 30 ? 1 : 0;
        MenuScene();
        ClearSeRequests();
    }
    return 0;
}

}  // namespace vm::fuzz
