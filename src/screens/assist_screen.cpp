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
constexpr Text kHitBoxLabel = {"当たり判定の表示", "Hit box marker"};
constexpr Text kShakeLabel = {"画面の揺れ", "Screen shake"};
constexpr Text kFlashLabel = {"フラッシュ", "Flashes"};
constexpr Text kSpeedLabel = {"練習の速さ", "Practice speed"};
constexpr Text kBossGaugeLabel = {"ボスの体力ゲージ", "Boss health gauge"};
// In both languages at once: a player who cannot read the one shown still
// finds the way to the other.
constexpr Text kLanguageLabel = {"言語 / Language", "言語 / Language"};
constexpr Text kBackLabel = {"戻る", "Back"};
constexpr Text kShown = {"表示する", "On"};
constexpr Text kHidden = {"表示しない", "Off"};
constexpr Text kNone = {"なし", "Off"};
constexpr Text kSome = {"あり", "On"};
constexpr Text kSoft = {"控えめ", "Soft"};
constexpr Text kNormal = {"通常", "Normal"};
constexpr Text kSaveFailed = {"保存できませんでした", "Could not be saved"};
// The help line under the panel, one for each row.
constexpr Text kRowHints[kRowCount] = {
    {"自機の当たり判定に印を付けて表示します", "Marks your hit box with a bright square"},
    {"爆発や大技で画面を揺らします", "Shakes the screen at blasts and big attacks"},
    {"控えめ：画面を白く覆う光（フラッシュ・ビーム・大爆発）を暗く描きます",
     "Soft: flashes, beams and big blasts are drawn dimmer"},
    {"練習の速さは練習のときだけ働きます", "Slows practice games only"},
    {"ボスごとの残り体力を画面の上に細いゲージで表示します", "A thin gauge at the top shows each boss's health"},
    {"文字の言語を切り替えます。ゲームの進み方は変わりません", "Changes all text; gameplay is unchanged"},
    {"設定を保存してメニューに戻ります", "Saves these settings and returns to the menu"},
};
// Each language by its own name, the same in both.
constexpr const char* kLanguageNames[] = {"日本語", "English"};
constexpr int kLanguageValueX = 330;
constexpr int kLanguageGap = 24;

// Both languages side by side, the one in use bright and the other dim.
void DrawLanguageChoice(int y) {
    int x = kLanguageValueX;
    for (int i = 0; i < 2; ++i) {
        const bool current = (i == 1) == EnglishTexts();
        const unsigned colour = current ? plat::GetColor(255, 224, 140) : plat::GetColor(120, 120, 140);
        plat::DrawFormatStringToHandle(x, y + 5, colour, g_assets.fontText, "%s", kLanguageNames[i]);
        x += plat::GetDrawFormatStringWidthToHandle(g_assets.fontText, "%s", kLanguageNames[i]) + kLanguageGap;
    }
}

void DrawAssistScreen() {
    const AssistOptions& o = g_assist;
    const int cursor = g_assistScreen.cursor >= 0 && g_assistScreen.cursor < kRowCount ? g_assistScreen.cursor : 0;
    DrawSettingsFrame(kTitle.get(), kRowY[cursor]);
    DrawSettingsRow(kRowY[kHitBoxRow], kHitBoxLabel.get(), (o.hitBoxes ? kShown : kHidden).get());
    DrawSettingsRow(kRowY[kShakeRow], kShakeLabel.get(), (o.noShake ? kNone : kSome).get());
    DrawSettingsRow(kRowY[kFlashRow], kFlashLabel.get(), (o.softFlash ? kSoft : kNormal).get());
    char speed[16];
    std::snprintf(speed, sizeof speed, "%d%%", o.practiceSpeed);
    DrawSettingsRow(kRowY[kSpeedRow], kSpeedLabel.get(), speed);
    DrawSettingsRow(kRowY[kBossGaugeRow], kBossGaugeLabel.get(), (o.bossGauge ? kShown : kHidden).get());
    DrawSettingsRow(kRowY[kLanguageRow], kLanguageLabel.get(), "");
    DrawLanguageChoice(kRowY[kLanguageRow]);
    DrawSettingsRow(kRowY[kBackRow], kBackLabel.get(), "");
    if (g_assistScreen.failedFrames > 0) {
        plat::DrawFormatStringToHandle(330, kRowY[kBackRow] + 8, plat::GetColor(255, 140, 120),
                                       g_assets.fontSmall, "%s", kSaveFailed.get());
    }
    DrawSettingsHint(AssistRowHint(cursor));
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

const char* AssistRowHint(int row) {
    return row >= 0 && row < kRowCount ? kRowHints[row].get() : "";
}

const char* AssistLanguageLabel() {
    return kLanguageLabel.get();
}

int AssistRowCount() {
    return kRowCount;
}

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
