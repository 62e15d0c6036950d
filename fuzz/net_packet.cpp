// Online play's datagrams: read; one that reads writes back to the same
// bytes, and every datagram is handed to a joiner in play (as from its host,
// with the session's token) whose state must stay within its bounds.
#include <cstring>
#include <vector>

#include "net/link.h"
#include "net/protocol.h"
#include "net/session.h"
#include "targets.h"

namespace vm::fuzz {

namespace {

// A game that only counts: the session's bookkeeping is what is fuzzed.
class CountingGame final : public net::RollbackGame {
   public:
    int frame = 0;
    void SaveFrame(int) override {}
    void LoadFrame(int f) override { frame = f - 1; }
    void RunFrame(int f, const uint16_t (&)[2], bool) override { frame = f; }
    uint64_t Checksum() override { return static_cast<uint64_t>(frame); }
    void FrameConfirmed(int f) override { Require(f <= frame, "a frame confirmed before it ran"); }
};

constexpr uint32_t kToken = 0x5eed1234u;

}  // namespace

int NetPacket(const std::uint8_t* data, std::size_t size) {
    net::Message m;
    if (net::Decode(data, size, m) == net::ReadResult::Ok) {
        const std::vector<uint8_t> again = net::Encode(m);
        Require(again.size() == size && std::memcmp(again.data(), data, size) == 0,
                "a datagram that does not write back to its bytes");
    }
    net::MemoryNetwork network({}, 1);
    CountingGame game;
    net::SessionConfig config;
    config.host = false;
    config.peer = network.AddressOf(0);
    config.version = "fuzz";
    net::Session joiner(network.Endpoint(1), game, config);
    net::Message welcome;
    welcome.type = net::MessageType::Welcome;
    welcome.token = kToken;
    welcome.version = "fuzz";
    network.Inject(1, network.AddressOf(0), net::Encode(welcome));
    joiner.Poll(0);
    Require(joiner.GetPhase() == net::Phase::Playing, "the welcome was not taken");
    for (int i = 0; i < 2 && joiner.CanAdvance(0); ++i) joiner.Advance(0, 0);
    // The datagram as the host would send it in this session.
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 10) std::memcpy(bytes.data() + 6, &kToken, 4);
    network.Inject(1, network.AddressOf(0), bytes);
    joiner.Poll(1);
    joiner.Settle();
    for (int i = 0; i < 10 && joiner.CanAdvance(2); ++i) joiner.Advance(1, 2);
    Require(joiner.ConfirmedFrame() <= joiner.Frame(), "more frames confirmed than run");
    Require(joiner.Frame() <= game.frame, "the session ran frames the game did not");
    return 0;
}

}  // namespace vm::fuzz
