#include "app/online_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/net_loop.h"
#include "app/scene.h"
#include "net/join_code.h"
#include "assets/sound.h"
#include "input/input.h"
#include "net/link.h"
#include "net/rematch.h"
#include "platform/platform.h"
#include "core/language.h"
#include "core/online.h"
#include "screens/front.h"
#include "screens/lobby.h"
#include "screens/lobby_settings.h"
#include "core/world.h"
#include "replay/session.h"
#include "replay/state_hash.h"
#include "replay/storage.h"

namespace vm {

namespace {

// Keeps each frame's trace line and replay checksum from its latest run and
// writes them once the frame is certain.
class ConfirmedOutputs final : public ConfirmedFrameSink {
   public:
    ConfirmedOutputs(TraceWriter* trace, bool recording) : trace_(trace), recording_(recording) {
        for (std::string& line : lines_) line.reserve(2048);
    }

    void Ran(int frame) override {
        const int slot = Slot(frame);
        if (trace_) TraceWriter::FormatFrame(frame, lines_[slot]);
        if (!recording_) return;
        stages_[slot] = g_game.stageIndex;
        sums_[slot] = replay::StateChecksum();
    }

    void Confirmed(int frame, const uint16_t (&inputs)[2]) override {
        const int slot = Slot(frame);
        if (trace_) trace_->WriteLine(lines_[slot]);
        if (!recording_) return;
        const replay::InputWord word = static_cast<replay::InputWord>(inputs[0]) << replay::kPadShift[0] |
                                       static_cast<replay::InputWord>(inputs[1]) << replay::kPadShift[1];
        replay::RecordHandedFrame(word, stages_[slot], sums_[slot]);
    }

   private:
    static constexpr int kSlots = net::kMaxPrediction + 2;
    static int Slot(int frame) { return frame % kSlots; }

