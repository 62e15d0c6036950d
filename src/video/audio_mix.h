// The game's sound mixed without a device: the sound table's events, heard
// through plat::SetSoundListener, are played on voices the way the window's
// mixer plays them, and mixed into stereo floats at 48 kHz.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_events.h"

namespace vm::video {

constexpr int kAudioRate = 48000;
constexpr int kSamplesPerFrame = kAudioRate / 60;  // one game frame of sound

class OfflineMixer {
   public:
    // `decode` reads a file into stereo floats at kAudioRate (the platform's
    // decoder unless a test gives its own).
    using Decoder = bool (*)(const std::string& path, int rate, std::vector<float>& samples);
    explicit OfflineMixer(Decoder decode = &plat::DecodeSoundFile);

    // Applies an event at the current position of the mix.
    void Apply(const plat::SoundEvent& event);
    // Mixes the next `count` stereo samples into out[0 .. 2·count).
    void Mix(float* out, int count);
    // Files that could not be decoded (they play as silence).
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

   private:
    struct Clip {
        std::vector<float> samples;  // interleaved stereo
        size_t Frames() const { return samples.size() / 2; }
    };
    struct Voice {
        bool active = false;
        bool loop = false;
        size_t position = 0;  // in stereo samples
        long long started = 0;
    };
    struct Handle {
        const Clip* clip = nullptr;
        int volume = 255;
        int bufferNum = 1;
        bool streamed = false;
        std::vector<Voice> voices;
    };

    const Clip* ClipFor(const std::string& path);
    static float Gain(int volume);
    int BusyVoices() const;
    void DropUnused();
    void Play(int handle, Handle& h, bool loop);
    void Halt(int handle, Handle& h);
    static void MixVoice(const Handle& h, Voice& v, float gain, float* out, int count);

    Decoder decode_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::map<int, Handle> handles_;
    std::vector<std::string> unreadable_;
    int music_ = -1;  // the handle whose streamed piece sounds, or -1
    Voice musicVoice_;
    long long now_ = 0;  // stereo samples mixed so far
};

}  // namespace vm::video
