#include "app/online_game.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "app/net_loop.h"
#include "app/scene.h"
#include "net/join_code.h"
#include "net/link.h"
#include "platform/platform.h"
#include "core/language.h"
#include "core/online.h"
#include "screens/lobby.h"
#include "core/world.h"
#include "replay/session.h"
#include "replay/state_hash.h"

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
}  // namespace

void SetLobbyPortMapping(bool on) {
    g_lobbyPortMapping = on;
}

void RunLobbyGame(FrameHooks& hooks) {
    // A window host gives up after this long without a friend (it can always cancel sooner).
    constexpr int64_t kWindowHostWaitMs = 10 * 60 * 1000;
    const OnlineRequest request = TakeOnlineRequest();
    NetLoopSettings settings;
    settings.headless = false;
    settings.timingLog = true;
    settings.session.host = request.host;
    settings.session.delay = request.delay;
    settings.session.version = replay::GameVersion();
    // The local player plays with this machine's pad settings.
    settings.padMap = g_buttonMap[0];
    OnlineWaiting waiting;
    waiting.host = request.host;
    NetLoopResult result;
    bool ready = true;
    if (request.host) {
        settings.port = static_cast<uint16_t>(request.port);
        settings.session.hostWaitMs = kWindowHostWaitMs;
        // Only the friend given the code takes the seat; a new one each time.
        settings.session.code = net::NewJoinCode();
        net::Start& s = settings.session.start;
        s.seed = static_cast<uint32_t>(std::time(nullptr));
        s.practice = static_cast<uint8_t>(request.practice);
        s.stage = static_cast<uint8_t>(request.stage);
        waiting.where = std::to_string(request.port);
        waiting.code = settings.session.code;
        for (const std::string& a : net::LocalAddresses()) {
            waiting.addresses.push_back(net::JoinAddress(a + ":" + waiting.where, waiting.code));
        }
        waiting.addressSuffix = net::JoinAddress("", waiting.code);
        settings.addressSuffix = waiting.addressSuffix;
        settings.portMapping = g_lobbyPortMapping;
        settings.mappingChanged = [&waiting](const net::MappingStatus& status) {
            waiting.router = status;
        };
        BeginOnlineGame(s, /*recording=*/false);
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
            ready = false;
        } else if (!LookUpHost(hostPort, settings.session.peer, error, cancelled, settings.padMap, drawLookup)) {
            if (!cancelled) {
                result.reason = net::EndReason::UnknownHost;
                result.where = hostPort.substr(0, hostPort.rfind(':'));
            }
            ready = false;
        }
        settings.applyStart = [](const net::Start& s) { BeginOnlineGame(s, /*recording=*/false); };
    }
    settings.drawWaiting = [&waiting] {
        DrawOnlineWaiting(waiting);
        plat::ScreenFlip();
    };
    settings.drawNetLine = [](const char* text) { DrawNetLine(text); };
    if (ready) RunNetLoop(hooks, settings, &result);
    const std::string text = OnlineEndText(result, !settings.session.code.empty());
    if (!text.empty()) ShowOnlineEnd(text);
    // This machine's own game again, from its title.
    SetOnlineGame(false);
    ResetWorld();
    SettleLoadedWorld();
}

}  // namespace vm