    TraceWriter* trace_;
    bool recording_;
    std::string lines_[kSlots];
    int stages_[kSlots] = {};
    uint64_t sums_[kSlots] = {};
};

net::Start StartOf(const Options& options, uint32_t seed) {
    net::Start s;
    s.seed = seed;
    s.practice = static_cast<uint8_t>(options.practice == PracticeKind::Stage  ? 1
                                      : options.practice == PracticeKind::Boss ? 2
                                                                               : 0);
    s.stage = static_cast<uint8_t>(options.practiceStage);
    s.power = static_cast<int16_t>(options.practicePower);
    s.lives = static_cast<int8_t>(options.practiceLives);
    return s;
}

// The game starts on this machine: the world put in place, and the replay's start.
void BeginOnlineGame(const net::Start& s, bool recording) {
    PrepareOnlineGame(s);
    if (!recording) return;
    replay::Start start;
    start.kind = replay::StartKind::Run;
    start.seed = s.seed;
    start.practice = replay::OnlineCodeOf(g_practice.kind);
    start.practiceStage = g_practice.stageIndex;
    start.practicePlayers = 2;
    start.practicePower = g_practice.power;
    start.practiceLives = g_practice.lives;
    // An online game takes nothing from either machine: the defaults.
    start.hasMachine = true;
    replay::BeginHandedRecording(start);
}

}  // namespace

int RunOnlineGame(const Options& options, FrameHooks& hooks, TraceWriter* trace, uint32_t seed, int& lastFrame) {
    const bool recording = !options.recordPath.empty();
    NetLoopSettings settings;
    settings.headless = options.headless;
    settings.timingLog = !options.headless;
    settings.session.host = options.netHostPort > 0;
    settings.session.delay = options.netDelay;
    settings.session.version = replay::GameVersion();
    settings.session.lastFrame = options.frames;
    settings.session.code = options.netCode;
    settings.addressSuffix = net::JoinAddress("", options.netCode);
    settings.padMap = kDefaultButtonMap;
    settings.portMapping = options.portMapping;
    if (settings.session.host) {
        settings.port = static_cast<uint16_t>(options.netHostPort);
        settings.session.start = StartOf(options, seed);
        // A headless host does not wait for ever.
        if (options.headless) settings.session.hostWaitMs = net::kHostWaitMs;
        BeginOnlineGame(settings.session.start, recording);
    } else {
        std::string error;
        if (!net::ParseHostPort(options.netJoin, settings.session.peer, error)) {
            std::fprintf(stderr, "valtmire: --net-join: %s\n", error.c_str());
            return kNetworkExit;
        }
        settings.applyStart = [recording](const net::Start& s) { BeginOnlineGame(s, recording); };
    }
    ConfirmedOutputs outputs(trace, recording);
    settings.sink = &outputs;
    NetLoopResult result;
    const int code = RunNetLoop(hooks, settings, &result);
    lastFrame = result.lastFrame;
    return code;
}

namespace {

// A text with one "%s" or "%d" filled in.
std::string Filled(const char* format, const std::string& value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value.c_str());
    return text;
}

std::string Filled(const char* format, int value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Why the host said no, in the player's language.
std::string RefusalText(const NetLoopResult& r, bool codeGiven) {
    switch (r.refusal) {
        case net::RefuseReason::Busy:
            return Pick("ホストにはもう2人目のプレイヤーがいます", "The host already has a second player");
        case net::RefuseReason::Code:
            return codeGiven ? Pick("参加コード（アドレスの / のあとの文字）が違います",
                                    "The join code (the characters after the / in the address) is wrong")
                             : Pick("ホストは参加コードを求めています（ホスト:ポート/コード の形で入力）",
                                    "The host asks for a join code (type it as host:port/CODE)");
        case net::RefuseReason::Version: {
            char text[256];
            std::snprintf(text, sizeof text, Pick("このゲームは %s、ホストは %s です", "This game is version %s, the host's is %s"),
                          replay::GameVersion(), r.peerVersion.c_str());
            return text;
        }
    }
    return "";
}

}  // namespace

std::string OnlineEndText(const NetLoopResult& r, bool codeGiven) {
    switch (r.reason) {
        case net::EndReason::Desync:
            return Filled(Pick("同期が外れました（フレーム %d）", "Desync (frame %d)"), r.desyncFrame);
        case net::EndReason::PeerLost:
            return Pick("相手との通信が途切れました\n", "The connection to the other player was lost\n") +
                   Filled(Pick("%d 秒のあいだ相手のゲームが進みませんでした", "The other player's game did not move on for %d seconds"),
                          r.waitedSeconds);
        case net::EndReason::NoHost:
            return Pick("ホストにつながりませんでした\n", "Could not reach the host\n") +
                   Filled(Pick("%s から返事がありません", "No answer from %s"), r.where);
        case net::EndReason::UnknownHost:
            return Pick("ホストが見つかりませんでした\n", "The host was not found\n") +
                   Filled(Pick("「%s」という名前のアドレスがわかりません", "No address is known for the name '%s'"), r.where);
        case net::EndReason::PortInUse:
            return Filled(Pick("UDP ポート %s は使用中です\n", "UDP port %s is already in use\n"), r.where) +
                   Pick("ほかのプログラム（もう一つのこのゲームなど）が使っています。別のポートを選んでください",
                        "Another program (perhaps another copy of this game) has it. Choose another port.");
        case net::EndReason::NoPort:
            return Filled(Pick("UDP ポート %s を使えません\n", "Cannot use UDP port %s\n"), r.where) +
                   Pick("1024 より大きい番号のポートを選んでください", "Choose a port above 1024");
        case net::EndReason::NoJoiner:
            return Pick("だれも参加しませんでした\n", "Nobody joined\n") +
                   Filled(Pick("%d 分待ちました", "Waited %d minutes"), r.waitedSeconds / 60);
        case net::EndReason::Refused:
            return Pick("ホストに断られました\n", "The host refused\n") + RefusalText(r, codeGiven);
        default:
            return "";
    }
}

namespace {

bool g_lobbyPortMapping = true;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The local player's keys and pad outside any game (the waiting screen, the
// question after a game): what went down since the last read, in the game's
// default map. Whatever is held when it starts must be let go first.
class MenuKeys {
   public:
    explicit MenuKeys(const ButtonMap& padMap) : padMap_(padMap) {}
    void Read() {
        const uint16_t word = LocalPlayerWord(ReadFrameInput(), padMap_, kDefaultButtonMap);
        pressed_ = static_cast<uint16_t>(word & ~held_);
        held_ = word;
    }
    bool Pressed(int ButtonMap::*entry) const {
        const int bit = kDefaultButtonMap.*entry;
        return bit >= 0 && bit < 16 && (pressed_ & (1 << bit)) != 0;
    }

