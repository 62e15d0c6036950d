// Two real headless peers on the loopback: the same game frame for frame,
// directly and through a lossy relay, and the ways an online game ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "net/link.h"
#include "net/protocol.h"
#include "net/relay.h"
#include "program.h"
#include "replay/replay_file.h"

namespace {

using namespace testprog;
namespace net = vm::net;

constexpr uint32_t kLoopback = 0x7f000001u;

// A UDP port nothing listens on right now.
int FreePort() {
    net::UdpLink probe;
    std::string error;
    EXPECT_TRUE(probe.Open(0, error)) << error;
    return probe.Port();
}

std::vector<std::string> Args(const std::string& dir, int frames, const std::string& name,
                              std::vector<std::string> extra) {
    std::vector<std::string> args = {VALTMIRE_BIN, "--headless", "--frames",  std::to_string(frames),
                                     "--dat",      MakeDat(dir + "/" + name), "--trace",
                                     dir + "/" + name + ".trace", "--state-out", dir + "/" + name + ".json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct Peer {
    int pid = -1;
    std::string errPath;
};

Peer Start(const std::string& dir, const std::string& name, int frames, std::vector<std::string> extra) {
    std::filesystem::create_directories(dir + "/" + name);
    Peer p;
    p.errPath = dir + "/" + name + ".err";
    p.pid = StartProcess(Args(dir, frames, name, std::move(extra)), dir, "", p.errPath);
    return p;
}

// Waits until `path` holds `text` (or, with an empty text, anything), or the
// process `pid` has ended, for at most `limitSeconds`. True when it does.
// The limits only stop a test that would otherwise hang: a program under the
// sanitizers on a machine loaded six times over its cores can take a minute
// to start and load.
bool WaitForFile(const std::string& path, const std::string& text, int pid, int limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string now = ReadFile(path);
        if (text.empty() ? !now.empty() : now.find(text) != std::string::npos) return true;
        if (kill(pid, 0) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// 300 s: a whole online run of a few thousand frames under the sanitizers
// takes about a minute on a quiet machine; the limit only ends a hung peer.
RunResult Finish(const Peer& p, int timeoutSeconds = 300) {
    RunResult r = WaitProcess(p.pid, timeoutSeconds);
    r.err = ReadFile(p.errPath);
    return r;
}

// A relay on its own thread until destroyed.
class RelayThread {
   public:
    RelayThread(int hostPort, net::LinkFaults faults) : relay_(net::Address{kLoopback, static_cast<uint16_t>(hostPort)}, faults, 5) {
        std::string error;
        EXPECT_TRUE(relay_.Open(0, error)) << error;
        thread_ = std::thread([this] {
            const auto start = std::chrono::steady_clock::now();
            while (!stop_) {
                const auto now = std::chrono::steady_clock::now() - start;
                relay_.Pump(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    ~RelayThread() {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return relay_.Port(); }
    const net::Relay& Get() const { return relay_; }

   private:
    net::Relay relay_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void ExpectSameGame(const std::string& dir, int frames) {
    const std::string host = ReadFile(dir + "/host.trace");
    EXPECT_EQ(host, ReadFile(dir + "/join.trace")) << "the traces differ";
    EXPECT_EQ(ReadFile(dir + "/host.json"), ReadFile(dir + "/join.json")) << "the final states differ";
    // Every frame once, in order.
    const std::vector<testjson::Value> trace = ReadTrace(dir + "/host.trace");
    ASSERT_EQ(trace.size(), static_cast<size_t>(frames));
    for (int f = 1; f <= frames; ++f) ASSERT_EQ(trace[f - 1]["f"].Int(), f);
}

// A recording played back alone ends in the state the online game ended in.
void ExpectReplayEndsLike(const std::string& dir, const std::string& replay, const std::string& state) {
    std::filesystem::create_directories(dir + "/replay");
    const RunResult r = RunProgram({"--headless", "--replay", replay, "--dat", MakeDat(dir + "/replay"),
                                    "--state-out", dir + "/replay.json"},
                                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir + "/replay.json"), ReadFile(state));
}

TEST(OnlinePlay, TwoPeersOnTheLoopbackPlayTheSameGame) {
    const std::string dir = TestDir();
    const int port = FreePort();
    constexpr int kFrames = 2400;
    Peer host = Start(dir, "host", kFrames,
                      {"--net-host", std::to_string(port), "--practice", "stage:0", "--seed", "9", "--autopilot"});
    Peer join = Start(dir, "join", kFrames, {"--net-join", "127.0.0.1:" + std::to_string(port), "--autopilot"});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    ExpectSameGame(dir, kFrames);
    // Both players were in play and moved.
    const testjson::Value state = testjson::Parse(ReadFile(dir + "/host.json"));
    EXPECT_EQ(state["playerCount"].Int(), 2);
}

TEST(OnlinePlay, ThroughALossyRelayAStageAndItsBattleStayTheSame) {
    const std::string dir = TestDir();
    const int port = FreePort();
    RelayThread relay(port, net::LinkFaults{60, 25, 5, 2});
    // Stage 0 from the boss set-up: the battle, with the stage's leftovers.
    constexpr int kFrames = 3000;
    Peer host = Start(dir, "host", kFrames,
                      {"--net-host", std::to_string(port), "--practice", "boss:0", "--seed", "4", "--autopilot",
                       "--record", dir + "/host.vrp"});
    Peer join = Start(dir, "join", kFrames,
                      {"--net-join", "127.0.0.1:" + std::to_string(relay.Port()), "--autopilot", "--record",
                       dir + "/join.vrp"});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    ExpectSameGame(dir, kFrames);
    EXPECT_GT(relay.Get().Lost(), 0);
    EXPECT_GT(relay.Get().Duplicated(), 0);
    // Both recordings are the same, and one plays back alone to the same end.
    EXPECT_EQ(ReadFile(dir + "/host.vrp"), ReadFile(dir + "/join.vrp"));
    ExpectReplayEndsLike(dir, dir + "/join.vrp", dir + "/host.json");
}

TEST(OnlinePlay, TheJoinersFirstPlayerKeysMoveTheSecondPlayerOnBothSides) {
    const std::string dir = TestDir();
    const int port = FreePort();
    WriteFile(dir + "/right.input", "10 +RIGHT\n200 -RIGHT\n");
    constexpr int kFrames = 260;
    Peer host = Start(dir, "host", kFrames, {"--net-host", std::to_string(port), "--practice", "stage:0"});
    Peer join = Start(dir, "join", kFrames,
                      {"--net-join", "127.0.0.1:" + std::to_string(port), "--input", dir + "/right.input"});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    ExpectSameGame(dir, kFrames);
    const testjson::Value state = testjson::Parse(ReadFile(dir + "/host.json"));
    const double first = state["players"][0]["x"].number, second = state["players"][1]["x"].number;
    EXPECT_GT(second, first + 100) << "the second player did not go right";
    // The first player, whom nobody moved, is where a game without input leaves it.
    std::filesystem::create_directories(dir + "/alone");
    RunHeadless(dir + "/alone", kFrames,
                {"--practice", "stage:0", "--players", "2", "--state-out", dir + "/alone.json"});
    EXPECT_EQ(first, testjson::Parse(ReadFile(dir + "/alone.json"))["players"][0]["x"].number);
}

// The joiner's input script `input` pauses the game on both machines by frame 200.
void ExpectJoinerPausesBothSides(const std::string& input) {
    const std::string dir = TestDir();
    const int port = FreePort();
    WriteFile(dir + "/pause.input", input);
    constexpr int kFrames = 200;
    Peer host = Start(dir, "host", kFrames, {"--net-host", std::to_string(port), "--practice", "stage:0",
                                             "--record", dir + "/host.vrp"});
    Peer join = Start(dir, "join", kFrames,
                      {"--net-join", "127.0.0.1:" + std::to_string(port), "--input", dir + "/pause.input"});
    ASSERT_EQ(Finish(host).exitCode, 0);
    ASSERT_EQ(Finish(join).exitCode, 0);
    ExpectSameGame(dir, kFrames);
    constexpr int kPauseStage = 40;
    EXPECT_EQ(testjson::Parse(ReadFile(dir + "/host.json"))["scene"].Int(), kPauseStage);
    // Played back alone, the recording pauses too: it keeps the online rules.
    ExpectReplayEndsLike(dir, dir + "/host.vrp", dir + "/host.json");
}

TEST(OnlinePlay, TheJoinersPausePausesTheGameOnBothSides) {
    // Escape is the first player's pause key; on the joiner it is the second player's.
    ExpectJoinerPausesBothSides("120 tap ESCAPE\n");
}

TEST(OnlinePlay, TheJoinersPadPulledOutPausesTheGameOnBothSides) {
    ExpectJoinerPausesBothSides("1 connect PAD0\n120 disconnect PAD0\n");
}

TEST(OnlinePlay, AKilledPeerEndsTheOtherWithFourWithinFifteenSeconds) {
    const std::string dir = TestDir();
    const int port = FreePort();
    Peer host = Start(dir, "host", 1000000, {"--net-host", std::to_string(port), "--practice", "stage:0"});
    Peer join = Start(dir, "join", 1000000, {"--net-join", "127.0.0.1:" + std::to_string(port)});
    // The joiner is killed once both are playing: the host writes its trace
    // (in blocks, for confirmed frames) only then. Loading takes no part in
    // the time measured below.
    if (!WaitForFile(dir + "/host.trace", "", host.pid, 240)) {
        for (const Peer* p : {&host, &join}) kill(p->pid, SIGKILL);
        FAIL() << "the game did not start: " << Finish(host).err << Finish(join).err;
    }
    const auto killedAt = std::chrono::steady_clock::now();
    kill(join.pid, SIGKILL);
    Finish(join, 30);
    const RunResult h = Finish(host, 60);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killedAt).count();
    EXPECT_EQ(h.exitCode, 4) << h.err;
    // The host gives up after 5 s without a word from the joiner (whose last
    // datagram came just before the kill). The 10 s above that are the room a
    // busy machine needs to run the host's loop and let it exit; a host that
    // waited for its frames to run out instead would take far longer.
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 15.0);
    EXPECT_NE(h.err.find("has not been heard from"), std::string::npos) << h.err;
}

TEST(OnlinePlay, ADesyncStopsBothPeersWithThreeNamingTheFrameAndKeepsTheReplay) {
    const std::string dir = TestDir();
    const int port = FreePort();
    Peer host = Start(dir, "host", 3000, {"--net-host", std::to_string(port), "--practice", "stage:0"});
    setenv("VALTMIRE_NET_SPOIL_FRAME", "500", 1);
    Peer join = Start(dir, "join", 3000,
                      {"--net-join", "127.0.0.1:" + std::to_string(port), "--record", dir + "/join.vrp"});
    unsetenv("VALTMIRE_NET_SPOIL_FRAME");
    const RunResult h = Finish(host), j = Finish(join);
    for (const RunResult* r : {&h, &j}) {
        EXPECT_EQ(r->exitCode, 3) << r->err;
        // The first checked frame after the damage.
        EXPECT_NE(r->err.find("desync at frame 540"), std::string::npos) << r->err;
    }
    vm::replay::ReplayData replay;
    std::string error;
    ASSERT_TRUE(vm::replay::Decode(ReadFile(dir + "/join.vrp"), replay, error)) << error;
    EXPECT_GE(replay.frames.size(), 500u);
}

TEST(OnlinePlay, AWaitingHostIgnoresRandomDatagramsAndRefusesAnotherVersion) {
    const std::string dir = TestDir();
    const int port = FreePort();
    WriteFile(dir + "/moves.input", "5 +UP\n40 -UP\n50 tap Z\n60 +LEFT\n90 -LEFT\n");
    constexpr int kFrames = 400;
    // The game both peers play when nothing else is sent.
    {
        const int cleanPort = FreePort();
        Peer host = Start(dir + "/clean", "host", kFrames, {"--net-host", std::to_string(cleanPort), "--practice", "stage:2"});
        Peer join = Start(dir + "/clean", "join", kFrames,
                          {"--net-join", "127.0.0.1:" + std::to_string(cleanPort), "--input", dir + "/moves.input"});
        ASSERT_EQ(Finish(host).exitCode, 0);
        ASSERT_EQ(Finish(join).exitCode, 0);
    }
    Peer host = Start(dir, "host", kFrames, {"--net-host", std::to_string(port), "--practice", "stage:2"});
    // The flood goes to a host that is listening, however long it takes to start.
    if (!WaitForFile(host.errPath, "waiting for the second player", host.pid, 120)) {
        kill(host.pid, SIGKILL);
        FAIL() << "the host did not start listening: " << Finish(host).err;
    }
    net::UdpLink stranger;
    std::string error;
    ASSERT_TRUE(stranger.Open(0, error)) << error;
    const net::Address hostAddress{kLoopback, static_cast<uint16_t>(port)};
    std::mt19937 rng(17);
    for (int i = 0; i < 5000; ++i) {
        std::vector<uint8_t> junk(rng() % 700);
        for (uint8_t& b : junk) b = static_cast<uint8_t>(rng());
        // Half of them look like ours at first sight.
        if (i % 2 == 0 && junk.size() >= 10) junk[0] = 'V', junk[1] = 'M', junk[2] = 'N', junk[3] = 'T', junk[4] = 1;
        stranger.Send(hostAddress, junk.data(), junk.size());
        if (i % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A player of another version asks to join, and is told both versions.
    net::Message hello;
    hello.version = "0.0.1";
    const std::vector<uint8_t> bytes = net::Encode(hello);
    net::Message reply;
    net::Address from;
    std::vector<uint8_t> data;
    bool refused = false;
    // Asked again every 100 ms, as a joiner does: the flood may have filled
    // the host's receive buffer for a moment, and a busy host takes its time
    // to work through it. Up to 60 s: the answer comes in well under a second
    // on a quiet machine.
    for (int i = 0; i < 12000 && !refused; ++i) {
        if (i % 20 == 0) stranger.Send(hostAddress, bytes.data(), bytes.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (stranger.Receive(from, data)) {
            if (net::Decode(data.data(), data.size(), reply) == net::ReadResult::Ok && reply.type == net::MessageType::Refuse) {
                refused = true;
            }
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(reply.refuse, net::RefuseReason::Version);
    Peer join = Start(dir, "join", kFrames,
                      {"--net-join", "127.0.0.1:" + std::to_string(port), "--input", dir + "/moves.input"});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    EXPECT_NE(h.err.find("0.0.1"), std::string::npos) << h.err;
    EXPECT_NE(h.err.find(vm::replay::GameVersion()), std::string::npos) << h.err;
    ExpectSameGame(dir, kFrames);
    EXPECT_EQ(ReadFile(dir + "/host.trace"), ReadFile(dir + "/clean/host.trace"));
}

TEST(OnlinePlay, AJoinerWithNoHostExitsFour) {
    const std::string dir = TestDir();
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunProgram({"--headless", "--frames", "100", "--dat", MakeDat(dir), "--net-join",
                                    "127.0.0.1:" + std::to_string(FreePort())},
                                   dir, 90);  // the joiner's 10 s, and a slow start on a busy machine
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(r.err.find("cannot reach the host"), std::string::npos) << r.err;
}

}  // namespace
