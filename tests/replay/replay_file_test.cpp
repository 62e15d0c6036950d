// The replay file: run-length coding of the input, what a file holds after
// a round trip, and how the reader refuses files it must not play.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vm::replay {
namespace {

// A menu start with a value in every field, so that a field the writer or
// the reader drops shows up.
ReplayData MenuReplay() {
    ReplayData d;
    d.gameVersion = GameVersion();
    Start& s = d.start;
    s.kind = StartKind::Menu;
    s.seed = 77;
    s.practice = PracticeCode::Boss;
    s.practiceStage = 4;
    s.practicePlayers = 2;
    s.practicePower = 500;
    s.practiceLives = 5;
    s.randState = 0x0123456789abcdefull;
    s.stageIndex = 4;
    s.playerCount = 2;
    s.extraUnlocked = 1;
    s.clearFlags[0] = 1;
    s.clearFlags[2] = 1;
    s.stageFrame = 8100;
    s.stageLength = 8500;
    s.stageBrightness = 200;
    s.frameClock = 4321;
    s.musicState = 8;
    s.sharedVariant = 1;
    // The round-trip test reads back active, age, kind, y, boxY2 and height from this slot. It
    // also checks that items[0], left unset, reads back as inactive.
    s.items[3] = Item{1, 40, kItemLife, 1, 0.0, 300.5, 120.25, -2, 0, 285, 105, 315, 135, 30, 30};
    s.scroll[0] = 876;
    s.scroll[2] = 1;
    // Each map must pass the reader's checks, as the refused cases below show. A moved direction
    // among the first four entries, a button on a direction (0 to 3), button 16 and kNoButton for
    // pause are all refused, while kNoButton for extraA is kept.
    s.buttonMaps[0] = {1, 3, 2, 0, kNoButton, 4, 5, 10, 6};
    s.buttonMaps[1] = {1, 3, 2, 0, kNoButton, 15, 5, 9, 8};
    s.keyCounters[4] = 2;
    s.keyCounters[17] = 900;
    s.padCounters[1][15] = 12;
    d.date = 1765000000;
    d.stageReached = 5;
    // 200 zero frames come first, then every 20 frames share one set bit: frames 200 to 219 hold
    // bit 10, 220 to 239 hold bit 11, and so on up to bit 32 for the last 10 frames. The input
    // therefore codes as 24 runs and uses bits past 31.
    for (int f = 0; f < 650; ++f) d.frames.push_back(f < 200 ? 0 : (InputWord{1} << (f / 20 % 50)));
    // Two checksums is a count the reader accepts for 650 frames; the bad-file cases that drop or
    // add one are refused as damaged.
    d.checksums = {0xaaaa, 0xbbbb};
    d.hasEndChecksum = true;
    d.endChecksum = 0xfedcba9876543210ull;
    // The machine block and the end checksum are parts a format 2 file lacks, and
    // Format2FilesStillReadAsTheyWere checks that neither is made up when reading one.
    s.hasMachine = true;
    s.machine.extraUnlocked = 1;
    s.machine.clearFlags[1] = 1;
    s.machine.buttonMaps[0].shot = 11;
    s.machine.buttonMaps[1].pause = 12;
    // Bit 0 must stay set, because practiceStages 0x40, without stage 0, is refused;
    // practiceBosses 0x81 is refused as well.
    s.machine.practiceStages = 0x45;
    s.machine.practiceBosses = 0x03;
    SetLabel(d, "peer", "127.0.0.1:7000");
    SetLabel(d, "from", "last_01.vrp");
    return d;
}

// The same file as format 2 wrote it: no labels, no machine block, no end
// checksum. For run starts without labels (the only bytes it drops).
std::string AsFormat2(const std::string& v3) {
    // Byte 6 holds the game version's length, so versionEnd is the first byte after the version
    // string, where the label count sits. For example, a 5-character version gives versionEnd 12.
    const size_t versionEnd = 7 + static_cast<uint8_t>(v3[6]);
    // Byte sizes of the run-start fields copied across and of the machine block dropped: 22 and 4
    // + 12 + 72 + 2 = 90.
    constexpr size_t kRunStart = 1 + 4 + 1 + 4 * 4;
    constexpr size_t kMachine = 4 + 3 * 4 + 2 * 9 * 4 + 2;
    std::string v2 = v3.substr(0, versionEnd);
    // Byte 4 is the format number.
    v2[4] = 2;
    // Stepping over a single byte assumes the label count is 0, so callers must pass a file
    // without labels.
    size_t at = versionEnd + 1;  // past the label count
    v2 += v3.substr(at, kRunStart);
    // The 90 machine bytes are dropped at this offset without being read, so the input must be
    // laid out with that block right after the run start.
    at += kRunStart + kMachine;
    v2 += v3.substr(at, 12);  // date, stage reached
    at += 12 + 8;             // past the end checksum
    v2 += v3.substr(at);
    // The last 8 bytes are the check value: FNV-1a 64 of every byte before them, stored low byte
    // first. Dropping bytes changes it, so it is computed again for the shorter file.
    const uint64_t check = Fnv1a64(v2.data(), v2.size() - 8);
    for (int i = 0; i < 8; ++i) v2[v2.size() - 8 + i] = static_cast<char>(check >> (8 * i));
    return v2;
}

// Replaces the file's check value with the right one for its bytes, so that
// a test can change a field and still reach the check of that field.
std::string Resealed(std::string bytes) {
    // The bytes must be at least 8 long. The new check value overwrites the last 8 bytes, whatever
    // they held.
    const uint64_t check = Fnv1a64(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(check >> (8 * i));
    return bytes;
}

// A run start file whose input part (from the frame count on) is `tail`,
// given as raw bytes, followed by a right check value.
std::string RunFileWithInput(const std::string& tail) {
    ReplayData d;
    d.gameVersion = GameVersion();
    std::string bytes = Encode(d);  // ... frame count 0, run count 0, checksum count 0, check
    // An empty ReplayData ends with three one-byte zero counts and then the 8-byte check value.
    // Cutting those 11 bytes leaves room for the tail, which must bring its own frame count, runs
    // and checksum count. The 8 zero bytes are placeholders that Resealed overwrites.
    bytes.resize(bytes.size() - 8 - 3);
    return Resealed(bytes + tail + std::string(8, '\0'));
}

// MenuReplay's file with one more label written as given, past SetLabel's
// checks, so that the reader's own checks are reached.
std::string WithRawLabel(const std::string& key, const std::string& value) {
    ReplayData d = MenuReplay();
    d.labels.clear();
    std::string bytes = Encode(d);
    // labelsAt lands on the label count byte, which is 0 here because the labels were cleared.
    const size_t labelsAt = 7 + static_cast<uint8_t>(bytes[6]);
    std::string block;
    // The block is the label count 2, then each label as a length byte and key followed by a
    // length byte and value. The peer label comes first, so a second peer reaches the duplicate
    // check.
    block += static_cast<char>(2);
    for (const auto& [k, v] : {std::pair<std::string, std::string>{"peer", "127.0.0.1:7000"}, {key, value}}) {
        block += static_cast<char>(k.size());
        block += k;
        block += static_cast<char>(v.size());
        block += v;
    }
    // The one zero count byte is replaced by the whole block, which shifts everything after it.
    bytes.replace(labelsAt, 1, block);
    return Resealed(bytes);
}

TEST(RunLengthCoding, RunsAreAsLongAsPossibleAndDecodeBack) {
    struct Case {
        std::vector<InputWord> frames;
        std::vector<InputRun> runs;
    };
    // Each run is as long as possible: {1, 1, 2, 1} gives (2, 1), (1, 2), (1, 1), because the last
    // 1 starts a new run after the 2. Alternating words cost one run per frame, and no frames give
    // no runs.
    const Case cases[] = {
        {{}, {}},
        {{7}, {{1, 7}}},
        {{0, 0, 0}, {{3, 0}}},
        {{1, 1, 2, 1}, {{2, 1}, {1, 2}, {1, 1}}},
        {{5, 6, 5, 6}, {{1, 5}, {1, 6}, {1, 5}, {1, 6}}},
    };
    for (const Case& c : cases) {
        const std::vector<InputRun> runs = EncodeRuns(c.frames);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].length, c.runs[i].length);
            EXPECT_EQ(runs[i].word, c.runs[i].word);
        }
        std::vector<InputWord> back;
        ASSERT_TRUE(DecodeRuns(runs, kMaxFrames, back));
        EXPECT_EQ(back, c.frames);
    }
}

