// Two real headless peers on the loopback: the same game frame for frame,
// directly and through a lossy relay, and the ways an online game ends.
// The time limits given to the programs only keep a broken run from hanging
// the suite: each is many times what a run needs on a loaded machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "net/link.h"
#include "net/protocol.h"
#include "net/relay.h"
#include "program.h"
#include "app/scene.h"
#include "core/online.h"
#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/session.h"
#include "replay/storage.h"
#include "screens/replay_screen.h"
#include "support/scratch_dat.h"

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
    // A host on the loopback never asks this machine's router for its port.
    if (std::find(extra.begin(), extra.end(), "--net-host") != extra.end()) args.push_back("--no-port-mapping");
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

// Waits until `path` holds at least `bytes` (a trace is written as frames are
// confirmed); false after `seconds`.
bool WaitForFileSize(const std::string& path, uintmax_t bytes, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::file_size(path, ec) >= bytes && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(OnlinePlay, AKilledPeerEndsTheOtherWithFourAfterTheSilenceLimit) {
    const std::string dir = TestDir();
    const int port = FreePort();
    Peer host = Start(dir, "host", 1000000, {"--net-host", std::to_string(port), "--practice", "stage:0"});
    Peer join = Start(dir, "join", 1000000, {"--net-join", "127.0.0.1:" + std::to_string(port)});
    // The game is under way past its loading frames once the host's trace
    // holds a few dozen confirmed frames (it is written in blocks of 4 KiB).
    // The limit only keeps a broken start from hanging the test.
    ASSERT_TRUE(WaitForFileSize(dir + "/host.trace", 8192, 120));
    const auto killedAt = std::chrono::steady_clock::now();
    kill(join.pid, SIGKILL);
    Finish(join, 10);
    const RunResult h = Finish(host, 120);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killedAt).count();
    EXPECT_EQ(h.exitCode, 4) << h.err;
    // The five-second limit of a game in play, not the long one of a loading peer...
    EXPECT_NE(h.err.find("has not been heard from for 5 seconds"), std::string::npos) << h.err;
    // ...and the host noticed in about that time (counted from the joiner's
    // last datagram, which may be a little before the kill). The margin is
    // for a loaded machine, where a pass of the host and the process's exit
    // can take seconds; it stays below the loading limit of 60 s.
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 45.0);
}

struct EndCase {
    const char* name;
    int hostFrames, joinFrames;
    const char* hostInput;  // the host's script, or nothing
    int lastFrameAtLeast, lastFrameAtMost;
    int lastScene;  // the scene of the last frame, -1 for any
};

class OnlineEnds : public testing::TestWithParam<EndCase> {};

// An ordinary end on one side ends the other at the same frame, exit 0 on
// both, through a slow and lossy link.
TEST_P(OnlineEnds, ThroughALossyRelayBothSidesEndAtTheSameFrame) {
    const EndCase& c = GetParam();
    const std::string dir = TestDir();
    const int port = FreePort();
    RelayThread relay(port, net::LinkFaults{60, 25, 5, 2});
    std::vector<std::string> hostArgs = {"--net-host", std::to_string(port), "--practice", "stage:0"};
    if (c.hostInput[0] != '\0') {
        WriteFile(dir + "/host.input", c.hostInput);
        hostArgs.insert(hostArgs.end(), {"--input", dir + "/host.input"});
    }
    Peer host = Start(dir, "host", c.hostFrames, hostArgs);
    Peer join = Start(dir, "join", c.joinFrames, {"--net-join", "127.0.0.1:" + std::to_string(relay.Port())});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    EXPECT_EQ(h.err.find("left the game"), std::string::npos) << h.err;
    EXPECT_EQ(j.err.find("left the game"), std::string::npos) << j.err;
    EXPECT_EQ(ReadFile(dir + "/host.trace"), ReadFile(dir + "/join.trace")) << "the traces differ";
    EXPECT_EQ(ReadFile(dir + "/host.json"), ReadFile(dir + "/join.json")) << "the final states differ";
    const std::vector<testjson::Value> trace = ReadTrace(dir + "/host.trace");
    ASSERT_GE(trace.size(), static_cast<size_t>(c.lastFrameAtLeast));
    ASSERT_LE(trace.size(), static_cast<size_t>(c.lastFrameAtMost));
    for (size_t f = 1; f <= trace.size(); ++f) ASSERT_EQ(trace[f - 1]["f"].Int(), static_cast<int>(f));
    EXPECT_EQ(testjson::Parse(ReadFile(dir + "/host.json"))["frame"].Int(), static_cast<int>(trace.size()));
    if (c.lastScene >= 0) {
        EXPECT_EQ(trace.back()["scene"].Int(), c.lastScene);
    }
}

