// The configuration file's settings as the tests of the file and of the
// configuration screen read them, and the fixture both use.
#pragma once

#include <ostream>

#include "assets/sound.h"
#include "input/config.h"
#include "input/input.h"
#include "screens/config_screen.h"
#include "support/settings_screen.h"

namespace vm::testing {

inline constexpr const char* kConfigFile = "config/config.cfg";
inline constexpr const char* kRapidFireFile = "config/rapidfire.cfg";

// The screen's rows: seven button rows (the last two rapid fire), then these.
inline constexpr int kButtonRows = 7;
inline constexpr int kBgmRow = 7;
inline constexpr int kSeRow = 8;
inline constexpr int kKeysRow = 9;
inline constexpr int kSaveRow = 10;
inline constexpr int kReturnRow = 11;
inline constexpr const char* kHeader = "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n";

// The seven stored settings in file order.
struct Settings {
    int shot1, skip1, shot2, skip2, pause1, bgm, se;
    bool operator==(const Settings&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << s.shot1 << "," << s.skip1 << "," << s.shot2 << "," << s.skip2 << "," << s.pause1 << ","
               << s.bgm << "," << s.se;
}

inline Settings LiveSettings() {
    return {g_buttonMap[0].shot,  g_buttonMap[0].skip,   g_buttonMap[1].shot, g_buttonMap[1].skip,
            g_buttonMap[0].pause, g_sound.bgmVolumeStep, g_sound.seVolumeStep};
}

inline Settings PendingSettings() {
    const ConfigScreen& s = g_configScreen;
    return {s.pendingShot1,  s.pendingSkip1,        s.pendingShot2,      s.pendingSkip2,
            s.pendingPause1, g_sound.bgmVolumeStep, g_sound.seVolumeStep};
}

class ConfigTest : public SettingsScreenTest<ConfigScene, SCENE_CONFIG> {
   protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        g_sound.bgmVolumeStep = 2;
        g_sound.seVolumeStep = 1;
    }
};

}  // namespace vm::testing