   private:
    ButtonMap padMap_;
    uint16_t held_ = 0xffff;
    uint16_t pressed_ = 0;
};

// What the lobby's request leaves in the lobby file: the delay, and the
// host's port and choice, or the host joined (with when).
void RememberRequest(const OnlineRequest& request) {
    LobbySettings settings = LoadLobbySettings();
    settings.delay = request.delay;
    if (request.host) {
        settings.port = request.port;
        settings.practice = request.practice;
        settings.stage = request.stage;
    } else {
        NoteJoinedHost(settings, request.address, static_cast<int64_t>(std::time(nullptr)));
    }
    if (!SaveLobbySettings(settings)) {
        std::fprintf(stderr, "valtmire: the online lobby's settings could not be saved\n");
    }
}

// Another seed for every game, rematches a second apart too.
uint32_t FreshSeed(uint32_t before) {
    std::random_device rd;
    const uint32_t seed = rd() ^ static_cast<uint32_t>(std::time(nullptr));
    return seed == before ? seed + 1 : seed;
}

// The address the host gives its friend: its first address on the network
// (loopback only when it has nothing else) and the port.
std::string AddressToCopy(const std::vector<std::string>& addresses, int port) {
    for (const std::string& a : addresses) {
        if (a.rfind("127.", 0) != 0) return a + ":" + std::to_string(port);
    }
    return addresses.empty() ? std::string() : addresses.front() + ":" + std::to_string(port);
}

// Where the other player is, for the replay list: the joiner keeps the host
// as it was typed (without a join code), the host the joiner's address.
std::string PeerName(const OnlineRequest& request, const NetLoopResult& result) {
    if (request.host) return net::ToString(result.peer);
    const std::string typed = request.address;
    return typed.substr(0, std::min(typed.find('/'), replay::kMaxPeerLength));
}

// The game just played, kept among the last replays; what the question may
// keep for good (nothing when the game never started).
replay::ReplayData KeepLastGame(const OnlineRequest& request, const NetLoopResult& result) {
    replay::ReplayData data = replay::TakeHandedRecording();
    if (result.frames <= 0 || data.frames.empty()) return {};
    data.date = static_cast<int64_t>(std::time(nullptr));
    data.peer = PeerName(request, result);
    if (!replay::KeepAsLast(data)) {
        std::fprintf(stderr, "valtmire: the replay of this game could not be kept in the data folder\n");
    }
    return data;
}

enum class AfterGame { Again, Lobby, Quit };

// The question after a game, which the other player answers too. `why`:
// what the player is told when the other player decided for both.
AfterGame AskRematch(FrameHooks& hooks, net::Link& link, bool host, const NetLoopResult& result,
                     const ButtonMap& padMap, const replay::ReplayData& played, std::string& why) {
    static constexpr int kAnswerAfterPasses = 20;  // the button that ended the game answers nothing
    net::Rematch rematch(link, result.peer, result.token, host);
    MenuKeys keys(padMap);
    RematchView view;
    view.kept = played.frames.empty() ? 3 : 0;
    for (int pass = 0;; ++pass) {
        if (plat::ProcessMessage() != 0) {
            rematch.Choose(net::RematchVote::Lobby, NowMs());
            return AfterGame::Quit;
        }
        // A scripted run answers too: its frames go on from the game's last.
        if (plat::IsHeadless()) hooks.BeforeInput(result.frames + 1 + pass);
        keys.Read();
        const bool answering = pass >= kAnswerAfterPasses;
        if (answering && (keys.Pressed(&ButtonMap::up) || keys.Pressed(&ButtonMap::down))) {
            view.cursor = (view.cursor + (keys.Pressed(&ButtonMap::up) ? kRematchRows - 1 : 1)) % kRematchRows;
            RequestSe(se::Cursor);
            PlayRequestedSe();
        }
        const bool shot = answering && keys.Pressed(&ButtonMap::shot);
        if (answering && (keys.Pressed(&ButtonMap::pause) || (shot && view.cursor == kRematchLobby))) {
            rematch.Choose(net::RematchVote::Lobby, NowMs());
        } else if (shot && view.cursor == kRematchAgain) {
            rematch.Choose(net::RematchVote::Again, NowMs());
        } else if (shot && view.cursor == kRematchKeep && view.kept == 0) {
            view.kept = replay::KeepForGood(played) ? 1 : 2;
        }
        rematch.Poll(NowMs());
        switch (rematch.GetOutcome()) {
            case net::Rematch::Outcome::Again:
                return AfterGame::Again;
            case net::Rematch::Outcome::Lobby:
                return AfterGame::Lobby;
            case net::Rematch::Outcome::PeerLeft:
                why = Pick("相手がロビーに戻りました", "The other player went back to the lobby");
                return AfterGame::Lobby;
            case net::Rematch::Outcome::PeerLost:
                why = Pick("相手との通信が途切れました", "The connection to the other player was lost");
                return AfterGame::Lobby;
            case net::Rematch::Outcome::Waiting:
                break;
        }
        view.local = static_cast<int>(rematch.LocalVote());
        view.peer = static_cast<int>(rematch.PeerVote());
        DrawRematchQuestion(view);
        plat::ScreenFlip();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// A game that ended as games end (back at the title), not cancelled, lost
// or refused.
bool OrdinaryEnd(const NetLoopResult& r) {
    const bool ended = r.reason == net::EndReason::LocalQuit || r.reason == net::EndReason::PeerQuit ||
                       r.reason == net::EndReason::Done;
    return ended && r.frames > 0;
}

}  // namespace

void SetLobbyPortMapping(bool on) {
    g_lobbyPortMapping = on;
}

void RunLobbyGame(FrameHooks& hooks) {
    // A window host gives up after this long without a friend (it can always cancel sooner).
    constexpr int64_t kWindowHostWaitMs = 10 * 60 * 1000;
    const OnlineRequest request = TakeOnlineRequest();
    // What the player typed comes back with the lobby, however the game ends.
    const LobbyScreen lobby = g_lobby;
    const ButtonMap padMap = g_buttonMap[0];
    RememberRequest(request);
    NetLoopSettings settings;
    settings.headless = false;
    settings.timingLog = true;
    settings.session.host = request.host;
    settings.session.delay = request.delay;
    settings.session.version = replay::GameVersion();
    // The local player plays with this machine's pad settings.
    settings.padMap = padMap;
    OnlineWaiting waiting;
    waiting.host = request.host;
    NetLoopResult result;
    std::string text;
    bool ready = true;  // false: the player gave up before any game
    if (request.host) {
        settings.port = static_cast<uint16_t>(request.port);
        settings.session.hostWaitMs = kWindowHostWaitMs;
        // Only the friend given the code takes the seat; a new one each time.
        // A scripted (headless) host asks for none, as --net-host without
        // --net-code does, so that a script's joiner can take the seat.
        settings.session.code = plat::IsHeadless() ? std::string() : net::NewJoinCode();
        net::Start& s = settings.session.start;
        s.seed = FreshSeed(0);
        s.practice = static_cast<uint8_t>(request.practice);
        s.stage = static_cast<uint8_t>(request.stage);
        waiting.where = std::to_string(request.port);
        waiting.code = settings.session.code;
        const std::vector<std::string> mine = net::LocalAddresses();
        for (const std::string& a : mine) {
            waiting.addresses.push_back(net::JoinAddress(a + ":" + waiting.where, waiting.code));
        }
        waiting.copyText = net::JoinAddress(AddressToCopy(mine, request.port), waiting.code);
        waiting.addressSuffix = net::JoinAddress("", waiting.code);
        settings.addressSuffix = waiting.addressSuffix;
        settings.portMapping = g_lobbyPortMapping;
        // Once the router forwards the port, its outside address is the one to copy.
        settings.mappingChanged = [&waiting](const net::MappingStatus& status) {
            waiting.router = status;
            if (status.state == net::MappingState::Mapped && !net::BehindAnotherRouter(status)) {
                waiting.copyText = net::JoinAddress(
                    status.answer.publicHost + ":" + std::to_string(status.answer.publicPort), waiting.code);
            }
        };
    } else {
        waiting.where = request.address;
        std::string hostPort, error;
        bool cancelled = false;
        const auto drawLookup = [&waiting] {
            DrawOnlineWaiting(waiting);
            plat::ScreenFlip();
        };
        if (!net::SplitJoinAddress(request.address, hostPort, settings.session.code, error)) {
            result.reason = net::EndReason::Refused;
            result.refusal = net::RefuseReason::Code;
        } else if (!LookUpHost(hostPort, settings.session.peer, error, cancelled, settings.padMap, drawLookup)) {
            if (!cancelled) {
                result.reason = net::EndReason::UnknownHost;
                result.where = hostPort.substr(0, hostPort.rfind(':'));
            }
            ready = false;
        }
        settings.applyStart = [](const net::Start& s) { BeginOnlineGame(s, /*recording=*/true); };
    }
    // One socket for every game with this player: a rematch does not reconnect.
    net::UdpLink link;
    if (ready && result.reason == net::EndReason::None && !link.Open(settings.port, text)) {
        result.reason = link.PortInUse() ? net::EndReason::PortInUse : net::EndReason::NoPort;
        result.message = text;
        result.where = std::to_string(settings.port);
    }
    settings.link = &link;
    MenuKeys keys(padMap);
    settings.drawWaiting = [&waiting, &keys] {
        keys.Read();
        if (waiting.host && keys.Pressed(&ButtonMap::shot) && !waiting.copyText.empty()) {
            waiting.copied = plat::SetClipboardText(waiting.copyText.c_str());
        }
        DrawOnlineWaiting(waiting);
        plat::ScreenFlip();
    };
    settings.drawNetLine = [](const char* line) { DrawNetLine(line); };
    // No game at all: a bad address, or a port that cannot be had.
    text = OnlineEndText(result, !settings.session.code.empty());
    bool quit = false;
    while (ready && result.reason == net::EndReason::None) {
        if (request.host) BeginOnlineGame(settings.session.start, /*recording=*/true);
        ConfirmedOutputs outputs(nullptr, /*recording=*/true);
        settings.sink = &outputs;
        RunNetLoop(hooks, settings, &result);
        const replay::ReplayData played = KeepLastGame(request, result);
        if (plat::ProcessMessage() != 0) {
            // The window closed: the other player hears it at once.
            if (result.frames > 0) {
                net::Rematch(link, result.peer, result.token, request.host).Choose(net::RematchVote::Lobby, NowMs());
            }
            quit = true;
            break;
        }
        if (!OrdinaryEnd(result)) {
            text = OnlineEndText(result, !settings.session.code.empty());
            break;
        }
        SetOnlineGame(false);
        const AfterGame next = AskRematch(hooks, link, request.host, result, padMap, played, text);
        quit = next == AfterGame::Quit;
        if (next != AfterGame::Again) break;
        // The same game again, with a new seed, with the same player only.
        if (request.host) {
            settings.session.start.seed = FreshSeed(settings.session.start.seed);
            settings.session.onlyPeer = true;
            settings.session.peer = result.peer;
            settings.session.hostWaitMs = net::kJoinTimeoutMs + 5000;
        }
        result = NetLoopResult{};
    }
    if (!text.empty() && !quit) ShowOnlineEnd(text);
    // This machine's own game again, at the lobby as the player left it.
    SetOnlineGame(false);
    replay::TakeHandedRecording();
    ResetWorld();
    SettleLoadedWorld();
    ResetToTitle();
    ReturnToLobby(lobby);
}

}  // namespace vm
