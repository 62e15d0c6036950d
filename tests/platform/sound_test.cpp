// Sounds on the headless backend: virtual plays that last the sound's length
// on the virtual clock.
#include <vorbis/vorbisenc.h>

#include <cmath>

#include "platform/fixtures.h"

namespace plat_test {
namespace {

// Encodes `ms` milliseconds of a quiet tone as Ogg Vorbis.
void WriteOgg(const std::string& path, int ms, int rate = 22050) {
    // The encoder is set up as mono VBR at quality 0.1. The three header packets are flushed onto
    // their own pages before any audio, then samples go in 1024-frame chunks.
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ogg_page og;
    auto writePage = [&] {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    };
    ogg_packet head, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comment, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) writePage();
    // For example, 22050 × 1500 / 1000 gives 33075 frames for the 1500 ms sound.
    const long frames = static_cast<long>(rate) * ms / 1000;
    long done = 0;
    bool ended = false;
    while (!ended) {
        // Once every frame is written, n becomes 0 and vorbis_analysis_wrote(0) marks the end, so
        // the encoder emits its last blocks.
        const long n = std::min(1024L, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // A sine at amplitude 0.1 on channel 0, with its phase taken from the running frame
            // count so the chunks join smoothly.
            for (long i = 0; i < n; ++i) buf[0][i] = 0.1f * std::sin(static_cast<float>(done + i) * 0.05f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) writePage();
                if (ogg_page_eos(&og)) ended = true;
            }
        }
        // After the end call, the inner loops have drained every block, so the loop stops even if
        // no page has carried the end flag yet.
        if (n <= 0) ended = true;
    }
    while (ogg_stream_flush(&os, &og)) writePage();
    std::fclose(f);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

// Load prefixes "dat/" to the name and keeps every handle that opened; failed loads (-1) are not
// kept. The destructor deletes the kept handles.
class SoundTest : public testing::Test {
   protected:
    ~SoundTest() override {
        for (int h : loaded_) plat::DeleteSoundMem(h);
    }
    int Load(const std::string& leaf, int buffers = 3) {
        const int h = plat::LoadSoundMem(("dat/" + leaf).c_str(), buffers, -1);
        if (h >= 0) loaded_.push_back(h);
        return h;
    }
    TempDir dir_;
    std::vector<int> loaded_;
};

TEST_F(SoundTest, APlayLastsTheLengthOfTheSound) {
    WriteWav(dir_ / "half.wav", 500);
    const int h = Load("half.wav");
    ASSERT_GE(h, 0);
    EXPECT_EQ(plat::CheckSoundMem(h), 0);
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_BACK);
    EXPECT_EQ(plat::CheckSoundMem(h), 1);
    plat::Sleep(499);
    EXPECT_EQ(plat::CheckSoundMem(h), 1);
    plat::Sleep(1);
    // A 500 ms sound is still playing after 499 ms on the virtual clock and has stopped at exactly
    // 500.
    EXPECT_EQ(plat::CheckSoundMem(h), 0);

    // Looping never ends by itself; stopping ends it at once.
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_LOOP);
    plat::SetLoopPosSoundMem(0, h);
    plat::Sleep(60000);
    EXPECT_EQ(plat::CheckSoundMem(h), 1);
    EXPECT_EQ(plat::StopSoundMem(h), 0);
    EXPECT_EQ(plat::CheckSoundMem(h), 0);

    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(100);
    plat::StopSoundMem(h);
    EXPECT_EQ(plat::CheckSoundMem(h), 0);
}

TEST_F(SoundTest, OggLengthComesFromTheStream) {
    WriteOgg(dir_ / "piece.dat", 1500);
    const int h = Load("piece.dat");
    ASSERT_GE(h, 0);
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_BACK);
    // The encoded length is checked with 20 ms of slack either side of 1500 ms.
    plat::Sleep(1480);
    EXPECT_EQ(plat::CheckSoundMem(h), 1);
    plat::Sleep(40);
    EXPECT_EQ(plat::CheckSoundMem(h), 0);
}

