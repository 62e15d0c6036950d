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
#include "screens/extras_draw.h"
#include "platform/paths.h"
#include "screens/video_export_job.h"

namespace vm {

namespace {

// The menu's cursor and decide sounds.
constexpr Text kListTitle = {"リプレイ", "Replays"};
constexpr Text kEmptyList = {"保存されたリプレイはありません", "No replays saved yet"};
constexpr Text kListHelp = {"ショット：再生　→：動画を書き出す　左Shift：早送り　Esc：戻る",
                            "Shot: play   Right: export video   Left Shift: fast forward   Esc: back"};
// Exporting a replay as a video.
constexpr Text kExporting = {"動画を書き出しています", "Exporting the video"};
constexpr Text kExportCancelHelp = {"Esc：取り消す", "Esc: cancel"};
constexpr Text kExportCancelling = {"取り消しています…", "Cancelling…"};
constexpr Text kTimeLeft = {"残り %d:%02d", "%d:%02d left"};
constexpr Text kExportSaved = {"動画を保存しました", "The video was saved"};
constexpr Text kExportCancelled = {"書き出しを取り消しました", "The export was cancelled"};
constexpr Text kExportFailed = {"動画を書き出せませんでした", "The video could not be exported"};
constexpr Text kKeepQuestion = {"リプレイを保存しますか？", "Save this replay?"};
constexpr Text kAnswers[] = {{"はい", "Yes"}, {"いいえ", "No"}};
constexpr Text kKeepFailed = {"リプレイを保存できませんでした", "The replay could not be saved"};
constexpr Text kUnreadable = {"（再生できないリプレイ）", "(cannot be played)"};
constexpr Text kKept = {"保存", "Saved"};
// The list's words for how a replay was started and how far it went.
constexpr Text kPracticeStage = {"練習 ステージ", "Stage practice"};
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
// Declining to continue shows the game-over picture this long before the
// question (a press cuts it short once it has been up a moment).
constexpr int kGameOverFrames = 240;
constexpr int kGameOverSkipAfter = 40;
constexpr int kGameOverFadeStep = 4;
// The question's panel and its answers, below the game-over picture's words.
constexpr int kQuestionTop = 296;
constexpr int kQuestionBottom = 436;
constexpr int kAnswerY = kQuestionTop + 54;
constexpr int kAnswerStep = 32;

enum class View { List, Question, Message, Export };

struct ReplayScreen {
    bool active = false;  // false: the list is read again on the next visit
    View view = View::List;
    int cursor = 0;
    int top = 0;  // first row shown
    std::vector<replay::ListedReplay> entries;
    std::string message;
    std::string detail;  // a second, smaller line under the message
    int afterMessage = SCENE_REPLAY_LIST;
    replay::ReplayData pending;  // the game the question is about
    int answer = 1;              // cursor of the question: 0 yes, 1 no
    bool cancelling = false;     // the export was asked to stop
    int frame = 0;
    GameEnd end = GameEnd::Other;  // how the game the question is about ended
    int gameOverFrames = 0;        // the game-over picture still shown before the question
    // Frames at the list's return from a playback in which its keys are not
    // taken: a key still held for fast-forward reads as freshly pressed once
    // live input is back, and would leave the list at once.
    int settle = 0;
};

ReplayScreen g_screen;
constexpr int kSettleFrames = 10;

// The export started from the list: a process of its own, not part of the game.
VideoExportJob g_export;
int g_exportStartMs = 0;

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

// Behind the question and its messages: the game-over picture after a lost
// game, else the menu's night scene; dimmed either way.
void DrawQuestionBackdrop(int brightness) {
    const bool lost = g_screen.end != GameEnd::Other;
    plat::SetDrawBright(brightness, brightness, brightness);
    plat::DrawGraph(0, 0, lost ? g_assets.gameOverImage : g_assets.menuBackImage, 0);
    plat::SetDrawBright(255, 255, 255);
}

std::string DateText(int64_t date) {
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return EnglishTexts() ? "-- --- ---- --:--" : "----/--/-- --:--";
    return ReplayDateText(tm);
}

void ShowMessage(const std::string& message, int afterMessage) {
    g_screen.view = View::Message;
    g_screen.message = message;
    g_screen.detail.clear();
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

// The game-over picture of a game ended by declining to continue, fading
// in; true while it is still shown.
bool StepGameOverPicture() {
    if (g_screen.gameOverFrames <= 0) return false;
    const int shown = kGameOverFrames - g_screen.gameOverFrames;
    g_screen.gameOverFrames -= 1;
    if (shown >= kGameOverSkipAfter && AnyPressed()) g_screen.gameOverFrames = 0;
    DrawQuestionBackdrop(std::min(255, shown * kGameOverFadeStep));
    return true;
}

void StepQuestion() {
    if (StepGameOverPicture()) return;
    ++g_screen.frame;
    if (PressedOnEitherPad(&ButtonMap::up) || PressedOnEitherPad(&ButtonMap::down)) {
        g_screen.answer = 1 - g_screen.answer;
        RequestSe(se::Cursor);
    }
    DrawQuestionBackdrop(g_screen.end != GameEnd::Other ? 110 : 140);
    DrawQuestionPanel(kQuestionTop, kQuestionBottom);
    DrawCentred(kQuestionTop + 18, g_assets.fontBold, kKeepQuestion.get(), g_assets.colorWhite);
    const char* answers[2] = {kAnswers[0].get(), kAnswers[1].get()};
    DrawAnswers(answers, 2, kAnswerY, kAnswerStep, g_screen.answer);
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

// A message waits as the question does, so that a press made before it
// came up does not take it away unread.
void StepMessage() {
    ++g_screen.frame;
    if (g_screen.afterMessage == SCENE_RESET_TO_TITLE) {
        DrawQuestionBackdrop(110);
    } else {
        DrawBackdrop();
    }
    DrawQuestionPanel(kQuestionTop + 30, kQuestionBottom - 30);
    const int middle = (kQuestionTop + kQuestionBottom) / 2 - 10;
    if (g_screen.detail.empty()) {
        DrawCentred(middle, g_assets.fontText, g_screen.message.c_str(), g_assets.colorWhite);
    } else {
        DrawCentred(middle - 14, g_assets.fontText, g_screen.message.c_str(), g_assets.colorWhite);
        DrawCentred(middle + 16, g_assets.fontSmall, g_screen.detail.c_str(), plat::GetColor(200, 216, 255));
    }
    if (g_screen.frame > kAnswerAfterFrames && AnyPressed()) {
        RequestSe(se::Decide);
        g_screen.view = View::List;
        if (g_screen.afterMessage != SCENE_REPLAY_LIST) Leave(g_screen.afterMessage);
    }
}

// The export's screen: a bar of the frames done and the time left.
void DrawExport() {
    DrawBackdrop();
    DrawCentred(170, g_assets.fontText, kExporting.get(), g_assets.colorWhite);
    const int done = g_export.FramesDone(), total = std::max(1, g_export.TotalFrames());
    constexpr int kBarX = 80, kBarY = 230, kBarW = 480, kBarH = 20;
    plat::DrawBox(kBarX, kBarY, kBarX + kBarW, kBarY + kBarH, plat::GetColor(150, 160, 190), 0);
    const int filled = static_cast<int>(static_cast<long long>(kBarW - 4) * done / total);
    if (filled > 0)
        plat::DrawBox(kBarX + 2, kBarY + 2, kBarX + 2 + filled, kBarY + kBarH - 2, g_assets.colorGreen, 1);
    char text[64];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(100LL * done / total));
    DrawCentred(262, g_assets.fontSmall, text, g_assets.colorWhite);
    const int elapsedMs = plat::GetNowCount() - g_exportStartMs;
    if (done > 0 && elapsedMs > 0) {
        const long long leftS = static_cast<long long>(elapsedMs) * (total - done) / done / 1000;
        std::snprintf(text, sizeof text, kTimeLeft.get(), static_cast<int>(leftS / 60), static_cast<int>(leftS % 60));
        DrawCentred(290, g_assets.fontSmall, text, g_assets.colorWhite);
    }
    const char* help = g_export.Current() == VideoExportJob::State::Running && g_screen.cancelling
                           ? kExportCancelling.get()
                           : kExportCancelHelp.get();
    DrawCentred(380, g_assets.fontSmall, help, plat::GetColor(200, 216, 255));
}

void StepExport() {
    const VideoExportJob::State state = g_export.Poll();
    if (state == VideoExportJob::State::Running) {
        if (PressedOnEitherPad(&ButtonMap::pause) || PressedOnEitherPad(&ButtonMap::skip)) {
            RequestSe(se::Decide);
            g_export.Cancel();
            g_screen.cancelling = true;
        }
        DrawExport();
        return;
    }
    if (state == VideoExportJob::State::Done) {
        ShowMessage(kExportSaved.get(), SCENE_REPLAY_LIST);
        g_screen.detail = g_export.Target();
    } else {
        ShowMessage(state == VideoExportJob::State::Cancelled ? kExportCancelled.get() : kExportFailed.get(),
                    SCENE_REPLAY_LIST);
    }
    DrawExport();
}

// Starts exporting the chosen replay into the videos folder.
void StartExport(const replay::ListedReplay& chosen) {
    const std::string folder = VideosFolder();
    const std::string target = folder.empty() ? "" : FreeVideoPath(folder, chosen.data.date, chosen.data.stageReached);
    // An installed game's export finds the install's data by itself.
    const plat::FileLayout& layout = plat::CurrentLayout();
    const std::string dat = layout.installed ? "" : layout.datDir;
    std::string error;
    if (target.empty() || !g_export.Start(chosen.path, target, dat,
                                          static_cast<int>(chosen.data.frames.size()), error)) {
        ShowMessage(kExportFailed.get(), SCENE_REPLAY_LIST);
        return;
    }
    g_exportStartMs = plat::GetNowCount();
    g_screen.cancelling = false;
    g_screen.view = View::Export;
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
    DrawPanelBar(kFirstRowY + kRowHeight * (g_screen.cursor - g_screen.top) - 5);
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

// The online game under the cursor names the other player, at the foot of the panel.
void DrawPeerLine() {
    static constexpr Text kPlayedWith = {"対戦相手：%s", "Played with %s"};
    if (g_screen.cursor < 0 || g_screen.cursor >= static_cast<int>(g_screen.entries.size())) return;
    const replay::ListedReplay& r = g_screen.entries[static_cast<size_t>(g_screen.cursor)];
    if (!r.readable || r.data.peer.empty()) return;
    plat::DrawFormatStringToHandle(50, 392, plat::GetColor(170, 190, 230), g_assets.fontSmall, kPlayedWith.get(),
                                   r.data.peer.c_str());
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
    DrawPeerLine();
    if (g_screen.settle > 0) {
        g_screen.settle -= 1;
        return;
    }
    if (PressedOnEitherPad(&ButtonMap::pause) || PressedOnEitherPad(&ButtonMap::skip)) {
        RequestSe(se::Decide);
        Leave(SCENE_EXTRAS_MENU);
        return;
    }
    if (count > 0 && PressedOnEitherPad(&ButtonMap::right)) {
        RequestSe(se::Decide);
        const replay::ListedReplay& chosen = g_screen.entries[static_cast<size_t>(g_screen.cursor)];
        if (!chosen.readable) {
            ShowMessage(RefusalText(chosen.error), SCENE_REPLAY_LIST);
            return;
        }
        StartExport(chosen);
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
        case View::Export:
            StepExport();
            break;
        case View::List:
            StepList();
            break;
    }
}

void AskToKeepReplay(replay::ReplayData data, GameEnd end) {
    g_screen.pending = std::move(data);
    g_screen.view = View::Question;
    g_screen.answer = 1;
    g_screen.frame = 0;
    g_screen.end = end;
    g_screen.gameOverFrames = end == GameEnd::Declined ? kGameOverFrames : 0;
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

std::string ReplayDateText(const std::tm& tm) {
    char text[32];
    if (!EnglishTexts()) {
        std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &tm);
        return text;
    }
    // "14 Dec 2026 21:05", the month named the same whatever the locale.
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
    std::snprintf(text, sizeof text, "%d %s %d %02d:%02d", tm.tm_mday, kMonths[month], tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min);
    return text;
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
