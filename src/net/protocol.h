// The datagrams two peers of an online game exchange, and their reading
// from bytes. Every datagram comes from outside: the reader checks every
// length and value and reads nothing past the bytes it is given.
//
// Layout (integers little-endian):
//   "VMNT", u8 protocol version, u8 type, u32 session token, then the body.
//   Hello    u8 length + the joiner's game version text, u8 length + join code
//   Welcome  u8 length + the host's game version text, the start (see Start)
//   Refuse   u8 reason, u8 length + the refusing side's game version text
//   Input    u32 ack, u32 frame, i8 advantage, u16 ping stamp, u16 ping echo,
//            u16 echo held (ms), u32 end frame, u8 end kind,
//            u32 first frame, u8 count, count × u16 input word,
//            u8 checksum count, count × (u32 frame, u64 checksum)
//   Bye      u8 reason, u32 frame
//   Rematch  u8 vote (after a game, with its token: see net/rematch.h)
// The header, and the version text that starts Hello and Refuse after the
// refusal reason, keep their place in every protocol version, so a peer of
// another version can still be told which versions met.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vm::net {

constexpr uint8_t kProtocolVersion = 2;
// Datagrams above this size are not ours.
constexpr size_t kMaxDatagram = 512;
// Inputs one datagram carries at most: every input the other side has not
// acknowledged fits, since neither side runs far ahead of the other.
constexpr int kMaxInputsPerDatagram = 64;
constexpr int kMaxChecksumsPerDatagram = 4;
constexpr size_t kMaxVersionText = 32;
constexpr size_t kMaxCodeText = 8;

enum class MessageType : uint8_t { Hello = 1, Welcome = 2, Refuse = 3, Input = 4, Bye = 5, Rematch = 6 };

enum class RefuseReason : uint8_t { Version = 1, Busy = 2, Code = 3 };
enum class ByeReason : uint8_t { Done = 0, Quit = 1, Desync = 2 };
// How a side's game is to end, told in every input datagram once known: its
// frames run out (the command line's frame count), or its player left.
enum class EndKind : uint8_t { None = 0, Done = 1, Quit = 2 };
// A player's answer to "play again?": not yet, again, or back to the lobby.
enum class RematchVote : uint8_t { Undecided = 0, Again = 1, Lobby = 2 };

// How the game starts: chosen by the host, taken by the joiner.
struct Start {
    uint32_t seed = 1;
    uint8_t practice = 0;  // 0 a new game, 1 a stage practice, 2 a boss practice
    uint8_t stage = 0;     // 0..6
    int16_t power = -1;    // -1: the ordinary start, else 0..999
    int8_t lives = -1;     // -1: the ordinary start, else 1..9
};

struct ChecksumEntry {
    uint32_t frame = 0;
    uint64_t sum = 0;
};

struct Message {
    uint8_t protocol = kProtocolVersion;
    MessageType type = MessageType::Hello;
    uint32_t token = 0;
    // Hello, Welcome, Refuse: the sender's game version.
    std::string version;
    // Hello: the join code the host gave (empty: none).
    std::string code;
    // Welcome.
    Start start;
    // Refuse.
    RefuseReason refuse = RefuseReason::Version;
    // Input.
    uint32_t ack = 0;    // the last frame of the receiver's inputs the sender has, in a row
    uint32_t frame = 0;  // the frames the sender has run
    int8_t advantage = 0;
    uint16_t pingStamp = 0;
    uint16_t pingEcho = 0;
    uint16_t echoHeldMs = 0;  // how long the echoed stamp waited on the sender
    uint32_t endFrame = 0;    // the sender's last frame, once known (0: not yet)
    EndKind endKind = EndKind::None;
    uint32_t firstFrame = 0;  // the frame of inputs[0]
    std::vector<uint16_t> inputs;
    std::vector<ChecksumEntry> checksums;
    // Bye.
    ByeReason bye = ByeReason::Done;
    uint32_t byeFrame = 0;
    // Rematch.
    RematchVote vote = RematchVote::Undecided;
};

// The datagram's bytes. The message must respect the limits above.
std::vector<uint8_t> Encode(const Message& m);

enum class ReadResult { Ok, Junk, OtherProtocol };

// Reads one datagram. Junk: not ours, truncated, oversized, or a value out
// of range. OtherProtocol: a Hello or Refuse of another protocol version,
// with its version text (in `out.protocol` and `out.version`) so that the
// versions can be named; any other datagram of another version is Junk.
ReadResult Decode(const uint8_t* data, size_t size, Message& out);

}  // namespace vm::net