TEST_F(SoundTest, OverlappingPlaysShareTheBuffers) {
    WriteWav(dir_ / "half.wav", 500);
    // One buffer: a second play restarts the sound.
    const int one = Load("half.wav", 1);
    ASSERT_GE(one, 0);
    plat::PlaySoundMem(one, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(300);
    plat::PlaySoundMem(one, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(300);
    // With one buffer, the play at 300 ms restarts the sound, so it is still playing at 600 ms and
    // ends at 800 ms (300 + 500).
    EXPECT_EQ(plat::CheckSoundMem(one), 1);
    plat::Sleep(200);
    EXPECT_EQ(plat::CheckSoundMem(one), 0);
    // Two buffers: both plays run to their own ends.
    const int two = Load("half.wav", 2);
    ASSERT_GE(two, 0);
    plat::PlaySoundMem(two, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(300);
    plat::PlaySoundMem(two, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(250);
    // With two buffers, the first play ends at 500 ms, but the second, started at 300 ms, keeps
    // the sound playing until 800 ms.
    EXPECT_EQ(plat::CheckSoundMem(two), 1);
    plat::Sleep(250);
    EXPECT_EQ(plat::CheckSoundMem(two), 0);
}

TEST_F(SoundTest, BadFilesAndHandlesPlayNothing) {
    WriteText(dir_ / "noise.wav", "not a sound at all");
    EXPECT_EQ(Load("absent.wav"), -1);
    EXPECT_EQ(Load("noise.wav"), -1);
    // Both -1 and a handle far past any loaded one are rejected by every call.
    for (int bad : {-1, 1 << 20}) {
        EXPECT_EQ(plat::PlaySoundMem(bad, plat::DX_PLAYTYPE_BACK), -1);
        EXPECT_EQ(plat::CheckSoundMem(bad), -1);
        EXPECT_EQ(plat::StopSoundMem(bad), -1);
        EXPECT_EQ(plat::ChangeVolumeSoundMem(100, bad), -1);
    }
    // A data chunk that claims more than the file holds: what is there counts.
    WriteWav(dir_ / "cut.wav", 200, 22050, 1, 1 << 30);
    const int cut = Load("cut.wav");
    ASSERT_GE(cut, 0);
    plat::PlaySoundMem(cut, plat::DX_PLAYTYPE_BACK);
    plat::Sleep(210);
    // The data chunk claims 1 << 30 bytes, but only 200 ms is present, so the play is over by 210
    // ms.
    EXPECT_EQ(plat::CheckSoundMem(cut), 0);

    const int count = plat::headless::LoadedSoundCount();
    EXPECT_EQ(plat::DeleteSoundMem(cut), 0);
    EXPECT_FALSE(plat::headless::SoundLoaded(cut));
    // Deleting removes the sound from the count, and the handle is refused afterwards, including a
    // second delete.
    EXPECT_EQ(plat::headless::LoadedSoundCount(), count - 1);
    EXPECT_EQ(plat::CheckSoundMem(cut), -1);
    EXPECT_EQ(plat::PlaySoundMem(cut, plat::DX_PLAYTYPE_BACK), -1);
    EXPECT_EQ(plat::DeleteSoundMem(cut), -1);
}

TEST_F(SoundTest, VolumeAndPlayCountAreKept) {
    WriteWav(dir_ / "blip.wav", 50, 44100, 2);
    const int h = Load("blip.wav");
    ASSERT_GE(h, 0);
    EXPECT_TRUE(plat::headless::SoundLoaded(h));
    EXPECT_EQ(plat::headless::SoundVolume(h), 255);
    // Volume is clamped to 0..255, so 300 is kept as 255 and −4 as 0.
    const std::pair<int, int> volumes[] = {{128, 128}, {300, 255}, {-4, 0}, {10, 10}};
    for (auto [set, kept] : volumes) {
        plat::ChangeVolumeSoundMem(set, h);
        EXPECT_EQ(plat::headless::SoundVolume(h), kept) << "set " << set;
    }
    EXPECT_EQ(plat::headless::SoundPlayCount(h), 0);
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_BACK);
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_LOOP);
    plat::PlaySoundMem(h, plat::DX_PLAYTYPE_BACK);
    // Every PlaySoundMem call counts, looping or not.
    EXPECT_EQ(plat::headless::SoundPlayCount(h), 3);
}

}  // namespace
}  // namespace plat_test
