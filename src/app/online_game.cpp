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
        sums_[slot] = frame % replay::kChecksumInterval == 0 ? replay::StateChecksum() : 0;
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
    replay::BeginHandedRecording(start);
}

}  // namespace

int RunOnlineGame(const Options& options, FrameHooks& hooks, TraceWriter* trace, uint32_t seed) {
    const bool recording = !options.recordPath.empty();
    NetLoopSettings settings;
    settings.headless = options.headless;
    settings.timingLog = !options.headless;
    settings.session.host = options.netHostPort > 0;
    settings.session.delay = options.netDelay;
    settings.session.version = replay::GameVersion();
    settings.session.lastFrame = options.frames;
    settings.padMap = kDefaultButtonMap;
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
    return RunNetLoop(hooks, settings);
}

namespace {

// What the window tells a player whose online game ended early; nothing when
// it simply ended (back at the title, or left by this player).
std::string EndText(const NetLoopResult& r) {
    switch (r.reason) {
        case net::EndReason::Desync: {
            char text[64];
            std::snprintf(text, sizeof text, Pick("同期が外れました（フレーム %d）", "The games fell out of step (frame %d)"),
                          r.desyncFrame);
            return text;
        }
        case net::EndReason::PeerLost:
            return Pick("相手との通信が途切れました", "The connection to the other player was lost");
        case net::EndReason::PeerQuit:
            return Pick("相手がゲームをやめました", "The other player left the game");
        case net::EndReason::NoHost:
            return Pick("ホストにつながりませんでした\n", "Could not reach the host\n") + r.message;
        case net::EndReason::Refused:

            return Pick("ホストに断られました\n", "The host refused\n") + r.message;
        case net::EndReason::NoJoiner:
            return Pick("相手が来ませんでした", "The other player did not come back");
        default:
            return "";
    }
}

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

void RunLobbyGame(FrameHooks& hooks) {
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
    if (request.host) {
        settings.port = static_cast<uint16_t>(request.port);
        net::Start& s = settings.session.start;
        s.seed = FreshSeed(0);
        s.practice = static_cast<uint8_t>(request.practice);
        s.stage = static_cast<uint8_t>(request.stage);
        waiting.where = std::to_string(request.port);
        waiting.addresses = net::LocalAddresses();
        waiting.copyText = AddressToCopy(waiting.addresses, request.port);
    } else {
        waiting.where = request.address;
        // A join code after the address is the host's business, not the resolver's.
        const std::string typed = request.address;
        if (!net::ParseHostPort(typed.substr(0, typed.find('/')), settings.session.peer, text)) {
            result.reason = net::EndReason::NoHost;
            result.message = text;
        }
        settings.applyStart = [](const net::Start& s) { BeginOnlineGame(s, /*recording=*/true); };
    }
    // One socket for every game with this player: a rematch does not reconnect.
    net::UdpLink link;
    if (result.reason == net::EndReason::None && !link.Open(settings.port, text)) {
        result.reason = net::EndReason::NoHost;
        result.message = text;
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
    text = EndText(result);
    bool quit = false;
    while (result.reason == net::EndReason::None) {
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
            text = EndText(result);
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
