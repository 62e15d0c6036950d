/*
 * Turns a Message into a datagram and back. Each datagram opens with four magic bytes, a protocol
 * byte, a type byte and a 32-bit token, followed by a body that depends on the type; integers are
 * little-endian and are built one byte at a time. Decode checks every field's range and requires
 * the body to end exactly at the end of the datagram. A datagram from another protocol version is
 * read only as far as its version text, which Hello and Refuse carry in every version.
 */
#include "net/protocol.h"

#include <cstring>

namespace vm::net {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'M', 'N', 'T'};
// 4 magic + 1 protocol + 1 type + 4 token = 10 bytes.
constexpr size_t kHeaderSize = 10;

class Writer {
   public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void U8(uint8_t v) { out_.push_back(v); }
    // Little-endian: 0x1234 is written as 0x34 then 0x12; wider values are split the same way, low
    // half first.
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // Longer strings are cut to `most` bytes; the length goes in a single byte in front of them.
    void Text(const std::string& s, size_t most = kMaxVersionText) {
        const size_t n = s.size() < most ? s.size() : most;
        U8(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }

   private:
    std::vector<uint8_t>& out_;
};

// Reads inside [data, data + size) only; once a read would pass the end,
// every later read fails too.
class Reader {
   public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool U8(uint8_t& v) {
        if (pos_ + 1 > size_) return Fail();
        v = data_[pos_++];
        return true;
    }
    bool U16(uint16_t& v) {
        uint8_t a = 0, b = 0;
        if (!U8(a) || !U8(b)) return false;
        // Rebuilds the little-endian order: the bytes 0x34, 0x12 give 0x1234.
        v = static_cast<uint16_t>(a | (b << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        uint16_t a = 0, b = 0;
        if (!U16(a) || !U16(b)) return false;
        v = a | (static_cast<uint32_t>(b) << 16);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t a = 0, b = 0;
        if (!U32(a) || !U32(b)) return false;
        v = a | (static_cast<uint64_t>(b) << 32);
        return true;
    }
    bool Text(std::string& s, size_t most = kMaxVersionText) {
        uint8_t n = 0;
        // The length is checked against the limit and against the bytes left before anything is
        // copied, so a false length cannot read past the datagram.
        if (!U8(n) || n > most || pos_ + n > size_) return Fail();
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        // Printable ASCII only: the text is shown to the player.
        for (char c : s) {
            // Whether char is signed or not, a byte of 0x80 or above falls outside 0x20..0x7e and
            // is rejected.
            if (c < 0x20 || c > 0x7e) return Fail();
        }
        return true;
    }
    // Any failure, or bytes left over after the last field, makes the datagram unacceptable.
    bool AtEnd() const { return ok_ && pos_ == size_; }

   private:
    bool Fail() {
        ok_ = false;
        // Moving to the end makes every later read fail as well.
        pos_ = size_;
        return false;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool ReadStart(Reader& r, Start& s) {
    uint8_t practice = 0, stage = 0, lives = 0;
    uint16_t power = 0;
    if (!r.U32(s.seed) || !r.U8(practice) || !r.U8(stage) || !r.U16(power) || !r.U8(lives)) return false;
    s.practice = practice;
    s.stage = stage;
    // Carried as unsigned on the wire, so 0xFFFF comes back as -1 and 0xFF as -1 for lives.
    s.power = static_cast<int16_t>(power);
    s.lives = static_cast<int8_t>(lives);
    const bool powerOk = s.power == -1 || (s.power >= 0 && s.power <= 999);
    const bool livesOk = s.lives == -1 || (s.lives >= 1 && s.lives <= 9);
    // Besides -1, power must be 0..999 and lives 1..9; anything else fails the whole datagram.
    return practice <= 2 && stage <= 6 && powerOk && livesOk;
}

bool ReadInput(Reader& r, Message& m) {
    uint8_t advantage = 0, count = 0, sums = 0;
    uint8_t endKind = 0;
    if (!r.U32(m.ack) || !r.U32(m.frame) || !r.U8(advantage) || !r.U16(m.pingStamp) || !r.U16(m.pingEcho) ||
        !r.U16(m.echoHeldMs) || !r.U32(m.endFrame) || !r.U8(endKind) || !r.U32(m.firstFrame) || !r.U8(count)) {
        return false;
    }
    m.advantage = static_cast<int8_t>(advantage);
    // An end is a frame and a kind together, or neither.
    if (endKind > static_cast<uint8_t>(EndKind::Quit) || (endKind == 0) != (m.endFrame == 0)) return false;
    m.endKind = static_cast<EndKind>(endKind);
    // The count is capped and frame 0 is refused before any input is read.
    if (count > kMaxInputsPerDatagram || m.firstFrame == 0) return false;
    // Sized first, then filled; a short datagram fails on a read rather than leaving inputs
    // unchecked.
    m.inputs.resize(count);
    for (uint16_t& word : m.inputs) {
        if (!r.U16(word)) return false;
    }
    if (!r.U8(sums) || sums > kMaxChecksumsPerDatagram) return false;
    m.checksums.resize(sums);
    for (ChecksumEntry& e : m.checksums) {
        // Each entry is 4 + 8 = 12 bytes, and a checksum for frame 0 is refused.
        if (!r.U32(e.frame) || !r.U64(e.sum) || e.frame == 0) return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> Encode(const Message& m) {
    std::vector<uint8_t> out;
    // The reservation follows the sizes: 2 bytes per input and 12 per checksum, plus room for the
    // fixed fields.
    out.reserve(64 + m.inputs.size() * 2 + m.checksums.size() * 12);
    Writer w(out);
    for (uint8_t c : kMagic) w.U8(c);
    w.U8(m.protocol);
    w.U8(static_cast<uint8_t>(m.type));
    w.U32(m.token);
    switch (m.type) {
        case MessageType::Hello:
            w.Text(m.version);
            w.Text(m.code, kMaxCodeText);
            break;
        case MessageType::Welcome:
            w.Text(m.version);
            w.U32(m.start.seed);
            w.U8(m.start.practice);
            w.U8(m.start.stage);
            // ReadStart turns these back into signed values, so -1 survives the round trip.
            w.U16(static_cast<uint16_t>(m.start.power));
            w.U8(static_cast<uint8_t>(m.start.lives));
            break;
        case MessageType::Refuse:
            w.U8(static_cast<uint8_t>(m.refuse));
            w.Text(m.version);
            break;
        case MessageType::Input:
            w.U32(m.ack);
            w.U32(m.frame);
            w.U8(static_cast<uint8_t>(m.advantage));
            w.U16(m.pingStamp);
            w.U16(m.pingEcho);
            w.U16(m.echoHeldMs);
            w.U32(m.endFrame);
            w.U8(static_cast<uint8_t>(m.endKind));
            w.U32(m.firstFrame);
            // One count byte, then the words; Decode refuses more than kMaxInputsPerDatagram.
            w.U8(static_cast<uint8_t>(m.inputs.size()));
            for (uint16_t word : m.inputs) w.U16(word);
            w.U8(static_cast<uint8_t>(m.checksums.size()));
            for (const ChecksumEntry& e : m.checksums) {
                w.U32(e.frame);
                w.U64(e.sum);
            }
            break;
        case MessageType::Bye:
            w.U8(static_cast<uint8_t>(m.bye));
            w.U32(m.byeFrame);
            break;
        case MessageType::Rematch:
            w.U8(static_cast<uint8_t>(m.vote));
            break;
    }
    return out;
}

ReadResult Decode(const uint8_t* data, size_t size, Message& out) {
    out = Message{};
    // Anything shorter than the header or longer than kMaxDatagram is junk before any byte is
    // read.
    if (data == nullptr || size < kHeaderSize || size > kMaxDatagram) return ReadResult::Junk;
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return ReadResult::Junk;
    Reader r(data + sizeof kMagic, size - sizeof kMagic);
    uint8_t type = 0;
    // These reads need no checks: a size of at least 10 guarantees the six header bytes after the
    // magic.
    r.U8(out.protocol);
    r.U8(type);
    r.U32(out.token);
    if (type < static_cast<uint8_t>(MessageType::Hello) || type > static_cast<uint8_t>(MessageType::Rematch)) {
        return ReadResult::Junk;
    }
    out.type = static_cast<MessageType>(type);
    if (out.protocol != kProtocolVersion) {
        // Hello and Refuse start with the version text in every version;
        // what follows it is another version's and is not read.
        uint8_t reason = 0;
        bool ok = false;
        if (out.type == MessageType::Hello) ok = r.Text(out.version);
        if (out.type == MessageType::Refuse) ok = r.U8(reason) && r.Text(out.version);
        // The reason is set to Version whichever type it is; a version text that does not read
        // makes the datagram junk.
        out.refuse = RefuseReason::Version;
        return ok ? ReadResult::OtherProtocol : ReadResult::Junk;
    }
    bool ok = false;
    switch (out.type) {
        case MessageType::Hello:
            ok = r.Text(out.version) && r.Text(out.code, kMaxCodeText);
            break;
        case MessageType::Welcome:
            ok = r.Text(out.version) && ReadStart(r, out.start);
            break;
        case MessageType::Refuse: {
            uint8_t reason = 0;
            // Only reasons 1 to 3 are accepted, so 0 is rejected.
            ok = r.U8(reason) && reason >= 1 && reason <= 3 && r.Text(out.version);
            out.refuse = static_cast<RefuseReason>(reason);
            break;
        }
        case MessageType::Input:
            ok = ReadInput(r, out);
            break;
        case MessageType::Bye: {
            uint8_t reason = 0;
            // Bye reasons 0 to 2 are accepted, and the frame must follow.
            ok = r.U8(reason) && reason <= 2 && r.U32(out.byeFrame);
            out.bye = static_cast<ByeReason>(reason);
            break;
        }
        case MessageType::Rematch: {
            uint8_t vote = 0;
            ok = r.U8(vote) && vote <= static_cast<uint8_t>(RematchVote::Lobby);
            out.vote = static_cast<RematchVote>(vote);
            break;
        }
    }
    // Ok needs every field valid and no bytes left over.
    return ok && r.AtEnd() ? ReadResult::Ok : ReadResult::Junk;
}

}  // namespace vm::net
