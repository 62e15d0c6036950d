#include "app/online_game.h"

#include <cstdio>
#include <string>

#include "app/net_loop.h"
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
    start.practice = replay::CodeOf(g_practice.kind);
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

}  // namespace vm
