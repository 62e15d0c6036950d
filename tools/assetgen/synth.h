// A small software synthesizer: oscillators, envelopes, noise, filters and the
// WAV writer used by the sound effects and the music.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "paint.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

enum class Shape { Sine, Square, Saw, Triangle };

// Band-limited oscillator (polyBLEP on the edges of square and saw).
class Osc {
   public:
    explicit Osc(Shape shape, double pulseWidth = 0.5) : shape_(shape), pw_(pulseWidth) {}
    // Advances by one sample at frequency hz and returns the value (-1..1).
    double Tick(double hz);
    void SetPulseWidth(double pw) { pw_ = pw; }
    void SetPhase(double p) { phase_ = p; }

   private:
    Shape shape_;
    double pw_;
    double phase_ = 0;
    double tri_ = 0;
};

// White noise from a seeded generator.
class Noise {
   public:
    explicit Noise(uint64_t seed) : rng_(seed) {}
    double Tick() { return rng_.Uniform() * 2 - 1; }

   private:
    Rng rng_;
};

// One-pole low-pass (cutoff in Hz); HighPass() is the complement.
class OnePole {
   public:
    double LowPass(double x, double hz);
    double HighPass(double x, double hz) { return x - LowPass(x, hz); }

   private:
    double z_ = 0;
    double hz_ = -1, a_ = 0;
};

// RBJ biquad filter.
class Biquad {
   public:
    enum Kind { LowPass, HighPass, BandPass };
    void Set(Kind kind, double hz, double q);
    double Tick(double x);

   private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// ---- inline hot paths ---------------------------------------------------------

// Correction that removes the step aliasing of a naive edge at phase t.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Sine of a phase given in turns (0..1), accurate to about 0.1 %.
inline double FastSin(double turns) {
    double y = turns < 0.25 ? 4 * turns : (turns < 0.75 ? 2 - 4 * turns : 4 * turns - 4);
    double x = y * (kPi / 2);
    // Odd polynomial for sin on [-pi/2, pi/2].
    double x2 = x * x;
    return x * (1 - x2 * (1.0 / 6 - x2 * (1.0 / 120 - x2 / 5040)));
}

[[gnu::always_inline]] inline double Osc::Tick(double hz) {
    const double dt = std::min(0.45, std::max(0.0, hz / kSampleRate));
    double v = 0;
    switch (shape_) {
        case Shape::Sine:
            v = FastSin(phase_);
            break;
        case Shape::Saw:
            v = 2 * phase_ - 1 - PolyBlep(phase_, dt);
            break;
        case Shape::Square:
        case Shape::Triangle: {
            v = phase_ < pw_ ? 1.0 : -1.0;
            v += PolyBlep(phase_, dt);
            double shifted = phase_ - pw_ + (phase_ < pw_ ? 1.0 : 0.0);
            v -= PolyBlep(shifted, dt);
            if (shape_ == Shape::Triangle) {
                // Leaky integration of the band-limited square.
                tri_ = dt * 4 * v + (1 - dt * 0.02) * tri_;
                v = std::clamp(tri_, -1.0, 1.0);
            }
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return v;
}

inline double OnePole::LowPass(double x, double hz) {
    if (hz != hz_) {
        hz_ = hz;
        a_ = 1.0 - std::exp(-2 * kPi * std::min(hz, kSampleRate * 0.45) / kSampleRate);
    }
    z_ += a_ * (x - z_);
    return z_;
}

// Attack / decay / sustain / release envelope for a note held `hold` seconds.
double Adsr(double t, double hold, double a, double d, double s, double r);
// Frequency of a MIDI note number.
double NoteHz(double midi);
// Exponential glide from a to b over `dur` seconds.
double Glide(double a, double b, double t, double dur);

using Mono = std::vector<float>;

// Scales the buffer so that its peak is `peak`, with short fades at both ends.
void Finish(Mono& buf, double peak);
// 16-bit PCM WAV, 44100 Hz, mono.
std::vector<uint8_t> EncodeWav(const Mono& buf);

}  // namespace assetgen
