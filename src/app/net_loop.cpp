#include "app/net_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/main_loop.h"
#include "app/pacer.h"
#include "assets/sound.h"
#include "core/exit_request.h"
#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "input/pad_watch.h"
#include "platform/platform.h"
#include "replay/session.h"
#include "screens/online_notice.h"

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
    WorldGame(ConfirmedFrameSink* sink, bool endsAtTitle) : sink_(sink), endsAtTitle_(endsAtTitle) {
        // For checking the desync check: VALTMIRE_NET_SPOIL_FRAME=N makes this
        // machine's world differ from the other's after frame N.
        if (const char* spoil = std::getenv("VALTMIRE_NET_SPOIL_FRAME")) spoilFrame_ = std::atoi(spoil);
    }

    void SaveFrame(int frame) override {
        SaveWorld(saved_[Slot(frame)]);
        Piece& piece = pieces_[Slot(frame)];
        std::snprintf(piece.name, sizeof piece.name, "%s", g_sound.bgmName);
        piece.number = g_sound.bgmNumber;
    }
    void LoadFrame(int frame) override {
        RestoreWorld(saved_[Slot(frame)]);
        // The music piece is no part of the world, but the frames gone back
        // over may have loaded another (the game's last frames, run past the
        // end on a guess): the piece of that frame comes back with it.
        const Piece& piece = pieces_[Slot(frame)];
        if (piece.name[0] != '\0' &&
            (std::strcmp(piece.name, g_sound.bgmName) != 0 || piece.number != g_sound.bgmNumber)) {
            LoadMusic(piece.name, piece.number);
        }
    }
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
        // Whether this run of the frame ends the game: the menu's exit item,
        // or (in the window) the way back to the title. A guessed frame may
        // be wrong, so the game ends only once the frame is confirmed.
        bool ends = ExitRequested();
        CancelExit();
        if (endsAtTitle_ && frame > 2 && g_game.scene == SCENE_TITLE) ends = true;
        ends_[Slot(frame)] = ends;
        if (sink_) sink_->Ran(frame);
    }
    uint64_t Checksum() override { return WorldChecksum(); }
    void FrameConfirmed(int frame) override {
        if (ends_[Slot(frame)] && endAsked_ == 0) endAsked_ = frame;
        if (sink_) sink_->Confirmed(frame, inputs_[Slot(frame)]);
    }
    // The first confirmed frame that ended the game (0: none yet).
    int EndAsked() const { return endAsked_; }

   private:
    // Frames not yet confirmed are at most kMaxPrediction behind the newest.
    static constexpr int kSlots = net::kMaxPrediction + 2;
    static int Slot(int frame) { return frame % kSlots; }

    ConfirmedFrameSink* sink_;
    bool endsAtTitle_;
    int spoilFrame_ = 0;
    int endAsked_ = 0;
    struct Piece {
        char name[sizeof g_sound.bgmName] = "";
        int number = 0;
    };
    WorldSnapshot saved_[kSlots];
    Piece pieces_[kSlots];
    uint16_t inputs_[kSlots][2] = {};
    bool ends_[kSlots] = {};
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

// The host's mapping through the router: each new outcome goes to stderr
// and to the window.
class MappingWatch {
   public:
    MappingWatch(const NetLoopSettings& settings, uint16_t port) : settings_(settings) {
        if (settings.session.host && settings.portMapping) {
            mapping_ = std::make_unique<net::PortMapping>(port, net::RouterProtocols());
        }
    }
    void Poll() {
        if (!mapping_ || (polled_ && mapping_->Changes() == seen_)) return;
        polled_ = true;
        seen_ = mapping_->Changes();
        const net::MappingStatus status = mapping_->Status();
        const std::string line = net::AddressLineBoth(status, settings_.addressSuffix);
        if (line == shown_) return;
        shown_ = line;
        if (status.state != net::MappingState::Asking) std::fprintf(stderr, "valtmire: %s\n", line.c_str());
        if (status.state == net::MappingState::Mapped) {
            std::fprintf(stderr, "valtmire: router: %s forwards UDP port %u to this machine, lease %u s\n",
                         net::ProtocolName(status.protocol), status.localPort, status.answer.leaseSeconds);
        }
        if (!status.detail.empty()) std::fprintf(stderr, "valtmire: router: %s\n", status.detail.c_str());
        if (!status.answer.detail.empty()) std::fprintf(stderr, "valtmire: router: %s\n", status.answer.detail.c_str());
        if (settings_.mappingChanged) settings_.mappingChanged(status);
    }

   private:
    const NetLoopSettings& settings_;
    std::unique_ptr<net::PortMapping> mapping_;
    bool polled_ = false;
    uint32_t seen_ = 0;
    std::string shown_;
};

void PrintNotices(net::Session& session) {
    for (const std::string& notice : session.TakeNotices()) std::fprintf(stderr, "valtmire: %s\n", notice.c_str());
}