// Pause, quit to the title, then the menu's exit item (scene 39), chosen
// by the host's player at frame 350 or so.
constexpr const char* kLeaveByTheExitItem =
    "120 tap ESCAPE\n140 tap DOWN\n150 tap Z\n260 tap Z\n340 tap UP\n350 tap Z\n";

INSTANTIATE_TEST_SUITE_P(
    Ends, OnlineEnds,
    testing::Values(EndCase{"TheJoinersFramesRunOutFirst", 1500, 700, "", 700, 700, -1},
                    EndCase{"TheHostsFramesRunOutFirst", 600, 1500, "", 600, 600, -1},
                    // The exit item is confirmed a few frames after it is
                    // chosen; the frames the host had sent input for are played.
                    EndCase{"TheHostLeavesByTheExitItem", 3000, 3000, kLeaveByTheExitItem, 400, 440, 39}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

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
    // Asked again now and then, as a joiner does: the flood may have filled
    // the host's receive buffer for a moment. On a loaded machine the host
    // may take many seconds to start; the limit only keeps a broken host
    // from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; std::chrono::steady_clock::now() < giveUp && !refused; ++i) {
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

TEST(OnlinePlay, AHostWithACodeSeatsOnlyAJoinerWhoGivesIt) {
    const std::string dir = TestDir();
    const int port = FreePort();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    constexpr int kFrames = 200;
    Peer host = Start(dir, "host", kFrames, {"--net-host", std::to_string(port), "--net-code", "K4PZ7"});
    struct Stranger {
        std::string join;
        const char* says;
    };
    int n = 0;
    for (const Stranger& s : {Stranger{address, "asks for a join code"},
                              Stranger{address + "/K4PZ8", "refused the join code K4PZ8"}}) {
        const std::string own = dir + "/stranger" + std::to_string(++n);
        std::filesystem::create_directories(own);
        const RunResult r = RunProgram({"--headless", "--frames", std::to_string(kFrames), "--dat", MakeDat(own),
                                        "--net-join", s.join},
                                       dir, 120);
        EXPECT_EQ(r.exitCode, 4) << r.err;
        EXPECT_NE(r.err.find(s.says), std::string::npos) << r.err;
    }
    // The code as the friend typed it, in lower case.
    Peer join = Start(dir, "join", kFrames, {"--net-join", address + "/k4pz7"});
    const RunResult h = Finish(host), j = Finish(join);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    ExpectSameGame(dir, kFrames);
    EXPECT_NE(h.err.find("no join code"), std::string::npos) << h.err;
}

TEST(OnlinePlay, AnOnlineNewGameHasItsMusic) {
    // Without --practice the host starts a new game, which never passed the
    // menu: its story still plays the story's piece, as a menu's game does.
    const std::string dir = TestDir();
    const int port = FreePort();
    constexpr int kFrames = 500;
    Peer host = Start(dir, "host", kFrames, {"--net-host", std::to_string(port)});
    Peer join = Start(dir, "join", kFrames, {"--net-join", "127.0.0.1:" + std::to_string(port)});
    ASSERT_EQ(Finish(host).exitCode, 0);
    ASSERT_EQ(Finish(join).exitCode, 0);
    ExpectSameGame(dir, kFrames);
    const testjson::Value state = testjson::Parse(ReadFile(dir + "/host.json"));
    EXPECT_EQ(state["scene"].Int(), 12);  // the first story
    EXPECT_EQ(state["bgm"].text, "adv_0");
}

TEST(OnlinePlay, AHostPortInUseIsSaidSo) {
    net::UdpLink taken;
    std::string error;
    ASSERT_TRUE(taken.Open(0, error)) << error;
    const std::string dir = TestDir();
    const RunResult r = RunProgram({"--headless", "--frames", "100", "--dat", MakeDat(dir), "--net-host",
                                    std::to_string(taken.Port())},
                                   dir, 60);
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find("UDP port " + std::to_string(taken.Port()) + " is already in use"), std::string::npos)
        << r.err;
}

TEST(OnlinePlay, VersionPrintsTheGamesVersion) {
    const std::string dir = TestDir();
    const int pid = StartProcess({VALTMIRE_BIN, "--version"}, dir, dir + "/out.txt", dir + "/err.txt");
    const RunResult r = WaitProcess(pid, 60);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFile(dir + "/out.txt"), std::string("valtmire ") + vm::replay::GameVersion() + "\n");
}

