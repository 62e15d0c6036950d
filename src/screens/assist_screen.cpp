#include "screens/assist_screen.h"

#include <cstdio>
#include <iterator>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screens/extras_draw.h"

namespace vm {


namespace {


enum Row { kHitBoxRow, kShakeRow, kFlashRow, kSpeedRow, kBossGaugeRow, kLanguageRow, kBackRow, kRowCount };
// Five value rows, a little closer together than the other settings screens'
// four, to stay inside the upper panel; the language and the way back in the
// lower one.
constexpr int kRowY[kRowCount] = {78, 110, 142, 174, 206, kSettingsActionRowY[0], kSettingsActionRowY[1]};
constexpr int kSpeedCount = static_cast<int>(std::size(kPracticeSpeeds));

constexpr Text kTitle = {"アシスト設定", "Assist & Language"};
constexpr Text kHitBoxLabel = {"当たり判定の表示", "Show hit box"};
constexpr Text kShakeLabel = {"画面の揺れ", "Screen shake"};
constexpr Text kFlashLabel = {"フラッシュ", "Flashes"};
constexpr Text kSpeedLabel = {"練習の速さ", "Practice speed"};
constexpr Text kBossGaugeLabel = {"ボスの体力ゲージ", "Boss health gauge"};
constexpr Text kLanguageLabel = {"言語", "Language"};
constexpr Text kBackLabel = {"戻る", "Back"};
constexpr Text kShown = {"表示する", "Shown"};
constexpr Text kHidden = {"表示しない", "Hidden"};
constexpr Text kNone = {"なし", "Off"};
constexpr Text kSome = {"あり", "On"};
constexpr Text kSoft = {"控えめ", "Soft"};
constexpr Text kNormal = {"通常", "Normal"};
constexpr Text kSaveFailed = {"保存できませんでした", "Could not be saved"};
constexpr Text kSpeedHint = {"練習の速さは練習のときだけ働きます", "The practice speed applies to practice games only"};
constexpr Text kFlashHint = {"控えめ：画面全体が白く光る演出と大ビームを暗く描きます",
                             "Soft: full-screen flashes and the great beam are drawn dimmer"};
constexpr Text kBossGaugeHint = {"ボスごとの残り体力を画面の上に細いゲージで表示します",
                                 "A thin gauge at the top shows each boss's health"};
constexpr Text kLanguageHint = {"文字の言語を切り替えます。ゲームの進み方は変わりません",
                                "The language of every text. The game itself stays the same"};
// Each language by its own name, the same in both.
constexpr const char* kLanguageNames[] = {"日本語", "English"};

void DrawAssistScreen() {
    const AssistOptions& o = g_assist;
    const int cursor = g_assistScreen.cursor;
    DrawSettingsFrame(kTitle.get(), kRowY[cursor >= 0 && cursor < kRowCount ? cursor : 0]);
    DrawSettingsRow(kRowY[kHitBoxRow], kHitBoxLabel.get(), (o.hitBoxes ? kShown : kHidden).get());
    DrawSettingsRow(kRowY[kShakeRow], kShakeLabel.get(), (o.noShake ? kNone : kSome).get());
    DrawSettingsRow(kRowY[kFlashRow], kFlashLabel.get(), (o.softFlash ? kSoft : kNormal).get());
    char speed[16];
    std::snprintf(speed, sizeof speed, "%d%%", o.practiceSpeed);
    DrawSettingsRow(kRowY[kSpeedRow], kSpeedLabel.get(), speed);
    DrawSettingsRow(kRowY[kBossGaugeRow], kBossGaugeLabel.get(), (o.bossGauge ? kShown : kHidden).get());
    DrawSettingsRow(kRowY[kLanguageRow], kLanguageLabel.get(), kLanguageNames[EnglishTexts() ? 1 : 0]);
    DrawSettingsRow(kRowY[kBackRow], kBackLabel.get(), "");
    if (g_assistScreen.failedFrames > 0) {
        plat::DrawFormatStringToHandle(330, kRowY[kBackRow] + 8, plat::GetColor(255, 140, 120),
                                       g_assets.fontSmall, "%s", kSaveFailed.get());
    }
    // On the flash row, what the option does: it is on from the first start
    // for the players who need it, and a player turning it off should know.
    const Text* hint = &kSpeedHint;
    if (cursor == kFlashRow) hint = &kFlashHint;
    if (cursor == kBossGaugeRow) hint = &kBossGaugeHint;
    if (cursor == kLanguageRow) hint = &kLanguageHint;
    DrawSettingsHint(hint->get());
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
        case kLanguageRow: {
            // Either way there are only two; the texts and the label pictures follow at once.
            const Language next = EnglishTexts() ? Language::Japanese : Language::English;
            o.language = next;
            UseLanguage(next);
            break;
        }
        case kSpeedRow: {
            const int i = (SpeedIndex(o.practiceSpeed) + delta + kSpeedCount) % kSpeedCount;
            o.practiceSpeed = kPracticeSpeeds[i];
            break;
        }
        default:
            return;
    }
    RequestSe(se::Cursor);
}

// Saved on the way out; a failed write keeps the screen up with a note, and
// leaving again (or going without saving by a second press) is up to the player.
void Leave() {
    RequestSe(se::Decide);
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