TEST(RunLengthCoding, EmptyRunsAndTooManyFramesAreRefused) {
    std::vector<InputWord> out;
    // A zero-length run is refused even when it follows a valid one.
    EXPECT_FALSE(DecodeRuns({{2, 1}, {0, 3}}, kMaxFrames, out));
    // The frame limit is inclusive: 3 + 3 = 6 frames exceed 5 and are refused, while 3 + 2 = 5 are
    // taken.
    EXPECT_FALSE(DecodeRuns({{3, 1}, {3, 2}}, 5, out));
    EXPECT_TRUE(DecodeRuns({{3, 1}, {2, 2}}, 5, out));
    EXPECT_EQ(out.size(), 5u);
}

TEST(ReplayFile, TheOtherPlayerAndTypingAreKept) {
    ReplayData d = MenuReplay();
    d.labels.clear();
    // Frame 7 gets a typed 'k' shifted into the word plus the typed flag; the frame comparison
    // below shows that these high bits survive.
    d.frames[7] |= (InputWord{'k'} << kPressedKeyShift) | (InputWord{1} << kTypedBit);
    // The labels were cleared, so the peer label in the file comes from d.peer alone, and the
    // reader fills both back.peer and the label from it.
    d.peer = "friend.example:7460";
    ReplayData back;
    std::string error;
    ASSERT_TRUE(Decode(Encode(d), back, error)) << error;
    EXPECT_EQ(back.peer, d.peer);
    ASSERT_NE(FindLabel(back, kPeerLabel), nullptr);
    EXPECT_EQ(*FindLabel(back, kPeerLabel), d.peer);
    EXPECT_EQ(back.frames, d.frames);
    // Longer addresses are cut to what the file keeps.
    d.peer = std::string(200, 'a');
    ASSERT_TRUE(Decode(Encode(d), back, error)) << error;
    EXPECT_EQ(back.peer, std::string(kMaxPeerLength, 'a'));
}

