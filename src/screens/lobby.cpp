/*
 * Runs the online lobby and draws the online waiting, rematch and status screens. On its first
 * frame OnlineLobbyScene reads the lobby file into g_lobby. On every frame it clamps the choice
 * and cursor, draws, and handles one input: a cursor move, left or right on a value row, typing
 * into the port or address field, or shot on an action row. Host and Join check their field and
 * pass an OnlineRequest to RequestOnlineGame; a bad field shows an error instead. ReturnToLobby
 * restores a kept lobby state and ignores input for a few frames.
 */
#include "screens/lobby.h"

#include <charconv>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "assets/assets.h"
#include "assets/sound.h"
#include "core/language.h"
#include "core/online.h"
#include "input/input.h"
#include "net/join_code.h"
#include "platform/platform.h"
#include "screens/extras_draw.h"
#include "screens/lobby_settings.h"
#include "screens/practice_screen.h"

namespace vm {

namespace {

// 180 frames, the same length as the keys screen's notes.
constexpr int kErrorFrames = 180;
// These frames count down in OnlineLobbyScene after ReturnToLobby. The lobby is drawn during them,
// but no input is taken.
constexpr int kSettleFrames = 10;
// The delay stays within 0 to 8. Steps past either end are ignored rather than wrapped.
constexpr int kMaxDelay = 8;

// The order matters because kRowY and HintFor are indexed by these values, and kRowCount is the
// number of rows, 8.
enum Row { kGameRow, kDelayRow, kPortRow, kAddressRow, kPasteRow, kHostRow, kJoinRow, kBackRow, kRowCount };
// Four actions, the paste item first, in the lower panel: spaced as the
// value rows are.
constexpr int kActionStep = kSettingsValueRowY[1] - kSettingsValueRowY[0];
// 290 - 6 = 284, so the four actions sit at y 284, 322, 360 and 398.
constexpr int kFirstActionY = kSettingsActionRowY[0] - 6;
constexpr int kRowY[kRowCount] = {kSettingsValueRowY[0],           kSettingsValueRowY[1],
                                  kSettingsValueRowY[2],           kSettingsValueRowY[3],
                                  kFirstActionY,                   kFirstActionY + kActionStep,
                                  kFirstActionY + 2 * kActionStep, kFirstActionY + 3 * kActionStep};

enum Error { kNoError, kPortError, kAddressError };

// The lobby answers the first player's keys and pad only: typing a host
// name must not move the cursor with the second player's I, J, K and L.
bool Pressed(int ButtonMap::*entry) {
    return CheckStatePad(0, g_buttonMap[0].*entry) == 1;
}

bool ValidPort(std::string_view text, int& port) {
    // The whole text must be consumed, so "80x" and an empty field both fail. The range check then
    // rejects 0, negative numbers and 65536.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), port);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && port >= 1 && port <= 65535;
}

// "HOST:PORT" or "HOST:PORT/CODE" in shape; whether the host exists is found when joining.
bool ValidAddress(std::string_view text) {
    std::string hostPort, code, error;
    // SplitJoinAddress separates the optional code. Only the host:port part is checked below.
    if (!net::SplitJoinAddress(text, hostPort, code, error)) return false;
    const std::string_view hp = hostPort;
    // The port follows the last colon. The check colon > 0 rejects an empty host such as ":7000".
    const size_t colon = hp.rfind(':');
    int port = 0;
    return colon != std::string_view::npos && colon > 0 && ValidPort(hp.substr(colon + 1), port);
}

// A typed character into a text field: digits only for a port, the
// characters of a host name or address for an address.
template <size_t N>
void Edit(char (&field)[N], char c, bool digitsOnly) {
    size_t length = std::strlen(field);
    if (c == '\b') {
        // Backspace removes the last byte, and does nothing on an empty field.
        if (length > 0) field[length - 1] = '\0';
        return;
    }
    const bool digit = c >= '0' && c <= '9';
    // length + 1 < N leaves room for the new character and the terminator, so a char[6] field
    // holds at most 5 characters.
    if ((digit || (!digitsOnly && LobbyAddressChar(c))) && length + 1 < N) {
        field[length] = c;
        field[length + 1] = '\0';
    }
}

// The lobby file's values, on the first visit: the delay, the choice (when
// still offered), the port, the hosts joined last and the newest of them in
// an empty address field.
void ReadSettings(LobbyScreen& s, const PracticeChoice (&offered)[14], int offeredCount) {
    const LobbySettings f = LoadLobbySettings();
    // The flag is set at once. A state restored by ReturnToLobby carries it, so the file is read
    // only on the first visit.
    s.settingsRead = 1;
    s.delay = f.delay;
    std::snprintf(s.port, sizeof s.port, "%d", f.port);
    s.choice = 0;
    // The choice is 1-based into offered, and 0 means a new game. A saved practice value of 2
    // matches a boss entry and 1 matches a stage entry. If several entries match, the last one
    // wins.
    for (int i = 0; f.practice != 0 && i < offeredCount; ++i) {
        if (offered[i].boss == (f.practice == 2) && offered[i].stageIndex == f.stage) s.choice = i + 1;
    }
    ReadRecentHosts(s, f);
    // The newest host fills the field only when it is empty, so an address already typed is kept.
    if (s.address[0] == '\0' && s.recentCount > 0) {
        std::snprintf(s.address, sizeof s.address, "%s", s.recent[0]);
        s.recentShown = 0;
    }
}

// Left and right on the address row bring the hosts joined last into it.
void PickRecentHost(LobbyScreen& s, int step) {
    if (s.recentCount == 0) return;
    // With no host shown yet, right starts at the first host and left at the last. After that the
    // index wraps. For example, with 3 hosts, shown 0 and step -1 gives (0 - 1 + 3) % 3 = 2.
    s.recentShown = s.recentShown < 0 ? (step > 0 ? 0 : s.recentCount - 1)
                                      : (s.recentShown + step + s.recentCount) % s.recentCount;
    // The chosen host replaces whatever was in the field.
    std::snprintf(s.address, sizeof s.address, "%s", s.recent[s.recentShown]);
    RequestSe(se::Cursor);
}

constexpr Text kTitle = {"オンライン対戦", "Online"};
constexpr Text kNewGame = {"新しいゲーム", "New game"};
constexpr Text kGameLabel = {"遊ぶもの", "Play"};
constexpr Text kDelayValue = {"%d フレーム", "%d frames"};
constexpr Text kDelayLabel = {"入力の遅れ", "Input delay"};
constexpr Text kPortLabel = {"ホストのポート", "Host port"};
constexpr Text kAddressPlaceholder = {"ホスト:ポート/コード", "host:port/CODE"};
constexpr Text kAddressLabel = {"参加先", "Join address"};
constexpr Text kHostLabel = {"ホストになる", "Host a game"};
constexpr Text kJoinLabel = {"参加する", "Join"};
constexpr Text kBackLabel = {"戻る", "Back"};
constexpr Text kPortErrorText = {"ポートは 1〜65535 の数です", "Port: a number, 1 to 65535"};
constexpr Text kAddressErrorText = {"参加先は ホスト:ポート/コード の形で", "Address: host:port/CODE"};
constexpr Text kWaitingForPartner = {"2人目を待っています", "Waiting for player 2"};
constexpr Text kPortRowLabel = {"ポート", "Port"};
constexpr Text kThisMachine = {"このマシン", "This machine"};
constexpr Text kConnecting = {"ホストにつないでいます", "Connecting to the host"};
constexpr Text kHostRowLabel = {"ホスト", "Host"};
constexpr Text kCancel = {"やめる（Esc かポーズボタン）", "Cancel (Esc or the pause button)"};
constexpr Text kWaitingHint = {"アドレスをコードごと友達に伝えてください。F3 で通信の様子を表示します",
                               "Give your friend an address with its code. F3 shows the link."};
constexpr Text kPasteLabel = {"参加先に貼り付け", "Paste the join address"};

const char* HintFor(int row) {
    static constexpr Text kGameHint = {"ホストが遊ぶものを決めます（いつも2人プレイ）",
                                       "The host chooses what to play (always two players)"};
    static constexpr Text kDelayHint = {"遅れを増やすと、回線が遠くても巻き戻しが減ります",
                                        "More delay means fewer rollbacks on a distant link"};
    static constexpr Text kTypingHint = {"文字を打つか Ctrl+V で貼り付け、Backspace で消します",
                                         "Type or paste with Ctrl+V; Backspace deletes"};
    static constexpr Text kRecentHint = {"←→ 前に参加したホスト。打つか Ctrl+V で貼り付け、Backspace で消します",
                                         "Left/right: hosts joined before. Type or paste (Ctrl+V); Backspace deletes"};
    static constexpr Text kPasteHint = {"クリップボードのアドレスを参加先に入れます",
                                        "Puts the address on the clipboard into the join field"};
    static constexpr Text kJoinHint = {"ホストから聞いたアドレス（コードつき）に参加します",
                                       "Joins the host at the address it gave you, code included"};
    static constexpr Text kPlayersHint = {"ホストが1人目、参加した人が2人目を操作します",
                                          "The host plays player 1, the one who joins player 2"};
    switch (row) {
        case kGameRow:
            return kGameHint.get();
        case kDelayRow:
            return kDelayHint.get();
        case kPortRow:
            return kTypingHint.get();
        case kAddressRow:
            // The hint mentions left and right only when there are hosts to step through.
            return g_lobby.recentCount > 0 ? kRecentHint.get() : kTypingHint.get();
        case kPasteRow:
            return kPasteHint.get();
        case kJoinRow:
            return kJoinHint.get();
        // The Host and Back rows both show the players hint.
        default:
            return kPlayersHint.get();
    }
}

// When the host in the address field was joined, under it.
void DrawRecentWhen(const LobbyScreen& s) {
    static constexpr Text kJoinedAt = {"%s に参加", "joined %s"};
    // The date shows only while the field holds exactly the shown host's text, so typing over it
    // hides the date.
    if (s.recentShown < 0 || s.recentShown >= s.recentCount ||
        std::strcmp(s.address, s.recent[s.recentShown]) != 0) {
        return;
    }
    const std::time_t t = static_cast<std::time_t>(s.recentWhen[s.recentShown]);
    std::tm tm{};
    char when[32] = "";
    // If the time cannot be converted, the line is drawn with an empty date.
    if (localtime_r(&t, &tm) != nullptr) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", &tm);
    plat::DrawFormatStringToHandle(330, kRowY[kAddressRow] + 24, plat::GetColor(170, 180, 210), g_assets.fontSmall,
                                   kJoinedAt.get(), when);
}

void Draw(const PracticeChoice (&offered)[14], int offeredCount) {
    const LobbyScreen& s = g_lobby;
    // The row is clamped only to place the bar.
    DrawSettingsFrame(kTitle.get(), kRowY[s.cursor >= 0 && s.cursor < kRowCount ? s.cursor : 0]);
    char value[96];
    std::snprintf(value, sizeof value, "%s", kNewGame.get());
    // The offered name replaces the "New game" text only for a choice that is in range.
    if (s.choice > 0 && s.choice <= offeredCount) PracticeChoiceName(offered[s.choice - 1], value, sizeof value);
    DrawSettingsRow(kRowY[kGameRow], kGameLabel.get(), value);
    std::snprintf(value, sizeof value, kDelayValue.get(), s.delay);
    DrawSettingsRow(kRowY[kDelayRow], kDelayLabel.get(), value);
    // The field being typed into shows a caret.
    std::snprintf(value, sizeof value, "%s%s", s.port, s.cursor == kPortRow ? "_" : "");
    DrawSettingsRow(kRowY[kPortRow], kPortLabel.get(), value);
    // The greyed placeholder appears only when the field is empty and not being edited, so the
    // caret is never drawn after the placeholder.
    const bool noAddress = s.address[0] == '\0' && s.cursor != kAddressRow;
    std::snprintf(value, sizeof value, "%s%s", noAddress ? kAddressPlaceholder.get() : s.address,
                  s.cursor == kAddressRow ? "_" : "");
    DrawSettingsRow(kRowY[kAddressRow], kAddressLabel.get(), value, noAddress);
    DrawRecentWhen(s);
    DrawSettingsRow(kRowY[kPasteRow], kPasteLabel.get(), "");
    DrawSettingsRow(kRowY[kHostRow], kHostLabel.get(), "");
    DrawSettingsRow(kRowY[kJoinRow], kJoinLabel.get(), "");
    DrawSettingsRow(kRowY[kBackRow], kBackLabel.get(), "");
    if (s.errorFrames > 0) {
        // A port error is drawn beside the Host row and an address error beside the Join row, next
        // to the action that raised it.
        const char* text = s.error == kPortError ? kPortErrorText.get() : kAddressErrorText.get();
        plat::DrawFormatStringToHandle(330, kRowY[s.error == kPortError ? kHostRow : kJoinRow] + 8,
                                       plat::GetColor(255, 140, 120), g_assets.fontSmall, "%s", text);
    }
    DrawSettingsHint(HintFor(s.cursor));
}

void ShowError(Error error) {
    g_lobby.error = error;
    g_lobby.errorFrames = kErrorFrames;
}

void Host(const PracticeChoice (&offered)[14]) {
    const LobbyScreen& s = g_lobby;
    OnlineRequest r;
    // ValidPort writes its parsed number straight into the request's port.
    if (!ValidPort(s.port, r.port)) {
        ShowError(kPortError);
        return;
    }
    r.host = true;
    r.delay = s.delay;
    if (s.choice > 0) {
        const PracticeChoice& c = offered[s.choice - 1];
        // This uses the same 1 and 2 coding as the practice value in the lobby file.
        r.practice = c.boss ? 2 : 1;
        r.stage = c.stageIndex;
    }
    RequestSe(se::Decide);
    RequestOnlineGame(r);
}

void Join() {
    const LobbyScreen& s = g_lobby;
    if (!ValidAddress(s.address)) {
        ShowError(kAddressError);
        return;
    }
    OnlineRequest r;
    r.host = false;
    r.delay = s.delay;
    // The address is copied into the request's fixed buffer, cut to that buffer's size.
    std::snprintf(r.address, sizeof r.address, "%s", s.address);
    RequestSe(se::Decide);
    RequestOnlineGame(r);
}

}  // namespace

void ReturnToLobby(const LobbyScreen& kept) {
    // The kept state brings its read flag along, so the file is not read again in full. Only the
    // recent hosts are refreshed from it.
    g_lobby = kept;
    g_lobby.errorFrames = 0;
    g_lobby.settleFrames = kSettleFrames;
    ReadRecentHosts(g_lobby, LoadLobbySettings());
    g_game.scene = SCENE_ONLINE_LOBBY;
}

void ReadRecentHosts(LobbyScreen& s, const LobbySettings& f) {
    s.recentCount = 0;
    for (const RecentHost& h : f.hosts) {
        // At most kRecentHostCount hosts are kept, and any further hosts in the file are dropped.
        if (s.recentCount >= kRecentHostCount) break;
        std::snprintf(s.recent[s.recentCount], sizeof s.recent[0], "%s", h.address.c_str());
        s.recentWhen[s.recentCount] = h.when;
        s.recentCount += 1;
    }
    // recentShown is recomputed as the index of the host equal to the address (the last match if
    // hosts repeat), or -1 when none matches.
    s.recentShown = -1;
    for (int i = 0; i < s.recentCount; ++i) {
        if (std::strcmp(s.address, s.recent[i]) == 0) s.recentShown = i;
    }
}

void OnlineLobbyScene() {
    LobbyScreen& s = g_lobby;
    // Typing reaches only the field under the cursor (the paste item's is the
    // address); anything else typed is dropped.
    const char typed = TypedChar();
    if (s.errorFrames > 0) s.errorFrames -= 1;
    PracticeChoice offered[14];
    const int offeredCount = OfferedPracticeChoices(offered);
    if (s.settingsRead == 0) ReadSettings(s, offered, offeredCount);
    const int choices = offeredCount + 1;
    // Both values are clamped every frame because the offered list is rebuilt every frame.
    if (s.choice < 0 || s.choice >= choices) s.choice = 0;
    if (s.cursor < 0 || s.cursor >= kRowCount) s.cursor = 0;
    Draw(offered, offeredCount);
    if (s.settleFrames > 0) {
        s.settleFrames -= 1;
        // The lobby is drawn during the settle frames, but input is not read.
        return;
    }

    // Here only pause leaves at once. Skip is not checked.
    if (Pressed(&ButtonMap::pause) || (s.cursor == kBackRow && Pressed(&ButtonMap::shot))) {
        s.cursor = 0;
        g_game.scene = SCENE_EXTRAS_MENU;
        RequestSe(se::Decide);
        return;
    }
    if (Pressed(&ButtonMap::up) || Pressed(&ButtonMap::down)) {
        // Adding kRowCount - 1 modulo kRowCount steps up with a wrap; for example, row 0 goes to
        // row 7. When up and down are pressed together, up wins.
        s.cursor = (s.cursor + (Pressed(&ButtonMap::up) ? kRowCount - 1 : 1)) % kRowCount;
        RequestSe(se::Cursor);
        return;
    }
    // Left is checked first, so pressing both sides steps left.
    const int step = Pressed(&ButtonMap::left) ? -1 : Pressed(&ButtonMap::right) ? 1 : 0;
    switch (s.cursor) {
        case kGameRow:
            if (step != 0) {
                // The count includes the "New game" entry. With 3 offered entries, the choice
                // cycles through 0 to 3.
                s.choice = (s.choice + step + choices) % choices;
                RequestSe(se::Cursor);
            }
            break;
        case kDelayRow:
            if (step != 0 && s.delay + step >= 0 && s.delay + step <= kMaxDelay) {
                s.delay += step;
                RequestSe(se::Cursor);
            }
            break;
        case kPortRow:
            if (typed != 0) Edit(s.port, typed, /*digitsOnly=*/true);
            break;
        case kAddressRow:
            if (typed != 0) Edit(s.address, typed, /*digitsOnly=*/false);
            if (step != 0) PickRecentHost(s, step);
            break;
        case kPasteRow:
            // The clipboard's text replaces the address; it comes as typing
            // over the next frames (and a key typed with the press is cleared).
            if (typed != 0) Edit(s.address, typed, /*digitsOnly=*/false);
            if (Pressed(&ButtonMap::shot)) {
                // The field and the shown host are cleared before the paste is requested, so the
                // clipboard text arrives in an empty field.
                s.address[0] = '\0';
                s.recentShown = -1;
                RequestPaste();
                RequestSe(se::Decide);
            }
            break;
        case kHostRow:
            if (Pressed(&ButtonMap::shot)) Host(offered);
            break;
        case kJoinRow:
            if (Pressed(&ButtonMap::shot)) Join();
            break;
        default:
            break;
    }
}

namespace {

// The router's answer under the host's rows: the address to give the
// friend, or why there is none and what to do, in two lines split after the
// first sentence.
void DrawRouterLine(const OnlineWaiting& waiting) {
    const std::string line = net::AddressLine(waiting.router, CurrentLanguage(), waiting.addressSuffix);
    const int y = kSettingsValueRowY[3] + 5;
    // Only a mapped router that is not behind another router gets the single gold line. Every
    // other state gets a message split in two.
    if (waiting.router.state == net::MappingState::Mapped && !net::BehindAnotherRouter(waiting.router)) {
        plat::DrawFormatStringToHandle(60, y, plat::GetColor(255, 224, 140), g_assets.fontText, "%s", line.c_str());
        return;
    }
    // Two small lines, a little higher, to stay inside the panel.
    const int top = y - 4;
    const unsigned colour = plat::GetColor(200, 216, 255);
    const std::string_view stop = EnglishTexts() ? ". " : "。";
    const size_t cut = line.find(stop);
    if (cut == std::string::npos) {
        DrawTextCentredAt(320, top, g_assets.fontSmall, line.c_str(), colour);
        return;
    }
    // In English the first line keeps the period and drops the space after it; in Japanese it
    // keeps the whole full stop. For example, "No route. Try X" is split into "No route." and "Try
    // X".
    const size_t end = cut + (EnglishTexts() ? 1 : stop.size());
    DrawTextCentredAt(320, top, g_assets.fontSmall, line.substr(0, end).c_str(), colour);
    DrawTextCentredAt(320, top + 21, g_assets.fontSmall, line.substr(cut + stop.size()).c_str(), colour);
}

}  // namespace

void DrawOnlineWaiting(const OnlineWaiting& waiting) {
    plat::ClearDrawScreen();
    DrawSettingsFrame(kTitle.get(), kSettingsActionRowY[0]);
    if (waiting.host) {
        DrawSettingsRow(kSettingsValueRowY[0], kWaitingForPartner.get(), "");
        DrawSettingsRow(kSettingsValueRowY[1], kPortRowLabel.get(), waiting.where.c_str());
        // The first address (a network's before the loopback) with its code:
        // the one string the friend types on a LAN.
        const std::string mine = waiting.addresses.empty() ? waiting.addressSuffix : waiting.addresses.front();
        DrawSettingsRow(kSettingsValueRowY[2], kThisMachine.get(), mine.c_str());
        if (waiting.router.state != net::MappingState::Off) DrawRouterLine(waiting);
    } else {
        DrawSettingsRow(kSettingsValueRowY[0], kConnecting.get(), "");
        DrawSettingsRow(kSettingsValueRowY[1], kHostRowLabel.get(), waiting.where.c_str());
    }
    if (waiting.host && !waiting.copyText.empty()) {
        static constexpr Text kCopyLabel = {"コピー（ショット）", "Copy (shot)"};
        static constexpr Text kCopied = {"コピーしました", "Copied"};
        DrawSettingsRow(kSettingsValueRowY[3], waiting.copied ? kCopied.get() : kCopyLabel.get(),
                        waiting.copyText.c_str(), !waiting.copied);
    }
    DrawSettingsRow(kSettingsActionRowY[0], kCancel.get(), "");
    DrawSettingsHint(kWaitingHint.get());
}

void DrawRematchQuestion(const RematchView& v) {
    static constexpr Text kOver = {"ゲームが終わりました", "The game is over"};
    static constexpr Text kYou = {"あなた", "You"};
    static constexpr Text kOther = {"相手", "The other player"};
    static constexpr Text kAnswers[] = {{"まだ選んでいません", "not chosen yet"},
                                        {"もう一度", "play again"},
                                        {"ロビーへ", "back to the lobby"}};
    static constexpr Text kAgain = {"もう一度", "Play again"};
    static constexpr Text kToLobby = {"ロビーへ", "Back to the lobby"};
    static constexpr Text kKeep[] = {{"リプレイを保存", "Save the replay"},
                                     {"リプレイを保存しました", "Replay saved"},
                                     {"リプレイを保存できませんでした", "The replay could not be saved"},
                                     {"リプレイはありません", "No replay to save"}};
    static constexpr Text kWaitingForOther = {"相手の答えを待っています", "Waiting for the other player"};
    static constexpr Text kHint = {"2人とも「もう一度」を選ぶと、同じ設定で新しいゲームが始まります",
                                   "When you both choose Play again, a new game starts with the same settings"};
    // The cursor is clamped before it indexes the action row table.
    const int cursor = v.cursor >= 0 && v.cursor < kRematchRows ? v.cursor : 0;
    plat::ClearDrawScreen();
    DrawSettingsFrame(kTitle.get(), kSettingsActionRowY[cursor]);
    DrawSettingsRow(kSettingsValueRowY[0], kOver.get(), "");
    // Each answer index is clamped to the table. Answer 0, "not chosen yet", is drawn dimmed.
    DrawSettingsRow(kSettingsValueRowY[1], kYou.get(), kAnswers[v.local >= 0 && v.local <= 2 ? v.local : 0].get(),
                    v.local == 0);
    DrawSettingsRow(kSettingsValueRowY[2], kOther.get(), kAnswers[v.peer >= 0 && v.peer <= 2 ? v.peer : 0].get(),
                    v.peer == 0);
    // The waiting note shows once the local player has answered 1, play again.
    DrawSettingsRow(kSettingsActionRowY[kRematchAgain], kAgain.get(), v.local == 1 ? kWaitingForOther.get() : "");
    DrawSettingsRow(kSettingsActionRowY[kRematchLobby], kToLobby.get(), "");
    // Kept state 0, the offer to save, is drawn bright, and the three outcomes are drawn dimmed.
    DrawSettingsRow(kSettingsActionRowY[kRematchKeep], kKeep[v.kept >= 0 && v.kept <= 3 ? v.kept : 0].get(), "",
                    v.kept != 0);
    DrawSettingsHint(kHint.get());
}

void DrawNetLine(const char* text) {
    // Null or empty text draws nothing, not even the backing box.
    if (text == nullptr || text[0] == '\0') return;
    // The top left corner: no story text, menu or status is drawn there.
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 200);
    plat::DrawBox(0, 0, 310, 18, plat::GetColor(0, 0, 0), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::DrawFormatStringToHandle(4, 2, plat::GetColor(200, 255, 200), g_assets.fontSmall, "%s", text);
}

void ShowOnlineEnd(const std::string& message) {
    plat::MessageBoxA(message.c_str(), kTitle.get(), plat::MB_OK);
}

}  // namespace vm
