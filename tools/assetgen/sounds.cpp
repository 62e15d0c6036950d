// Every sound effect of the game, synthesized: each is a few tones and noise
// bursts laid into one buffer, then levelled and written as a WAV file.
#include <cmath>
#include <functional>
#include <string>

#include "generators.h"
#include "synth.h"

namespace assetgen {

namespace {

// A pitched voice: frequency glides from f0 to f1 over the note.
struct ToneParams {
    // start and dur are in seconds from the buffer start. Callers set only the fields they need
    // with designated initializers and leave the rest at these defaults.
    Shape shape = Shape::Square;
    double start = 0, dur = 0.1;
    double f0 = 440, f1 = 440;
    double attack = 0.002;
    double decay = 0;  // exponential decay time constant in s; 0 = flat until the release
    double release = 0.01;
    double gain = 1;
    double vibHz = 0, vibSemis = 0;
    // Pulse width, passed to the oscillator; it matters only for the square shape.
    double pw = 0.5;
    double lowpass = 0;  // Hz, 0 = none
    double fm = 0;       // FM bell: modulation index (0 = plain oscillator)
    double fmRatio = 3.5;
};

// A noise burst, low-passed with a cutoff that glides from lp0 to lp1.
struct NoiseParams {
    double start = 0, dur = 0.1;
    double attack = 0.001, decay = 0, release = 0.02;
    double gain = 1;
    double lp0 = 8000, lp1 = 8000;
    double highpass = 0;
    double bandQ = 0;  // > 0: band-pass around the cutoff instead of low-pass
    // Each distinct seed gives a different burst, so overlapping bursts that use different seeds
    // do not repeat one another.
    uint64_t seed = 1;
};

// Returns 0 outside [0, dur). Inside, it rises linearly over `attack`, decays exponentially from
// the end of the attack when decay > 0, and ramps linearly to zero over the last `release`
// seconds. With attack or release at 0 neither ramp applies and no division is made. Example: with
// dur 0.1 and release 0.01, t = 0.095 leaves 0.005 s, so the level is halved.
double Envelope(double t, double dur, double attack, double decay, double release) {
    if (t < 0 || t >= dur) return 0;
    double e = t < attack ? t / attack : 1.0;
    // t − min(t, attack) is 0 throughout the attack, so the decay clock starts only once the
    // attack is done.
    if (decay > 0) e *= std::exp(-(t - std::min(t, attack)) / decay);
    double left = dur - t;
    if (left < release) e *= left / release;
    return e;
}

// Adds the tone into buf from `start` and stops at the buffer end, so anything running past it is
// dropped. Frequency comes from Glide, then vibrato; with fm > 0 a sine modulator at hz × fmRatio
// bends the carrier, and an optional one-pole low-pass follows.
void AddTone(Mono& buf, const ToneParams& s) {
    Osc osc(s.shape, s.pw);
    Osc mod(Shape::Sine);
    OnePole lp;
    // The start sample is truncated, so start 0.07 s lands on sample 3087.
    const size_t begin = static_cast<size_t>(s.start * kSampleRate);
    const size_t n = static_cast<size_t>(s.dur * kSampleRate);
    for (size_t i = 0; i < n && begin + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = Glide(s.f0, s.f1, t, s.dur);
        // Vibrato applies only when vibSemis > 0; setting vibHz alone has no effect.
        if (s.vibSemis > 0) hz *= std::pow(2.0, s.vibSemis * std::sin(2 * kPi * s.vibHz * t) / 12.0);
        double env = Envelope(t, s.dur, s.attack, s.decay, s.release);
        double v;
        if (s.fm > 0) {
            // The modulation depth is scaled by the envelope, so the FM brightness fades along
            // with the loudness.
            double m = mod.Tick(hz * s.fmRatio) * s.fm * env;
            v = osc.Tick(hz * (1 + m * 0.5));
        } else {
            v = osc.Tick(hz);
        }
        if (s.lowpass > 0) v = lp.LowPass(v, s.lowpass);
        buf[begin + i] += static_cast<float>(v * env * s.gain);
    }
}

// Same timing and envelope as AddTone, applied to seeded noise. With bandQ > 0 a band-pass follows
// the gliding cut-off and its output is doubled; otherwise two one-pole low-passes in series share
// the cut-off. The optional high-pass comes last in either case.
void AddNoise(Mono& buf, const NoiseParams& s) {
    Noise noise(s.seed);
    OnePole lpA, lpB, hp;
    Biquad band;
    const size_t begin = static_cast<size_t>(s.start * kSampleRate);
    const size_t n = static_cast<size_t>(s.dur * kSampleRate);
    for (size_t i = 0; i < n && begin + i < buf.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double cut = Glide(s.lp0, s.lp1, t, s.dur);
        double v = noise.Tick();
        if (s.bandQ > 0) {
            // The band-pass coefficients are recomputed every 32 samples along the glide; the
            // check at i = 0 sets them before the first sample is filtered.
            if (i % 32 == 0) band.Set(Biquad::BandPass, cut, s.bandQ);
            v = band.Tick(v) * 2;
        } else {
            v = lpB.LowPass(lpA.LowPass(v, cut), cut);
        }
        if (s.highpass > 0) v = hp.HighPass(v, s.highpass);
        buf[begin + i] += static_cast<float>(v * Envelope(t, s.dur, s.attack, s.decay, s.release) * s.gain);
    }
}

// Low sine thump with a falling pitch: the body of explosions and impacts.
void AddThump(Mono& buf, double start, double dur, double f0, double f1, double gain) {
    // The decay is 35% of the length and the release the last 30%, so the thump has faded well
    // before it ends.
    AddTone(buf, {.shape = Shape::Sine,
                  .start = start,
                  .dur = dur,
                  .f0 = f0,
                  .f1 = f1,
                  .attack = 0.002,
                  .decay = dur * 0.35,
                  .release = dur * 0.3,
                  .gain = gain});
}

// Bell chime on a MIDI note.
void AddChime(Mono& buf, double start, double midi, double dur, double gain) {
    // The FM sine at the pitch is joined by a plain sine an octave up, at a quarter of the gain
    // and lasting 60% as long, with the default 2 ms attack.
    double hz = NoteHz(midi);
    AddTone(buf, {.shape = Shape::Sine,
                  .start = start,
                  .dur = dur,
                  .f0 = hz,
                  .f1 = hz,
                  .attack = 0.002,
                  .decay = dur * 0.3,
                  .release = dur * 0.4,
                  .gain = gain,
                  .fm = 1.2,
                  .fmRatio = 3.5});
    AddTone(buf, {.shape = Shape::Sine,
                  .start = start,
                  .dur = dur * 0.6,
                  .f0 = hz * 2,
                  .f1 = hz * 2,
                  .decay = dur * 0.15,
                  .release = dur * 0.2,
                  .gain = gain * 0.25});
}

// ---- the players --------------------------------------------------------------

void ShotZap(Mono& b) {
    // A square falling from 1500 to 520 Hz over 70 ms, over a 20 ms noise click; the whole sound
    // fits its 0.09 s buffer.
    AddTone(b, {.shape = Shape::Square,
                .dur = 0.07,
                .f0 = 1500,
                .f1 = 520,
                .decay = 0.04,
                .gain = 0.6,
                .pw = 0.3,
                .lowpass = 6000});
    AddNoise(b, {.dur = 0.02, .decay = 0.006, .gain = 0.4, .lp0 = 9000, .lp1 = 3000, .seed = 11});
}

void ChargedBlast(Mono& b) {
    // A falling saw, a noise burst whose filter closes from 6000 to 300 Hz, and a thump. The 0.8 s
    // noise is the longest part and fits the 0.85 s buffer.
    AddTone(b, {.shape = Shape::Saw,
                .dur = 0.7,
                .f0 = 420,
                .f1 = 55,
                .decay = 0.25,
                .release = 0.2,
                .gain = 0.55,
                .lowpass = 2500});
    AddNoise(b,
             {.dur = 0.8, .decay = 0.22, .release = 0.3, .gain = 0.8, .lp0 = 6000, .lp1 = 300, .seed = 12});
    AddThump(b, 0, 0.5, 120, 40, 0.9);
}

void PlayerDeath(Mono& b) {
    // Six notes start 60 ms apart and last 100 ms, so neighbours overlap; each also glides down
    // one semitone while it sounds.
    const double notes[] = {84, 79, 75, 72, 67, 63};
    for (int i = 0; i < 6; ++i) {
        AddTone(b, {.shape = Shape::Square,
                    .start = i * 0.06,
                    .dur = 0.1,
                    .f0 = NoteHz(notes[i]),
                    .f1 = NoteHz(notes[i] - 1),
                    .release = 0.03,
                    .gain = 0.25,
                    .pw = 0.25,
                    .lowpass = 5000});
    }
    // The long noise tail runs from 0.05 s to 0.95 s, inside the 1 s buffer.
    AddNoise(b, {.start = 0.05,
                 .dur = 0.9,
                 .decay = 0.3,
                 .release = 0.3,
                 .gain = 0.9,
                 .lp0 = 5000,
                 .lp1 = 200,
                 .seed = 13});
    AddThump(b, 0.05, 0.6, 110, 35, 0.8);
}

void ExtraLife(Mono& b) {
    // Six chimes start 70 ms apart. The last starts at 0.35 s and ends at 0.85 s, inside the 0.9 s
    // buffer.
    const double notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) AddChime(b, i * 0.07, notes[i], 0.5, 0.35);
}

void OptionGained(Mono& b) {
    // A square sweeping up from 300 to 1400 Hz with a fast 30 Hz vibrato; the two chimes start
    // near its end at 0.22 and 0.28 s.
    AddTone(b, {.shape = Shape::Square,
                .dur = 0.3,
                .f0 = 300,
                .f1 = 1400,
                .release = 0.05,
                .gain = 0.35,
                .vibHz = 30,
                .vibSemis = 0.5,
                .pw = 0.25,
                .lowpass = 5000});
    AddChime(b, 0.22, 88, 0.35, 0.3);
    AddChime(b, 0.28, 95, 0.3, 0.2);
}

void OptionLost(Mono& b) {
    // The mirror of the gained sound: a square sweeping down from 1000 to 180 Hz with a 24 Hz
    // vibrato and a darker filter.
    AddTone(b, {.shape = Shape::Square,
                .dur = 0.4,
                .f0 = 1000,
                .f1 = 180,
                .release = 0.08,
                .gain = 0.4,
                .vibHz = 24,
                .vibSemis = 0.6,
                .pw = 0.35,
                .lowpass = 3500});
}

// Rising tone of a charge being built up; `hz` sets the register, `metal` adds clinks.
void ChargeHum(Mono& b, double hz, bool metal) {
    // The saw sweeps up two octaves while a sine an octave above it does the same. For hz 180 that
    // is 180→720 Hz and 360→1440 Hz.
    AddTone(b, {.shape = Shape::Saw,
                .dur = 1.0,
                .f0 = hz,
                .f1 = hz * 4,
                .attack = 0.05,
                .release = 0.1,
                .gain = 0.35,
                .vibHz = 14,
                .vibSemis = 0.4,
                .lowpass = 3000});
    AddTone(b, {.shape = Shape::Sine,
                .dur = 1.0,
                .f0 = hz * 2,
                .f1 = hz * 8,
                .attack = 0.1,
                .release = 0.1,
                .gain = 0.25});
    // The clinks are five short FM sines from 2300 to 3100 Hz, starting every 0.17 s from 0.1 s.
    if (metal) {
        for (int i = 0; i < 5; ++i) {
            AddTone(b, {.shape = Shape::Sine,
                        .start = 0.1 + i * 0.17,
                        .dur = 0.12,
                        .f0 = 2300.0 + 200 * i,
                        .f1 = 2300.0 + 200 * i,
                        .decay = 0.03,
                        .gain = 0.2,
                        .fm = 2.0,
                        .fmRatio = 2.76});
        }
    }
}

void AnchorThrow(Mono& b) {
    // Band-pass noise whose centre rises from 1500 to 6000 Hz, followed by three FM clinks 50 ms
    // apart that each sit 150 Hz lower than the one before.
    AddNoise(b, {.dur = 0.35,
                 .attack = 0.05,
                 .release = 0.15,
                 .gain = 0.7,
                 .lp0 = 1500,
                 .lp1 = 6000,
                 .bandQ = 2.5,
                 .seed = 14});
    for (int i = 0; i < 3; ++i) {
        AddTone(b, {.shape = Shape::Sine,
                    .start = 0.15 + i * 0.05,
                    .dur = 0.25,
                    .f0 = 1800.0 - 150 * i,
                    .f1 = 1750.0 - 150 * i,
                    .decay = 0.06,
                    .gain = 0.3,
                    .fm = 2.5,
                    .fmRatio = 1.41});
    }
}

// ---- hits and explosions ----------------------------------------------------------

void EnemyDeath(Mono& b) {
    // A noise burst with a filter closing from 7000 to 500 Hz, over a thump falling from 160 to 50
    // Hz.
    AddNoise(b,
             {.dur = 0.35, .decay = 0.09, .release = 0.1, .gain = 0.9, .lp0 = 7000, .lp1 = 500, .seed = 15});
    AddThump(b, 0, 0.25, 160, 50, 0.7);
}

void BossDeath(Mono& b) {
    // Six bursts 0.28 s apart, each with its own seed (16 to 21). The final blast starts at 1.7 s
    // and lasts 1.6 s, ending exactly at the 3.3 s buffer length.
    for (int i = 0; i < 6; ++i) {
        AddNoise(b, {.start = i * 0.28,
                     .dur = 0.6,
                     .decay = 0.15,
                     .release = 0.2,
                     .gain = 0.6,
                     .lp0 = 6000,
                     .lp1 = 400,
                     .seed = 16u + i});
        AddThump(b, i * 0.28, 0.4, 140, 45, 0.5);
    }
    AddNoise(b, {.start = 1.7,
                 .dur = 1.6,
                 .decay = 0.5,
                 .release = 0.5,
                 .gain = 1.0,
                 .lp0 = 3000,
                 .lp1 = 120,
                 .seed = 30});
    AddThump(b, 1.7, 1.2, 90, 25, 1.0);
}

void Hit(Mono& b) {
    // A 60 ms noise click with a short falling square; both fit the 0.07 s buffer.
    AddNoise(b, {.dur = 0.06, .decay = 0.015, .gain = 0.6, .lp0 = 9000, .lp1 = 2500, .seed = 17});
    AddTone(b, {.shape = Shape::Square,
                .dur = 0.05,
                .f0 = 900,
                .f1 = 400,
                .decay = 0.02,
                .gain = 0.35,
                .pw = 0.5,
                .lowpass = 4000});
}

void BlockTick(Mono& b) {
    // High-passed noise and a triangle blip, both within the 0.05 s buffer.
    AddNoise(
        b, {.dur = 0.05, .decay = 0.01, .gain = 0.7, .lp0 = 4000, .lp1 = 1500, .highpass = 300, .seed = 18});
    AddTone(b, {.shape = Shape::Triangle, .dur = 0.04, .f0 = 700, .f1 = 500, .decay = 0.012, .gain = 0.5});
}

void BlockBreak(Mono& b) {
    // Four high-passed bursts 35 ms apart with seeds 19 to 22, over one thump.
    for (int i = 0; i < 4; ++i) {
        AddNoise(b, {.start = i * 0.035,
                     .dur = 0.2,
                     .decay = 0.04,
                     .gain = 0.6,
                     .lp0 = 5000,
                     .lp1 = 900,
                     .highpass = 150,
                     .seed = 19u + i});
    }
    AddThump(b, 0, 0.3, 130, 55, 0.7);
}

void Rumble(Mono& b) {
    // Noise filtered below about 220 Hz with a slow attack, under a 48→42 Hz sine that wobbles one
    // semitone at 7 Hz.
    AddNoise(b,
             {.dur = 1.4, .attack = 0.15, .release = 0.5, .gain = 1.0, .lp0 = 220, .lp1 = 140, .seed = 23});
    AddTone(b, {.shape = Shape::Sine,
                .dur = 1.4,
                .f0 = 48,
                .f1 = 42,
                .attack = 0.2,
                .release = 0.5,
                .gain = 0.5,
                .vibHz = 7,
                .vibSemis = 1.0});
}

void HeavyThud(Mono& b) {
    // A long, deep thump, with a short noise burst filtered from 1200 down to 150 Hz.
    AddThump(b, 0, 0.7, 95, 30, 1.0);
    AddNoise(b, {.dur = 0.5, .decay = 0.1, .release = 0.2, .gain = 0.6, .lp0 = 1200, .lp1 = 150, .seed = 24});
}

// ---- the front end ----------------------------------------------------------------

void Decide(Mono& b) {
    // Two chimes 70 ms apart, the second five semitones above the first.
    AddChime(b, 0, 88, 0.3, 0.45);
    AddChime(b, 0.07, 93, 0.35, 0.45);
}

void Cursor(Mono& b) {
    // A 35 ms square blip with a slight downward glide, inside the 40 ms buffer.
    AddTone(b, {.shape = Shape::Square,
                .dur = 0.035,
                .f0 = 1900,
                .f1 = 1800,
                .decay = 0.012,
                .gain = 0.5,
                .pw = 0.5,
                .lowpass = 7000});
}

void Paper(Mono& b) {
    // A rustle of band-passed, high-passed noise rising from 2500 to 6000 Hz, then a short bright
    // flick at 0.18 s.
    AddNoise(b, {.dur = 0.28,
                 .attack = 0.08,
                 .release = 0.15,
                 .gain = 0.8,
                 .lp0 = 2500,
                 .lp1 = 6000,
                 .highpass = 800,
                 .bandQ = 0.8,
                 .seed = 25});
    AddNoise(b, {.start = 0.18,
                 .dur = 0.06,
                 .decay = 0.015,
                 .gain = 0.4,
                 .lp0 = 5000,
                 .lp1 = 3000,
                 .highpass = 1500,
                 .seed = 26});
}

void PowerItem(Mono& b) {
    // Three squares 55 ms apart, rising 5 and then 7 semitones, followed by a chime 5 semitones
    // higher in the slot where a fourth note would fall (0.165 s = 3 × 0.055).
    const double notes[] = {76, 81, 88};
    for (int i = 0; i < 3; ++i) {
        double hz = NoteHz(notes[i]);
        AddTone(b, {.shape = Shape::Square,
                    .start = i * 0.055,
                    .dur = 0.09,
                    .f0 = hz,
                    .f1 = hz,
                    .release = 0.03,
                    .gain = 0.35,
                    .pw = 0.25,
                    .lowpass = 6000});
    }
    AddChime(b, 0.165, 93, 0.25, 0.3);
}

void SpeedItem(Mono& b) {
    // A triangle sweeping from 400 to 2400 Hz, with band-passed noise rising alongside it.
    AddTone(b, {.shape = Shape::Triangle, .dur = 0.3, .f0 = 400, .f1 = 2400, .release = 0.08, .gain = 0.6});
    AddNoise(b, {.dur = 0.3,
                 .attack = 0.1,
                 .release = 0.15,
                 .gain = 0.35,
                 .lp0 = 1500,
                 .lp1 = 8000,
                 .bandQ = 2.0,
                 .seed = 27});
}

// ---- boss attacks: one shared painter driven by a table -------------------------------

enum class Attack { Zap, Whoosh, Boom, Laser, Shimmer, Roar };

// One row of the attack table. What f0 and f1 mean depends on the kind: pitches for Zap, Laser and
// Roar, filter cut-offs for Whoosh, cut-off multipliers and thump pitch for Boom, and the spread
// of the tones for Shimmer.
struct AttackSound {
    const char* file;
    Attack kind;
    double f0, f1;  // main pitch glide
    double dur;
    uint64_t seed;
};

// Every part starts at time 0 except the Shimmer steps and the Roar thump. GenerateSounds gives
// each sound a buffer of its length plus 20 ms.
void PaintAttack(Mono& b, const AttackSound& a) {
    switch (a.kind) {
        case Attack::Zap:
            AddTone(b, {.shape = Shape::Square,
                        .dur = a.dur,
                        .f0 = a.f0,
                        .f1 = a.f1,
                        .decay = a.dur * 0.5,
                        .gain = 0.45,
                        .pw = 0.2,
                        .lowpass = 5000});
            AddTone(b, {.shape = Shape::Saw,
                        .dur = a.dur,
                        .f0 = a.f0 * 1.01,
                        .f1 = a.f1 * 0.99,
                        .decay = a.dur * 0.4,
                        .gain = 0.3,
                        .lowpass = 3500});
            // Each Zap ends with a 30 ms noise click seeded from the row.
            AddNoise(b, {.dur = 0.03, .decay = 0.01, .gain = 0.3, .lp0 = 8000, .lp1 = 3000, .seed = a.seed});
            break;
        case Attack::Whoosh:
            // Whoosh uses f0 and f1 as the glide of the band-pass centre, and adds a sine two
            // octaves below that glide.
            AddNoise(b, {.dur = a.dur,
                         .attack = a.dur * 0.3,
                         .release = a.dur * 0.5,
                         .gain = 0.9,
                         .lp0 = a.f0,
                         .lp1 = a.f1,
                         .bandQ = 1.8,
                         .seed = a.seed});
            AddTone(b, {.shape = Shape::Sine,
                        .dur = a.dur,
                        .f0 = a.f0 / 4,
                        .f1 = a.f1 / 4,
                        .attack = a.dur * 0.3,
                        .release = a.dur * 0.5,
                        .gain = 0.25});
            break;
        case Attack::Boom:
            // The noise cut-off glides from 20 × f0 to 4 × f1, and the thump takes f0→f1 directly.
            // For the row 130/40 with dur 0.8 that gives 2600→160 Hz noise and a 130→40 Hz thump
            // over 0.64 s.
            AddNoise(b, {.dur = a.dur,
                         .decay = a.dur * 0.25,
                         .release = a.dur * 0.3,
                         .gain = 0.9,
                         .lp0 = a.f0 * 20,
                         .lp1 = a.f1 * 4,
                         .seed = a.seed});
            AddThump(b, 0, a.dur * 0.8, a.f0, a.f1, 0.9);
            break;
        case Attack::Laser:
            AddTone(b, {.shape = Shape::Saw,
                        .dur = a.dur,
                        .f0 = a.f0,
                        .f1 = a.f1,
                        .attack = 0.01,
                        .release = a.dur * 0.4,
                        .gain = 0.35,
                        .vibHz = 28,
                        .vibSemis = 0.35,
                        .lowpass = 4500});
            // A thin square a fifth above the saw (1.5 × the pitch) sharpens the beam.
            AddTone(b, {.shape = Shape::Square,
                        .dur = a.dur,
                        .f0 = a.f0 * 1.5,
                        .f1 = a.f1 * 1.5,
                        .attack = 0.01,
                        .release = a.dur * 0.4,
                        .gain = 0.2,
                        .pw = 0.12,
                        .lowpass = 6000});
            AddNoise(b, {.dur = a.dur,
                         .attack = 0.02,
                         .release = a.dur * 0.4,
                         .gain = 0.25,
                         .lp0 = 6000,
                         .lp1 = 2000,
                         .highpass = 1200,
                         .seed = a.seed});
            break;
        case Attack::Shimmer:
            for (int i = 0; i < 8; ++i) {
                // Glide is given the step index as time over a span of 7, so the eight tones step
                // from f0 toward f1 the way a tone glides over its duration. Each starts dur/10
                // after the one before.
                double f = Glide(a.f0, a.f1, i, 7);
                AddTone(b, {.shape = Shape::Sine,
                            .start = i * a.dur / 10,
                            .dur = a.dur * 0.35,
                            .f0 = f,
                            .f1 = f,
                            .decay = a.dur * 0.1,
                            .gain = 0.28,
                            .fm = 1.5,
                            .fmRatio = 2.01});
            }
            AddNoise(b, {.dur = a.dur,
                         .attack = a.dur * 0.5,
                         .release = a.dur * 0.4,
                         .gain = 0.25,
                         .lp0 = 3000,
                         .lp1 = 9000,
                         .highpass = 2500,
                         .seed = a.seed});
            break;
        case Attack::Roar:
            AddTone(b, {.shape = Shape::Saw,
                        .dur = a.dur,
                        .f0 = a.f0,
                        .f1 = a.f1,
                        .attack = a.dur * 0.3,
                        .release = a.dur * 0.3,
                        .gain = 0.35,
                        .vibHz = 6,
                        .vibSemis = 0.6,
                        .lowpass = 1800});
            // The second saw sits about a fifth above the first, but its ends are detuned in
            // opposite directions (1.503 and 1.497), so the interval drifts across the glide.
            AddTone(b, {.shape = Shape::Saw,
                        .dur = a.dur,
                        .f0 = a.f0 * 1.503,
                        .f1 = a.f1 * 1.497,
                        .attack = a.dur * 0.3,
                        .release = a.dur * 0.3,
                        .gain = 0.25,
                        .lowpass = 2200});
            AddNoise(b, {.dur = a.dur,
                         .attack = a.dur * 0.4,
                         .release = a.dur * 0.3,
                         .gain = 0.6,
                         .lp0 = 400,
                         .lp1 = 5000,
                         .seed = a.seed});
            // The thump starts at 60% of the length and lasts the remaining 40%, ending with the
            // sound.
            AddThump(b, a.dur * 0.6, a.dur * 0.4, 100, 35, 0.6);
            break;
    }
}

// Each row becomes one file; its buffer is dur + 0.02 s long, and its seed feeds the noise parts
// only.
const AttackSound kAttacks[] = {
    {"se/b1s.wav", Attack::Zap, 1200, 300, 0.22, 40},
    {"se/b2nss.wav", Attack::Shimmer, 900, 2400, 0.5, 41},
    {"se/b3nnl.wav", Attack::Laser, 220, 110, 0.9, 42},
    {"se/b1ks.wav", Attack::Whoosh, 600, 3500, 0.4, 43},
    {"se/b1yl.wav", Attack::Laser, 660, 330, 0.6, 44},
    {"se/b2nsl.wav", Attack::Roar, 110, 220, 0.9, 45},
    {"se/b3nns1.wav", Attack::Zap, 800, 1600, 0.18, 46},
    {"se/b3nns2.wav", Attack::Zap, 1600, 700, 0.18, 47},
    {"se/b4nhu.wav", Attack::Whoosh, 4000, 500, 0.5, 48},
    {"se/b4nhl1.wav", Attack::Laser, 330, 660, 0.7, 49},
    {"se/b4nhl2.wav", Attack::Laser, 500, 250, 0.7, 50},
    {"se/b5hsb.wav", Attack::Boom, 130, 40, 0.8, 51},
    {"se/b5hsh.wav", Attack::Shimmer, 1200, 600, 0.45, 52},
    {"se/b5hsk.wav", Attack::Whoosh, 800, 6000, 0.6, 53},
    {"se/b5hss1.wav", Attack::Zap, 1400, 900, 0.12, 54},
    {"se/b5hss2.wav", Attack::Zap, 1250, 800, 0.12, 55},
    {"se/b5hss3.wav", Attack::Zap, 1100, 700, 0.12, 56},
    {"se/b5hss4.wav", Attack::Zap, 1550, 1000, 0.12, 57},
    {"se/b6mm.wav", Attack::Roar, 55, 140, 2.4, 58},
    {"se/b6mmc.wav", Attack::Shimmer, 500, 2000, 0.9, 59},
    {"se/b6mrs.wav", Attack::Zap, 900, 450, 0.2, 60},
    {"se/b6rt.wav", Attack::Boom, 180, 60, 0.5, 61},
    {"se/b7kh.wav", Attack::Laser, 880, 220, 0.8, 62},
    {"se/b7ks.wav", Attack::Whoosh, 5000, 700, 0.7, 63},
    {"se/b6rml.wav", Attack::Roar, 80, 50, 1.2, 64},
};

struct NamedSound {
    const char* file;
    double seconds;
    std::function<void(Mono&)> paint;
};

void Save(Writer& out, const char* file, double seconds, const std::function<void(Mono&)>& paint) {
    Mono buf(static_cast<size_t>(seconds * kSampleRate), 0.0f);
    paint(buf);
    Finish(buf, 0.85);
    // Buzzy sounds reach the peak with most of their samples; hold their
    // loudness down to the level of the others.
    double sumSq = 0;
    for (float v : buf) sumSq += v * v;
    // An empty buffer gives RMS 0 here, which skips both the division and the scaling.
    const double rms = buf.empty() ? 0 : std::sqrt(sumSq / buf.size());
    if (rms > 0.3) {
        for (float& v : buf) v = static_cast<float>(v * 0.3 / rms);
    }
    std::vector<uint8_t> wav = EncodeWav(buf);
    out.SaveBytes(file, wav.data(), wav.size());
}

}  // namespace

