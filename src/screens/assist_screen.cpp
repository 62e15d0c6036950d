#include "screens/assist_screen.h"

#include <cstdio>
#include <iterator>

#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screens/extras_draw.h"

namespace vm {


namespace {

constexpr int kSeCursor = 18;
constexpr int kSeDecide = 9;

enum Row { kHitBoxRow, kShakeRow, kFlashRow, kSpeedRow, kBossGaugeRow, kBackRow, kRowCount };
// Five value rows, a little closer together than the other settings screens'
// four, to stay inside the upper panel.
constexpr int kRowY[kRowCount] = {78, 110, 142, 174, 206, kSettingsActionRowY[0]};
constexpr int kSpeedCount = static_cast<int>(std::size(kPracticeSpeeds));

void DrawAssistScreen() {
    const AssistOptions& o = g_assist;
    const int cursor = g_assistScreen.cursor;
    DrawSettingsFrame("アシスト設定", kRowY[cursor >= 0 && cursor < kRowCount ? cursor : 0]);
    DrawSettingsRow(kRowY[kHitBoxRow], "当たり判定の表示", o.hitBoxes ? "表示する" : "表示しない");
    DrawSettingsRow(kRowY[kShakeRow], "画面の揺れ", o.noShake ? "なし" : "あり");
    DrawSettingsRow(kRowY[kFlashRow], "フラッシュ", o.softFlash ? "控えめ" : "通常");
    char speed[16];
    std::snprintf(speed, sizeof speed, "%d%%", o.practiceSpeed);
    DrawSettingsRow(kRowY[kSpeedRow], "練習の速さ", speed);
    DrawSettingsRow(kRowY[kBossGaugeRow], "ボスの体力ゲージ", o.bossGauge ? "表示する" : "表示しない");
    DrawSettingsRow(kRowY[kBackRow], "戻る", "");
    if (g_assistScreen.failedFrames > 0) {
        plat::DrawFormatStringToHandle(330, kRowY[kBackRow] + 8, plat::GetColor(255, 140, 120),
                                       g_assets.fontSmall, "%s", "保存できませんでした");
    }
    // On the flash row, what the option does: it is on from the first start
    // for the players who need it, and a player turning it off should know.
    const char* hint = "練習の速さは練習のときだけ働きます";
    if (cursor == kFlashRow) hint = "控えめ：画面全体が白く光る演出と大ビームを暗く描きます";
    if (cursor == kBossGaugeRow) hint = "ボスごとの残り体力を画面の上に細いゲージで表示します";
    DrawSettingsHint(hint);
}

int SpeedIndex(int percent) {
    for (int i = 0; i < kSpeedCount; ++i) {
        if (kPracticeSpeeds[i] == percent) return i;
    }
    return 0;
}

void ChangeRow(int row, int delta) {
    AssistOptions& o = g_assist;
    switch (row) {
        case kHitBoxRow:
            o.hitBoxes = !o.hitBoxes;
            break;
        case kShakeRow:
            o.noShake = !o.noShake;
            break;
        case kFlashRow:
            o.softFlash = !o.softFlash;
            break;
        case kBossGaugeRow:
            o.bossGauge = !o.bossGauge;
            break;
        case kSpeedRow: {
            const int i = (SpeedIndex(o.practiceSpeed) + delta + kSpeedCount) % kSpeedCount;
            o.practiceSpeed = kPracticeSpeeds[i];
            break;
        }
        default:
            return;
    }
    RequestSe(kSeCursor);
}

// Saved on the way out; a failed write keeps the screen up with a note, and
// leaving again (or going without saving by a second press) is up to the player.
void Leave() {
    RequestSe(kSeDecide);
    if (!SaveAssistOptions() && g_assistScreen.failedFrames == 0) {
        g_assistScreen.failedFrames = 120;
        return;
    }
    g_assistScreen = AssistScreen{};
    g_game.scene = SCENE_EXTRAS_MENU;
}

}  // namespace

void ResetAssistScreen() {
    g_assistScreen = AssistScreen{};
}

void AssistOptionsScene() {
    AssistScreen& s = g_assistScreen;
    if (s.failedFrames > 0) s.failedFrames -= 1;
    DrawAssistScreen();
    if (StepRowCursor(s.cursor, kRowCount)) return;
    const bool shot = PressedOnEitherPad(&ButtonMap::shot);
    if (PressedOnEitherPad(&ButtonMap::skip) || PressedOnEitherPad(&ButtonMap::pause) ||
        (s.cursor == kBackRow && shot)) {
        Leave();
        return;
    }
    if (PressedOnEitherPad(&ButtonMap::left)) {
        ChangeRow(s.cursor, -1);
    } else if (PressedOnEitherPad(&ButtonMap::right) || shot) {
        ChangeRow(s.cursor, 1);
    }
}

}  // namespace vm