// The end of the game as an exit code, with its reason on stderr.
int Report(const net::Session& session, NetLoopResult* result) {
    if (result) {
        result->reason = session.GetEndReason();
        result->desyncFrame = session.DesyncFrame();
        result->lastFrame = session.ConfirmedFrame();
        result->message = session.EndMessage();
        result->refusal = session.Refusal();
        result->peerVersion = session.PeerVersion();
        if (result->reason == net::EndReason::PeerLost) {
            result->waitedSeconds = static_cast<int>(session.SilenceLimit() / 1000);
        }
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
        case net::EndReason::PeerQuit:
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

bool WaitingCancelled(const ButtonMap& padMap) {
    if (plat::ProcessMessage() != 0 || plat::KeyHeldNow(plat::KEY_INPUT_ESCAPE)) return true;
    // A player with only a pad gives up with its pause button, as it leaves the lobby.
    const int pad = plat::GetJoypadInputState(1);
    return padMap.pause >= 0 && padMap.pause < 16 && ((pad >> padMap.pause) & 1) != 0;
}

bool LookUpHost(const std::string& hostPort, net::Address& out, std::string& error, bool& cancelled,
                const ButtonMap& padMap, const std::function<void()>& drawWaiting) {
    // The lookup may take seconds; the window keeps drawing and answering
    // meanwhile. A lookup given up on finishes on its own and is dropped.
    struct Lookup {
        std::mutex mutex;
        bool done = false;
        bool ok = false;
        net::Address address;
        std::string error;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, hostPort] {
        net::Address a;
        std::string e;
        const bool ok = net::ParseHostPort(hostPort, a, e);
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->ok = ok;
        lookup->address = a;
        lookup->error = e;
        lookup->done = true;
    }).detach();
    cancelled = false;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(lookup->mutex);
            if (lookup->done) {
                out = lookup->address;
                error = lookup->error;
                return lookup->ok;
            }
        }
        if (WaitingCancelled(padMap)) {
            cancelled = true;
            return false;
        }
        if (drawWaiting) drawWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int RunNetLoop(FrameHooks& hooks, const NetLoopSettings& settings, NetLoopResult* result) {
    net::UdpLink ownLink;
    std::string error;
    if (settings.link == nullptr && !ownLink.Open(settings.port, error)) {
        std::fprintf(stderr, "valtmire: %s\n", error.c_str());
        if (result) {
            result->exitCode = kNetworkExit;
            result->reason = ownLink.PortInUse() ? net::EndReason::PortInUse : net::EndReason::NoPort;
            result->message = error;
            result->where = std::to_string(settings.port);
        }
        return kNetworkExit;
    }
    net::Link& link = settings.link != nullptr ? *settings.link : ownLink;
    // A link handed over by the lobby was opened on the settings' port.
    const uint16_t port = settings.link != nullptr ? settings.port : ownLink.Port();
    WorldGame game(settings.sink, /*endsAtTitle=*/!settings.headless);
    net::Session session(link, game, settings.session);
    if (settings.session.host && settings.link == nullptr) {
        std::fprintf(stderr, "valtmire: waiting for the second player on UDP port %u%s%s\n", port,
                     settings.session.code.empty() ? "" : ", join code ", settings.session.code.c_str());
    }
    if (result) {
        result->where = settings.session.host ? std::to_string(port) : net::ToString(settings.session.peer);
        result->waitedSeconds = static_cast<int>((settings.session.host ? settings.session.hostWaitMs
                                                                        : net::kJoinTimeoutMs) / 1000);
    }
    // Removed (in the background) once this hosting ends.
    MappingWatch mapping(settings, port);
    while (session.GetPhase() == net::Phase::Connecting) {
        mapping.Poll();
        if (!settings.headless) {
            if (WaitingCancelled(settings.padMap)) {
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
    bool quitting = false;
    int shownSeconds = -1;  // the stall notice's seconds last drawn
    int64_t closeBy = -1;  // the window is closing: the game's last frames get this long
    int64_t waitedMs = 0;
    for (;;) {
        if (!settings.headless && closeBy < 0 && plat::ProcessMessage() != 0) {
            closeBy = NowMs() + net::kLingerMs;
            session.Quit(NowMs());
        }
        if (closeBy >= 0 && NowMs() > closeBy) session.Leave(NowMs());
        session.Poll(NowMs());
        session.Settle();
        // The game asked to end in a frame both sides have confirmed: the
        // other side ends at the same frame.
        if (!quitting && game.EndAsked() > 0) {
            quitting = true;
            session.Quit(NowMs());
        }
        PrintNotices(session);
        mapping.Poll();
        UpdateStatusLine(session);
        if (session.GetPhase() == net::Phase::Ended) break;
        if (!session.CanAdvance(NowMs())) {
            const net::StallNotice stall = session.Stall(NowMs());
            if (stall.waiting) {
                // Over the last picture, as long as the wait lasts.
                const auto draw = [&] {
                    DrawStallNotice(stall.secondsLeft);
                    if (showNetLine && settings.drawNetLine) settings.drawNetLine(g_statusLine);
                };
                if (settings.headless) {
                    // A screenshot is written again only when its text changes.
                    if (stall.secondsLeft != shownSeconds) hooks.Overdraw(session.Frame(), draw);
                    shownSeconds = stall.secondsLeft;
                } else {
                    draw();
                    plat::ScreenFlip();
                }
            }
            const int64_t before = NowMs();
            Idle(settings.headless, pacer, clock);
            waitedMs += NowMs() - before;
            continue;
        }
        shownSeconds = -1;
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
