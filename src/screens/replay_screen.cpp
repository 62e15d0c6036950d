#include "screens/replay_screen.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "replay/session.h"
#include "replay/storage.h"

namespace vm {

namespace {

// The menu's cursor and decide sounds.
constexpr Text kListTitle = {"リプレイ", "Replays"};
constexpr Text kEmptyList = {"保存されたリプレイはありません", "No replays saved yet"};
constexpr Text kListHelp = {"ショット：再生　左Shift（押し続け）：早送り　Esc：戻る",
                            "Shot: play   Left Shift (hold): fast forward   Esc: back"};
constexpr Text kKeepQuestion = {"リプレイを保存しますか？", "Keep the replay?"};
constexpr Text kAnswers[] = {{"はい", "Yes"}, {"いいえ", "No"}};
constexpr Text kKeepFailed = {"リプレイを保存できませんでした", "The replay could not be saved"};
constexpr Text kUnreadable = {"（再生できないリプレイ）", "(cannot be played)"};
constexpr Text kKept = {"保存", "Kept"};
// The list's words for how a replay was started and how far it went.
constexpr Text kPracticeStage = {"練習 ステージ", "Practice"};
constexpr Text kPracticeBoss = {"練習 ボス", "Boss practice"};
constexpr Text kOnline = {"オンライン", "Online"};
constexpr Text kExtra = {"エクストラ", "Extra"};
constexpr Text kTwoPlayers = {"2人プレイ", "2 players"};
constexpr Text kOnePlayer = {"1人プレイ", "1 player"};
constexpr Text kStageNumber = {"ステージ%d", "Stage %d"};
// Why a replay was refused.
constexpr Text kOtherVersion = {"別のバージョンのリプレイです", "This replay was made by another version"};
constexpr Text kNotHere = {"このリプレイはここでは再生できません", "This replay cannot be played here"};
constexpr Text kDamaged = {"リプレイファイルが壊れています", "The replay file is damaged"};
constexpr int kRowsShown = 9;
constexpr int kFirstRowY = 110;
constexpr int kRowHeight = 30;
// The question takes an answer only after this many frames, so that the
// button that ended the game does not answer it too.
constexpr int kAnswerAfterFrames = 20;

enum class View { List, Question, Message };

struct ReplayScreen {
    bool active = false;  // false: the list is read again on the next visit
    View view = View::List;
    int cursor = 0;
    int top = 0;  // first row shown
    std::vector<replay::ListedReplay> entries;
    std::string message;
    int afterMessage = SCENE_REPLAY_LIST;
    replay::ReplayData pending;  // the game the question is about
    int answer = 1;              // cursor of the question: 0 yes, 1 no
    int frame = 0;
    // Frames at the list's return from a playback in which its keys are not
    // taken: a key still held for fast-forward reads as freshly pressed once
    // live input is back, and would leave the list at once.
    int settle = 0;
};

ReplayScreen g_screen;
constexpr int kSettleFrames = 10;

int TextWidth(int font, const char* text) {
    return plat::GetDrawFormatStringWidthToHandle(font, "%s", text);
}

void DrawCentred(int y, int font, const char* text, unsigned colour) {
    plat::DrawFormatStringToHandle(320 - TextWidth(font, text) / 2, y, colour, font, "%s", text);
}

// The menu's night scene, dimmed, with a framed panel like the menu's.
void DrawBackdrop() {
    plat::SetDrawBright(255, 255, 255);
    plat::DrawGraph(0, 0, g_assets.menuBackImage, 0);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 120);
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(0, 0, 0), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 235);
    plat::DrawBox(20, 90, 620, 420, plat::GetColor(14, 18, 38), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::DrawBox(20, 90, 620, 420, plat::GetColor(150, 160, 190), 0);
}

std::string DateText(int64_t date) {
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return "----/--/-- --:--";
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &tm);
    return text;
}

void ShowMessage(const std::string& message, int afterMessage) {
    g_screen.view = View::Message;
    g_screen.message = message;
    g_screen.afterMessage = afterMessage;
    g_screen.frame = 0;
}

void Leave(int scene) {
    g_screen.active = false;
    g_screen.view = View::List;
    g_screen.entries.clear();
    g_game.scene = scene;
}

