// The two encoders of a video: VP9 pictures (libvpx) from the game's
// 640 × 480 frames scaled up by whole pixels, and Opus sound (libopus).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vm::video {

enum class Quality { Low, Normal, High };

constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;
constexpr int kFps = 60;

// A game frame (0xRRGGBB, row by row) scaled `scale` times with every game
// pixel a scale × scale square, as 4:2:0 YUV planes (BT.601, studio range).
struct YuvPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> y, u, v;
};
void ScaleToYuv(const uint32_t* rgb, int scale, YuvPicture& out);

struct Packet {
    std::vector<uint8_t> data;
    int64_t timeMs = 0;
    bool key = false;
};

class Vp9Encoder {
   public:
    Vp9Encoder();
    ~Vp9Encoder();
    Vp9Encoder(const Vp9Encoder&) = delete;
    Vp9Encoder& operator=(const Vp9Encoder&) = delete;

    bool Open(int width, int height, Quality quality, std::string& error);
    // Encodes picture number `index` (from 0); appends what comes out.
    bool Encode(const YuvPicture& picture, int64_t index, std::vector<Packet>& out);
    // Drains the encoder.
    bool Flush(std::vector<Packet>& out);

   private:
    bool Drain(std::vector<Packet>& out);
    struct State;
    std::unique_ptr<State> s_;
};

class OpusEncoder {
   public:
    OpusEncoder();
    ~OpusEncoder();
    OpusEncoder(const OpusEncoder&) = delete;
    OpusEncoder& operator=(const OpusEncoder&) = delete;

    bool Open(Quality quality, std::string& error);
    // The identification header a WebM track carries, and the encoder's delay.
    std::vector<uint8_t> Head() const;
    int PreSkip() const { return preSkip_; }
    // Takes interleaved stereo floats at 48 kHz; appends every 20 ms packet completed.
    bool Add(const float* samples, int count, std::vector<Packet>& out);
    // Pads the last packet with silence and encodes it.
    bool Flush(std::vector<Packet>& out);

   private:
    bool EncodeOne(std::vector<Packet>& out);
    struct State;
    std::unique_ptr<State> s_;
    int preSkip_ = 0;
};

}  // namespace vm::video
