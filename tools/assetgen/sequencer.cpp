/*
 * Renders note lists into seamless stereo loops and encodes them as Ogg Vorbis. RenderLoop runs
 * each note through a VoiceRenderer into a scratch buffer, then adds it into the dry left and
 * right channels and into reverb and echo send buffers, wrapping at the loop end. Only after every
 * note is mixed do CircularReverb and CircularEcho read the complete sends and add their wet
 * signal, so whatever rings past the end comes back in at the start. The mix is then levelled.
 * EncodeOgg takes the finished Stereo and returns the encoded stream as bytes.
 */
#include "sequencer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "synth.h"

namespace assetgen {

namespace {

// Per-instrument mix settings. gain is multiplied by the note's velocity, pan goes through an
// equal-power law in RenderLoop, and a send of 0 skips that mix entirely.
struct Voicing {
    double gain;
    double pan;     // -1 left .. 1 right
    double reverb;  // send to the reverb
    double echo;    // send to the echo
};

// The return after the switch is reached only for a value outside the listed enumerators.
Voicing VoicingOf(Inst inst) {
    switch (inst) {
        case Inst::Pulse:
            return {0.20, 0.0, 0.25, 0.30};
        case Inst::SawLead:
            return {0.16, 0.0, 0.22, 0.28};
        case Inst::Flute:
            return {0.30, 0.05, 0.45, 0.25};
        case Inst::Bell:
            return {0.20, 0.30, 0.50, 0.30};
        case Inst::Pluck:
            return {0.16, -0.30, 0.25, 0.20};
        case Inst::Pad:
            return {0.055, 0.0, 0.60, 0.0};
        case Inst::Bass:
            return {0.30, 0.0, 0.05, 0.0};
        case Inst::SoftBass:
            return {0.38, 0.0, 0.10, 0.0};
        case Inst::Kick:
            return {0.85, 0.0, 0.05, 0.0};
        case Inst::Snare:
            return {0.40, 0.05, 0.25, 0.0};
        case Inst::Hat:
            return {0.12, 0.30, 0.05, 0.0};
        case Inst::OpenHat:
            return {0.10, 0.30, 0.10, 0.0};
        case Inst::Crash:
            return {0.16, -0.25, 0.20, 0.0};
        case Inst::Tom:
            return {0.40, -0.15, 0.20, 0.0};
    }
    return {0.2, 0, 0, 0};
}

// Seconds an instrument keeps sounding after its held length.
double Tail(Inst inst) {
    // The rendered length of a note is its held length plus this tail, so every envelope must die
    // out within it. Kick, Snare, Tom and Crash fade to zero at or before their tails (0.35, 0.3,
    // 0.4 and 1.8 s against 0.4, 0.4, 0.4 and 1.8 s), and Bell, Hat and OpenHat read their own
    // tail to set the end of their fade.
    switch (inst) {
        case Inst::Bell:
            return 1.6;
        case Inst::Pad:
            return 0.9;
        case Inst::Pluck:
            return 0.25;
        case Inst::Crash:
            return 1.8;
        case Inst::OpenHat:
            return 0.3;
        case Inst::Kick:
        case Inst::Snare:
        case Inst::Tom:
            return 0.4;
        case Inst::Hat:
            return 0.07;
        default:
            return 0.2;
    }
}

// Plays one note. Envelopes, pitch and filter cut-offs change at a control
// rate of one update per 16 samples; the oscillators run at the audio rate.
class VoiceRenderer {
   public:
    // hz_ is computed for every instrument, including the drums that never read it; the seed gives
    // each voice its own noise stream.
    VoiceRenderer(const Note& n, double hold, uint64_t seed)
        : inst_(n.inst), hold_(hold), hz_(NoteHz(n.midi)), noise_(seed) {}

