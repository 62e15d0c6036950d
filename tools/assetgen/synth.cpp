/*
 * Computes RBJ biquad coefficients and runs the filter sample by sample, shapes ADSR envelopes,
 * converts MIDI notes and glides to frequencies, then finishes a rendered buffer and encodes it as
 * WAV. A sound is meant to be rendered into a Mono buffer, passed through Finish for level and
 * edge fades, then handed to EncodeWav.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void Biquad::Set(Kind kind, double hz, double q) {
    // Clamping keeps w below Nyquist; for example, 30000 Hz becomes 19845 Hz.
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    double w = 2 * kPi * hz / kSampleRate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    double b0, b1, b2;
    switch (kind) {
        case LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        default:
            // BandPass, and any other kind, gets the constant 0 dB peak band-pass form.
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
    }
    // Dividing by a0 leaves Tick's difference equation with a leading output coefficient of 1.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

double Biquad::Tick(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

double Adsr(double t, double hold, double a, double d, double s, double r) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < a) return u / a;
        u -= a;
        if (u < d) return 1 - (1 - s) * (u / d);
        return s;
    };
    if (t < hold) return held(t);
    double rel = t - hold;
    if (rel >= r) return 0;
    // Release starts from the level reached at hold. With hold 0.05 and a 0.1, it fades from 0.5
    // rather than 1.
    return held(hold) * (1 - rel / r);
}

double NoteHz(double midi) {
    // Note 69 is 440 Hz, and each 12 steps doubles it, so 81 gives 880.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Glide(double a, double b, double t, double dur) {
    double u = std::clamp(t / dur, 0.0, 1.0);
    return a * std::pow(b / a, u);
}

void Finish(Mono& buf, double peak) {
    double max = 0;
    for (float v : buf) max = std::max(max, static_cast<double>(std::fabs(v)));
    // A silent buffer gets gain 0 instead of a division by zero.
    double k = max > 0 ? peak / max : 0;
    // At 44100 Hz this gives a 44-sample fade in and a 441-sample fade out, each capped at a
    // quarter of the buffer for short sounds.
    const size_t fadeIn = std::min<size_t>(buf.size() / 4, kSampleRate / 1000);  // 1 ms
    const size_t fadeOut = std::min<size_t>(buf.size() / 4, kSampleRate / 100);  // 10 ms
    for (size_t i = 0; i < buf.size(); ++i) {
        double g = k;
        if (i < fadeIn) g *= static_cast<double>(i) / fadeIn;
        size_t left = buf.size() - 1 - i;
        if (left < fadeOut) g *= static_cast<double>(left) / fadeOut;
        buf[i] = static_cast<float>(buf[i] * g);
    }
}

std::vector<uint8_t> EncodeWav(const Mono& buf) {
    const uint32_t dataBytes = static_cast<uint32_t>(buf.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts every byte after this field: 36 header bytes plus the sample data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : buf) {
        // Samples are clamped to [-1, 1] before scaling, so 16-bit overflow cannot occur.
        long s = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

}  // namespace assetgen
