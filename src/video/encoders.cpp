/*
 * Turns game frames into VP9 packets and mixed sound into Opus packets, each with a millisecond
 * time and a key flag. ScaleToYuv converts a 0xRRGGBB frame into a YuvPicture. Vp9Encoder::Encode
 * points the encoder's image at that picture's planes rather than copying them. Both encoders take
 * their settings from one quality table, and each appends finished packets to a caller's vector.
 * Open must succeed before Encode or Add, and Flush ends each stream.
 */
#include "video/encoders.h"

#include <opus/opus.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cstring>

namespace vm::video {
namespace {

// Per quality: the video's bit rate (kbit/s; 0: constant quality), the
// constant quality level, and Opus's bit rate.
struct QualityRow {
    // Target rate for constant bit rate; a row with 0 here uses constant quality instead, as Open
    // shows.
    int videoKbps;
    int cqLevel;
    // Used only in constant quality mode, where it becomes the rate ceiling given to libvpx.
    int maxKbps;
    int opusBps;
};
// Indexed by the Quality enum's value, so the rows must stay in the order Low, Normal, High.
constexpr QualityRow kQualities[] = {
    {60, 0, 0, 32000},      // low
    {100, 0, 0, 40000},     // normal: about 1.2 MB a minute with the sound
    {0, 12, 4000, 96000},   // high
};

const QualityRow& RowOf(Quality q) {
    return kQualities[static_cast<int>(q)];
}

// One 20 ms packet: Add encodes whenever 2 × 960 interleaved floats are pending.
constexpr int kOpusFrame = 960;  // 20 ms at 48 kHz

// BT.601 studio range in fixed point.
inline uint8_t LumaOf(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Worked: white (255,255,255) gives (220·255 + 128 + 4096) >> 8 = 235, and black gives 4224 >>
    // 8 = 16, the two ends of studio range; the +128 rounds the shift.
    return static_cast<uint8_t>((66 * r + 129 * g + 25 * b + 128 + (16 << 8)) >> 8);
}
inline int UOf(int r, int g, int b) {
    // The coefficients of each chroma formula sum to zero, so a grey pixel gives (128 + 32768) >>
    // 8 = 128, the neutral value.
    return (-38 * r - 74 * g + 112 * b + 128 + (128 << 8)) >> 8;
}
inline int VOf(int r, int g, int b) {
    return (112 * r - 94 * g - 18 * b + 128 + (128 << 8)) >> 8;
}

}  // namespace

void ScaleToYuv(const uint32_t* rgb, int scale, YuvPicture& out) {
    const int w = kGameWidth * scale, h = kGameHeight * scale;
    out.width = w;
    out.height = h;
    // 640 and 480 are even, so at every scale the chroma planes are exactly a quarter of the luma
    // plane.
    out.y.resize(static_cast<size_t>(w) * h);
    out.u.resize(static_cast<size_t>(w / 2) * (h / 2));
    out.v.resize(out.u.size());
    // Luma: each game row made once, then repeated.
    for (int gy = 0; gy < kGameHeight; ++gy) {
        // Game row gy starts picture row gy·scale; the memcpy below fills the scale − 1 rows after
        // it.
        uint8_t* row = out.y.data() + static_cast<size_t>(gy) * scale * w;
        const uint32_t* src = rgb + static_cast<size_t>(gy) * kGameWidth;
        if (scale == 1) {
            for (int gx = 0; gx < kGameWidth; ++gx) row[gx] = LumaOf(src[gx]);
        } else {
            for (int gx = 0; gx < kGameWidth; ++gx) {
                const uint8_t l = LumaOf(src[gx]);
                for (int k = 0; k < scale; ++k) row[gx * scale + k] = l;
            }
        }
        for (int k = 1; k < scale; ++k) std::memcpy(row + static_cast<size_t>(k) * w, row, static_cast<size_t>(w));
    }
    // Chroma: each sample is the mean of the 2 × 2 picture pixels it covers;
    // at scale 2 that is exactly one game pixel.
    const int cw = w / 2, ch = h / 2;
    std::vector<int> x0(static_cast<size_t>(cw)), x1(static_cast<size_t>(cw));
    for (int cx = 0; cx < cw; ++cx) {
        // Game columns under picture columns 2cx and 2cx+1. At scale 1 they are neighbours; at
        // scale 3, cx = 1 gives 0 and 1, so a sample can straddle two game pixels; at scale 2 both
        // are cx.
        x0[cx] = (2 * cx) / scale;
        x1[cx] = (2 * cx + 1) / scale;
    }
    for (int cy = 0; cy < ch; ++cy) {
        // The same mapping for rows: picture rows 2cy and 2cy+1 back to their game rows.
        const uint32_t* row0 = rgb + static_cast<size_t>((2 * cy) / scale) * kGameWidth;
        const uint32_t* row1 = rgb + static_cast<size_t>((2 * cy + 1) / scale) * kGameWidth;
        uint8_t* uRow = out.u.data() + static_cast<size_t>(cy) * cw;
        uint8_t* vRow = out.v.data() + static_cast<size_t>(cy) * cw;
        for (int cx = 0; cx < cw; ++cx) {
            int r, g, b;
            // Both columns and both rows map to one game pixel here, so the mean is that pixel and
            // the four reads are skipped.
            if (scale == 2) {
                const uint32_t c = row0[cx];
                r = (c >> 16) & 0xFF;
                g = (c >> 8) & 0xFF;
                b = c & 0xFF;
            } else {
                const uint32_t p0 = row0[x0[cx]], p1 = row0[x1[cx]], p2 = row1[x0[cx]], p3 = row1[x1[cx]];
                // The +2 rounds the sum of four to the nearest value before dividing by 4.
                r = (((p0 >> 16) & 0xFF) + ((p1 >> 16) & 0xFF) + ((p2 >> 16) & 0xFF) + ((p3 >> 16) & 0xFF) + 2) >> 2;
                g = (((p0 >> 8) & 0xFF) + ((p1 >> 8) & 0xFF) + ((p2 >> 8) & 0xFF) + ((p3 >> 8) & 0xFF) + 2) >> 2;
                b = ((p0 & 0xFF) + (p1 & 0xFF) + (p2 & 0xFF) + (p3 & 0xFF) + 2) >> 2;
            }
            uRow[cx] = static_cast<uint8_t>(UOf(r, g, b));
            vRow[cx] = static_cast<uint8_t>(VOf(r, g, b));
        }
    }
}

// ----------------------------------------------------------------- VP9 ----

struct Vp9Encoder::State {
    vpx_codec_ctx_t codec{};
    bool open = false;
    vpx_image_t image{};
};

Vp9Encoder::Vp9Encoder() : s_(std::make_unique<State>()) {}

Vp9Encoder::~Vp9Encoder() {
    if (s_->open) vpx_codec_destroy(&s_->codec);
}

// Order matters: the configuration comes from libvpx defaults, then the codec is created, then
// controls are set on it. The image is wrapped last, with no buffer of its own.
bool Vp9Encoder::Open(int width, int height, Quality quality, std::string& error) {
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = "the VP9 encoder is not available";
        return false;
    }
    const QualityRow& row = RowOf(quality);
    cfg.g_w = static_cast<unsigned>(width);
    cfg.g_h = static_cast<unsigned>(height);
    cfg.g_timebase = {1, kFps};
    // The main thread's simulating and drawing leaves most of its core free:
    // the encoder works on two tiles side by side.
    cfg.g_threads = 2;
    // No look-ahead, so the encoder need not hold pictures back before giving their packets.
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = 0;
    cfg.kf_mode = VPX_KF_AUTO;
    cfg.kf_min_dist = 0;
    cfg.kf_max_dist = kFps * 5;  // a seek point every five seconds at most
    cfg.rc_dropframe_thresh = 0;  // every game frame is a picture of the video
    // Low and Normal take this path; High has 0 here and uses constant quality.
    if (row.videoKbps > 0) {
        // A steady rate with a few seconds of room for the busiest moments.
        cfg.rc_end_usage = VPX_CBR;
        cfg.rc_target_bitrate = static_cast<unsigned>(row.videoKbps);
        cfg.rc_undershoot_pct = 50;
        cfg.rc_overshoot_pct = 50;
        // libvpx counts these buffer sizes in milliseconds at the target rate.
        cfg.rc_buf_sz = 4000;
        cfg.rc_buf_initial_sz = 3000;
        cfg.rc_buf_optimal_sz = 3500;
    } else {
        cfg.rc_end_usage = VPX_CQ;
        // In CQ mode the target rate acts as a cap, 4000 kbit/s for High.
        cfg.rc_target_bitrate = static_cast<unsigned>(row.maxKbps);
    }
    if (vpx_codec_enc_init(&s_->codec, vpx_codec_vp9_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = std::string("the VP9 encoder refused its settings: ") + vpx_codec_error(&s_->codec);
        return false;
    }
    // Set right after creation so the destructor destroys the codec whatever the later steps do.
    s_->open = true;
    // Among the real-time speeds, 5 keeps closest to the bit rate asked for.
    vpx_codec_control(&s_->codec, VP8E_SET_CPUUSED, 5);
    vpx_codec_control(&s_->codec, VP9E_SET_AQ_MODE, 0);
    vpx_codec_control(&s_->codec, VP9E_SET_TILE_COLUMNS, 1);
    vpx_codec_control(&s_->codec, VP9E_SET_ROW_MT, 1);
    // Only rows with a level set it; the CBR rows have 0.
    if (row.cqLevel > 0) vpx_codec_control(&s_->codec, VP8E_SET_CQ_LEVEL, row.cqLevel);
    // Wrapped with a null buffer: Encode points the planes and strides at each YuvPicture in turn.
    vpx_img_wrap(&s_->image, VPX_IMG_FMT_I420, static_cast<unsigned>(width), static_cast<unsigned>(height), 1, nullptr);
    return true;
}

bool Vp9Encoder::Drain(std::vector<Packet>& out) {
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&s_->codec, &iter)) {
        // Other packet kinds carry no picture and are skipped.
        if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        Packet p;
        const auto* bytes = static_cast<const uint8_t*>(pkt->data.frame.buf);
        p.data.assign(bytes, bytes + pkt->data.frame.sz);
        // pts is the picture index in the 1/60 s time base; index 1 gives 1000/60 = 16 ms,
        // truncated.
        p.timeMs = pkt->data.frame.pts * 1000 / kFps;
        p.key = (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
        out.push_back(std::move(p));
    }
    return true;
}

