#include "screens/config_screen.h"

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/config.h"
#include "input/input.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kRowCount = 9;
constexpr int kLastRow = kRowCount - 1;
constexpr int kBgmRow = 5;
constexpr int kSeRow = 6;
constexpr int kSaveRow = 7;
constexpr int kReturnRow = 8;
constexpr int kVolumeSteps = 5;
constexpr int kMaxVolumeStep = kVolumeSteps - 1;
constexpr int kFirstButton = 4;  // button 1; the directions are never assigned
constexpr int kPadBits = 16;

// How long "保存しました" stays beside the save row: two seconds.
constexpr int kSavedMessageFrames = 120;
constexpr const char* kSavedMessage = "保存しました";

constexpr int kSeCursor = 18;
constexpr int kSeDecide = 9;

struct RowPlace {
    int x, y;
};
constexpr RowPlace kRows[kRowCount] = {
    {35, 50}, {35, 90}, {35, 130}, {35, 170}, {35, 210}, {35, 285}, {35, 325}, {60, 365}, {60, 405},
};

// The pending values of each pad in swap-test order: shot, skip, pause.
constexpr int ConfigScreen::*kPending[2][3] = {
    {&ConfigScreen::pendingShot1, &ConfigScreen::pendingSkip1, &ConfigScreen::pendingPause1},
    {&ConfigScreen::pendingShot2, &ConfigScreen::pendingSkip2, &ConfigScreen::pendingPause2},
};
constexpr int kShotSlot = 0, kSkipSlot = 1, kPauseSlot = 2;

// Button rows 0..4: which pad and which of its pending values.
struct ButtonRow {
    int pad;
    int slot;
};
constexpr ButtonRow kButtonRows[5] = {
    {0, kShotSlot}, {0, kSkipSlot}, {1, kShotSlot}, {1, kSkipSlot}, {0, kPauseSlot},
};
// The map entry of each pending slot, for naming the keyboard keys of a row.
constexpr int ButtonMap::*kSlotEntry[3] = {&ButtonMap::shot, &ButtonMap::skip, &ButtonMap::pause};

bool Pressed(int pad, int button) {
    return CheckStatePad(pad, button) == 1;
}

// Two digits of a button index. The index may come from a damaged file, so
// what is drawn is limited to 00..99.
void DrawButtonIndex(int index, int y) {
    const int shown = index < 0 ? 0 : (index > 99 ? 99 : index);
    plat::DrawGraph(220, y - 5, g_assets.smallDigitImage[shown / 10], 1);
    plat::DrawGraph(245, y - 5, g_assets.smallDigitImage[shown % 10], 1);
}

// The five steps 1..5, the current one large. Indexing goes by the position,
// so a step outside 0..4 only means that no digit is large.
void DrawVolume(int step, const RowPlace& row) {
    for (int i = 0; i < kVolumeSteps; ++i) {
        const int x = row.x + 250 + 70 * i;
        if (i == step) {
            plat::DrawGraph(x - 10, row.y - 10, g_assets.largeDigitImage[i], 1);
        } else {
            plat::DrawGraph(x, row.y, g_assets.smallDigitImage[i + 1], 1);
        }
    }
}

// Beside a pad number, the keyboard keys that work as that button. Keys are
// fixed, so a player changing pad buttons still knows what the keyboard does.
void DrawRowKeys(const ButtonRow& row, int y) {
    char keys[48];
    KeyNames(row.pad, kSlotEntry[row.slot], keys, sizeof keys);
    plat::DrawFormatStringToHandle(300, y + 3, plat::GetColor(200, 216, 255), g_assets.fontSmall, "キー  %s",
                                   keys);
}