TEST(OnlinePlay, AJoinerWithNoHostExitsFour) {
    const std::string dir = TestDir();
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunProgram({"--headless", "--frames", "100", "--dat", MakeDat(dir), "--net-join",
                                    "127.0.0.1:" + std::to_string(FreePort())},
                                   dir, 120);
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(r.err.find("cannot reach the host"), std::string::npos) << r.err;
}

// One pass of the window's frame loop, game part only.
void WindowStep() {
    vm::replay::BeforeStep();
    vm::UpdateInput();
    vm::StepScene();
    vm::replay::AfterStep();
}

// Both machines' recordings of an online game, kept as the lobby keeps them
// (with the other player's address), are listed as online games and play
// back from the replay list to their last frame, every checksum matching.
TEST(OnlinePlay, BothRecordingsAreListedAsOnlineAndPlayBackFromTheList) {
    constexpr int kFrames = 700;
    const std::string dir = TestDir();
    const int port = FreePort();
    Peer host = Start(dir, "host", kFrames,
                      {"--net-host", std::to_string(port), "--practice", "stage:0", "--seed", "9", "--autopilot",
                       "--record", dir + "/host.vrp"});
    Peer join = Start(dir, "join", kFrames,
                      {"--net-join", "127.0.0.1:" + std::to_string(port), "--autopilot", "--record", dir + "/join.vrp"});
    ASSERT_EQ(Finish(host).exitCode, 0);
    ASSERT_EQ(Finish(join).exitCode, 0);

    const std::string dat = vmtest::MakeScratchDat("onlinelist");
    plat::FileLayout layout;
    layout.datDir = dat;
    layout.dataDir = (std::filesystem::path(dat).parent_path() / "data").string();
    std::filesystem::remove_all(layout.dataDir);
    plat::UseLayout(layout);
    vm::ResetWorld();
    vm::replay::Reset();
    vm::ResetReplayScreen();
    for (int f = 0; f < 5; ++f) WindowStep();  // loads, then the title
    for (const char* name : {"host", "join"}) {
        SCOPED_TRACE(name);
        vm::replay::ReplayData data;
        std::string error;
        ASSERT_TRUE(vm::replay::ReadReplayFile(dir + "/" + name + ".vrp", data, error)) << error;
        ASSERT_EQ(data.frames.size(), static_cast<size_t>(kFrames));
        data.peer = "198.51.100.7:7460";
        ASSERT_TRUE(vm::replay::KeepAsLast(data));
        const std::vector<vm::replay::ListedReplay> listed = vm::replay::ListReplays();
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed[0].data.peer, "198.51.100.7:7460");
        EXPECT_EQ(vm::ReplayModeText(listed[0].data), "オンライン");

        vm::g_game.scene = vm::SCENE_REPLAY_LIST;
        // The list reads the folder (back from a playback, it takes no key for a few frames).
        for (int f = 0; f < 12; ++f) WindowStep();
        plat::headless::SetKey(plat::KEY_INPUT_Z, true);
        WindowStep();  // plays the newest: its first frame is the next step
        plat::headless::SetKey(plat::KEY_INPUT_Z, false);
        ASSERT_TRUE(vm::replay::WatchingFromList());
        EXPECT_TRUE(vm::OnlineGame()) << "played back under the online rules";
        int steps = 0;
        for (; steps < 2 * kFrames && vm::replay::WatchingFromList(); ++steps) WindowStep();
        EXPECT_EQ(steps, kFrames) << "played to its last frame";
        EXPECT_EQ(vm::replay::MismatchFrame(), 0);
        EXPECT_EQ(vm::ShownReplayMessage(), "") << "no mismatch shown";
        EXPECT_EQ(vm::g_game.scene, vm::SCENE_REPLAY_LIST);
        EXPECT_FALSE(vm::OnlineGame()) << "the machine's own game again";
    }
    vm::replay::Reset();
    vm::ResetReplayScreen();
    vm::ResetWorld();
    plat::SetDatDir(VALTMIRE_DAT);
}

