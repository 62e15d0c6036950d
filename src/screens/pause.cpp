#include "screens/pause.h"

#include <algorithm>

#include "core/language.h"
#include "core/online.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "core/language.h"
#include "input/input.h"
#include "input/pad_watch.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "screens/extras_draw.h"

namespace vm {


namespace {

// The picture of the frame a pause was asked in (a screen handle).
int g_pausedFrame = -1;

constexpr Text kPauseTitle = {"一時停止", "Paused"};
constexpr Text kPauseItems[] = {{"ゲームに戻る", "Resume"}, {"タイトルへ戻る", "Quit to title"}};
constexpr int kPauseItemCount = 2;
constexpr Text kContinueQuestion = {"コンティニューしますか？", "Continue?"};
constexpr Text kContinueAnswers[] = {{"はい", "Yes"}, {"いいえ", "No"}};
constexpr Text kContinuesLeft = {"残り%d回コンティニューできます", "Continues left: %d"};
constexpr Text kUnknownItem = {"不明なメニューが選択されました\n", "An unknown menu item was chosen\n"};
// The answer "いいえ" is taken only after the question has been up this long,
// so a shot button still held from play cannot end the game by accident.
constexpr int kDeclineAfterFrames = 64;

bool PadPressed(int pad, int ButtonMap::*entry) {
    return CheckStatePad(pad, g_buttonMap[pad].*entry) == 1;
}

int TextWidth(int font, const char* text) {
    return plat::GetDrawFormatStringWidthToHandle(font, "%s", text);
}

void DrawCentred(int y, int font, const char* text, int widthFont) {
    plat::DrawFormatStringToHandle(320 - TextWidth(widthFont, text) / 2, y, g_assets.colorWhite, font, "%s",
                                   text);
}

void DrawPauseMenu(const PauseMenu& menu) {
    // The last frame of play stays visible, dimmed, under the menu.
    plat::SetDrawBright(255, 255, 255);
    if (PausedFrameImage() >= 0) plat::DrawGraph(0, 0, PausedFrameImage(), 0);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 80);
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 0), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    DrawCentred(160, g_assets.fontBold, kPauseTitle.get(), g_assets.fontBold);

    int widest = 0;
    for (const Text& item : kPauseItems) widest = std::max(widest, TextWidth(g_assets.fontBold, item.get()));
    const int left = 320 - widest / 2;
    const int cursor = std::clamp(menu.cursor, 0, kPauseItemCount - 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 100);
    plat::DrawBox(left - 10, 210 + 30 * cursor, left + widest + 10, 240 + 30 * cursor, g_assets.colorRed, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    for (int i = 0; i < kPauseItemCount; ++i)
        DrawCentred(210 + 30 * i, g_assets.fontText, kPauseItems[i].get(), g_assets.fontText);
    // Below the items while a playing pad is pulled out; it goes once a pad is back.
    if (PadLostFromGame()) {
        const char* notice = Pick("コントローラーが外れました", "Controller disconnected");
        DrawCentred(300, g_assets.fontText, notice, g_assets.fontText);
    }
}

// Drawn like the game's other questions: over the last frame of play,
// dimmed, a panel with the question, the answers on the choice bar and the
// continues on offer.
void DrawContinueQuestion(const PlayerRecord& asked) {
    plat::SetDrawBright(255, 255, 255);
    if (PausedFrameImage() >= 0) plat::DrawGraph(0, 0, PausedFrameImage(), 0);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 140);
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 0), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    DrawQuestionPanel(150, 330);
    DrawCentred(168, g_assets.fontBold, kContinueQuestion.get(), g_assets.fontBold);
    const char* answers[2] = {kContinueAnswers[0].get(), kContinueAnswers[1].get()};
    DrawAnswers(answers, 2, 218, 34, g_continue.cursor);
    const int left = ContinuesLeftShown(asked);
    const int w = plat::GetDrawFormatStringWidthToHandle(g_assets.fontSmall, kContinuesLeft.get(), left);
    plat::DrawFormatStringToHandle(320 - w / 2, 296, plat::GetColor(255, 224, 140), g_assets.fontSmall,
                                   kContinuesLeft.get(), left);
}

}  // namespace