void DrawConfigScreen() {
    const ConfigScreen& screen = g_configScreen;
    plat::SetDrawBright(255, 255, 255);
    plat::DrawGraph(0, 0, g_assets.configBackImage, 0);
    plat::DrawGraph(0, kRows[screen.cursor].y, g_assets.configCursorImage, 1);
    plat::DrawGraph(320, 40, g_assets.configTitleImage, 1);
    for (int row = 0; row < kRowCount; ++row) {
        plat::DrawGraph(kRows[row].x, kRows[row].y, g_assets.configLabelImage[row], 1);
    }
    DrawVolume(g_sound.bgmVolumeStep, kRows[kBgmRow]);
    DrawVolume(g_sound.seVolumeStep, kRows[kSeRow]);
    for (int row = 0; row < 5; ++row) {
        const ButtonRow& br = kButtonRows[row];
        DrawButtonIndex(screen.*kPending[br.pad][br.slot], kRows[row].y);
        DrawRowKeys(br, kRows[row].y);
    }
    if (screen.savedFrames > 0) {
        plat::DrawFormatStringToHandle(kRows[kSaveRow].x + 150, kRows[kSaveRow].y + 5,
                                       plat::GetColor(255, 224, 140), g_assets.fontSmall, "%s",
                                       kSavedMessage);
    }
}

void MoveCursor() {
    int& cursor = g_configScreen.cursor;
    if (PressedOnEitherPad(&ButtonMap::up)) {
        cursor = cursor > 0 ? cursor - 1 : kLastRow;
        RequestSe(kSeCursor);
    } else if (PressedOnEitherPad(&ButtonMap::down)) {
        cursor = cursor < kLastRow ? cursor + 1 : 0;
        RequestSe(kSeCursor);
    }
}

// Every held button, in ascending order, becomes this row's value; a row of
// the same pad that already had it takes this row's old value.
void ButtonRowStep(const ButtonRow& row) {
    if (plat::GetJoypadNum() <= 0) return;
    ConfigScreen& screen = g_configScreen;
    int ConfigScreen::*const* pending = kPending[row.pad];
    int& own = screen.*pending[row.slot];
    for (int b = kFirstButton; b < kPadBits; ++b) {
        if (CheckStatePad(row.pad, b) <= 0) continue;
        for (int other = 0; other < 3; ++other) {
            if (other == row.slot) continue;
            int& value = screen.*pending[other];
            if (value == b) {
                value = own;
                break;
            }
        }
        own = b;
    }
}

void VolumeRowStep(int& step) {
    if (PressedOnEitherPad(&ButtonMap::right) && step < kMaxVolumeStep) {
        ++step;
    } else if (PressedOnEitherPad(&ButtonMap::left) && step > 0) {
        --step;
    }
}

bool AnyButtonPressed() {
    for (int pad = 0; pad < 2; ++pad) {
        for (int b = kFirstButton; b < kPadBits; ++b) {
            if (Pressed(pad, b)) return true;
        }
    }
    return false;
}

void RowAction() {
    const int cursor = g_configScreen.cursor;
    if (cursor < 5) {
        ButtonRowStep(kButtonRows[cursor]);
    } else if (cursor == kBgmRow) {
        VolumeRowStep(g_sound.bgmVolumeStep);
        if (PressedOnEitherPad(&ButtonMap::shot)) ApplyBgmVolume();
    } else if (cursor == kSeRow) {
        VolumeRowStep(g_sound.seVolumeStep);
        if (PressedOnEitherPad(&ButtonMap::shot)) {
            RequestSe(kSeDecide);
            ApplySeVolume();
        }
    } else if (cursor == kSaveRow) {
        const ButtonMap& p0 = g_buttonMap[0];
        const ButtonMap& p1 = g_buttonMap[1];
        if (Pressed(0, p0.shot) || Pressed(0, p0.pause) || Pressed(0, p0.skip) || Pressed(1, p1.shot) ||
            Pressed(1, p1.pause) || Pressed(1, p1.skip)) {
            ApplyPending();
            // A failed write has shown its message box; nothing claims it was saved.
            g_configScreen.savedFrames = WriteConfig() ? kSavedMessageFrames : 0;
            RequestSe(kSeDecide);
        }
    } else if (cursor == kReturnRow) {
        if (AnyButtonPressed()) {
            ApplyPending();
            g_game.scene = SCENE_MENU;
            RequestSe(kSeDecide);
            g_configScreen.cursor = 0;
            g_configScreen.savedFrames = 0;
        }
    }
}

}  // namespace

void ResetConfigScreen() {
    g_configScreen = kDefaultConfigScreen;
}

void ConfigScene() {
    if (g_configScreen.savedFrames > 0) g_configScreen.savedFrames -= 1;
    DrawConfigScreen();
    MoveCursor();
    RowAction();
}

}  // namespace vm