bool Vp9Encoder::Encode(const YuvPicture& picture, int64_t index, std::vector<Packet>& out) {
    vpx_image_t& img = s_->image;
    img.planes[VPX_PLANE_Y] = const_cast<uint8_t*>(picture.y.data());
    img.planes[VPX_PLANE_U] = const_cast<uint8_t*>(picture.u.data());
    img.planes[VPX_PLANE_V] = const_cast<uint8_t*>(picture.v.data());
    img.stride[VPX_PLANE_Y] = picture.width;
    img.stride[VPX_PLANE_U] = picture.width / 2;
    img.stride[VPX_PLANE_V] = picture.width / 2;
    // The index is the pts and the duration is 1 tick of 1/kFps.
    if (vpx_codec_encode(&s_->codec, &img, index, 1, 0, VPX_DL_REALTIME) != VPX_CODEC_OK) return false;
    return Drain(out);
}

bool Vp9Encoder::Flush(std::vector<Packet>& out) {
    // A null image tells libvpx no more pictures come, so any held-back packets are released.
    if (vpx_codec_encode(&s_->codec, nullptr, 0, 1, 0, VPX_DL_REALTIME) != VPX_CODEC_OK) return false;
    return Drain(out);
}

// ---------------------------------------------------------------- Opus ----

