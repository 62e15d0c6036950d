/*
 * Runs the title screen and the main menu, and the one-shot scenes that return to the title and
 * start a game. The title passes to the menu when its picture screen reports a shot. The menu then
 * steps through three phases kept in g_menu: fade in, choose, and fade out. The chosen item is
 * carried out only when the fade out ends. ResetToTitle reads the extra stage's lock flag, which
 * decides whether menu item 2 is drawn and whether the cursor skips it.
 */
#include "screens/front.h"

#include <cstdio>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "autopilot/demo.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "enemy/enemy.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/platform.h"
#include "player/player_ops.h"
#include "practice/practice.h"
#include "screens/extras_draw.h"
#include "screens/pause.h"
#include "screens/records.h"

namespace vm {


namespace {

constexpr int kMenuItems = 7;
// Seven rows inside the menu panel (y 236..450).
constexpr int kMenuItemY[kMenuItems] = {248, 276, 304, 332, 360, 388, 416};
constexpr int kExtraItem = 2;
constexpr int kFadeFrames = 64;
constexpr int kPromptTracking = 2;  // pixels between the prompt's letters

// One cursor step of the menu. With the extra stage locked, item 2 is
// skipped in both directions.
void MoveMenuCursor() {
    // Any value other than 1 counts as locked.
    const bool locked = g_game.extraUnlocked != 1;
    if (PressedOnEitherPad(&ButtonMap::up)) {
        if (g_menu.cursor > 0) {
            g_menu.cursor -= 1;
            // Stepping up from row 3 skips to row 1. Wrapping from 0 lands on 6, never on the
            // locked item, so the wrap needs no check.
            if (locked && g_menu.cursor == kExtraItem) g_menu.cursor = 1;
        } else {
            g_menu.cursor = kMenuItems - 1;
        }
        RequestSe(se::Cursor);
    } else if (PressedOnEitherPad(&ButtonMap::down)) {
        if (g_menu.cursor < kMenuItems - 1) {
            g_menu.cursor += 1;
            if (locked && g_menu.cursor == kExtraItem) g_menu.cursor = 3;
        } else {
            g_menu.cursor = 0;
        }
        RequestSe(se::Cursor);
    }
}

void StartNewGame(int players) {
    g_game.playerCount = players;
    g_game.scene = SCENE_START_GAME;
}

void CarryOutMenuItem(int item) {
    switch (item) {
        case 0: StartNewGame(1); break;
        case 1: StartNewGame(2); break;
        case 2:
            // Stage index 6 is set before the two-player start, so the extra stage always starts
            // as a two-player game. ResetToTitle sets the index back to 0.
            g_game.stageIndex = 6;
            StartNewGame(2);
            break;
        case 3: g_game.scene = SCENE_RECORDS; break;
        case 4: g_game.scene = SCENE_CONFIG; break;
        case 5: g_game.scene = SCENE_EXTRAS_MENU; break;
        case 6: g_game.scene = SCENE_EXIT; break;
        default: plat::printfDx("%s", Pick("不明なメニューが選択されました\n", "An unknown menu item was chosen\n")); break;
    }
}

void DrawMenu() {
    plat::SetDrawBright(g_menu.brightness, g_menu.brightness, g_menu.brightness);
    plat::DrawGraph(0, 0, g_assets.menuBackImage, 1);
    // The cursor index is always 0..6 here, but stay inside the table.
    const int cursorY = (g_menu.cursor >= 0 && g_menu.cursor < kMenuItems) ? kMenuItemY[g_menu.cursor] : 0;
    plat::DrawGraph(0, cursorY, g_assets.menuCursorImage, 1);
    for (int i = 0; i < kMenuItems; ++i) {
        // A locked item leaves a gap, and the other items keep their rows.
        if (i == kExtraItem && g_game.extraUnlocked != 1) continue;
        int w = 0, h = 0;
        plat::GetGraphSize(g_assets.menuItemImage[i], &w, &h);
        // Each item picture is centred on x 460, using its own measured width.
        plat::DrawGraph(460 - w / 2, kMenuItemY[i], g_assets.menuItemImage[i], 1);
    }
}

}  // namespace

void ResetFrontScreens() {
    g_title = TitleScreen{};
    g_menu = MenuScreen{};
}

void FormatTitlePrompt(char (&prompt)[64]) {
    // The label comes from the key bound to the first player's shot now. snprintf cuts an overlong
    // line at 63 characters.
    std::snprintf(prompt, sizeof prompt, "PRESS SHOT BUTTON / %s KEY", KeyLabel(BoundKey(0, kKeyShot)));
}

void FormatTitleControls(char (&line)[160]) {
    std::snprintf(line, sizeof line,
                  Pick("%s：ショット　%s（押し続け）：連射　%s：フォーメーション　%s：ポーズ",
                       "%s: shot   %s (hold): rapid fire   %s: formation   %s: pause"),
                  KeyLabel(BoundKey(0, kKeyShot)), KeyLabel(BoundKey(0, kKeyRapid)),
                  KeyLabel(BoundKey(0, kKeySkip)), KeyLabel(BoundKey(0, kKeyPause)));
}

void TitleScene() {
    if (StepPictureScreen(g_title, PressedOnEitherPad(&ButtonMap::shot))) g_game.scene = SCENE_MENU;
    DrawPictureScreen(g_title, g_assets.titleImage);
    // Drawn over the picture, in its fade, so that a rebound shot key is named.
    char prompt[64];
    FormatTitlePrompt(prompt);
    DrawSpacedTextCentredAt(320, 421, g_assets.fontSmallBold, prompt, plat::GetColor(240, 232, 255),
                            kPromptTracking);
    // Under it, the first player's keys, rapid fire among them.
    char controls[160];
    FormatTitleControls(controls);
    DrawTextCentredAt(320, 450, g_assets.fontSmall, controls, plat::GetColor(170, 176, 210));
}

void MenuScene() {
    DrawMenu();
    // The cursor moves only in phase 1, so it stays still while the menu fades in or out.
    if (g_menu.phase == 1) MoveMenuCursor();

    switch (g_menu.phase) {
        case 0:
            // Brightness rises by 4 a frame until frame reaches 64, then jumps to exactly 255.
            // Starting from frame 1 and brightness 0, as phase 2 leaves them, that is 63 steps up
            // to 252 before the jump.
            if (g_menu.frame < kFadeFrames) {
                g_menu.brightness += 4;
                g_menu.frame += 1;
            } else if (g_menu.frame == kFadeFrames) {
                g_menu.phase = 1;
                g_menu.frame = 1;
                g_menu.brightness = 255;
            }
            break;
        case 1:
            if (PressedOnEitherPad(&ButtonMap::shot)) {
                RequestSe(se::Decide);
                // Frame restarts at 1, so the fade out takes 63 steps of -4. From 255 that ends at
                // 3, and the reset below sets brightness to 0.
                g_menu.frame = 1;
                g_menu.phase = 2;
            } else {
                g_menu.frame += 1;
            }
            break;
        case 2:
            if (g_menu.frame >= 1 && g_menu.frame < kFadeFrames) {
                g_menu.brightness -= 4;
                g_menu.frame += 1;
            } else if (g_menu.frame == kFadeFrames) {
                // Taken in the 64th frame after the confirmation.
                CarryOutMenuItem(g_menu.cursor);
                // Cursor, brightness and phase are reset, so the next time the menu runs it starts
                // on the top row with a fresh fade in from dark.
                g_menu.cursor = 0;
                g_menu.brightness = 0;
                g_menu.phase = 0;
                g_menu.frame = 1;
            }
            break;
        default: break;
    }
    // Thirty seconds of waiting without input start the demo.
    WatchMenuIdle();
}

void ResetToTitle() {
    // The unlock and clear flags are read before the game records are cleared and the scene is
    // set.
    ReadExtraUnlock();
    g_game.stageIndex = 0;
    ReadClearFlags();
    ClearEnemyScript();
    ClearEnemies();
    ClearEffects();
    ClearEmitters();
    ResetPlayersForNewGame();
    g_musicState = 0;
    ClearBosses();
    ApplySeVolume();
    g_game.scene = SCENE_TITLE;
    // Ends a practice game that came back here, or starts the one asked for.
    PracticeAtTitle();
}

void StartGame() {
    // A game carries nothing of the last one's pause menus and questions.
    ResetPauseScreens();
    ClearEffects();
    ClearEmitters();
    ResetPlayersForNewGame();
    // The practice start values are applied after the players' reset, so they override its
    // defaults.
    ApplyPracticeStartValues();
    ClearBosses();
    g_game.scene = SCENE_STORY_LOAD_1;
    // The first story is set as the scene before this call, so a practice game can replace it.
    PracticeSkipsFirstStory();
}

}  // namespace vm