void GenerateSounds(Writer& out) {
    // The buffer lengths are set to hold each painter's longest part. The lambdas bind the charge
    // hum's register and whether it has clinks.
    const NamedSound kSounds[] = {
        {"se/baro_shot.wav", 0.09, ShotZap},
        {"se/baro_t_shot.wav", 0.85, ChargedBlast},
        {"se/ch_death.wav", 1.0, PlayerDeath},
        {"se/it1up.wav", 0.9, ExtraLife},
        {"se/ch_pup.wav", 0.6, OptionGained},
        {"se/baro_charge.wav", 1.0, [](Mono& b) { ChargeHum(b, 180, false); }},
        {"se/e_death1.wav", 0.4, EnemyDeath},
        {"se/itpup.wav", 0.45, PowerItem},
        {"se/itsup.wav", 0.35, SpeedItem},
        {"se/decide.wav", 0.45, Decide},
        {"se/b_death.wav", 3.3, BossDeath},
        {"se/felu_charge.wav", 1.0, [](Mono& b) { ChargeHum(b, 260, true); }},
        {"se/felu_t_shot.wav", 0.5, AnchorThrow},
        {"se/bdamage.wav", 0.07, Hit},
        {"se/kabe.wav", 0.4, BlockBreak},
        {"se/cursor.wav", 0.04, Cursor},
        {"se/k_dam.wav", 0.05, BlockTick},
        {"se/paper.wav", 0.3, Paper},
        {"se/ch_pdown.wav", 0.42, OptionLost},
        {"se/goro.wav", 1.4, Rumble},
        {"se/don.wav", 0.7, HeavyThud},
    };
    // The named sounds are written first, then the boss attacks in table order.
    for (const NamedSound& s : kSounds) Save(out, s.file, s.seconds, s.paint);
    for (const AttackSound& a : kAttacks) {
        // The row is captured by reference; this is fine because Save calls the painter before the
        // loop moves to the next row.
        Save(out, a.file, a.dur + 0.02, [&a](Mono& b) { PaintAttack(b, a); });
    }
}

}  // namespace assetgen