// A game hosted from the lobby (the port typed there), whose joiner then
// vanishes: the game was recorded, and after the message the host is back
// in the lobby.
TEST(OnlinePlay, ALobbyGameIsRecordedAndAnErrorLeadsBackToTheLobby) {
    const std::string dir = TestDir();
    const int port = FreePort();
    WriteFile(dir + "/host.txt",
              "10 tap Z\n90 tap UP\n94 tap UP\n100 tap Z\n"  // practice and replays
              "180 tap DOWN\n184 tap DOWN\n188 tap Z\n"       // online
              "200 tap DOWN\n204 tap DOWN\n210 type \\b\\b\\b\\b" +
                  std::to_string(port) +
                  "\n"
                  "240 tap DOWN\n244 tap DOWN\n248 tap DOWN\n252 tap Z\n");  // host
    Peer host = Start(dir, "host", 400, {"--input", dir + "/host.txt"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Peer join = Start(dir, "join", 300, {"--net-join", "127.0.0.1:" + std::to_string(port), "--autopilot"});
    ASSERT_EQ(Finish(join).exitCode, 0);
    const RunResult r = Finish(host);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("相手との通信が途切れました"), std::string::npos) << r.err;
    const testjson::Value state = testjson::Parse(ReadFile(dir + "/host.json"));
    EXPECT_EQ(state["scene"].Int(), 49) << "back in the lobby";

    // The game was recorded: a run on a hand-given content folder has no
    // data folder to keep it in, and says so.
    EXPECT_NE(r.err.find("the replay of this game could not be kept"), std::string::npos) << r.err;
}

// The way from the title to the lobby, then the lobby's rows from its first:
// stage 0's course, the port typed and "host", or the address typed and "join".
std::string LobbyScript(bool host, int port) {
    std::string script =
        "10 tap Z\n90 tap UP\n94 tap UP\n100 tap Z\n"  // practice and replays
        "180 tap DOWN\n184 tap DOWN\n188 tap Z\n";      // online
    if (host) {
        // A practice of stage 0's course: straight into play, where the pause menu quits.
        return script + "196 tap RIGHT\n200 tap DOWN\n204 tap DOWN\n210 type \\b\\b\\b\\b" + std::to_string(port) +
               "\n240 tap DOWN\n244 tap DOWN\n248 tap DOWN\n252 tap Z\n";
    }
    return script + "200 tap DOWN\n204 tap DOWN\n208 tap DOWN\n220 type 127.0.0.1:" + std::to_string(port) +
           "\n240 tap DOWN\n244 tap DOWN\n248 tap DOWN\n252 tap Z\n";
}

// Two players from their lobbies: the host quits to the title, both play
// again (the same connection, no lobby between), the host quits again and
// goes back to the lobby; the joiner is told why and is back in its lobby too.
TEST(OnlinePlay, BothPlayAgainThenOneGoesBackToTheLobbyAndSoDoesTheOther) {
    const std::string dir = TestDir();
    const int port = FreePort();
    // The game's frames count from 1 again in each game; the question's go
    // on from the game's last.
    const std::string quit = "300 tap ESCAPE\n310 tap DOWN\n320 tap Z\n";
    WriteFile(dir + "/host.txt", LobbyScript(true, port) + quit + "400 tap Z\n" +
                                     "500 tap ESCAPE\n510 tap DOWN\n520 tap Z\n600 tap DOWN\n604 tap Z\n");
    WriteFile(dir + "/join.txt", LobbyScript(false, port) + "400 tap Z\n");
    Peer host = Start(dir, "host", 300, {"--input", dir + "/host.txt"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Peer join = Start(dir, "join", 300, {"--input", dir + "/join.txt"});
    const RunResult h = Finish(host, 90);
    const RunResult j = Finish(join, 90);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(h.err, "valtmire: online: "), 2) << h.err;
    EXPECT_EQ(count(j.err, "valtmire: online: "), 2) << j.err;
    EXPECT_EQ(count(j.err, "相手がロビーに戻りました"), 1) << j.err;
    EXPECT_EQ(count(h.err, "[message box]"), 0) << "the host chose the lobby: nothing to tell";
    EXPECT_EQ(count(j.err, "相手がゲームをやめました"), 0) << "a quit to the title is an ordinary end";
    for (const char* name : {"host", "join"}) {
        const testjson::Value state = testjson::Parse(ReadFile(dir + "/" + name + ".json"));
        EXPECT_EQ(state["scene"].Int(), 49) << name << " back in the lobby";
    }
}

}  // namespace
