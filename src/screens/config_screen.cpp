#include "screens/config_screen.h"

#include <cstdio>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/config.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/platform.h"
#include "screens/extras_draw.h"

namespace vm {

namespace {

constexpr int kRowCount = 12;
constexpr int kLastRow = kRowCount - 1;
constexpr int kButtonRowCount = 7;
constexpr int kBgmRow = 7;
constexpr int kSeRow = 8;
constexpr int kKeysRow = 9;
constexpr int kSaveRow = 10;
constexpr int kReturnRow = 11;
constexpr int kVolumeSteps = 5;
constexpr int kMaxVolumeStep = kVolumeSteps - 1;
constexpr int kFirstButton = 4;  // button 1; the directions are never assigned
constexpr int kPadBits = 16;

// How long "保存しました" stays beside the save row: two seconds.
constexpr int kSavedMessageFrames = 120;
constexpr Text kSavedMessage = {"保存しました", "Saved"};
constexpr Text kNoPadMessage = {"パッドが接続されていません（キーボードのキーは右のとおりです）",
                                "No pad connected (the keyboard keys are on the right)"};
constexpr Text kKeysPrefix = {"キー  %s", "Keys  %s"};


struct RowPlace {
    int x, y;
};
// The seven button rows in the upper panel; the volumes, the keyboard keys,
// save and return in the lower one.
constexpr RowPlace kRows[kRowCount] = {
    {35, 44},  {35, 72},  {35, 100}, {35, 128}, {35, 156}, {35, 184},
    {35, 212}, {35, 283}, {35, 315}, {60, 347}, {60, 379}, {60, 411},
};
// Each row's label: one of the label pictures, or text (Japanese, English).
struct RowLabel {
    int image;  // index into configLabelImage, -1 for text
    Text text;
};
constexpr RowLabel kLabels[kRowCount] = {
    {0, {}},
    {1, {}},
    {2, {}},
    {3, {}},
    {4, {}},
    {-1, {"1P 連射", "1P Rapid"}},
    {-1, {"2P 連射", "2P Rapid"}},
    {5, {}},
    {6, {}},
    {-1, {"キーボードのキー設定", "Keyboard keys"}},
    {7, {}},
    {8, {}},
};

// The pending values of each pad in swap-test order: shot, skip, pause, rapid fire.
constexpr int kSlots = 4;
constexpr int ConfigScreen::*kPending[2][kSlots] = {
    {&ConfigScreen::pendingShot1, &ConfigScreen::pendingSkip1, &ConfigScreen::pendingPause1,
     &ConfigScreen::pendingRapid1},
    {&ConfigScreen::pendingShot2, &ConfigScreen::pendingSkip2, &ConfigScreen::pendingPause2,
     &ConfigScreen::pendingRapid2},
};
constexpr int kShotSlot = 0, kSkipSlot = 1, kPauseSlot = 2, kRapidSlot = 3;

// Button rows 0..6: which pad and which of its pending values.
struct ButtonRow {
    int pad;
    int slot;
};
constexpr ButtonRow kButtonRows[kButtonRowCount] = {
    {0, kShotSlot},  {0, kSkipSlot},  {1, kShotSlot},  {1, kSkipSlot},
    {0, kPauseSlot}, {0, kRapidSlot}, {1, kRapidSlot},
};
// The map entry of each pending slot, for naming the keyboard keys of a row
// (rapid fire has keys of its own).
constexpr int ButtonMap::*kSlotEntry[3] = {&ButtonMap::shot, &ButtonMap::skip, &ButtonMap::pause};

bool Pressed(int pad, int button) {
    return CheckStatePad(pad, button) == 1;
}

// The button as the pad calls it: its number from 1 and the game
// controller's name ("1 (A)"). The index may come from a damaged file or
// mean no button: that shows a dash.
void DrawButton(int index, int y) {
    const unsigned colour = plat::GetColor(255, 224, 140);
    if (index < kFirstButton || index >= kPadBits) {
        plat::DrawFormatStringToHandle(220, y + 3, colour, g_assets.fontText, "%s", "―");
        return;
    }
    plat::DrawFormatStringToHandle(220, y + 3, colour, g_assets.fontText, "%d (%s)", index - kFirstButton + 1,
                                   plat::PadButtonName(index));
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

// Beside a pad number, the keyboard keys that work as that button, so a
// player changing pad buttons still knows what the keyboard does (the keys
// themselves change on the keyboard keys screen).
void DrawRowKeys(const ButtonRow& row, int y) {
    char keys[48];
    if (row.slot == kRapidSlot) {
        std::snprintf(keys, sizeof keys, "%s", RapidFireKeyName(row.pad));
    } else {
        KeyNames(row.pad, kSlotEntry[row.slot], keys, sizeof keys);
    }
    plat::DrawFormatStringToHandle(330, y + 3, plat::GetColor(200, 216, 255), g_assets.fontSmall, kKeysPrefix.get(),
                                   keys);
}

constexpr int kTitleCentreX = 482;
constexpr int kTitleCentreY = 74;
constexpr double kTitleScale = 0.8;

// The rows written as text use a face as large as the label pictures'.
int LabelFont() {
    static int font = -1;
    if (font < 0) font = plat::CreateFontToHandle("HGPｺﾞｼｯｸE", 21, 3, 3);
    return font >= 0 ? font : g_assets.fontBold;
}

void DrawConfigScreen() {
    const ConfigScreen& screen = g_configScreen;
    plat::SetDrawBright(255, 255, 255);
    plat::DrawGraph(0, 0, g_assets.configBackImage, 0);
    DrawPanelBar(kRows[screen.cursor].y);
    // A little smaller than drawn, so that it sits inside the panel's
    // top right corner clear of its border and of the key names.
    plat::DrawRotaGraph(kTitleCentreX, kTitleCentreY, kTitleScale, 0, g_assets.configTitleImage, 1);
    for (int row = 0; row < kRowCount; ++row) {
        const RowLabel& label = kLabels[row];
        if (label.image >= 0) {
            plat::DrawGraph(kRows[row].x, kRows[row].y, g_assets.configLabelImage[label.image], 1);
        } else {
            // At the size and place of the label pictures' letters.
            plat::DrawFormatStringToHandle(kRows[row].x + 2, kRows[row].y + 2, g_assets.colorWhite, LabelFont(),
                                           "%s", label.text.get());
        }
    }
    DrawVolume(g_sound.bgmVolumeStep, kRows[kBgmRow]);
    DrawVolume(g_sound.seVolumeStep, kRows[kSeRow]);
    for (int row = 0; row < kButtonRowCount; ++row) {
        const ButtonRow& br = kButtonRows[row];
        DrawButton(screen.*kPending[br.pad][br.slot], kRows[row].y);
        DrawRowKeys(br, kRows[row].y);
    }
    // Without a pad the button rows cannot change: say so rather than
    // leave the player pressing at a row that never answers.
    if (!PadConnected()) {
        plat::DrawFormatStringToHandle(35, 248, plat::GetColor(255, 170, 150), g_assets.fontSmall, "%s",
                                       kNoPadMessage.get());
    }
    if (screen.savedFrames > 0) {
        plat::DrawFormatStringToHandle(kRows[kSaveRow].x + 150, kRows[kSaveRow].y + 5,
                                       plat::GetColor(255, 224, 140), g_assets.fontSmall, "%s",
                                       kSavedMessage.get());
    }
}

void MoveCursor() {
    int& cursor = g_configScreen.cursor;
    if (PressedOnEitherPad(&ButtonMap::up)) {
        cursor = cursor > 0 ? cursor - 1 : kLastRow;
        RequestSe(se::Cursor);
    } else if (PressedOnEitherPad(&ButtonMap::down)) {
        cursor = cursor < kLastRow ? cursor + 1 : 0;
        RequestSe(se::Cursor);
    }
}

// Every held button, in ascending order, becomes this row's value; a row of
// the same pad that already had it takes this row's old value.
void ButtonRowStep(const ButtonRow& row) {
    if (!PadConnected()) return;
    ConfigScreen& screen = g_configScreen;
    int ConfigScreen::*const* pending = kPending[row.pad];
    int& own = screen.*pending[row.slot];
    for (int b = kFirstButton; b < kPadBits; ++b) {
        if (CheckStatePad(row.pad, b) <= 0) continue;
        for (int other = 0; other < kSlots; ++other) {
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

void LeaveToMenu() {
    ApplyPending();
    g_game.scene = SCENE_MENU;
    RequestSe(se::Decide);
    g_configScreen.cursor = 0;
    g_configScreen.savedFrames = 0;
}

void RowAction() {
    const int cursor = g_configScreen.cursor;
    if (cursor < kButtonRowCount) {
        ButtonRowStep(kButtonRows[cursor]);
    } else if (cursor == kBgmRow) {
        VolumeRowStep(g_sound.bgmVolumeStep);
        if (PressedOnEitherPad(&ButtonMap::shot)) ApplyBgmVolume();
    } else if (cursor == kSeRow) {
        VolumeRowStep(g_sound.seVolumeStep);
        if (PressedOnEitherPad(&ButtonMap::shot)) {
            RequestSe(se::Decide);
            ApplySeVolume();
        }
    } else if (cursor == kKeysRow) {
        if (PressedOnEitherPad(&ButtonMap::shot)) {
            g_game.scene = SCENE_KEYS;
            g_configScreen.savedFrames = 0;
            RequestSe(se::Decide);
        }
    } else if (cursor == kSaveRow) {
        const ButtonMap& p0 = g_buttonMap[0];
        const ButtonMap& p1 = g_buttonMap[1];
        if (Pressed(0, p0.shot) || Pressed(0, p0.pause) || Pressed(0, p0.skip) || Pressed(1, p1.shot) ||
            Pressed(1, p1.pause) || Pressed(1, p1.skip)) {
            ApplyPending();
            // A failed write has shown its message box; nothing claims it was saved.
            const bool saved = WriteConfig() && WriteRapidFireButtons();
            g_configScreen.savedFrames = saved ? kSavedMessageFrames : 0;
            RequestSe(se::Decide);
        }
    } else if (cursor == kReturnRow) {
        if (AnyButtonPressed()) LeaveToMenu();
    }
}

// The keyboard's pause key (Escape, or the key chosen for it) leaves from
// any row, as it leaves every other screen, but the save row, where it
// saves like every pause press. Only the key: a pad's pause button is a
// button the rows may be assigning.
bool LeaveKeyPressed() {
    return g_configScreen.cursor != kSaveRow && g_input.keyCounter[DefaultKey(0, kKeyPause)] == 1;
}

}  // namespace

void ResetConfigScreen() {
    g_configScreen = kDefaultConfigScreen;
}

void ConfigScene() {
    if (g_configScreen.savedFrames > 0) g_configScreen.savedFrames -= 1;
    DrawConfigScreen();
    if (LeaveKeyPressed()) {
        LeaveToMenu();
        return;
    }
    MoveCursor();
    RowAction();
}

}  // namespace vm
