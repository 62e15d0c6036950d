#include "app/net_loop.h"

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>

#include "app/main_loop.h"
#include "app/pacer.h"
#include "core/exit_request.h"
#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "input/pad_watch.h"
#include "platform/platform.h"
#include "replay/session.h"

namespace vm {

namespace {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The world as the rollback session sees it: kept before every frame, put
// back for a rollback, and every frame's inputs kept until it is confirmed.
class WorldGame final : public net::RollbackGame {
   public:
    explicit WorldGame(ConfirmedFrameSink* sink) : sink_(sink) {
        // For checking the desync check: VALTMIRE_NET_SPOIL_FRAME=N makes this
        // machine's world differ from the other's after frame N.
        if (const char* spoil = std::getenv("VALTMIRE_NET_SPOIL_FRAME")) spoilFrame_ = std::atoi(spoil);
    }

    void SaveFrame(int frame) override { SaveWorld(saved_[Slot(frame)]); }
    void LoadFrame(int frame) override { RestoreWorld(saved_[Slot(frame)]); }
    void RunFrame(int frame, const uint16_t (&inputs)[2], bool rerun) override {
        uint16_t(&kept)[2] = inputs_[Slot(frame)];
        kept[0] = inputs[0];
        kept[1] = inputs[1];
        const FrameInput in = NetFrameInput(inputs);
        if (rerun) {
            ResimulationScope quiet;
            RunStep(in);
        } else {
            RunStep(in);
        }
        if (frame == spoilFrame_) g_world.records.randState ^= 1;
        if (sink_) sink_->Ran(frame);
    }
    uint64_t Checksum() override { return WorldChecksum(); }
    void FrameConfirmed(int frame) override {
        if (sink_) sink_->Confirmed(frame, inputs_[Slot(frame)]);
    }

   private:
    // Frames not yet confirmed are at most kMaxPrediction behind the newest.
    static constexpr int kSlots = net::kMaxPrediction + 2;
    static int Slot(int frame) { return frame % kSlots; }

