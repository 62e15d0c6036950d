// The replay file: how a game started, the input both pads and the keyboard
// gave in each of its frames (run-length coded), and a checksum of the game
// state every 300 frames, so that playback can tell when it no longer plays
// the recorded game.
//
// Layout (integers little-endian, "var" = unsigned LEB128):
//   "VMRP", u16 format version, u8 length + the game's version text,
//   [3+] u8 label count, labels of (u8 length + key, u8 length + value),
//   u8 start kind, then the start block (see Encode), [3+] the machine block,
//   i64 date (seconds since 1970), i32 stage reached, [3+] u64 state checksum
//   after the last frame, var frame count, var run count, runs of
//   (var length >= 1, var input word), var checksum count (frames / 300) and
//   u64 each, and last u64 FNV-1a 64 of every byte before it.
//
// Versions: a file of this format or an older one plays as it always did
// (format 2 has no labels, no machine block and no end checksum, and its
// practice power is at most 99); a newer format is refused and named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bullet/item.h"
#include "core/machine.h"
#include "input/input.h"

namespace vm::replay {

constexpr uint16_t kFormatVersion = 3;
// The oldest format this game still plays.
constexpr uint16_t kOldestFormatVersion = 2;
// The longest address of the other player kept (online games).
constexpr size_t kMaxPeerLength = 64;
// The label that holds it.
inline constexpr const char* kPeerLabel = "peer";
// A checksum of the game state is kept after every this many frames.
constexpr int kChecksumInterval = 300;
// Bounds the reader trusts: about 19 hours of play, and the longest version text.
constexpr uint32_t kMaxFrames = 1u << 22;
constexpr size_t kMaxVersionLength = 32;
// Labels: a few short notes about the replay (where it came from, who the
// other player was), free for any feature to add without a new format.
// Keys are 1..16 of a-z 0-9 . _ -, unique; values 0..64 printable ASCII.
constexpr size_t kMaxLabels = 8;
constexpr size_t kMaxLabelKeyLength = 16;
constexpr size_t kMaxLabelValueLength = 64;
// The highest practice power and lives a start may name.
constexpr int32_t kMaxPracticePower = 999;
constexpr int32_t kMaxPracticeLives = 99;

// The keyboard keys the input layer merges into the pads, in bit order of
// the input word (bits 0..17). No other key reaches the game.
constexpr int kRecordedKeyCount = kGameKeyCount;
inline const int (&kRecordedKeys)[kRecordedKeyCount] = kGameKeys;

// One frame of input: the recorded keys in bits 0..17, pad 0's sixteen input
// bits in 18..33, pad 1's in 34..49; from format 3 on, the scan code of the
// keyboard's key that went down in 50..57, any key held in bit 58 and any
// pad plugged in in bit 59 (FrameInput::device); with bit 60 set, 50..57
// hold the character typed in the frame instead (FrameInput::typed).
using InputWord = uint64_t;
constexpr int kPadShift[2] = {18, 34};
constexpr int kPressedKeyShift = 50;
constexpr int kAnyKeyHeldBit = 58;
constexpr int kPadConnectedBit = 59;
constexpr int kTypedBit = 60;

enum class StartKind : uint8_t {
    // A scripted or headless run from its first frame: the seed and the
    // practice choice the run was started with.
    Run = 0,
    // A game started from the menu: the state it started from.
    Menu = 1,
};

// NewGame, OnlineStage and OnlineBoss: the starts of an online game, played
// back with the online rules (either player's pause, no machine's settings).
enum class PracticeCode : uint8_t { None = 0, Stage = 1, Boss = 2, NewGame = 3, OnlineStage = 4, OnlineBoss = 5 };
inline bool IsOnlineCode(PracticeCode code) {
    return code >= PracticeCode::NewGame;
}

struct Start {
    StartKind kind = StartKind::Run;
    uint32_t seed = 1;  // Run
    PracticeCode practice = PracticeCode::None;
    int32_t practiceStage = 0;    // 0..6
    int32_t practicePlayers = 1;  // 1 or 2
    int32_t practicePower = -1;   // -1 = the ordinary start
    int32_t practiceLives = -1;
    // Menu starts only.
    uint64_t randState = 0;
    int32_t stageIndex = 0;
    int32_t playerCount = 1;
    int32_t extraUnlocked = 0;
    int32_t clearFlags[3] = {0, 0, 0};
    int32_t stageFrame = 0;
    int32_t stageLength = 0;
    int32_t stageBrightness = 0;
    int32_t frameClock = 0;
    int32_t musicState = 0;  // the music control's step (the story picks up from it)
    int32_t sharedVariant = 0;  // the choice both bosses of stages 4 and 5 follow, kept between games
    // What a new game keeps of the last one until its stage loads: the items
    // still drifting (inactive slots are zero) and the view.
    Item items[kItemSlots] = {};
    double scroll[4] = {0, 0, 0, 0};  // x, y, vx, vy
    ButtonMap buttonMaps[2] = {kDefaultButtonMap, kDefaultButtonMap};
    // Hold counters of the recorded keys and of both pads' bits when the game started.
    uint32_t keyCounters[kRecordedKeyCount] = {};
    uint32_t padCounters[2][16] = {};
    // Format 3 on: what the game took from the machine (core/machine.h).
    bool hasMachine = false;
    MachineStart machine;
};

struct Label {
    std::string key;
    std::string value;
};

struct ReplayData {
    std::string gameVersion;
    Start start;
    int64_t date = 0;
    int32_t stageReached = 0;
    std::vector<InputWord> frames;    // one word per frame
    std::vector<uint64_t> checksums;  // after frames 300, 600, ...
    // Format 3 on: the state checksum after the last frame.
    bool hasEndChecksum = false;
    uint64_t endChecksum = 0;
    std::vector<Label> labels;  // in the order added; keys unique
    uint16_t format = kFormatVersion;  // the format the file was read from
    // An online game: the other player's address or host name as this
    // machine knew it (at most kMaxPeerLength printable characters); empty
    // for any other game.
    std::string peer;
};

// The label's value, or nullptr when the replay has none of that key.
const std::string* FindLabel(const ReplayData& data, std::string_view key);
// Adds or replaces a label. False (and nothing changed) when the key or
// value breaks the rules above or the replay already holds kMaxLabels.
bool SetLabel(ReplayData& data, std::string_view key, std::string_view value);

// A button map the game can play with, as config.cfg's reader allows: the
// directions and the two fixed entries as they always are, shot, skip and
// pause on pad buttons 1..12 (input bits 4..15).
bool ButtonMapIsUsable(const ButtonMap& map);

// The game's version, written into every replay; a replay of another
// version is refused.
const char* GameVersion();

// Run-length coding of the per-frame words: (length, word) pairs, each run
// as long as possible.
struct InputRun {
    uint32_t length;
    InputWord word;
};
std::vector<InputRun> EncodeRuns(const std::vector<InputWord>& frames);
// False when a run is empty or the runs hold more than maxFrames frames.
bool DecodeRuns(const std::vector<InputRun>& runs, uint32_t maxFrames, std::vector<InputWord>& out);

// The file's bytes, in the current format. The same data gives the same bytes.
std::string Encode(const ReplayData& data);

// Reads a replay from its bytes. On failure returns false with a short
// reason in `error` (damaged, truncated, another version ...). Reads only
// inside `bytes`, whatever they hold.
bool Decode(std::string_view bytes, ReplayData& out, std::string& error);

// FNV-1a 64, the file's check value and the state checksum's mixing step.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t h = 14695981039346656037ull);

}  // namespace vm::replay