    // Expects t to advance by one sample per call from 0. tick_ counts calls, so the first call
    // (tick_ 0) runs Control before any output, and later ones refresh amp_, f_ and cut_ every
    // 16th sample.
    double Sample(double t) {
        if (tick_++ % 16 == 0) Control(t);
        switch (inst_) {
            case Inst::Pulse:
                // For Pulse, cut_ tracks the envelope, opening the filter from 1800 Hz when silent
                // to 5300 Hz at full level.
                return lp_[0].LowPass(osc_[0].Tick(f_) * 0.8, cut_) * amp_;
            case Inst::SawLead: {
                // Detuning the saws ±0.4% makes them beat against each other; the second
                // oscillator stage of each filter is fixed at 4200 Hz.
                double v = osc_[1].Tick(f_ * 1.004) + osc_[2].Tick(f_ * 0.996);
                return lp_[0].LowPass(lp_[1].LowPass(v, 4200), 4200) * amp_ * 0.6;
            }
            case Inst::Flute: {
                double v = osc_[3].Tick(f_) + 0.12 * osc_[4].Tick(f_ * 2) + 0.05 * osc_[5].Tick(f_ * 3);
                return (v + lp_[0].LowPass(noise_.Tick(), 2500) * 0.25) * amp_;
            }
            case Inst::Bell: {
                // FM bell: the sine modulator at 3.5 × the pitch is scaled by cut_, which Control
                // uses as the modulation index, and it bends the carrier to hz_ × (1 + 0.5 m). It
                // reads hz_ rather than f_, so no vibrato reaches it.
                double m = osc_[3].Tick(hz_ * 3.5) * cut_;
                return (osc_[4].Tick(hz_ * (1 + 0.5 * m)) + 0.2 * osc_[5].Tick(hz_ * 2.01)) * amp_;
            }
            case Inst::Pluck:
                return lp_[0].LowPass(lp_[1].LowPass(osc_[1].Tick(hz_), cut_), 6000) * amp_;
            case Inst::Pad: {
                double v = osc_[1].Tick(hz_ * 0.994) + osc_[2].Tick(hz_) + osc_[6].Tick(hz_ * 1.006);
                return lp_[0].LowPass(lp_[1].LowPass(v, 1500), 1500) * amp_;
            }
            case Inst::Bass: {
                double v = osc_[1].Tick(hz_) + 0.5 * osc_[7].Tick(hz_ * 0.5);
                return lp_[0].LowPass(lp_[1].LowPass(v, cut_), 1200) * amp_;
            }
            case Inst::SoftBass:
                return (osc_[8].Tick(hz_) * 0.8 + osc_[3].Tick(hz_) * 0.5) * amp_;
            case Inst::Kick: {
                // A noise click over the first 4 ms, starting at half level and falling linearly
                // to zero.
                double click = t < 0.004 ? noise_.Tick() * (1 - t / 0.004) * 0.5 : 0.0;
                return osc_[3].Tick(f_) * amp_ + click;
            }
            case Inst::Snare: {
                // Noise band-limited to roughly 900–7000 Hz, plus a sine body whose level comes
                // from cut_.
                double n = hp_.HighPass(lp_[0].LowPass(noise_.Tick(), 7000), 900);
                return n * 1.4 * amp_ + osc_[3].Tick(f_) * cut_ * 0.6;
            }
            case Inst::Hat:
            case Inst::OpenHat:
                return hp_.HighPass(noise_.Tick(), 7000) * amp_;
            case Inst::Crash:
                return hp_.HighPass(noise_.Tick(), 3500) * amp_;
            case Inst::Tom:
                return osc_[3].Tick(f_) * amp_;
        }
        return 0;
    }

