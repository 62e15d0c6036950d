// The offline mixer plays the sound table's events as the window's mixer
// does: voices per handle with the oldest replaced, stops, live volumes, one
// streamed piece at a time, loops, and plays that run out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video/audio_mix.h"

namespace {

using plat::SoundEvent;
using plat::SoundEventKind;
using vm::video::OfflineMixer;

// Files are named by their length in samples and their level: "n:level".
bool FakeDecode(const std::string& path, int, std::vector<float>& samples) {
    const size_t colon = path.find(':');
    if (colon == std::string::npos) return false;
    const size_t n = std::stoul(path.substr(0, colon));
    samples.assign(2 * n, std::stof(path.substr(colon + 1)));
    return true;
}

SoundEvent Load(int handle, const std::string& path, int buffers = 1, bool streamed = false) {
    SoundEvent e;
    e.kind = SoundEventKind::Load;
    e.handle = handle;
    e.path = path;
    e.bufferNum = buffers;
    e.streamed = streamed;
    return e;
}

SoundEvent Event(SoundEventKind kind, int handle, int volume = 255, bool loop = false) {
    SoundEvent e;
    e.kind = kind;
    e.handle = handle;
    e.volume = volume;
    e.loop = loop;
    return e;
}

// The left channel of the next `count` samples.
std::vector<float> Next(OfflineMixer& m, int count) {
    std::vector<float> out(2 * static_cast<size_t>(count));
    m.Mix(out.data(), count);
    std::vector<float> left;
    for (int i = 0; i < count; ++i) left.push_back(out[2 * i]);
    return left;
}

TEST(OfflineMixer, VoicesOfAHandleAddUpToItsBuffersThenTheOldestRestarts) {
    OfflineMixer m(&FakeDecode);
    m.Apply(Load(1, "10:0.1", 2));
    m.Apply(Event(SoundEventKind::Play, 1));
    EXPECT_FLOAT_EQ(Next(m, 4)[0], 0.1f);
    m.Apply(Event(SoundEventKind::Play, 1));
    EXPECT_FLOAT_EQ(Next(m, 4)[0], 0.2f);  // two voices
    m.Apply(Event(SoundEventKind::Play, 1));
    // The first voice (8 samples in) starts again; the second runs out 6
    // samples later, the first after its whole 10.
    const std::vector<float> after = Next(m, 10);
    EXPECT_FLOAT_EQ(after[0], 0.2f);
    EXPECT_FLOAT_EQ(after[6], 0.1f);  // the second voice ended at its tenth sample
    EXPECT_FLOAT_EQ(after[9], 0.1f);
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
}

TEST(OfflineMixer, StopVolumeLoopAndFreeActOnWhatSounds) {
    OfflineMixer m(&FakeDecode);
    m.Apply(Load(3, "4:0.5"));
    m.Apply(Event(SoundEventKind::Play, 3, 255, /*loop=*/true));
    EXPECT_FLOAT_EQ(Next(m, 9)[8], 0.5f);  // past its length: looped
    m.Apply(Event(SoundEventKind::Volume, 3, 0));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
    m.Apply(Event(SoundEventKind::Volume, 3, 255));
    m.Apply(Event(SoundEventKind::Stop, 3));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
    m.Apply(Event(SoundEventKind::Play, 3));
    m.Apply(Event(SoundEventKind::Free, 3));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
    m.Apply(Event(SoundEventKind::Play, 3));  // a freed handle plays nothing
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
}

TEST(OfflineMixer, OneStreamedPieceSoundsAtATimeAndTheMixIsClipped) {
    OfflineMixer m(&FakeDecode);
    m.Apply(Load(1, "100:0.25", 3, /*streamed=*/true));
    m.Apply(Load(2, "100:0.75", 3, /*streamed=*/true));
    m.Apply(Load(5, "100:0.5"));
    m.Apply(Event(SoundEventKind::Play, 1, 255, true));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.25f);
    m.Apply(Event(SoundEventKind::Play, 2, 255, true));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.75f);  // replaced, not added
    m.Apply(Event(SoundEventKind::Stop, 1));  // not the one sounding: no change
    m.Apply(Event(SoundEventKind::Play, 5));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 1.0f);  // 0.75 + 0.5, clipped
    // Half volume on the mixer's scale of 128.
    m.Apply(Event(SoundEventKind::Volume, 2, 128));
    EXPECT_NEAR(Next(m, 1)[0], 0.5f + 0.75f * 64 / 128, 1e-6);
}

TEST(OfflineMixer, AFileThatCannotBeDecodedIsSilentAndNamed) {
    OfflineMixer m(&FakeDecode);
    m.Apply(Load(1, "broken"));
    m.Apply(Event(SoundEventKind::Play, 1));
    EXPECT_FLOAT_EQ(Next(m, 1)[0], 0.0f);
    ASSERT_EQ(m.Unreadable().size(), 1u);
    EXPECT_EQ(m.Unreadable()[0], "broken");
}

}  // namespace