TEST(ReplayFile, EveryFieldSurvivesARoundTripAndTheBytesAreStable) {
    const ReplayData d = MenuReplay();
    const std::string bytes = Encode(d);
    // Encoding the same data twice must give the same bytes.
    EXPECT_EQ(bytes, Encode(d));
    EXPECT_EQ(bytes.substr(0, 4), "VMRP");

    ReplayData back;
    std::string error;
    ASSERT_TRUE(Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.gameVersion, d.gameVersion);
    const Start& s = back.start;
    EXPECT_EQ(s.kind, StartKind::Menu);
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.practice, PracticeCode::Boss);
    EXPECT_EQ(s.practiceStage, 4);
    EXPECT_EQ(s.practicePlayers, 2);
    EXPECT_EQ(s.practicePower, 500);
    EXPECT_EQ(s.practiceLives, 5);
    EXPECT_EQ(s.randState, 0x0123456789abcdefull);
    EXPECT_EQ(s.stageIndex, 4);
    EXPECT_EQ(s.playerCount, 2);
    EXPECT_EQ(s.extraUnlocked, 1);
    EXPECT_EQ(s.clearFlags[0], 1);
    // Fields left unset must read back as zero, not as a set neighbour's value.
    EXPECT_EQ(s.clearFlags[1], 0);
    EXPECT_EQ(s.clearFlags[2], 1);
    EXPECT_EQ(s.stageFrame, 8100);
    EXPECT_EQ(s.stageLength, 8500);
    EXPECT_EQ(s.stageBrightness, 200);
    EXPECT_EQ(s.frameClock, 4321);
    EXPECT_EQ(s.musicState, 8);
    EXPECT_EQ(s.sharedVariant, 1);
    EXPECT_EQ(s.items[0].active, 0);
    EXPECT_EQ(s.items[3].active, 1);
    EXPECT_EQ(s.items[3].age, 40);
    EXPECT_EQ(s.items[3].kind, kItemLife);
    EXPECT_EQ(s.items[3].y, 120.25);
    EXPECT_EQ(s.items[3].boxY2, 135);
    EXPECT_EQ(s.items[3].height, 30);
    EXPECT_EQ(s.scroll[0], 876);
    EXPECT_EQ(s.scroll[2], 1);
    EXPECT_EQ(s.buttonMaps[0].extraA, kNoButton);
    EXPECT_EQ(s.buttonMaps[0].pause, 10);
    EXPECT_EQ(s.buttonMaps[1].skip, 8);
    EXPECT_EQ(s.buttonMaps[1].shot, 15);
    EXPECT_TRUE(s.hasMachine);
    EXPECT_EQ(s.machine.extraUnlocked, 1);
    EXPECT_EQ(s.machine.clearFlags[0], 0);
    EXPECT_EQ(s.machine.clearFlags[1], 1);
    EXPECT_EQ(s.machine.buttonMaps[0].shot, 11);
    EXPECT_EQ(s.machine.buttonMaps[1].pause, 12);
    EXPECT_EQ(s.machine.practiceStages, 0x45);
    EXPECT_EQ(s.machine.practiceBosses, 0x03);
    EXPECT_TRUE(back.hasEndChecksum);
    EXPECT_EQ(back.endChecksum, 0xfedcba9876543210ull);
    // Decode records the format the file was written in.
    EXPECT_EQ(back.format, kFormatVersion);
    ASSERT_EQ(back.labels.size(), 2u);
    EXPECT_EQ(*FindLabel(back, "peer"), "127.0.0.1:7000");
    EXPECT_EQ(*FindLabel(back, "from"), "last_01.vrp");
    EXPECT_EQ(FindLabel(back, "at"), nullptr);
    EXPECT_EQ(s.keyCounters[4], 2u);
    EXPECT_EQ(s.keyCounters[17], 900u);
    EXPECT_EQ(s.padCounters[1][15], 12u);
    EXPECT_EQ(back.date, 1765000000);
    EXPECT_EQ(back.stageReached, 5);
    EXPECT_EQ(back.frames, d.frames);
    EXPECT_EQ(back.checksums, d.checksums);
}

