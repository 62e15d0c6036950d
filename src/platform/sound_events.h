// What the sound table does, told to a listener as it happens: the video
// export hears the game through this and mixes the sound itself, without an
// audio device. Nothing here depends on the backend.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class SoundEventKind {
    Load,    // a handle now holds `path` (with `bufferNum` voices, at `volume`)
    Play,    // a play starts (`loop`: looping)
    Stop,    // every play of the handle stops
    Volume,  // the handle's volume is now `volume`
    Free,    // the handle is released (its plays stop)
};

struct SoundEvent {
    SoundEventKind kind = SoundEventKind::Play;
    int handle = -1;
    bool loop = false;
    int volume = 255;   // 0..255
    int bufferNum = 1;  // overlapping plays the handle keeps
    bool streamed = false;  // a long piece played as the one streamed music
    std::string path;   // Load: the file as opened
};

class SoundListener {
   public:
    virtual ~SoundListener() = default;
    virtual void OnSound(const SoundEvent& event) = 0;
};

// Starts telling `listener` (null: nobody). Sounds already loaded are told
// first, as Load events, so the listener knows every handle it can hear.
// Plays that the platform mutes (frames run again) are not told.
void SetSoundListener(SoundListener* listener);

// Decodes a WAV or OGG file into interleaved stereo floats at `rate` samples
// a second. False when the file cannot be read or decoded.
bool DecodeSoundFile(const std::string& path, int rate, std::vector<float>& samples);

}  // namespace plat
