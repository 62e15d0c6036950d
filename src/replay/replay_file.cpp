/*
 * Writes and reads the replay file: a magic tag, the format number and game version, then labels,
 * the start block, the machine block, date, stage reached, end checksum, run-length coded input
 * words and periodic checksums, closed by a 64-bit FNV-1a hash of everything before it. Writer
 * appends little-endian fixed fields and 7-bit varints to a string; Reader takes them back and
 * latches its first failure, so Decode can read every field and judge once at the end. Decode
 * accepts formats from kOldestFormatVersion up to kFormatVersion; from format 3 on it expects
 * labels, the machine block and the end checksum, which Encode always writes.
 */
#include "replay/replay_file.h"

#include <cmath>
#include <cstring>

#include "platform/platform.h"

namespace vm::replay {

namespace {

// Decode reports any other first four bytes as "not a replay file".
constexpr char kMagic[4] = {'V', 'M', 'R', 'P'};
// The largest input word: every key and both pads' sixteen bits, and from
// format 3 on the keyboard's own key or the typed character.
constexpr InputWord kFormat2WordMask = (InputWord{1} << 50) - 1;
// Every bit up to and including kTypedBit; Decode rejects a format 3 run word with any higher bit
// set.
constexpr InputWord kWordMask = (InputWord{1} << (kTypedBit + 1)) - 1;
// Hold counters and values of the start block are kept well inside int.
constexpr uint32_t kMaxCounter = 1u << 30;
constexpr int32_t kMaxMusicState = 999;
// Format 2 took practice values up to 99 only.
constexpr int32_t kFormat2MaxPracticeValue = 99;
// Bits of the practice progress: the six stages and the extra stage.
constexpr uint8_t kProgressBits = 0x7f;

class Writer {
   public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    void I64(int64_t v) { Fixed(static_cast<uint64_t>(v), 8); }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Fixed(bits, 8);
    }
    // Seven bits per byte, lowest first, the high bit marking that more follow: 300 is written as
    // 0xAC 0x02.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    void Bytes(std::string_view s) { out_.append(s); }
    std::string& Out() { return out_; }

