// Datagrams: what is written reads back the same, and anything else is junk.
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <random>

#include "net/link.h"

namespace vm::net {
namespace {

// Every Input field is set, so a round trip covers them all. The inputs fill kMaxInputsPerDatagram
// with varied 16-bit values, and the checksum ~0 sets every bit.
Message FullInput() {
    Message m;
    m.type = MessageType::Input;
    m.token = 0xdeadbeef;
    m.ack = 117;
    m.frame = 120;
    m.advantage = -3;
    m.pingStamp = 4000;
    m.pingEcho = 3990;
    m.echoHeldMs = 12;
    m.endFrame = 600;
    m.endKind = EndKind::Quit;
    m.firstFrame = 100;
    for (int i = 0; i < kMaxInputsPerDatagram; ++i) m.inputs.push_back(static_cast<uint16_t>(i * 977));
    m.checksums = {{60, 0x0123456789abcdefull}, {120, ~0ull}};
    return m;
}

std::vector<Message> EveryKind() {
    // hello keeps its default type, which the tests treat as Hello (index 0 is read as one below).
    Message hello;
    hello.version = "1.0.0";
    hello.code = "K4PZ7";
    Message welcome;
    welcome.type = MessageType::Welcome;
    welcome.token = 7;
    welcome.version = "1.0.0";
    // A seed above the signed 32-bit range, so a sign mistake in the seed would show.
    welcome.start = Start{4000000000u, 2, 6, 999, 9};
    Message refuse;
    refuse.type = MessageType::Refuse;
    refuse.refuse = RefuseReason::Busy;
    refuse.version = "1.0.0";
    Message bye;
    bye.type = MessageType::Bye;
    bye.token = 7;
    bye.bye = ByeReason::Desync;
    bye.byeFrame = 360;
    Message rematch;
    rematch.type = MessageType::Rematch;
    rematch.token = 7;
    rematch.vote = RematchVote::Lobby;
    return {hello, welcome, refuse, FullInput(), bye, rematch};
}

TEST(NetProtocol, EveryMessageReadsBackAsWritten) {
    for (const Message& m : EveryKind()) {
        SCOPED_TRACE(static_cast<int>(m.type));
        // Re-encoding what was decoded must give the same bytes, so any field lost on the way
        // changes the result.
        const std::vector<uint8_t> bytes = Encode(m);
        ASSERT_LE(bytes.size(), kMaxDatagram);
        Message back;
        ASSERT_EQ(Decode(bytes.data(), bytes.size(), back), ReadResult::Ok);
        EXPECT_EQ(Encode(back), bytes);
        EXPECT_EQ(back.type, m.type);
        EXPECT_EQ(back.token, m.token);
    }
    Message back;
    const std::vector<uint8_t> bytes = Encode(FullInput());
    Decode(bytes.data(), bytes.size(), back);
    EXPECT_EQ(back.inputs, FullInput().inputs);
    EXPECT_EQ(back.advantage, -3);
    EXPECT_EQ(back.checksums[1].sum, ~0ull);
    EXPECT_EQ(back.endFrame, 600u);
    EXPECT_EQ(back.endKind, EndKind::Quit);
    EXPECT_EQ(back.echoHeldMs, 12);
    const std::vector<uint8_t> hello = Encode(EveryKind()[0]);
    Decode(hello.data(), hello.size(), back);
    EXPECT_EQ(back.code, "K4PZ7");
}

TEST(NetProtocol, EveryCutAndEveryExtraByteIsJunk) {
    for (const Message& m : EveryKind()) {
        const std::vector<uint8_t> bytes = Encode(m);
        Message out;
        // Every shorter prefix, down to zero bytes, must be refused, and so must a single extra
        // byte.
        for (size_t n = 0; n < bytes.size(); ++n) {
            ASSERT_EQ(Decode(bytes.data(), n, out), ReadResult::Junk) << "type " << int(m.type) << " cut at " << n;
        }
        std::vector<uint8_t> longer = bytes;
        longer.push_back(0);
        EXPECT_EQ(Decode(longer.data(), longer.size(), out), ReadResult::Junk);
    }
}

// Each case encodes message, lets spoil change some of its bytes, and expects Decode to refuse the
// result.
struct BadCase {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& bytes);
    Message message;
};

TEST(NetProtocol, ValuesOutOfRangeAreJunk) {
    Message welcome = EveryKind()[1];
    // Byte 5 is the type. Values 0 and 7 fall outside the types, and 6 is the rematch type, so an
    // Input read as one is refused. Byte 10 is the first byte after the header.
    const std::vector<BadCase> cases = {
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, FullInput()},
        {"type 0", [](std::vector<uint8_t>& b) { b[5] = 0; }, FullInput()},
        {"type 7", [](std::vector<uint8_t>& b) { b[5] = 7; }, FullInput()},
        {"an input read as a rematch vote", [](std::vector<uint8_t>& b) { b[5] = 6; }, FullInput()},
        {"rematch vote 3", [](std::vector<uint8_t>& b) { b[10] = 3; }, EveryKind()[5]},
        // After the 10 header bytes: ack, frame, advantage, two stamps, the
        // time held, the end frame at 25 and its kind at 29, then the first
        // frame at 30 and the input count at 34.
        {"too many inputs", [](std::vector<uint8_t>& b) { b[34] = kMaxInputsPerDatagram + 1; }, FullInput()},
        {"first frame 0", [](std::vector<uint8_t>& b) { b[30] = b[31] = b[32] = b[33] = 0; }, FullInput()},
        {"end kind 3", [](std::vector<uint8_t>& b) { b[29] = 3; }, FullInput()},
        {"end kind without a frame", [](std::vector<uint8_t>& b) { b[25] = b[26] = b[27] = b[28] = 0; }, FullInput()},
        {"end frame without a kind", [](std::vector<uint8_t>& b) { b[29] = 0; }, FullInput()},
        {"join code too long", [](std::vector<uint8_t>& b) { b[b.size() - 6] = 9; }, EveryKind()[0]},
        {"refusal reason 4", [](std::vector<uint8_t>& b) { b[10] = 4; }, EveryKind()[2]},
        {"version too long", [](std::vector<uint8_t>& b) { b[10] = 33; }, welcome},
        {"control character", [](std::vector<uint8_t>& b) { b[11] = '\n'; }, welcome},
        {"practice 3", [](std::vector<uint8_t>& b) { b[b.size() - 5] = 3; }, welcome},
        {"stage 7", [](std::vector<uint8_t>& b) { b[b.size() - 4] = 7; }, welcome},
        {"lives 0", [](std::vector<uint8_t>& b) { b[b.size() - 1] = 0; }, welcome},
    };
    for (const BadCase& c : cases) {
        std::vector<uint8_t> bytes = Encode(c.message);
        c.spoil(bytes);
        Message out;
        EXPECT_EQ(Decode(bytes.data(), bytes.size(), out), ReadResult::Junk) << c.name;
    }
}