    ConfirmedFrameSink* sink_;
    int spoilFrame_ = 0;
    WorldSnapshot saved_[kSlots];
    uint16_t inputs_[kSlots][2] = {};
};

char g_statusLine[96] = "";

void UpdateStatusLine(const net::Session& session) {
    const net::SessionStats& st = session.Stats();
    // The peer's state: how many frames it is ahead (+) or behind (-).
    std::snprintf(g_statusLine, sizeof g_statusLine, "ping %d ms  delay %d  rollback %d/s  peer %+d",
                  st.pingMs < 0 ? 0 : st.pingMs, session.Delay(), st.rollbackFramesLastSecond,
                  session.PeerFrame() - session.Frame());
}

int ExitCodeOf(const net::Session& session);

bool EscapeDown() {
    return plat::KeyHeldNow(plat::KEY_INPUT_ESCAPE);
}

// F3 shows or hides the network line in the window.
bool NetLineToggled() {
    static bool wasDown = false;
    const bool down = plat::KeyHeldNow(plat::KEY_INPUT_F3);
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

// One line about the game's network for whoever measures it.
void PrintSummary(const net::Session& session, int64_t waitedMs) {
    std::vector<int> perSecond = session.RerunsPerGameSecond();
    std::sort(perSecond.begin(), perSecond.end());
    auto at = [&perSecond](double q) {
        return perSecond.empty() ? 0 : perSecond[static_cast<size_t>(q * static_cast<double>(perSecond.size() - 1))];
    };
    const net::SessionStats& st = session.Stats();
    std::fprintf(stderr,
                 "valtmire: online: %d frames, %lld rollbacks of %lld frames (per 60 frames: median %d, p99 %d), "
                 "waited %lld ms, ping %d ms, %lld datagrams dropped, %lld stale\n",
                 session.Frame(), static_cast<long long>(st.rollbacks), static_cast<long long>(st.rollbackFrames),
                 at(0.5), at(0.99), static_cast<long long>(waitedMs), st.pingMs, static_cast<long long>(st.dropped),
                 static_cast<long long>(st.stale));
}

void PrintNotices(net::Session& session) {
    for (const std::string& notice : session.TakeNotices()) std::fprintf(stderr, "valtmire: %s\n", notice.c_str());
}

// The end of the game as an exit code, with its reason on stderr.
int Report(const net::Session& session, NetLoopResult* result) {
    if (result) {
        result->reason = session.GetEndReason();
        result->desyncFrame = session.DesyncFrame();
        result->message = session.EndMessage();
        result->frames = session.Frame();
        result->peer = session.Peer();
        result->token = session.Token();
    }
    const int code = ExitCodeOf(session);
    if (result) result->exitCode = code;
    return code;
}

int ExitCodeOf(const net::Session& session) {
    switch (session.GetEndReason()) {
        case net::EndReason::Done:
        case net::EndReason::LocalQuit:
        case net::EndReason::None:
            return 0;
        case net::EndReason::Desync:
            std::fprintf(stderr, "valtmire: desync at frame %d\n", session.DesyncFrame());
            return kNetDesyncExit;
        default:
            std::fprintf(stderr, "valtmire: %s\n", session.EndMessage().c_str());
            return kNetworkExit;
    }
}

// A pass that runs no frame: the headless peer looks again at once, the
// window waits out its frame (the screen keeps its last picture).
void Idle(bool headless, FramePacer& pacer, PacerClock& clock) {
    if (headless) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    } else {
        PaceFrame(pacer, clock, nullptr);
    }
}

}  // namespace

void PrepareOnlineGame(const net::Start& start) {
    ResetWorld();
    SetOnlineGame(true);
    plat::SRand(start.seed);
    static constexpr PracticeKind kKinds[] = {PracticeKind::NewGame, PracticeKind::Stage, PracticeKind::Boss};
    g_practice = Practice{};
    g_practice.kind = kKinds[start.practice <= 2 ? start.practice : 0];
    g_practice.stageIndex = start.stage;
    g_practice.players = 2;
    g_practice.power = start.power;
    g_practice.lives = start.lives;
    g_game.scene = SCENE_LOAD_ALL;
}

const char* NetStatusLine() {
    return g_statusLine;
}

int RunNetLoop(FrameHooks& hooks, const NetLoopSettings& settings, NetLoopResult* result) {
    net::UdpLink ownLink;
    std::string error;
    if (settings.link == nullptr && !ownLink.Open(settings.port, error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        if (result) {
            result->exitCode = kNetworkExit;
            result->reason = net::EndReason::NoHost;
            result->message = error;
        }
        return kNetworkExit;
    }
    net::Link& link = settings.link != nullptr ? *settings.link : ownLink;
    WorldGame game(settings.sink);
    net::Session session(link, game, settings.session);
    if (settings.session.host && settings.link == nullptr) {
        std::fprintf(stderr, "valtmire: waiting for the second player on UDP port %u\n", ownLink.Port());
    }
    while (session.GetPhase() == net::Phase::Connecting) {
        if (!settings.headless) {
            if (plat::ProcessMessage() != 0 || EscapeDown()) {
                session.Quit(NowMs());
                return Report(session, result);
            }
            if (settings.drawWaiting) settings.drawWaiting();
        }
        session.Poll(NowMs());
        PrintNotices(session);
        std::this_thread::sleep_for(std::chrono::milliseconds(settings.headless ? 2 : 16));
    }
    if (session.GetPhase() == net::Phase::Ended) return Report(session, result);
    if (!settings.session.host && settings.applyStart) settings.applyStart(session.GetStart());

    FramePacer pacer;
    KitClock clock;
    CancelExit();
    bool showNetLine = false;
    int64_t waitedMs = 0;
    for (;;) {
        if (!settings.headless && plat::ProcessMessage() != 0) {
            session.Quit(NowMs());
            break;
        }
        session.Poll(NowMs());
        session.Settle();
        PrintNotices(session);
        UpdateStatusLine(session);
        if (session.GetPhase() == net::Phase::Ended) break;
        if (!session.CanAdvance(NowMs())) {
            const int64_t before = NowMs();
            Idle(settings.headless, pacer, clock);
            waitedMs += NowMs() - before;
            continue;
        }
        plat::ClearDrawScreen();
        const int frame = session.Frame() + 1;
        hooks.BeforeInput(frame);
        const FrameInput local = ReadFrameInput();
        const ButtonMap& gameMap = g_buttonMap[session.LocalPlayer()];
        uint16_t word = LocalPlayerWord(local, settings.padMap, gameMap);
        // Either player's pause pauses an online game: so does a local pad pulled out.
        if (PadLossPauseDue() && gameMap.pause >= 0 && gameMap.pause < 16) {
            word = static_cast<uint16_t>(word | (1 << gameMap.pause));
        }
        session.Advance(word, NowMs());
        hooks.AfterStep(frame);
        // In the window, the online game is over once it is back at the title.
        const bool atTitle = !settings.headless && frame > 2 && g_game.scene == SCENE_TITLE;
        if (ExitRequested() || atTitle) {
            session.Quit(NowMs());
            break;
        }
        if (!settings.headless) {
            if (NetLineToggled()) showNetLine = !showNetLine;
            if (showNetLine && settings.drawNetLine) settings.drawNetLine(g_statusLine);
        }
        plat::ScreenFlip();
        // The headless clock is virtual: the sounds' timing follows the frames run.
        PaceFrame(pacer, clock, settings.timingLog ? kTimingLogName : nullptr);
    }
    ClosePacerLog(pacer);
    g_statusLine[0] = '\0';
    PrintSummary(session, waitedMs);
    SetOnlineGame(false);
    return Report(session, result);
}

}  // namespace vm