int PausedFrameImage() {
    return g_pausedFrame;
}

void KeepPausedFrame() {
    if (g_pausedFrame < 0) g_pausedFrame = plat::MakeScreen(640, 480);
    plat::GetDrawScreenGraph(0, 0, 640, 480, g_pausedFrame);
}

void ResetPauseScreens() {
    g_stagePause = PauseMenu{};
    g_bossPause = PauseMenu{};
    g_continue = ContinueScreen{};
    g_gameOver = GameOverScreen{};
}

void PauseScene(PauseMenu& menu, int resumeScene) {
    if (PressedOnEitherPad(&ButtonMap::up))
        menu.cursor = menu.cursor > 0 ? menu.cursor - 1 : kPauseItemCount - 1;
    if (PressedOnEitherPad(&ButtonMap::down))
        menu.cursor = menu.cursor < kPauseItemCount - 1 ? menu.cursor + 1 : 0;
    DrawPauseMenu(menu);
    if (PressedOnEitherPad(&ButtonMap::shot)) {
        switch (menu.cursor) {
            case 0:
                g_game.scene = resumeScene;
                break;
            case 1:
                g_game.scene = SCENE_RESET_TO_TITLE;
                break;
            default:
                plat::printfDx("%s", kUnknownItem.get());
                break;
        }
        menu.cursor = 0;
    }
    // Pressing pause again resumes, whatever the cursor is on.
    if (PadPressed(0, &ButtonMap::pause) || (OnlineGame() && PadPressed(1, &ButtonMap::pause))) {
        g_game.scene = resumeScene;
        menu.cursor = 0;
    }
}

int ContinuesLeftShown(const PlayerRecord& asked) {
    // The continue has already been taken: this counts the one on offer too.
    return asked.continues + 1;
}

const PlayerRecord& ContinueAskedPlayer() {
    // The question is asked only when the partner is out of play (lifeState 0),
    // so the asked player is the 2P record exactly when it is the one still in play.
    if (g_players[0].lifeState <= 0 && g_players[1].lifeState > 0) return g_players[1];
    return g_players[0];
}

void ContinueScene(int resumeScene) {
    // Only the asked player's pad answers.
    const PlayerRecord& asked = ContinueAskedPlayer();
    const int pad = PadOf(asked);
    if (g_continue.frame == 0) g_continue.cursor = 0;
    if (PadPressed(pad, &ButtonMap::down)) {
        g_continue.cursor += 1;
    } else if (PadPressed(pad, &ButtonMap::up)) {
        g_continue.cursor -= 1;
    }
    g_continue.cursor = (g_continue.cursor < 0 ? -g_continue.cursor : g_continue.cursor) % 2;

    bool leftToTitle = false;
    if (PadPressed(pad, &ButtonMap::shot)) {
        if (g_continue.cursor == 0) {
            // The continue was already taken when the question was asked.
            g_game.scene = resumeScene;
        } else if (g_continue.frame >= kDeclineAfterFrames) {
            g_game.scene = SCENE_RESET_TO_TITLE;
            g_continue.frame = 0;
            StopAllSe();
            leftToTitle = true;
        }
    }
    if (!leftToTitle) g_continue.frame += 1;
    DrawContinueQuestion(asked);
}

void GameOverScene() {
    if (StepPictureScreen(g_gameOver, PadPressed(0, &ButtonMap::shot))) g_game.scene = SCENE_RESET_TO_TITLE;
    DrawPictureScreen(g_gameOver, g_assets.gameOverImage);
}

void PauseStageScene() {
    PauseScene(g_stagePause, SCENE_STAGE);
}
void PauseBossScene() {
    PauseScene(g_bossPause, SCENE_BOSS);
}
void ContinueStageScene() {
    ContinueScene(SCENE_STAGE);
}
void ContinueBossScene() {
    ContinueScene(SCENE_BOSS);
}

}  // namespace vm
