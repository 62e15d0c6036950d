/*
 * Loads and saves the button and volume settings file, plus a separate rapid-fire button file.
 * ParseConfig is the one reader of the settings file. ReadConfig runs it on the live button maps,
 * the pending screen values and the volume steps. ReadMachineButtons runs it against the default
 * maps, keeps only the result in a MachineStart and restores everything it touched. WriteConfig
 * writes the live settings back and copies the written entries into g_machine, while ApplyPending
 * moves the configuration screen's pending values into the live maps. The rapid-fire file is
 * name=value text, formatted and parsed by a matching pair of functions.
 */
#include "input/config.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "core/language.h"
#include "core/machine.h"
#include "core/world.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "input/input.h"
#include "input/value_reader.h"
#include "platform/platform.h"
#include "profile/profile.h"

namespace vm {

namespace {

// The file's first line, which ParseConfig skips without reading its contents.
constexpr const char* kConfigHeader = "/1ショット,1スキップ,2ショット,2スキップ,一時停止,BMG,SE\n";

constexpr int kFirstButton = 4;  // button 1; the directions are never assigned
constexpr int kPadBits = 16;

// A button value the pad cannot have, or one of the four directions, would
// leave that entry with no button (no shot: the menu could never be
// confirmed); it takes the entry's default instead.
int ButtonOrDefault(int value, int fallback) {
    // With kFirstButton 4 and kPadBits 16, a value of 5 stays 5, while 3 (a direction) and 16 both
    // take the fallback.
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
    // The seven values are read in file order: player one's shot and skip, player two's shot and
    // skip, player one's pause, then the two volume steps.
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
        plat::MessageBoxA(Pick("コンフィグファイルが見つかりません", "The configuration file is missing"), "error", plat::MB_OK);
    } else {
        ParseConfig(bytes);
    }
    // The volumes are this machine's; the buttons are the run's start.
    if (g_machinePinned) UseMachineButtons();
}

void ReadMachineButtons(MachineStart& machine) {
    // The parse fills the live values; they are put back as they were.
    const ButtonMap live[2] = {g_buttonMap[0], g_buttonMap[1]};
    const ConfigScreen screen = g_configScreen;
    const int volumes[2] = {g_sound.bgmVolumeStep, g_sound.seVolumeStep};
    // Starting from the default maps means that a value cut off by the end of the file yields its
    // default rather than the live setting.
    SetDefaultButtonMaps();
    std::string bytes;
    // A missing file shows no message here and leaves the defaults in place.
    if (profile::ReadSaved(profile::SavedFile::Config, bytes)) ParseConfig(bytes);
    machine.buttonMaps[0] = g_buttonMap[0];
    machine.buttonMaps[1] = g_buttonMap[1];
    // The restore covers everything ParseConfig writes, so the live game sees no change.
    g_buttonMap[0] = live[0];
    g_buttonMap[1] = live[1];
    g_configScreen = screen;
    g_sound.bgmVolumeStep = volumes[0];
    g_sound.seVolumeStep = volumes[1];
}

void UseMachineButtons() {
    ConfigScreen& screen = g_configScreen;
    g_buttonMap[0] = g_machine.buttonMaps[0];
    g_buttonMap[1] = g_machine.buttonMaps[1];
    // Unlike ParseConfig, this also sets pendingPause2, taking it from the second map.
    screen.pendingShot1 = g_buttonMap[0].shot;
    screen.pendingSkip1 = g_buttonMap[0].skip;
    screen.pendingPause1 = g_buttonMap[0].pause;
    screen.pendingShot2 = g_buttonMap[1].shot;
    screen.pendingSkip2 = g_buttonMap[1].skip;
    screen.pendingPause2 = g_buttonMap[1].pause;
}

bool WriteConfig() {
    char line[128];
    // Uses the same seven-value order that ParseConfig reads, so a written file reads back to the
    // same settings.
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d\n", g_buttonMap[0].shot, g_buttonMap[0].skip,
                  g_buttonMap[1].shot, g_buttonMap[1].skip, g_buttonMap[0].pause, g_sound.bgmVolumeStep,
                  g_sound.seVolumeStep);
    // The entries the file holds are what a later reading gives the game.
    for (int p = 0; p < 2; ++p) {
        g_machine.buttonMaps[p].shot = g_buttonMap[p].shot;
        g_machine.buttonMaps[p].skip = g_buttonMap[p].skip;
    }
    // Only player one's pause is in the file, so only it is copied; player two's machine pause
    // stays as it was.
    g_machine.buttonMaps[0].pause = g_buttonMap[0].pause;
    if (!profile::WriteAtomic(profile::PathOf(profile::SavedFile::Config), std::string(kConfigHeader) + line)) {
        plat::MessageBoxA(Pick("コンフィグファイルが開けません", "The configuration file cannot be opened"), "error", plat::MB_OK);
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
    // SetRapidFireButton turns any pending value outside 0..15 into kNoButton.
    SetRapidFireButton(0, screen.pendingRapid1);
    SetRapidFireButton(1, screen.pendingRapid2);
}

namespace {

constexpr const char* kRapidFireHeader = "# rapid-fire pad buttons (1..12, 0 none)\n";
constexpr const char* kRapidFireNames[2] = {"rapid1", "rapid2"};
// The file is three short lines; more is not ours.
constexpr size_t kMaxRapidFireLines = 16;

// "0" is none, "1".."12" a pad button (input bits 4..15).
bool ReadRapidFireValue(std::string_view value, int& out) {
    int n = -1;
    const char* end = value.data() + value.size();
    auto r = std::from_chars(value.data(), end, n);
    // Rejects empty, partly numeric ("5x"), negative and over-12 text; on failure out is
    // untouched, so the caller's earlier value stays.
    if (r.ec != std::errc() || r.ptr != end || n < 0 || n > kPadBits - kFirstButton) return false;
    // Maps the file's numbering to input bits: 1 gives bit 4 and 12 gives bit 15, so 3 gives 3 + 4
    // - 1 = 6.
    out = n == 0 ? kNoButton : n + kFirstButton - 1;
    return true;
}

}  // namespace

std::string FormatRapidFireButtons(const int (&buttons)[2]) {
    std::string text = kRapidFireHeader;
    for (int p = 0; p < 2; ++p) {
        const int b = buttons[p];
        // The inverse of ReadRapidFireValue: bit 6 is written as 3, and kNoButton or any value
        // outside 4..15 as 0.
        const int shown = b >= kFirstButton && b < kPadBits ? b - kFirstButton + 1 : 0;
        text += std::string(kRapidFireNames[p]) + "=" + std::to_string(shown) + "\n";
    }
    return text;
}

void ParseRapidFireButtons(std::string_view bytes, int (&buttons)[2]) {
    // Set before the scan, so empty bytes yield both defaults.
    buttons[0] = buttons[1] = kDefaultRapidFireButton;
    profile::ForEachSetting(bytes, kMaxRapidFireLines, [&buttons](std::string_view name, std::string_view value) {
        for (int p = 0; p < 2; ++p) {
            // Lines with other names leave both values as they are.
            if (name == kRapidFireNames[p]) ReadRapidFireValue(value, buttons[p]);
        }
    });
}

void ReadRapidFireButtons() {
    int buttons[2];
    std::string bytes;
    const bool read =
        PlayerFilesKept() && profile::ReadFile(profile::PathOf(profile::SavedFile::RapidFire), bytes);
    // A file that was not read parses as empty text, which leaves both defaults.
    ParseRapidFireButtons(read ? std::string_view(bytes) : std::string_view(), buttons);
    g_configScreen.pendingRapid1 = buttons[0];
    g_configScreen.pendingRapid2 = buttons[1];
    SetRapidFireButton(0, buttons[0]);
    SetRapidFireButton(1, buttons[1]);
}

bool WriteRapidFireButtons() {
    if (!PlayerFilesKept()) return true;
    // The live buttons are written, not the pending ones.
    const int buttons[2] = {RapidFireButton(0), RapidFireButton(1)};
    return profile::WriteAtomic(profile::PathOf(profile::SavedFile::RapidFire),
                                FormatRapidFireButtons(buttons));
}

}  // namespace vm
