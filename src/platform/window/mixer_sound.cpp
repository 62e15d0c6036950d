// Sound effects are chunks mixed on channels, each handle owning up to its
// buffer count of simultaneous plays. Long OGG pieces (the music) are
// streamed instead of being decoded into memory whole; only one streamed
// piece sounds at a time, which is how the game uses its music.
#include "platform/window/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace plat::detail {
namespace {

// Sample rate, in hertz, that the mixer opens the device at.
constexpr int kFrequency = 44100;
// Mixing channels shared by every chunk slot; a chunk play that finds none free is dropped (see
// Play).
constexpr int kChannels = 64;
constexpr int kChunkBytes = 1024;

// Maps the slot volume range 0..255 onto 0..MIX_MAX_VOLUME, truncating; with MIX_MAX_VOLUME at
// 128, 255 gives 128 and 128 gives 64.
int MixVolume(int volume) {
    return volume * MIX_MAX_VOLUME / 255;
}

class MixerSoundDevice : public SoundDevice {
   public:
    // Every voice starts at -1 so Busy reports nothing playing; the probed length decides between
    // streaming the file and decoding it whole into a chunk.
    bool Load(SoundSlot& slot, const std::string& path) override {
        slot.channels.fill(-1);
        slot.lengthMs = ProbeSoundLengthMs(path);
        if (StreamedSound(path, slot.lengthMs)) {
            slot.music = Mix_LoadMUS(path.c_str());
            return slot.music != nullptr;
        }
        slot.chunk = Mix_LoadWAV(path.c_str());
        return slot.chunk != nullptr;
    }

    void Free(SoundSlot& slot) override {
        if (slot.music) {
            // Halting first and clearing current_ keeps Seek, Playing and ApplyVolume from
            // matching a freed piece.
            if (current_ == slot.music) {
                Mix_HaltMusic();
                current_ = nullptr;
            }
            Mix_FreeMusic(static_cast<Mix_Music*>(slot.music));
            slot.music = nullptr;
        }
        if (slot.chunk) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(slot.chunk));  // halts the channels playing it
            slot.chunk = nullptr;
        }
    }

    void Seek(SoundSlot& slot, int ms) override {
        // Only the streamed piece now sounding can seek; chunks ignore it, and milliseconds become
        // the seconds the mixer takes.
        if (slot.music && current_ == slot.music && Mix_PlayingMusic()) Mix_SetMusicPosition(ms / 1000.0);
    }

    void Play(SoundSlot& slot, bool loop) override {
        if (slot.music) {
            // Music volume is global to the mixer, so it is set from this slot before each start.
            Mix_VolumeMusic(MixVolume(slot.volume));
            if (Mix_PlayMusic(static_cast<Mix_Music*>(slot.music), loop ? -1 : 0) == 0) current_ = slot.music;
            return;
        }
        Mix_Chunk* chunk = static_cast<Mix_Chunk*>(slot.chunk);
        if (!chunk) return;
        // A voice that is free, or else the one that started first.
        int pick = 0;
        // With bufferNum 3, voices 0 and 1 busy since 500 and 200 ms, and voice 2 free, pick
        // becomes 2; were all three busy, it would be voice 1, the oldest.
        for (int i = 0; i < slot.bufferNum; ++i) {
            if (!Busy(slot, i)) {
                pick = i;
                break;
            }
            if (slot.channelStart[i] < slot.channelStart[pick]) pick = i;
        }
        // A channel of -1 lets the mixer choose any free channel; a busy voice instead is halted
        // and replayed on its own channel.
        int channel = -1;
        if (Busy(slot, pick)) {
            channel = slot.channels[pick];
            Mix_HaltChannel(channel);
        }
        channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
        slot.channels[pick] = channel;  // -1 when every channel is taken: that play is dropped
        slot.channelStart[pick] = SDL_GetTicks();
    }

    void Stop(SoundSlot& slot) override {
        if (slot.music) {
            // current_ is kept, so a later Play or Playing still compares against this piece.
            if (current_ == slot.music) Mix_HaltMusic();
            return;
        }
        for (int i = 0; i < slot.bufferNum; ++i) {
            if (Busy(slot, i)) Mix_HaltChannel(slot.channels[i]);
            slot.channels[i] = -1;
        }
    }

    bool Playing(SoundSlot& slot) override {
        if (slot.music) return current_ == slot.music && Mix_PlayingMusic();
        for (int i = 0; i < slot.bufferNum; ++i) {
            if (Busy(slot, i)) return true;
        }
        return false;
    }

    void ApplyVolume(SoundSlot& slot) override {
        if (slot.chunk) Mix_VolumeChunk(static_cast<Mix_Chunk*>(slot.chunk), MixVolume(slot.volume));
        // Music volume is global, so only the slot that owns the current piece may change it.
        if (slot.music && current_ == slot.music) Mix_VolumeMusic(MixVolume(slot.volume));
    }

   private:
    static bool Busy(const SoundSlot& slot, int voice) {
        const int ch = slot.channels[voice];
        // The channel may have ended and been handed to another slot's chunk, so it counts only
        // while it still plays this slot's chunk.
        return ch >= 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == slot.chunk;
    }

    void* current_ = nullptr;  // the streamed piece last started
};

// Set only after a successful open, so CloseMixerDevice does nothing when no device was opened.
bool g_open = false;

}  // namespace

std::unique_ptr<SoundDevice> OpenMixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kit: no audio (%s); running silent\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        std::fprintf(stderr, "kit: cannot open the audio device (%s); running silent\n", Mix_GetError());
        // Undoes the subsystem start and Mix_Init so a failed open leaves audio fully shut.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
    return std::make_unique<MixerSoundDevice>();
}

void CloseMixerDevice() {
    if (!g_open) return;
    // Every channel and the music stop before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

}  // namespace plat::detail