   private:
    // f_ is reset to the note pitch at every update, so only the instruments that set it get
    // vibrato or a pitch sweep. cut_ means different things: a cut-off in Hz for Pulse, Pluck and
    // Bass, the FM index for Bell, and the body level for Snare; the others leave it at 1000 and
    // never read it.
    void Control(double t) {
        f_ = hz_;
        switch (inst_) {
            case Inst::Pulse:
                amp_ = Adsr(t, hold_, 0.01, 0.25, 0.55, 0.12);
                cut_ = 1800 + 3500 * amp_;
                f_ = Vibrato(t, 0.18, 0.18);
                break;
            case Inst::SawLead:
                amp_ = Adsr(t, hold_, 0.005, 0.2, 0.7, 0.1);
                f_ = Vibrato(t, 0.2, 0.22);
                break;
            case Inst::Flute:
                amp_ = Adsr(t, hold_, 0.07, 0.2, 0.85, 0.22);
                f_ = Vibrato(t, 0.25, 0.14);
                break;
            case Inst::Bell:
                amp_ = std::exp(-t * 1.6) * std::min(1.0, t / 0.003);
                // Bell does not use Adsr. Once past the held length it also fades linearly over
                // its tail, reaching zero at hold + 1.6 s, which is exactly the end of the buffer
                // RenderLoop renders.
                if (t > hold_) amp_ *= std::max(0.0, 1 - (t - hold_) / Tail(Inst::Bell));
                cut_ = 1.8 * std::exp(-t * 4);  // modulation index
                break;
            case Inst::Pluck:
                amp_ = std::exp(-t * 9) * std::min(1.0, t / 0.002);
                cut_ = 400 + 6000 * std::exp(-t * 16);
                break;
            case Inst::Pad:
                amp_ = Adsr(t, hold_, 0.45, 0.5, 0.8, 0.9);
                break;
            case Inst::Bass:
                amp_ = Adsr(t, hold_, 0.003, 0.25, 0.7, 0.06);
                cut_ = 250 + 1600 * std::exp(-t * 9);
                break;
            case Inst::SoftBass:
                amp_ = Adsr(t, hold_, 0.01, 0.3, 0.8, 0.15);
                break;
            case Inst::Kick:
                // The kick's pitch starts at 165 Hz (45 + 120) and falls quickly toward 45 Hz.
                f_ = 45 + 120 * std::exp(-t * 28);
                amp_ = std::exp(-t * 7) * Fade(t, 0.35);
                break;
            case Inst::Snare:
                f_ = 190 - 30 * std::min(1.0, t * 20);
                amp_ = std::exp(-t * 16) * Fade(t, 0.3);
                cut_ = std::exp(-t * 28) * Fade(t, 0.3);  // body level
                break;
            case Inst::Hat:
            case Inst::OpenHat:
                // Both hats share the noise path. The closed hat decays at 55 per second and the
                // open hat at 9, and each is faded to zero at its own tail.
                amp_ = std::exp(-t * (inst_ == Inst::Hat ? 55 : 9)) * Fade(t, Tail(inst_));
                break;
            case Inst::Crash:
                amp_ = std::exp(-t * 2.0) * Fade(t, 1.8);
                break;
            case Inst::Tom:
                f_ = hz_ * (1 + 0.6 * std::exp(-t * 20));
                amp_ = std::exp(-t * 8) * Fade(t, 0.4);
                break;
        }
    }
    // Depth is zero until `delay`, then ramps to the full `semis` over a third of a second at a
    // 5.5 Hz rate. For example, Pulse at t = 0.5 has depth min(1, 0.32 × 3) × 0.18 ≈ 0.17
    // semitones.
    double Vibrato(double t, double delay, double semis) {
        double depth = t < delay ? 0 : std::min(1.0, (t - delay) * 3) * semis;
        return hz_ * std::pow(2.0, depth * std::sin(2 * kPi * 5.5 * t) / 12.0);
    }
    // Returns 1 until 20 ms before `end`, then falls linearly to 0 at `end` and stays 0
    // afterwards. With end 0.35, t = 0.34 gives 0.5.
    static double Fade(double t, double end) {
        return t > end - 0.02 ? std::max(0.0, (end - t) / 0.02) : 1.0;
    }

    Inst inst_;
    double hold_, hz_;
    Noise noise_;
    unsigned tick_ = 0;
    double amp_ = 0, f_ = 0, cut_ = 1000;
    // Each oscillator keeps its own phase, so within one instrument every index feeds a single
    // stream. 0 is the 30% pulse; 1, 2 and 6 are saws; 3–5 are sines; 7 is a square; 8 is a
    // triangle. Indices are shared across instruments only because a voice plays one instrument.
    Osc osc_[9] = {Osc(Shape::Square, 0.3), Osc(Shape::Saw),    Osc(Shape::Saw),
                   Osc(Shape::Sine),        Osc(Shape::Sine),   Osc(Shape::Sine),
                   Osc(Shape::Saw),         Osc(Shape::Square), Osc(Shape::Triangle)};
    // lp_ holds two low-pass stages that can be cascaded; hp_ is the single high-pass.
    OnePole lp_[2], hp_;
};

// A Schroeder-style reverb whose tail wraps round the loop.
void CircularReverb(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
                    double wet) {
    // Comb and all-pass delay lengths in samples. The right channel adds 23 samples to each, so
    // the two channels decorrelate from one mono send.
    static const int kCombs[4] = {1557, 1617, 1491, 1422};
    static const int kAllpass[2] = {556, 441};
    const size_t n = send.size();
    for (int ch = 0; ch < 2; ++ch) {
        const int spread = ch == 0 ? 0 : 23;
        std::vector<std::vector<float>> comb(4), ap(2);
        std::vector<size_t> ci(4, 0), ai(2, 0);
        std::vector<float> damp(4, 0.0f);
        for (int c = 0; c < 4; ++c) comb[c].assign(kCombs[c] + spread, 0.0f);
        for (int a = 0; a < 2; ++a) ap[a].assign(kAllpass[a] + spread, 0.0f);
        std::vector<float>& out = ch == 0 ? left : right;
        // Warm the filters with the end of the loop (the tail has died away
        // after about two seconds), then run the loop for real.
        const size_t warm = std::min(n, static_cast<size_t>(2.5 * kSampleRate));
        // Pass 0 runs the last `warm` samples without writing, so the delay lines are filled with
        // the end of the loop. Pass 1 then starts at sample 0 with that state intact, and its
        // output carries the end's tail into the start. When the loop is shorter than 2.5 s, warm
        // equals n and the whole loop is pre-run.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t k = pass == 0 ? n - warm : 0; k < n; ++k) {
                const size_t i = k;
                // Input is scaled by a quarter because four comb outputs are summed.
                float in = send[i] * 0.25f;
                float acc = 0;
                for (int c = 0; c < 4; ++c) {
                    float y = comb[c][ci[c]];
                    // damp is a one-pole low-pass inside each comb's feedback (0.82), so the high
                    // frequencies in the tail die faster than the lows.
                    damp[c] = y * 0.7f + damp[c] * 0.3f;
                    comb[c][ci[c]] = in + damp[c] * 0.82f;
                    if (++ci[c] == comb[c].size()) ci[c] = 0;
                    acc += y;
                }
                for (int a = 0; a < 2; ++a) {
                    float b = ap[a][ai[a]];
                    // Two all-pass stages with gain 0.5 diffuse the summed combs without colouring
                    // the level.
                    ap[a][ai[a]] = acc + b * 0.5f;
                    acc = b - acc * 0.5f;
                    if (++ai[a] == ap[a].size()) ai[a] = 0;
                }
                if (pass == 1) out[i] += static_cast<float>(acc * wet);
            }
        }
    }
}

