/*
 * Runs the sub-menu reached from the main menu and sets start-up state for the screens behind it.
 * Each frame ExtrasMenuScene draws the menu, moves the cursor held in g_extrasMenu over five rows
 * and, on a confirmation, sets g_game.scene to the chosen screen. StartLanguage and SetUpExtras
 * read the command-line options once at start-up. SetUpExtras loads the saved assist and practice
 * files before it lays the options over them, so an assist option can turn a setting on but never
 * off.
 */
#include "screens/extras.h"

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "harness/options.h"
#include "input/input.h"
#include "platform/platform.h"
#include "practice/practice.h"
#include "screens/extras_draw.h"

namespace vm {


namespace {


constexpr Text kTitle = {"練習・リプレイ", "Practice & Replays"};
constexpr Text kItems[] = {
    {"練習", "Practice"}, {"リプレイ", "Replays"}, {"オンライン対戦", "Online"}, {"アシスト設定", "Assist & Language"},
    {"戻る", "Back"},
};
constexpr int kItemCount = 5;
constexpr int kBackItem = 4;
constexpr int kFirstItemY = 278;
constexpr int kItemStep = 34;

void DrawExtrasMenu() {
    plat::SetDrawBright(255, 255, 255);
    plat::DrawGraph(0, 0, g_assets.menuBackImage, 1);
    DrawTextCentredAt(460, 248, g_assets.fontSmall, kTitle.get(), plat::GetColor(200, 216, 255));
    // Only the drawing clamps the cursor to row 0, so an out-of-range value still puts the cursor
    // picture on a row. The stored value is left as it is.
    const int cursor = g_extrasMenu.cursor >= 0 && g_extrasMenu.cursor < kItemCount ? g_extrasMenu.cursor : 0;
    plat::DrawGraph(0, kFirstItemY + kItemStep * cursor, g_assets.menuCursorImage, 1);
    for (int i = 0; i < kItemCount; ++i) {
        DrawTextCentredAt(460, kFirstItemY + kItemStep * i + 5, g_assets.fontBold, kItems[i].get(),
                          g_assets.colorWhite);
    }
}

// Every exit from this menu sets the next scene and plays the decide sound.
void LeaveTo(int scene) {
    g_game.scene = scene;
    RequestSe(se::Decide);
}

}  // namespace

void ResetExtrasMenu() {
    g_extrasMenu = ExtrasMenu{};
}

void ExtrasMenuScene() {
    DrawExtrasMenu();
    int& cursor = g_extrasMenu.cursor;
    StepRowCursor(cursor, kItemCount);
    // Skip or pause on either pad leaves from any row. Shot leaves only on the Back row.
    const bool back = PressedOnEitherPad(&ButtonMap::skip) || PressedOnEitherPad(&ButtonMap::pause);
    if (back || (cursor == kBackItem && PressedOnEitherPad(&ButtonMap::shot))) {
        // Back on the main menu, which fades in afresh; next time the cursor starts at the top.
        cursor = 0;
        LeaveTo(SCENE_MENU);
        return;
    }
    // Shot on Back was handled above, so the switch sees only rows 0..3. Unlike the back path, the
    // cursor is kept here, so the same row is still chosen on the next visit.
    if (!PressedOnEitherPad(&ButtonMap::shot)) return;
    switch (cursor) {
        case 0:
            LeaveTo(SCENE_PRACTICE_MENU);
            break;
        case 1:
            LeaveTo(SCENE_REPLAY_LIST);
            break;
        case 2:
            LeaveTo(SCENE_ONLINE_LOBBY);
            break;
        case 3:
            LeaveTo(SCENE_ASSIST_OPTIONS);
            break;
        default:
            break;
    }
}

// The checks run in this order, so a headless run that is given a language option still takes that
// option.
Language StartLanguage(const Options& options) {
    if (options.languageGiven) return options.language;
    if (options.headless) return Language::Japanese;
    return SavedLanguage();
}

void SetUpExtras(const Options& options) {
    // A scripted run never reads or writes the player's own assist and
    // practice files: its outcome depends on its options only.
    KeepPlayerFiles(!options.headless);
    LoadAssistOptions();
    LoadPracticeProgress();
    if (options.assistHitBoxes) g_assist.hitBoxes = true;
    if (options.assistNoShake) g_assist.noShake = true;
    if (options.assistSoftFlash) g_assist.softFlash = true;
    if (options.assistBossGauge) g_assist.bossGauge = true;
    // A speed of zero or below keeps the loaded practice speed. Power and lives, by contrast, are
    // always overwritten with the options' values.
    if (options.assistSpeed > 0) g_assist.practiceSpeed = options.assistSpeed;
    g_practice.power = options.practicePower;
    g_practice.lives = options.practiceLives;
}

}  // namespace vm
