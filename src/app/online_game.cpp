#include "app/online_game.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "app/net_loop.h"
#include "app/scene.h"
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
        default:
            return "";
    }
}

}  // namespace

void RunLobbyGame(FrameHooks& hooks) {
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
        net::Start& s = settings.session.start;
        s.seed = static_cast<uint32_t>(std::time(nullptr));
        s.practice = static_cast<uint8_t>(request.practice);
        s.stage = static_cast<uint8_t>(request.stage);
        waiting.where = std::to_string(request.port);
        waiting.addresses = net::LocalAddresses();
        BeginOnlineGame(s, /*recording=*/false);
    } else {
        waiting.where = request.address;
        std::string error;
        if (!net::ParseHostPort(request.address, settings.session.peer, error)) {
            result.reason = net::EndReason::NoHost;
            result.message = error;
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
    const std::string text = EndText(result);
    if (!text.empty()) ShowOnlineEnd(text);
    // This machine's own game again, from its title.
    SetOnlineGame(false);
    ResetWorld();
    SettleLoadedWorld();
}

}  // namespace vm
