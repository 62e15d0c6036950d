// A tiny sequencer: notes on a beat grid played by a handful of instruments
// into a stereo loop, a circular reverb and echo so that the loop point is
// seamless, and the OGG Vorbis encoder.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Inst {
    Pulse,    // square lead with delayed vibrato
    SawLead,  // two detuned saws, bright and aggressive
    Flute,    // soft sine lead with breath
    Bell,     // FM bell
    Pluck,    // short filtered saw for arpeggios
    Pad,      // slow detuned strings
    Bass,     // filtered saw bass
    SoftBass,
    Kick,
    Snare,
    Hat,
    OpenHat,
    Crash,
    Tom,
};

struct Note {
    double beat;  // start, in beats from the loop start
    double len;   // held length in beats
    int midi;     // pitch (drums: ignored except Tom)
    double vel;   // 0..1
    Inst inst;
};

struct Stereo {
    std::vector<float> left, right;
};

// Renders the notes into a loop of `beats` beats at `bpm`. Anything that rings
// past the end wraps round to the start, so the loop has no seam.
Stereo RenderLoop(const std::vector<Note>& notes, double bpm, double beats, uint64_t seed);

// Encodes stereo 44100 Hz audio as OGG Vorbis at the given VBR quality.
std::vector<uint8_t> EncodeOgg(const Stereo& audio, float quality, uint32_t serial);

}  // namespace assetgen