TEST(ReplayFile, Format2FilesStillReadAsTheyWere) {
    ReplayData d;
    d.gameVersion = GameVersion();
    d.start.seed = 9;
    d.start.practice = PracticeCode::Stage;
    d.start.practiceStage = 2;
    d.start.practicePower = 99;
    d.stageReached = 2;
    // 700 frames of one word give a single run, and two checksums is a count the reader accepts
    // for them.
    d.frames.assign(700, 3);
    d.checksums = {11, 22};
    // The data has no labels, which AsFormat2 requires.
    const std::string v2 = AsFormat2(Encode(d));
    ReplayData back;
    std::string error;
    ASSERT_TRUE(Decode(v2, back, error)) << error;
    EXPECT_EQ(back.format, 2);
    EXPECT_EQ(back.start.seed, 9u);
    EXPECT_EQ(back.start.practiceStage, 2);
    EXPECT_EQ(back.start.practicePower, 99);
    EXPECT_EQ(back.frames, d.frames);
    EXPECT_EQ(back.checksums, d.checksums);
    // Nothing of the newer format is made up for it.
    EXPECT_FALSE(back.start.hasMachine);
    EXPECT_FALSE(back.hasEndChecksum);
    EXPECT_TRUE(back.labels.empty());
    // Format 2's own bounds still hold for it.
    d.start.practicePower = 100;
    EXPECT_FALSE(Decode(AsFormat2(Encode(d)), back, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(ReplayFile, ANewerFormatIsRefusedWithItsVersionNamed) {
    std::string newer = Encode(MenuReplay());
    // The format byte is raised after encoding, so Resealed must set the check value again;
    // otherwise the file would be refused as damaged before its format is judged.
    newer[4] = static_cast<char>(kFormatVersion + 1);
    ReplayData out;
    std::string error;
    EXPECT_FALSE(Decode(Resealed(newer), out, error));
    EXPECT_NE(error.find("replay format " + std::to_string(kFormatVersion + 1)), std::string::npos) << error;
    // The message also names this build's game version.
    EXPECT_NE(error.find(GameVersion()), std::string::npos) << error;
}

TEST(ReplayLabels, SetLabelKeepsTheRulesTheReaderChecks) {
    ReplayData d;
    EXPECT_TRUE(SetLabel(d, "peer", "10.0.0.2:7000"));
    EXPECT_TRUE(SetLabel(d, "peer", "10.0.0.3:7000"));  // replaced, not added
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(*FindLabel(d, "peer"), "10.0.0.3:7000");
    struct Case {
        std::string key, value;
    };
    // Refused: an empty key, a capital, a space, a key one past kMaxLabelKeyLength, a tab, a byte
    // above 0x7f, and a value one past kMaxLabelValueLength.
    const Case refused[] = {
        {"", "x"}, {"Peer", "x"}, {"a b", "x"}, {std::string(kMaxLabelKeyLength + 1, 'k'), "x"},
        {"at", "\t"}, {"at", "\x80"}, {"at", std::string(kMaxLabelValueLength + 1, 'v')},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key + "=" + c.value);
        EXPECT_FALSE(SetLabel(d, c.key, c.value));
    }
    // Refused calls leave the labels as they were.
    EXPECT_EQ(d.labels.size(), 1u);
    // Starting from the one peer label, i runs from 1 to kMaxLabels - 1, so exactly kMaxLabels
    // labels are filled. Empty values are allowed, and one label more is refused.
    for (size_t i = 1; i < kMaxLabels; ++i) EXPECT_TRUE(SetLabel(d, "k" + std::to_string(i), ""));
    EXPECT_FALSE(SetLabel(d, "one-more", "x"));
    // The longest allowed key and value survive a round trip.
    ReplayData full;
    full.gameVersion = GameVersion();
    ASSERT_TRUE(SetLabel(full, std::string(kMaxLabelKeyLength, 'k'), std::string(kMaxLabelValueLength, '~')));
    ReplayData back;
    std::string error;
    ASSERT_TRUE(Decode(Encode(full), back, error)) << error;
    EXPECT_EQ(*FindLabel(back, std::string(kMaxLabelKeyLength, 'k')), std::string(kMaxLabelValueLength, '~'));
}

TEST(ReplayFile, LongStillInputCostsOneRun) {
    ReplayData d;
    d.gameVersion = GameVersion();
    const std::string empty = Encode(d);
    // Every frame holds the same word with bit 49 set, so all 100000 frames form one run.
    d.frames.assign(100000, InputWord{1} << 49);
    d.checksums.assign(100000 / kChecksumInterval, 1);
    // One run (a few bytes) and the checksums: the input itself adds no more than a run.
    EXPECT_LE(Encode(d).size(), empty.size() + 8 * d.checksums.size() + 16);
}

TEST(ReplayFile, EveryCutShortFileIsRefused) {
    const std::string bytes = Encode(MenuReplay());
    // Every prefix, from the empty string up to one byte short of the whole file, must be refused
    // with a message.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ReplayData out;
        std::string error;
        EXPECT_FALSE(Decode(std::string_view(bytes).substr(0, n), out, error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ReplayFile, BadFilesAreRefusedWithTheirReason) {
    const std::string good = Encode(MenuReplay());
    // withData builds each file through Encode, so its check value is right and the reader reaches
    // the field check that refuses the changed value.
    auto withData = [](void (*change)(ReplayData&)) {
        ReplayData d = MenuReplay();
        change(d);
        return Encode(d);
    };
    std::string newerFormat = good;
    // It is left unsealed here; the case passes it through Resealed, so the version is what
    // refuses it.
    newerFormat[4] = static_cast<char>(vm::replay::kFormatVersion + 1);
    std::string flipped = good;
    // One bit is flipped mid-file and the old check value is kept, so the file is refused as
    // damaged.
    flipped[good.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The last six cases hand-code the input part with the seven-bit coding traced at the end. The
    // first, for example, gives frame count 2 and the two runs (2, 1) and (0, 5), and is refused
    // for the zero length. In the last, frame count 80 80 80 04 gives 8388608 frames.
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"another kind of file", "PNG\r\n\x1a\nxxxxxxxxxxxxxxxxxxxxxxxx", "not a replay file"},
        {"magic only", "VMRP", "truncated"},
        {"newer format", Resealed(newerFormat), "another version"},
        {"another game version", withData([](ReplayData& d) { d.gameVersion = "0.0.1"; }), "another version"},
        {"a flipped bit", flipped, "damaged"},
        {"a byte after the end", Resealed(good + '\0' + std::string(8, '\0')), "damaged"},
        {"stage reached 7", withData([](ReplayData& d) { d.stageReached = 7; }), "damaged"},
        {"practice stage 7", withData([](ReplayData& d) { d.start.practiceStage = 7; }), "damaged"},
        {"three players", withData([](ReplayData& d) { d.start.playerCount = 3; }), "damaged"},
        {"button 16", withData([](ReplayData& d) { d.start.buttonMaps[1].shot = 16; }), "damaged"},
        {"no pause button", withData([](ReplayData& d) { d.start.buttonMaps[0].pause = kNoButton; }), "damaged"},
        {"shot on a direction", withData([](ReplayData& d) { d.start.buttonMaps[1].shot = 2; }), "damaged"},
        {"a moved direction", withData([](ReplayData& d) { d.start.buttonMaps[0].left = 7; }), "damaged"},
        {"a machine's skip on a direction", withData([](ReplayData& d) { d.start.machine.buttonMaps[1].skip = 0; }),
         "damaged"},
        {"a machine's extra flag 2", withData([](ReplayData& d) { d.start.machine.extraUnlocked = 2; }), "damaged"},
        {"practice progress without stage 0", withData([](ReplayData& d) { d.start.machine.practiceStages = 0x40; }),
         "damaged"},
        {"practice progress past the extra stage",
         withData([](ReplayData& d) { d.start.machine.practiceBosses = 0x81; }), "damaged"},
        {"power 1000", withData([](ReplayData& d) { d.start.practicePower = 1000; }), "damaged"},
        {"lives 100", withData([](ReplayData& d) { d.start.practiceLives = 100; }), "damaged"},
        {"a label key in capitals", WithRawLabel("Peer", "x"), "damaged"},
        {"a label key too long", WithRawLabel(std::string(kMaxLabelKeyLength + 1, 'k'), "x"), "damaged"},
        {"an empty label key", WithRawLabel("", "x"), "damaged"},
        {"a label value with a line break", WithRawLabel("at", "12\n"), "damaged"},
        {"a label value too long", WithRawLabel("at", std::string(kMaxLabelValueLength + 1, 'v')), "damaged"},
        {"a label twice", WithRawLabel("peer", "x"), "damaged"},
        {"clear flag 2", withData([](ReplayData& d) { d.start.clearFlags[1] = 2; }), "damaged"},
        {"a shared boss choice of 2", withData([](ReplayData& d) { d.start.sharedVariant = 2; }), "damaged"},
        {"an item of kind 3", withData([](ReplayData& d) { d.start.items[3].kind = 3; }), "damaged"},
        {"an item nowhere",
         withData([](ReplayData& d) { d.start.items[3].x = std::numeric_limits<double>::infinity(); }),
         "damaged"},
        {"a view out of reach", withData([](ReplayData& d) { d.start.scroll[1] = -1e300; }), "damaged"},
        {"a checksum missing", withData([](ReplayData& d) { d.checksums.pop_back(); }), "damaged"},
        {"a checksum too many", withData([](ReplayData& d) { d.checksums.push_back(3); }), "damaged"},
        // frame count, run count, runs (length, word), checksum count
        {"an empty run", RunFileWithInput(std::string("\x02\x02\x02\x01\x00\x05\x00", 7)), "damaged"},
        {"runs longer than the frames", RunFileWithInput(std::string("\x02\x01\x03\x01\x00", 5)), "damaged"},
        {"runs shorter than the frames", RunFileWithInput(std::string("\x04\x01\x03\x01\x00", 5)), "damaged"},
        {"an input bit past the typed character's flag",
         RunFileWithInput(std::string("\x01\x01\x01\x80\x80\x80\x80\x80\x80\x80\x80\x20\x00", 13)),
         "damaged"},
        {"millions of runs in a few bytes",
         RunFileWithInput(std::string("\xff\xff\x7f\xff\xff\x7f\x01\x00", 8)), "damaged"},
        {"more frames than the reader takes",
         RunFileWithInput(std::string("\x80\x80\x80\x04\x01\x80\x80\x80\x04\x00\x00", 11)), "damaged"},
    };
    // Each bad file must be refused, and its error must contain the case's reason text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayData out;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The hand-made input part itself reads, once its values are right.
    ReplayData out;
    std::string error;
    // The tail is frame count 3, run count 2, run (2, 5), run (1, 80 80 02) and checksum count 0.
    // Values are coded seven bits a byte, low group first, with the high bit marking more to come.
    // So 80 80 02 is 2 << 14, bit 15, as the expected frames confirm.
    ASSERT_TRUE(Decode(RunFileWithInput(std::string("\x03\x02\x02\x05\x01\x80\x80\x02\x00", 9)), out, error))
        << error;
    EXPECT_EQ(out.frames, (std::vector<InputWord>{5, 5, InputWord{1} << 15}));
}

}  // namespace
}  // namespace vm::replay