// A message of another protocol number is read as OtherProtocol only for Hello and Refuse, and its
// version string still comes through. Every other type is junk.
TEST(NetProtocol, OnlyAHelloOrRefuseOfAnotherProtocolIsReadAcrossVersions) {
    for (Message m : EveryKind()) {
        m.protocol = kProtocolVersion + 1;
        const std::vector<uint8_t> bytes = Encode(m);
        Message out;
        const bool stable = m.type == MessageType::Hello || m.type == MessageType::Refuse;
        EXPECT_EQ(Decode(bytes.data(), bytes.size(), out), stable ? ReadResult::OtherProtocol : ReadResult::Junk)
            << int(m.type);
        if (stable) {
            EXPECT_EQ(out.version, "1.0.0");
        }
    }
}

TEST(NetProtocol, RandomBytesNeverReadPastTheirEnd) {
    // Under the sanitizers this also shows no read outside the buffer.
    std::mt19937 rng(11);
    const std::vector<uint8_t> valid = Encode(FullInput());
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> bytes = valid;
        // Lengths run from 0 to kMaxDatagram + 7, and four random bytes are then overwritten.
        bytes.resize(rng() % (kMaxDatagram + 8));
        for (int k = 0; k < 4; ++k) {
            if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        }
        Message out;
        // Any random buffer that does decode must stay within the input limit and encode back to
        // exactly those bytes.
        if (Decode(bytes.data(), bytes.size(), out) == ReadResult::Ok) {
            EXPECT_LE(out.inputs.size(), static_cast<size_t>(kMaxInputsPerDatagram));
            EXPECT_EQ(Encode(out), bytes);
        }
    }
}

TEST(NetAddress, HostAndPortAreReadOrRefused) {
    Address a;
    std::string error;
    ASSERT_TRUE(ParseHostPort("127.0.0.1:7000", a, error)) << error;
    EXPECT_EQ(a, (Address{0x7f000001u, 7000}));
    EXPECT_EQ(ToString(a), "127.0.0.1:7000");
    // Each of these is refused: a missing host or port, port 0 or one above 65535, trailing
    // non-digits, and hosts with a space or a control character.
    for (const char* bad : {"127.0.0.1", ":7000", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:70x",
                            "bad host:7000", "a\nb:7000"}) {
        EXPECT_FALSE(ParseHostPort(bad, a, error)) << bad;
    }
}

}  // namespace
}  // namespace vm::net