   private:
    // Lowest byte first, whatever the machine's own byte order.
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::string out_;
};

// Reads little-endian fields; once a read would pass the end every later
// read fails too and gives 0.
class Reader {
   public:
    // Holds a view only: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    uint8_t U8() { return static_cast<uint8_t>(Fixed(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4))); }
    uint64_t U64() { return Fixed(8); }
    int64_t I64() { return static_cast<int64_t>(Fixed(8)); }
    // Any bit pattern; the caller judges whether the number is usable.
    double F64() {
        const uint64_t bits = Fixed(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // At most ten bytes; a longer or overlong value fails.
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            if (!ok_) return 0;
            // The tenth byte carries bit 63 alone, so it may be only 0 or 1; anything larger, a
            // continuation bit included, would overflow 64 bits and fails.
            if (shift == 63 && b > 1) break;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        ok_ = false;
        return 0;
    }
    std::string_view Bytes(size_t n) {
        // Remaining bytes are compared with n rather than adding n to pos_, so a huge n cannot
        // wrap; pos_ never passes the end.
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return {};
        }
        std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

   private:
    uint64_t Fixed(int n) {
        if (!ok_ || bytes_.size() - pos_ < static_cast<size_t>(n)) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += static_cast<size_t>(n);
        return v;
    }
    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The nine fields of a button map in file order; the writer and both readers walk this table, so
// their orders cannot drift apart.
int ButtonMap::*const kMapEntries[] = {&ButtonMap::left,   &ButtonMap::up,     &ButtonMap::right,
                                       &ButtonMap::down,   &ButtonMap::extraA, &ButtonMap::shot,
                                       &ButtonMap::extraB, &ButtonMap::pause,  &ButtonMap::skip};

// A position or speed the game can work with: finite and not absurdly large.
bool Usable(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e9;
}

bool InRange(int64_t v, int64_t lo, int64_t hi) {
    return v >= lo && v <= hi;
}

// Keys are one to kMaxLabelKeyLength characters of lower-case letters, digits, '.', '_' and '-'.
bool LabelKeyIsSound(std::string_view key) {
    if (key.empty() || key.size() > kMaxLabelKeyLength) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Values may be empty but hold printable ASCII only (0x20 to 0x7e).
bool LabelValueIsSound(std::string_view value) {
    if (value.size() > kMaxLabelValueLength) return false;
    for (char c : value) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

void WriteButtonMaps(Writer& w, const ButtonMap (&maps)[2]) {
    for (const ButtonMap& map : maps) {
        for (int ButtonMap::*entry : kMapEntries) w.I32(map.*entry);
    }
}

bool ReadButtonMaps(Reader& r, ButtonMap (&maps)[2]) {
    for (ButtonMap& map : maps) {
        // Both maps are read in full before they are judged, so a bad map still consumes its
        // bytes.
        for (int ButtonMap::*entry : kMapEntries) map.*entry = r.I32();
    }
    return ButtonMapIsUsable(maps[0]) && ButtonMapIsUsable(maps[1]);
}

void WriteMachine(Writer& w, const MachineStart& m) {
    w.I32(m.extraUnlocked);
    for (int32_t flag : m.clearFlags) w.I32(flag);
    WriteButtonMaps(w, m.buttonMaps);
    w.U8(m.practiceStages);
    w.U8(m.practiceBosses);
}

bool ReadMachine(Reader& r, MachineStart& m) {
    m.extraUnlocked = r.I32();
    bool ok = InRange(m.extraUnlocked, 0, 1);
    for (int32_t& flag : m.clearFlags) {
        flag = r.I32();
        ok = ok && InRange(flag, 0, 1);
    }
    ok = ReadButtonMaps(r, m.buttonMaps) && ok;
    m.practiceStages = r.U8();
    m.practiceBosses = r.U8();
    // Each progress byte may use only the seven bits of kProgressBits, and bit 0 must be set: 0x03
    // passes, 0x02 and 0x81 fail.
    for (uint8_t bits : {m.practiceStages, m.practiceBosses}) ok = ok && (bits & ~kProgressBits) == 0 && (bits & 1) != 0;
    return ok;
}

void WriteLabels(Writer& w, const std::vector<Label>& labels) {
    // The count and lengths are single bytes; Encode's filtering by kMaxLabels and the label
    // checks must keep them below 256, or the cast cuts them.
    w.U8(static_cast<uint8_t>(labels.size()));
    for (const Label& label : labels) {
        w.U8(static_cast<uint8_t>(label.key.size()));
        w.Bytes(label.key);
        w.U8(static_cast<uint8_t>(label.value.size()));
        w.Bytes(label.value);
    }
}

// More than kMaxLabels, a broken key or value, or a repeated key fails; an early false leaves the
// reader partway through, and Decode reads on and reports damage, or truncation when the reader
// ran out.
bool ReadLabels(Reader& r, std::vector<Label>& labels) {
    const uint8_t count = r.U8();
    if (count > kMaxLabels) return false;
    for (int i = 0; i < count && r.Ok(); ++i) {
        const std::string_view key = r.Bytes(r.U8());
        const std::string_view value = r.Bytes(r.U8());
        if (!r.Ok()) return false;
        if (!LabelKeyIsSound(key) || !LabelValueIsSound(value)) return false;
        for (const Label& earlier : labels) {
            if (earlier.key == key) return false;
        }
        labels.push_back({std::string(key), std::string(value)});
    }
    return true;
}

void WriteStart(Writer& w, const Start& s) {
    w.U8(static_cast<uint8_t>(s.kind));
    w.U32(s.seed);
    w.U8(static_cast<uint8_t>(s.practice));
    w.I32(s.practiceStage);
    w.I32(s.practicePlayers);
    w.I32(s.practicePower);
    w.I32(s.practiceLives);
    // Practice fields come for every start; the rest only for a start from the menu.
    if (s.kind != StartKind::Menu) return;
    w.U64(s.randState);
    w.I32(s.stageIndex);
    w.I32(s.playerCount);
    w.I32(s.extraUnlocked);
    for (int32_t flag : s.clearFlags) w.I32(flag);
    w.I32(s.stageFrame);
    w.I32(s.stageLength);
    w.I32(s.stageBrightness);
    w.I32(s.frameClock);
    w.I32(s.musicState);
    w.I32(s.sharedVariant);
    int items = 0;
    for (const Item& it : s.items) items += it.active != 0 ? 1 : 0;
    // Only active items are written, each led by its slot index, so empty slots take no room.
    w.U8(static_cast<uint8_t>(items));
    for (int slot = 0; slot < kItemSlots; ++slot) {
        const Item& it = s.items[slot];
        if (it.active == 0) continue;
        w.U8(static_cast<uint8_t>(slot));
        w.I32(it.age);
        w.I32(it.kind);
        w.I32(it.scale);
        for (double v : {it.angle, it.x, it.y, it.vx, it.vy, it.boxX1, it.boxY1, it.boxX2, it.boxY2, it.width,
                         it.height})
            w.F64(v);
    }
    for (double v : s.scroll) w.F64(v);
    WriteButtonMaps(w, s.buttonMaps);
    for (uint32_t c : s.keyCounters) w.U32(c);
    for (const auto& pad : s.padCounters) {
        for (uint32_t c : pad) w.U32(c);
    }
}

// Reads the start block and checks every value against what the game can
// start from.
bool ReadStart(Reader& r, Start& s, uint16_t format) {
    const uint8_t kind = r.U8();
    if (kind > static_cast<uint8_t>(StartKind::Menu)) return false;
    s.kind = static_cast<StartKind>(kind);
    s.seed = r.U32();
    const uint8_t practice = r.U8();
    if (practice > static_cast<uint8_t>(PracticeCode::OnlineBoss)) return false;
    s.practice = static_cast<PracticeCode>(practice);
    s.practiceStage = r.I32();
    s.practicePlayers = r.I32();
    s.practicePower = r.I32();
    s.practiceLives = r.I32();
    // Format 2 files held practice power and lives up to 99; later formats use the game's own
    // limits.
    const int32_t maxPower = format >= 3 ? kMaxPracticePower : kFormat2MaxPracticeValue;
    const int32_t maxLives = format >= 3 ? kMaxPracticeLives : kFormat2MaxPracticeValue;
    if (!InRange(s.practiceStage, 0, 6) || !InRange(s.practicePlayers, 1, 2) ||
        !InRange(s.practicePower, -1, maxPower) || !InRange(s.practiceLives, -1, maxLives))
        return false;
    // A start not from the menu ends after the practice fields, and only the reader's state
    // decides it.
    if (s.kind != StartKind::Menu) return r.Ok();
    s.randState = r.U64();
    s.stageIndex = r.I32();
    s.playerCount = r.I32();
    s.extraUnlocked = r.I32();
    bool ok = InRange(s.stageIndex, 0, 6) && InRange(s.playerCount, 1, 2) && InRange(s.extraUnlocked, 0, 1);
    for (int32_t& flag : s.clearFlags) {
        flag = r.I32();
        ok = ok && InRange(flag, 0, 1);
    }
    s.stageFrame = r.I32();
    s.stageLength = r.I32();
    s.stageBrightness = r.I32();
    s.frameClock = r.I32();
    ok = ok && s.stageFrame >= 0 && s.stageLength >= 0 && InRange(s.stageBrightness, 0, 255);
    s.musicState = r.I32();
    ok = ok && s.frameClock >= 0 && InRange(s.musicState, 0, kMaxMusicState);
    s.sharedVariant = r.I32();
    ok = ok && InRange(s.sharedVariant, 0, 1);
    const uint8_t items = r.U8();
    ok = ok && items <= kItemSlots;
    for (int i = 0; ok && r.Ok() && i < items; ++i) {
        const uint8_t slot = r.U8();
        // The slot must be in range and not yet filled, so a slot given twice is damage.
        ok = slot < kItemSlots && s.items[slot].active == 0;
        if (!ok) break;
        Item& it = s.items[slot];
        it.active = 1;
        it.age = r.I32();
        it.kind = r.I32();
        it.scale = r.I32();
        ok = it.age >= 0 && InRange(it.kind, kItemSpeed, kItemLife) && InRange(it.scale, 0, 8);
        for (double* v : {&it.angle, &it.x, &it.y, &it.vx, &it.vy, &it.boxX1, &it.boxY1, &it.boxX2, &it.boxY2,
                          &it.width, &it.height}) {
            *v = r.F64();
            ok = ok && Usable(*v);
        }
    }
    for (double& v : s.scroll) {
        v = r.F64();
        ok = ok && Usable(v);
    }
    // Format 2 took any pad input or none; playing such maps is as it was.
    if (format >= 3) {
        ok = ReadButtonMaps(r, s.buttonMaps) && ok;
    } else {
        for (ButtonMap& map : s.buttonMaps) {
            for (int ButtonMap::*entry : kMapEntries) {
                map.*entry = r.I32();
                // Format 2 maps are only checked to hold kNoButton or a pad button up to 15, not
                // ButtonMapIsUsable's stricter rule.
                ok = ok && InRange(map.*entry, kNoButton, 15);
            }
        }
    }
    for (uint32_t& c : s.keyCounters) {
        c = r.U32();
        ok = ok && c <= kMaxCounter;
    }
    for (auto& pad : s.padCounters) {
        for (uint32_t& c : pad) {
            c = r.U32();
            ok = ok && c <= kMaxCounter;
        }
    }
    return ok && r.Ok();
}

}  // namespace

// The directions and both extra buttons must equal the default map's; only shot, skip and pause
// may be remapped, each to pad button 4 through 15.
bool ButtonMapIsUsable(const ButtonMap& map) {
    const ButtonMap& fixed = kDefaultButtonMap;
    auto padButton = [](int b) { return b >= 4 && b <= 15; };
    return map.left == fixed.left && map.up == fixed.up && map.right == fixed.right && map.down == fixed.down &&
           map.extraA == fixed.extraA && map.extraB == fixed.extraB && padButton(map.shot) &&
           padButton(map.skip) && padButton(map.pause);
}

// The pointer goes into data.labels and is no longer valid once that vector changes.
const std::string* FindLabel(const ReplayData& data, std::string_view key) {
    for (const Label& label : data.labels) {
        if (label.key == key) return &label.value;
    }
    return nullptr;
}

// An existing key is overwritten even when the list is full; only a new key is refused at
// kMaxLabels.
bool SetLabel(ReplayData& data, std::string_view key, std::string_view value) {
    if (!LabelKeyIsSound(key) || !LabelValueIsSound(value)) return false;
    for (Label& label : data.labels) {
        if (label.key == key) {
            label.value = value;
            return true;
        }
    }
    if (data.labels.size() >= kMaxLabels) return false;
    data.labels.push_back({std::string(key), std::string(value)});
    return true;
}

// FNV-1a over bytes: xor each byte in, then multiply by the 64-bit FNV prime; passing an earlier
// result as h continues a hash across several buffers.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Equal neighbouring words merge into one run: A A A B A becomes (3,A) (1,B) (1,A); a run stops at
// UINT32_MAX frames and the next starts a new one.
std::vector<InputRun> EncodeRuns(const std::vector<InputWord>& frames) {
    std::vector<InputRun> runs;
    for (InputWord word : frames) {
        if (!runs.empty() && runs.back().word == word && runs.back().length < UINT32_MAX) {
            ++runs.back().length;
        } else {
            runs.push_back({1, word});
        }
    }
    return runs;
}

// Lengths are summed in 64 bits and checked before anything is allocated, so a zero-length run or
// a total beyond maxFrames fails without expanding.
bool DecodeRuns(const std::vector<InputRun>& runs, uint32_t maxFrames, std::vector<InputWord>& out) {
    out.clear();
    uint64_t total = 0;
    for (const InputRun& run : runs) {
        total += run.length;
        if (run.length == 0 || total > maxFrames) return false;
    }
    out.reserve(static_cast<size_t>(total));
    for (const InputRun& run : runs) out.insert(out.end(), run.length, run.word);
    return true;
}

std::string Encode(const ReplayData& data) {
    Writer w;
    w.Bytes(std::string_view(kMagic, sizeof kMagic));
    w.U16(kFormatVersion);
    // A longer version string is cut to kMaxVersionLength; Decode then compares it with
    // GameVersion(), so such a file would not load.
    const std::string_view version = std::string_view(data.gameVersion).substr(0, kMaxVersionLength);
    w.U8(static_cast<uint8_t>(version.size()));
    w.Bytes(version);
    // Labels that break the rules never reach a file (SetLabel keeps them out).
    std::vector<Label> labels;
    // The other player of an online game is kept as the label "peer".
    const std::string peer = data.peer.substr(0, kMaxPeerLength);
    // The peer goes first, cut to kMaxPeerLength, unless a label named "peer" is already present,
    // in which case that one is written as it stands.
    if (!peer.empty() && LabelValueIsSound(peer) && FindLabel(data, kPeerLabel) == nullptr) {
        labels.push_back({kPeerLabel, peer});
    }
    for (const Label& label : data.labels) {
        if (labels.size() < kMaxLabels && LabelKeyIsSound(label.key) && LabelValueIsSound(label.value)) {
            labels.push_back(label);
        }
    }
    WriteLabels(w, labels);
    WriteStart(w, data.start);
    WriteMachine(w, data.start.machine);
    w.I64(data.date);
    w.I32(data.stageReached);
    w.U64(data.endChecksum);
    // The frame count is written apart from the runs so Decode can check that they add up to
    // exactly it.
    w.Var(data.frames.size());
    const std::vector<InputRun> runs = EncodeRuns(data.frames);
    w.Var(runs.size());
    for (const InputRun& run : runs) {
        w.Var(run.length);
        w.Var(run.word);
    }
    w.Var(data.checksums.size());
    for (uint64_t c : data.checksums) w.U64(c);
    const std::string& body = w.Out();
    // The hash covers the whole body, magic included, and is appended as the last eight bytes.
    w.U64(Fnv1a64(body.data(), body.size()));
    return std::move(w.Out());
}

bool Decode(std::string_view bytes, ReplayData& out, std::string& error) {
    // Cleared first; on failure `out` holds whatever was read until then.
    out = ReplayData{};
    Reader r(bytes);
    if (r.Bytes(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
        error = "not a replay file";
        return false;
    }
    const uint16_t format = r.U16();
    const uint8_t versionLength = r.U8();
    const std::string_view version = r.Bytes(versionLength);
    if (!r.Ok()) {
        error = "truncated";
        return false;
    }
    // The version must match this game's exactly, so even a file in a known format from another
    // build is refused.
    if (format < kOldestFormatVersion || format > kFormatVersion || version != GameVersion()) {
        error = "made by another version of the game (" + std::string(version.substr(0, kMaxVersionLength)) +
                ", replay format " + std::to_string(format) + "); this is version " + GameVersion();
        return false;
    }
    out.gameVersion = version;
    out.format = format;
    // Past the header every field is read first and judged at the end: a
    // file cut short reads as truncated, any other bad byte as damaged.
    const bool modern = format >= 3;
    // Format 2 has no labels; the peer is taken from the "peer" label when there is one.
    bool startOk = !modern || ReadLabels(r, out.labels);
    if (const std::string* peer = FindLabel(out, kPeerLabel)) out.peer = *peer;
    // Each reader is called before the running result is tested, so every field is consumed even
    // after an earlier one failed.
    startOk = ReadStart(r, out.start, format) && startOk;
    if (modern) {
        out.start.hasMachine = true;
        startOk = ReadMachine(r, out.start.machine) && startOk;
    }
    out.date = r.I64();
    out.stageReached = r.I32();
    if (modern) {
        out.hasEndChecksum = true;
        out.endChecksum = r.U64();
    }
    const uint64_t frameCount = r.Var();
    const uint64_t runCount = r.Var();
    bool ok =
        startOk && InRange(out.stageReached, 0, 6) && frameCount <= kMaxFrames && runCount <= frameCount;
    // Each run takes at least two bytes: a count beyond that is damage, not a reason to allocate.
    ok = ok && runCount <= (bytes.size() - r.Pos()) / 2;
    std::vector<InputRun> runs;
    if (ok) runs.reserve(static_cast<size_t>(runCount));
    for (uint64_t i = 0; ok && r.Ok() && i < runCount; ++i) {
        const uint64_t length = r.Var();
        const InputWord word = r.Var();
        // A run may not be empty or longer than kMaxFrames, and its word must fit the format's
        // mask.
        ok = length >= 1 && length <= kMaxFrames && word <= (modern ? kWordMask : kFormat2WordMask);
        runs.push_back({static_cast<uint32_t>(length), word});
    }
    // DecodeRuns caps the total at frameCount, and the size test then demands it be reached
    // exactly.
    ok = ok && r.Ok() && DecodeRuns(runs, static_cast<uint32_t>(frameCount), out.frames) &&
         out.frames.size() == frameCount;
    const uint64_t checksumCount = ok ? r.Var() : 0;
    // One checksum per whole kChecksumInterval frames, the remainder discarded: 250 frames at an
    // interval of 60 would need 4.
    ok = ok && checksumCount == frameCount / kChecksumInterval;
    for (uint64_t i = 0; ok && r.Ok() && i < checksumCount; ++i) out.checksums.push_back(r.U64());
    const size_t bodyEnd = r.Pos();
    const uint64_t check = r.U64();
    // Running out of bytes anywhere takes precedence, so a file cut short reads as truncated even
    // when an earlier field was bad too.
    if (!r.Ok()) {
        error = "truncated";
        return false;
    }
    // Bytes left after the hash are damage too; the hash is checked over everything before its own
    // eight bytes.
    if (!ok || r.Pos() != bytes.size() || check != Fnv1a64(bytes.data(), bodyEnd)) {
        error = "damaged";
        return false;
    }
    return true;
}

}  // namespace vm::replay