bool AnyPressed() {
    return PressedOnEitherPad(&ButtonMap::shot) || PressedOnEitherPad(&ButtonMap::pause) ||
           PressedOnEitherPad(&ButtonMap::skip);
}

void StepQuestion() {
    ++g_screen.frame;
    if (PressedOnEitherPad(&ButtonMap::up) || PressedOnEitherPad(&ButtonMap::down)) {
        g_screen.answer = 1 - g_screen.answer;
        RequestSe(se::Cursor);
    }
    DrawBackdrop();
    DrawCentred(180, g_assets.fontText, kKeepQuestion.get(), g_assets.colorWhite);
    for (int i = 0; i < 2; ++i)
        DrawCentred(230 + 32 * i, g_assets.fontText, kAnswers[i].get(), g_assets.colorWhite);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 80);
    const int y = 230 + 32 * g_screen.answer;
    plat::DrawBox(260, y, 276, y + 16, g_assets.colorGreen, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    if (g_screen.frame < kAnswerAfterFrames) return;

    const bool shot = PressedOnEitherPad(&ButtonMap::shot);
    const bool decline = PressedOnEitherPad(&ButtonMap::pause);
    if (!shot && !decline) return;
    RequestSe(se::Decide);
    const bool keep = shot && g_screen.answer == 0;
    const bool kept = !keep || replay::KeepForGood(g_screen.pending);
    g_screen.pending = replay::ReplayData{};
    if (!kept) {
        ShowMessage(kKeepFailed.get(), SCENE_RESET_TO_TITLE);
        return;
    }
    Leave(SCENE_RESET_TO_TITLE);
}

void StepMessage() {
    ++g_screen.frame;
    DrawBackdrop();
    DrawCentred(220, g_assets.fontText, g_screen.message.c_str(), g_assets.colorWhite);
    if (AnyPressed()) {
        RequestSe(se::Decide);
        g_screen.view = View::List;
        if (g_screen.afterMessage != SCENE_REPLAY_LIST) Leave(g_screen.afterMessage);
    }
}

void DrawList() {
    DrawBackdrop();
    DrawCentred(45, g_assets.fontBold, kListTitle.get(), g_assets.colorWhite);
    plat::DrawFormatStringToHandle(40, 440, plat::GetColor(200, 216, 255), g_assets.fontSmall, "%s",
                                   kListHelp.get());
    if (g_screen.entries.empty()) {
        DrawCentred(220, g_assets.fontText, kEmptyList.get(), g_assets.colorWhite);
        return;
    }
    const int last = std::min(static_cast<int>(g_screen.entries.size()), g_screen.top + kRowsShown);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 100);
    const int cy = kFirstRowY + kRowHeight * (g_screen.cursor - g_screen.top);
    plat::DrawBox(30, cy - 3, 610, cy + kRowHeight - 3, g_assets.colorRed, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    for (int i = g_screen.top; i < last; ++i) {
        const replay::ListedReplay& r = g_screen.entries[static_cast<size_t>(i)];
        const int y = kFirstRowY + kRowHeight * (i - g_screen.top);
        if (!r.readable) {
            plat::DrawFormatStringToHandle(50, y, plat::GetColor(150, 150, 150), g_assets.fontText, "%s",
                                           kUnreadable.get());
            continue;
        }
        plat::DrawFormatStringToHandle(50, y, g_assets.colorWhite, g_assets.fontText, "%s",
                                       DateText(r.data.date).c_str());
        plat::DrawFormatStringToHandle(270, y, g_assets.colorWhite, g_assets.fontText, "%s",
                                       ReplayModeText(r.data).c_str());
        plat::DrawFormatStringToHandle(420, y, g_assets.colorWhite, g_assets.fontText, "%s",
                                       ReplayStageText(r.data).c_str());
        if (r.kept)
            plat::DrawFormatStringToHandle(540, y, g_assets.colorGreen, g_assets.fontText, "%s", kKept.get());
    }
}

