#include "input/config.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/online.h"
#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "input/value_reader.h"
#include "platform/platform.h"
#include "profile/profile.h"

namespace vm {

namespace {

constexpr const char* kConfigHeader = "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n";

constexpr int kFirstButton = 4;  // button 1; the directions are never assigned
constexpr int kPadBits = 16;

// A button value the pad cannot have, or one of the four directions, would
// leave that entry with no button (no shot: the menu could never be
// confirmed); it takes the entry's default instead.
int ButtonOrDefault(int value, int fallback) {
    return value >= kFirstButton && value < kPadBits ? value : fallback;
}

}  // namespace

void ParseConfig(std::string_view bytes) {
    plat::ByteReader in(bytes);
    // A header without a line break leaves nothing to read: keep the defaults.
    if (!SkipLine(in)) return;
    // A value cut off by the end of the file keeps its current setting.
    int values[7] = {
        g_buttonMap[0].shot,  g_buttonMap[0].skip,   g_buttonMap[1].shot,  g_buttonMap[1].skip,
        g_buttonMap[0].pause, g_sound.bgmVolumeStep, g_sound.seVolumeStep,
    };
    for (int& value : values) ReadValue(in, &value);
    ConfigScreen& screen = g_configScreen;
    g_buttonMap[0].shot = screen.pendingShot1 = ButtonOrDefault(values[0], kDefaultShotButton);
    g_buttonMap[0].skip = screen.pendingSkip1 = ButtonOrDefault(values[1], kDefaultSkipButton);
    g_buttonMap[1].shot = screen.pendingShot2 = ButtonOrDefault(values[2], kDefaultShotButton);
    g_buttonMap[1].skip = screen.pendingSkip2 = ButtonOrDefault(values[3], kDefaultSkipButton);
    g_buttonMap[0].pause = screen.pendingPause1 = ButtonOrDefault(values[4], kDefaultPauseButton);
    g_sound.bgmVolumeStep = values[5];
    g_sound.seVolumeStep = values[6];
}

void ReadConfig() {
    std::string bytes;
    if (!profile::ReadSaved(profile::SavedFile::Config, bytes)) {
        plat::MessageBoxA("コンフィグファイルが見つかりません", "error", plat::MB_OK);
        return;
    }
    ParseConfig(bytes);
    // The volumes are this machine's; the buttons in the world are the
    // defaults on both machines of an online game (each maps its own pad
    // into the input words it sends).
    if (OnlineGame()) {
        SetDefaultButtonMaps();
        g_configScreen = kDefaultConfigScreen;
    }
}

bool WriteConfig() {
    char line[128];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d\n", g_buttonMap[0].shot, g_buttonMap[0].skip,
                  g_buttonMap[1].shot, g_buttonMap[1].skip, g_buttonMap[0].pause, g_sound.bgmVolumeStep,
                  g_sound.seVolumeStep);
    if (!profile::WriteAtomic(profile::PathOf(profile::SavedFile::Config), std::string(kConfigHeader) + line)) {
        plat::MessageBoxA("コンフィグファイルが開けません", "error", plat::MB_OK);
        return false;
    }
    return true;
}

void ApplyPending() {
    const ConfigScreen& screen = g_configScreen;
    g_buttonMap[0].shot = screen.pendingShot1;
    g_buttonMap[0].pause = screen.pendingPause1;
    g_buttonMap[0].skip = screen.pendingSkip1;
    g_buttonMap[1].shot = screen.pendingShot2;
    g_buttonMap[1].pause = screen.pendingPause2;
    g_buttonMap[1].skip = screen.pendingSkip2;
}

}  // namespace vm
