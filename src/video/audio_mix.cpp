/*
 * Replays a stream of sound events into interleaved stereo float buffers, the way the window's
 * mixer would play them. Each Load binds a handle to a clip, which is decoded once per path at
 * kAudioRate and shared, plus bufferNum voices. Play, Stop, Volume and Free then act on that
 * handle. Mix sums every active voice and the one streamed piece, clamps the sum, and advances
 * now_, the frame clock that decides which voice is stolen.
 */
#include "video/audio_mix.h"

#include <algorithm>

namespace vm::video {
namespace {

// The window's mixer has this many channels; a play finding them all busy is dropped.
constexpr int kChannels = 64;
// The mixer's full volume, and a handle's volume on its scale (integer, as it rounds).
constexpr int kMixMax = 128;

}  // namespace

OfflineMixer::OfflineMixer(Decoder decode) : decode_(decode) {}

// Rounds down on the mixer's 0..128 scale first: volume 200 gives 200*128/255 = 100, so the gain
// is 100/128 = 0.78125; 255 gives exactly 1.0.
float OfflineMixer::Gain(int volume) {
    return static_cast<float>(std::clamp(volume, 0, 255) * kMixMax / 255) / kMixMax;
}

// A file that fails to decode is cached with no samples and listed in unreadable_ once, so it is
// not decoded again and Play ignores it.
const OfflineMixer::Clip* OfflineMixer::ClipFor(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) return found->second.get();
    auto clip = std::make_unique<Clip>();
    if (!decode_(path, kAudioRate, clip->samples)) {
        clip->samples.clear();
        unreadable_.push_back(path);
    }
    return clips_.emplace(path, std::move(clip)).first->second.get();
}

// A released piece of music is large; files no handle holds are decoded
// again if they come back.
void OfflineMixer::DropUnused() {
    // A clip survives only while some handle's clip points at it.
    for (auto it = clips_.begin(); it != clips_.end();) {
        bool held = false;
        for (const auto& [id, h] : handles_) held = held || h.clip == it->second.get();
        it = held ? std::next(it) : clips_.erase(it);
    }
}

// Counts voices of ordinary handles only; the streamed piece plays on musicVoice_ and takes no
// channel here.
int OfflineMixer::BusyVoices() const {
    int n = 0;
    for (const auto& [id, h] : handles_) {
        for (const Voice& v : h.voices) n += v.active;
    }
    return n;
}

void OfflineMixer::Play(int handle, Handle& h, bool loop) {
    if (!h.clip || h.clip->Frames() == 0) return;
    if (h.streamed) {
        // One streamed piece at a time: a new one replaces what sounds.
        music_ = handle;
        musicVoice_ = Voice{true, loop, 0, now_};
        return;
    }
    // A voice that is free, or else the one that started first.
    size_t pick = 0;
    // If voice 0 is busy but a later one is free, the loop stops there; with all busy, pick ends
    // on the smallest started frame.
    for (size_t i = 0; i < h.voices.size(); ++i) {
        if (!h.voices[i].active) {
            pick = i;
            break;
        }
        if (h.voices[i].started < h.voices[pick].started) pick = i;
    }
    // Reusing a busy voice adds no channel, so only taking a free voice is limited by kChannels.
    if (!h.voices[pick].active && BusyVoices() >= kChannels) return;
    h.voices[pick] = Voice{true, loop, 0, now_};
}

void OfflineMixer::Halt(int handle, Handle& h) {
    if (h.streamed) {
        if (music_ == handle) music_ = -1;
        return;
    }
    for (Voice& v : h.voices) v.active = false;
}

void OfflineMixer::Apply(const plat::SoundEvent& e) {
    using K = plat::SoundEventKind;
    if (e.kind == K::Load) {
        Handle& h = handles_[e.handle];
        // Reloading the handle that holds the music silences the music.
        if (music_ == e.handle) music_ = -1;
        h = Handle{};
        h.clip = ClipFor(e.path);
        h.volume = e.volume;
        // At least one voice, so Play always has a slot to pick.
        h.bufferNum = std::max(1, e.bufferNum);
        h.streamed = e.streamed;
        h.voices.assign(static_cast<size_t>(h.bufferNum), Voice{});
        DropUnused();
        return;
    }
    // Events for handles never loaded are ignored.
    auto found = handles_.find(e.handle);
    if (found == handles_.end()) return;
    Handle& h = found->second;
    switch (e.kind) {
        case K::Play:
            // A streamed piece takes the volume it has when it starts.
            h.volume = e.volume;
            Play(e.handle, h, e.loop);
            break;
        case K::Stop:
            Halt(e.handle, h);
            break;
        case K::Volume:
            h.volume = e.volume;
            break;
        case K::Free:
            Halt(e.handle, h);
            handles_.erase(found);
            DropUnused();
            break;
        case K::Load:
            break;
    }
}

// Samples are interleaved, two floats per frame; a looping voice wraps to frame 0.
void OfflineMixer::MixVoice(const Handle& h, Voice& v, float gain, float* out, int count) {
    const std::vector<float>& s = h.clip->samples;
    const size_t frames = h.clip->Frames();
    for (int i = 0; i < count && v.active; ++i) {
        if (v.position >= frames) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            v.position = 0;
        }
        out[2 * i] += gain * s[2 * v.position];
        out[2 * i + 1] += gain * s[2 * v.position + 1];
        ++v.position;
    }
    // A one-shot that ends exactly at the buffer's end is freed now, so it does not hold a channel
    // until the next Mix.
    if (v.active && !v.loop && v.position >= frames) v.active = false;
}

void OfflineMixer::Mix(float* out, int count) {
    std::fill(out, out + 2 * static_cast<size_t>(count), 0.0f);
    for (auto& [id, h] : handles_) {
        if (!h.clip || h.streamed) continue;
        for (Voice& v : h.voices) {
            if (v.active) MixVoice(h, v, Gain(h.volume), out, count);
        }
    }
    if (music_ >= 0) {
        auto found = handles_.find(music_);
        if (found != handles_.end() && found->second.clip) {
            MixVoice(found->second, musicVoice_, Gain(found->second.volume), out, count);
            // A finished one-shot piece clears music_, so nothing streams until the next Play.
            if (!musicVoice_.active) music_ = -1;
        } else {
            music_ = -1;
        }
    }
    for (size_t i = 0; i < 2 * static_cast<size_t>(count); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // now_ counts frames, so each voice's started value is the frame it began on.
    now_ += count;
}

}  // namespace vm::video