struct OpusEncoder::State {
    ::OpusEncoder* enc = nullptr;
    std::vector<float> pending;  // samples waiting for a whole packet
    int64_t packets = 0;
};

OpusEncoder::OpusEncoder() : s_(std::make_unique<State>()) {}

OpusEncoder::~OpusEncoder() {
    if (s_->enc) opus_encoder_destroy(s_->enc);
}

bool OpusEncoder::Open(Quality quality, std::string& error) {
    int err = 0;
    // Stereo at 48 kHz, the mixer's rate; on failure enc is left null for the destructor.
    s_->enc = opus_encoder_create(48000, 2, OPUS_APPLICATION_AUDIO, &err);
    if (!s_->enc || err != OPUS_OK) {
        s_->enc = nullptr;
        error = std::string("the Opus encoder cannot start: ") + opus_strerror(err);
        return false;
    }
    opus_encoder_ctl(s_->enc, OPUS_SET_BITRATE(RowOf(quality).opusBps));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(s_->enc, OPUS_GET_LOOKAHEAD(&lookahead));
    // A player drops this many samples from the start: the encoder's delay.
    preSkip_ = lookahead;
    return true;
}

std::vector<uint8_t> OpusEncoder::Head() const {
    // Layout: eight magic bytes, version 1 and two channels. Then come the 16-bit pre-skip and the
    // 32-bit input rate, both little-endian, a 16-bit gain and the mapping family: 19 bytes.
    std::vector<uint8_t> h = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
    h.push_back(static_cast<uint8_t>(preSkip_ & 0xFF));
    h.push_back(static_cast<uint8_t>(preSkip_ >> 8));
    const uint32_t rate = 48000;
    for (int k = 0; k < 4; ++k) h.push_back(static_cast<uint8_t>(rate >> (8 * k)));
    h.push_back(0);  // output gain
    h.push_back(0);
    h.push_back(0);  // channel mapping family 0: mono or stereo
    return h;
}

