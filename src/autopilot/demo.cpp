#include "autopilot/demo.h"

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screens/front.h"

namespace vm {

namespace {

constexpr int kMenuWaiting = 1;
// The stages a demo may play once a game has been finished.
constexpr int kDemoStages = 6;
// Music state the story before a stage leaves behind: the stage load starts
// the stage music from there (as a practice start does).
constexpr int kMusicAfterFirstStory = 4;
constexpr Text kCaption = {"デモプレイ", "Demo"};
constexpr int kCaptionY = 24;

DemoState& g_demo = g_world.records.demo;
// The keyboard's press count after the bot's keys (the kit counts presses).
int g_keyMark = 0;


bool AnyInputHeld() {
    for (int counter : g_input.keyCounter) {
        if (counter != 0) return true;
    }
    for (const auto& pad : g_input.padCounter) {
        for (int counter : pad) {
            if (counter != 0) return true;
        }
    }
    return false;
}

bool GameFinished() {
    return g_game.clearFlags[CLEAR_EX] == 1 || g_game.clearFlags[CLEAR_S] == 1 ||
           g_game.clearFlags[CLEAR_A] == 1 || g_game.extraUnlocked == 1;
}

}  // namespace

bool DemoRunning() {
    return g_demo.running;
}

void WatchMenuIdle() {
    // A frame that began waiting: the phase's frame count, which restarts at
    // 1 as the fade-in ends, has gone past 1.
    const bool waited = g_menu.phase == kMenuWaiting && g_menu.frame > 1;
    if (g_game.scene != SCENE_MENU || !waited || AnyInputHeld()) {
        g_demo.idleFrames = 0;
        return;
    }
    g_demo.idleFrames += 1;
    if (g_demo.idleFrames >= kDemoIdleFrames) StartDemo();
}

int NextDemoStage() {
    return GameFinished() ? g_demo.turn % kDemoStages : 0;
}

void StartDemo() {
    g_game.stageIndex = NextDemoStage();
    g_game.playerCount = 1;
    g_demo.turn += 1;
    g_demo.idleFrames = 0;
    g_demo.running = true;
    // A new game, then straight to the stage load: the demo shows play, not
    // the story.
    StartGame();
    g_game.scene = SCENE_STAGE_LOAD;
    g_musicState = kMusicAfterFirstStory;
}

void EndDemo() {
    if (!g_demo.running) return;
    StopAllSe();
    // Everything a return to the title clears; the records it reads again are
    // as the demo found them, since it wrote none.
    ResetToTitle();
    g_demo.running = false;
    // Straight to the menu, with the title's music loaded for it to play.
    g_game.scene = SCENE_MENU;
    UpdateMusic(SCENE_TITLE, g_game.stageIndex);
    // A new fade-in; the cursor stays where the player left it.
    g_menu.phase = 0;
    g_menu.frame = 1;
    g_menu.brightness = 0;
}

bool DemoPlayerInput() {
    if (plat::KeyPressCount() != g_keyMark) return true;
    return plat::GetJoypadInputState(1) != 0 || plat::GetJoypadInputState(2) != 0;
}

void DemoMarkBotKeys() {
    g_keyMark = plat::KeyPressCount();
}

bool DemoSceneGoesOn() {
    return g_game.scene == SCENE_STAGE_LOAD || g_game.scene == SCENE_STAGE;
}

void DrawDemoCaption() {
    const int bright = g_game.stageBrightness;
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::SetDrawBright(bright, bright, bright);
    const int w = plat::GetDrawFormatStringWidthToHandle(g_assets.fontBold, "%s", kCaption.get());
    plat::DrawFormatStringToHandle(320 - w / 2, kCaptionY, g_assets.colorWhite, g_assets.fontBold, "%s",
                                   kCaption.get());
}

void ResetDemo() {
    g_demo = DemoState{};
}

}  // namespace vm