// Ping-pong echo as a sum of wrapped taps, exact round the loop.
void CircularEcho(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
                  size_t delay) {
    // Five taps with gains of 0.45, 0.225, 0.1125, 0.05625 and 0.028125. Odd taps go to the right
    // channel and even taps to the left, which makes the echo ping-pong. Each tap reads send[(i −
    // shift) mod n]. For example, with delay 100 and n 1000, tap 3 has shift 300, so out[0]
    // receives send[700].
    const size_t n = send.size();
    double gain = 0.45;
    for (int k = 1; k <= 5; ++k, gain *= 0.5) {
        std::vector<float>& out = (k % 2) ? right : left;
        size_t shift = (delay * k) % n;
        // j starts at n − shift. When shift is 0 it starts at n and the wrap at the top of the
        // loop brings it to 0.
        for (size_t i = 0, j = n - shift; i < n; ++i, ++j) {
            if (j >= n) j -= n;
            out[i] += static_cast<float>(send[j] * gain);
        }
    }
}

}  // namespace

// The loop length must come out at least one sample, because note starts are taken modulo n. At
// 120 bpm over 16 beats, for example, that is 0.5 s × 16 × 44100 = 352800 samples per channel.
Stereo RenderLoop(const std::vector<Note>& notes, double bpm, double beats, uint64_t seed) {
    const double secPerBeat = 60.0 / bpm;
    const size_t n = static_cast<size_t>(std::llround(beats * secPerBeat * kSampleRate));
    Stereo out;
    out.left.assign(n, 0.0f);
    out.right.assign(n, 0.0f);
    std::vector<float> reverbSend(n, 0.0f), echoSend(n, 0.0f);

    // Each note is rendered into a scratch buffer first and then mixed into
    // the loop in (at most two) straight runs, wrapping at the loop end.
    std::vector<float> voiceBuf;
    // Adds src[0, len) scaled by k into dst from `start`, splitting the copy into runs that stop
    // at the loop end. The loop keeps wrapping, so a note longer than the whole loop still folds
    // round as many times as needed.
    auto mixInto = [n](std::vector<float>& dst, const std::vector<float>& src, size_t len, size_t start,
                       float k) {
        for (size_t done = 0; done < len;) {
            const size_t at = (start + done) % n;
            const size_t run = std::min(len - done, n - at);
            float* d = dst.data() + at;
            const float* s = src.data() + done;
            for (size_t i = 0; i < run; ++i) d[i] += s[i] * k;
            done += run;
        }
    };
    // The seed is incremented before each voice, so the notes get seed+1, seed+2, and so on, in
    // list order.
    uint64_t noteSeed = seed;
    for (const Note& note : notes) {
        const Voicing v = VoicingOf(note.inst);
        const double hold = note.len * secPerBeat;
        // Starts are folded modulo n, so a note placed at or past the loop end sounds at the
        // corresponding point in the loop.
        const size_t start = static_cast<size_t>(std::llround(note.beat * secPerBeat * kSampleRate)) % n;
        const size_t len = static_cast<size_t>((hold + Tail(note.inst)) * kSampleRate);
        // The scratch buffer only grows, and it is reused across notes; only its first len samples
        // are valid for the current note.
        if (voiceBuf.size() < len) voiceBuf.resize(len);
        VoiceRenderer voice(note, hold, ++noteSeed);
        for (size_t i = 0; i < len; ++i) {
            voiceBuf[i] = static_cast<float>(voice.Sample(static_cast<double>(i) / kSampleRate));
        }
        // A short fade at the cut keeps notes that still ring from clicking.
        const size_t fade = std::min<size_t>(len, kSampleRate / 200);
        // Fades the last kSampleRate/200 samples linearly to zero, so the final sample is
        // multiplied by 0.
        for (size_t i = 0; i < fade; ++i) voiceBuf[len - 1 - i] *= static_cast<float>(i) / fade;
        const double g = v.gain * note.vel;
        // Equal-power pan. At pan 0 both sides get √0.5 ≈ 0.707; at pan 0.3 the left gets √0.35 ≈
        // 0.59 and the right √0.65 ≈ 0.81.
        mixInto(out.left, voiceBuf, len, start, static_cast<float>(g * std::sqrt((1 - v.pan) / 2)));
        mixInto(out.right, voiceBuf, len, start, static_cast<float>(g * std::sqrt((1 + v.pan) / 2)));
        if (v.reverb > 0) mixInto(reverbSend, voiceBuf, len, start, static_cast<float>(g * v.reverb));
        if (v.echo > 0) mixInto(echoSend, voiceBuf, len, start, static_cast<float>(g * v.echo));
    }
    // These run after every note has been mixed because they read the complete sends. The echo
    // delay is three quarters of a beat; at 120 bpm that is 0.375 s, truncated to 16537 samples.
    CircularReverb(reverbSend, out.left, out.right, 0.9);
    CircularEcho(echoSend, out.left, out.right, static_cast<size_t>(0.75 * secPerBeat * kSampleRate));

    // Level: bring the loudness to a common level, round off the peaks with a
    // soft clipper, then set the peak just under full scale.
    double sumSq = 0;
    for (size_t i = 0; i < n; ++i) sumSq += out.left[i] * out.left[i] + out.right[i] * out.right[i];
    // RMS over both channels together. pre brings it to 0.2 before the tanh soft clip, and an
    // all-silent loop is left at gain 1.
    const double rms = std::sqrt(sumSq / (2.0 * n));
    const double pre = rms > 0 ? 0.2 / rms : 1.0;
    double peak = 0;
    for (size_t i = 0; i < n; ++i) {
        out.left[i] = static_cast<float>(std::tanh(out.left[i] * pre));
        out.right[i] = static_cast<float>(std::tanh(out.right[i] * pre));
        peak = std::max({peak, std::fabs(static_cast<double>(out.left[i])),
                         std::fabs(static_cast<double>(out.right[i]))});
    }
    // After clipping, the peak is rescaled to 0.84. A silent result keeps gain 1.
    const double post = peak > 0 ? 0.84 / peak : 1.0;
    for (size_t i = 0; i < n; ++i) {
        out.left[i] = static_cast<float>(out.left[i] * post);
        out.right[i] = static_cast<float>(out.right[i] * post);
    }
    return out;
}

// Returns an empty vector if the VBR setup fails. The right channel is read for as many samples as
// the left holds.
std::vector<uint8_t> EncodeOgg(const Stereo& audio, float quality, uint32_t serial) {
    std::vector<uint8_t> bytes;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return bytes;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "valtmire_assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));

    // Copies one finished Ogg page, header and then body, onto the output bytes.
    auto append = [&bytes](const ogg_page& page) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The three Vorbis header packets are flushed onto their own pages before any audio packet is
    // added.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(page);

    const size_t total = audio.left.size();
    const size_t chunk = 4096;
    // The final pass comes after the last chunk, when count is 0. vorbis_analysis_wrote with 0
    // marks the end of input, and the drain below emits the last packets before the break.
    for (size_t pos = 0;; pos += chunk) {
        size_t count = pos < total ? std::min(chunk, total - pos) : 0;
        if (count > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            std::copy_n(audio.left.data() + pos, count, buf[0]);
            std::copy_n(audio.right.data() + pos, count, buf[1]);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        // Drains each finished block into packets and the packets into pages, writing pages as
        // they fill.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) append(page);
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) append(page);

    // State is released in the reverse order of its setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bytes;
}

}  // namespace assetgen