bool OpusEncoder::EncodeOne(std::vector<Packet>& out) {
    unsigned char buffer[4000];
    // Always encodes the first 960 stereo samples of pending; Add and Flush make sure that many
    // are there.
    const int n = opus_encode_float(s_->enc, s_->pending.data(), kOpusFrame, buffer, sizeof buffer);
    if (n < 0) return false;
    Packet p;
    p.data.assign(buffer, buffer + n);
    // Packet n starts at n·20 ms. The encoder's delay is not subtracted here; the pre-skip carries
    // it.
    p.timeMs = s_->packets * 20;
    p.key = true;
    s_->packets += 1;
    out.push_back(std::move(p));
    // Removes the 1920 floats just encoded.
    s_->pending.erase(s_->pending.begin(), s_->pending.begin() + 2 * kOpusFrame);
    return true;
}

bool OpusEncoder::Add(const float* samples, int count, std::vector<Packet>& out) {
    s_->pending.insert(s_->pending.end(), samples, samples + 2 * static_cast<size_t>(count));
    // Example: calls of 800 samples each reach 4000 after five calls, which gives four packets and
    // leaves 160 samples pending.
    while (s_->pending.size() >= 2 * static_cast<size_t>(kOpusFrame)) {
        if (!EncodeOne(out)) return false;
    }
    return true;
}

bool OpusEncoder::Flush(std::vector<Packet>& out) {
    if (s_->pending.empty()) return true;
    // A partial tail is zero-padded to 960 samples; an empty pending list makes no packet.
    s_->pending.resize(2 * static_cast<size_t>(kOpusFrame), 0.0f);
    return EncodeOne(out);
}

}  // namespace vm::video