void StepList() {
    if (!g_screen.active) {
        g_screen.active = true;
        g_screen.entries = replay::ListReplays();
        // Back from a playback the cursor stays on the replay just watched.
        g_screen.cursor =
            std::clamp(g_screen.cursor, 0, std::max(0, static_cast<int>(g_screen.entries.size()) - 1));
    }
    const int count = static_cast<int>(g_screen.entries.size());
    if (count > 0) {
        if (PressedOnEitherPad(&ButtonMap::up)) {
            g_screen.cursor = g_screen.cursor > 0 ? g_screen.cursor - 1 : count - 1;
            RequestSe(se::Cursor);
        }
        if (PressedOnEitherPad(&ButtonMap::down)) {
            g_screen.cursor = g_screen.cursor < count - 1 ? g_screen.cursor + 1 : 0;
            RequestSe(se::Cursor);
        }
        g_screen.top = std::clamp(g_screen.top, g_screen.cursor - kRowsShown + 1, g_screen.cursor);
    }
    DrawList();
    if (g_screen.settle > 0) {
        g_screen.settle -= 1;
        return;
    }
    if (PressedOnEitherPad(&ButtonMap::pause) || PressedOnEitherPad(&ButtonMap::skip)) {
        RequestSe(se::Decide);
        Leave(SCENE_EXTRAS_MENU);
        return;
    }
    if (count == 0 || !PressedOnEitherPad(&ButtonMap::shot)) return;
    RequestSe(se::Decide);
    replay::ListedReplay& chosen = g_screen.entries[static_cast<size_t>(g_screen.cursor)];
    if (!chosen.readable) {
        ShowMessage(RefusalText(chosen.error), SCENE_REPLAY_LIST);
        return;
    }
    // The file is read again: the list holds what it was when the list opened.
    replay::ReplayData data;
    std::string error;
    if (!replay::ReadReplayFile(chosen.path, data, error)) {
        ShowMessage(RefusalText(error), SCENE_REPLAY_LIST);
        return;
    }
    if (!replay::BeginPlaybackFromList(std::move(data))) {
        ShowMessage(RefusalText("not a game from the menu"), SCENE_REPLAY_LIST);
        return;
    }
    g_screen.active = false;
    g_screen.entries.clear();
}

}  // namespace

void ReplayListScene() {
    switch (g_screen.view) {
        case View::Question:
            StepQuestion();
            break;
        case View::Message:
            StepMessage();
            break;
        case View::List:
            StepList();
            break;
    }
}

void AskToKeepReplay(replay::ReplayData data) {
    g_screen.pending = std::move(data);
    g_screen.view = View::Question;
    g_screen.answer = 1;
    g_screen.frame = 0;
    g_game.scene = SCENE_REPLAY_LIST;
}

void ReturnToReplayList(const std::string& message) {
    g_screen.active = false;
    g_screen.settle = kSettleFrames;
    g_screen.view = View::List;
    if (!message.empty()) ShowMessage(message, SCENE_REPLAY_LIST);
    g_game.scene = SCENE_REPLAY_LIST;
}

bool KeepQuestionShown() {
    return g_game.scene == SCENE_REPLAY_LIST && g_screen.view == View::Question;
}

std::string ShownReplayMessage() {
    return g_screen.view == View::Message ? g_screen.message : std::string();
}

void ResetReplayScreen() {
    g_screen = ReplayScreen{};
}

std::string ReplayModeText(const replay::ReplayData& data) {
    const replay::Start& s = data.start;
    switch (s.practice) {
        case replay::PracticeCode::Stage:
            return kPracticeStage.get();
        case replay::PracticeCode::Boss:
            return kPracticeBoss.get();
        case replay::PracticeCode::NewGame:
        case replay::PracticeCode::OnlineStage:
        case replay::PracticeCode::OnlineBoss:
            return kOnline.get();
        case replay::PracticeCode::None:
            break;
    }
    if (s.kind == replay::StartKind::Menu && s.stageIndex == 6) return kExtra.get();
    const int players = s.kind == replay::StartKind::Menu ? s.playerCount : s.practicePlayers;
    return players == 2 ? kTwoPlayers.get() : kOnePlayer.get();
}

std::string ReplayStageText(const replay::ReplayData& data) {
    if (data.stageReached >= 6) return kExtra.get();
    char text[32];
    std::snprintf(text, sizeof text, kStageNumber.get(), data.stageReached + 1);
    return text;
}

std::string RefusalText(const std::string& error) {
    if (error.rfind("made by another version", 0) == 0) return kOtherVersion.get();
    if (error == "not a game from the menu") return kNotHere.get();
    return kDamaged.get();
}

}  // namespace vm
