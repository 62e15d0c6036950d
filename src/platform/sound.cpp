// The sound handle table, shared by both backends, and the virtual sound
// device that stands in when there is no audio output: the headless build,
// or a machine whose audio device cannot be opened.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sound_events.h"

namespace plat {
namespace detail {
namespace {

// Caps the handle table: once 4096 slots are all loaded, LoadSoundMem returns -1 until one is
// deleted.
constexpr int kMaxSounds = 4096;

// The limit is strict: an OGG lasting exactly 10000 ms is not streamed, but one of 10001 ms is.
constexpr int kStreamAboveMs = 10000;

// A handle is an index into this vector. A deleted slot stays in place with loaded false, so it
// can be reused. Only ResetSounds shrinks the table.
std::vector<SoundSlot> g_sounds;
SoundListener* g_listener = nullptr;

// Copies the slot's current volume, voice count and streamed flag into the event. Only Load events
// carry the path, so every other kind reaches the listener with an empty path.
void Tell(SoundEventKind kind, int handle, const SoundSlot& s, bool loop = false) {
    if (!g_listener) return;
    SoundEvent e;
    e.kind = kind;
    e.handle = handle;
    e.loop = loop;
    e.volume = s.volume;
    e.bufferNum = s.bufferNum;
    e.streamed = s.streamed;
    if (kind == SoundEventKind::Load) e.path = s.path;
    g_listener->OnSound(e);
}

// Returns null for out-of-range or freed handles. Every public call below goes through this, so a
// stale handle makes them return -1 or 0 without touching the backend.
SoundSlot* SlotFor(int handle) {
    if (handle < 0 || handle >= static_cast<int>(g_sounds.size())) return nullptr;
    SoundSlot& s = g_sounds[handle];
    return s.loaded ? &s : nullptr;
}

// Assembles the value byte by byte, so the result does not depend on the host's byte order.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads the RIFF chunks up to "data": the length is its size over the byte rate.
int WavLengthMs(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    // The file size is kept so that a data chunk claiming more bytes than the file holds can be
    // clamped below.
    const long fileSize = std::ftell(f);
    // Offset 12 skips the RIFF header (tag, size, "WAVE") that ProbeSoundFormat has already
    // checked.
    std::fseek(f, 12, SEEK_SET);
    uint32_t byteRate = 0;
    long dataSize = -1;
    unsigned char head[8];
    while (std::fread(head, 1, 8, f) == 8) {
        const uint32_t size = Le32(head + 4);
        const long body = std::ftell(f);
        // The byte rate sits at offset 8 of the fmt body. A fmt chunk shorter than 16 bytes is
        // skipped like any other chunk, which leaves byteRate at 0.
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (std::fread(fmt, 1, 16, f) != 16) break;
            byteRate = Le32(fmt + 8);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A size past the end of the file (a stream that was cut off) counts what is there.
            dataSize = std::min<long>(static_cast<long>(size), fileSize - body);
            break;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one extra byte. A "fmt "
        // chunk that comes after "data" is never reached, and the result is -1.
        if (std::fseek(f, body + static_cast<long>(size) + (size & 1), SEEK_SET) != 0) break;
    }
    std::fclose(f);
    if (byteRate == 0 || dataSize < 0) return -1;
    // Rounds up to whole milliseconds, using 64-bit arithmetic so that dataSize * 1000 cannot
    // overflow. For example, 1000 bytes at 3000 bytes/s gives (1000000 + 2999) / 3000 = 334.
    return static_cast<int>((static_cast<long long>(dataSize) * 1000 + byteRate - 1) / byteRate);
}

int OggLengthMs(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return -1;
    // Index -1 asks for the whole stream's length. A negative result is an error and becomes -1;
    // otherwise the value is rounded up to whole milliseconds.
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (seconds < 0) return -1;
    return static_cast<int>(std::ceil(seconds * 1000.0));
}

}  // namespace

bool StreamedSound(const std::string& path, int lengthMs) {
    // Only OGG files are ever streamed; a WAV of any length is not.
    return lengthMs > kStreamAboveMs && ProbeSoundFormat(path) == SoundFormat::Ogg;
}

SoundFormat ProbeSoundFormat(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return SoundFormat::Unknown;
    // The buffer is zero-filled, so a short read compares against zeros. The n checks reject files
    // shorter than each signature.
    unsigned char magic[12] = {};
    const size_t n = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (n >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        return SoundFormat::Wav;
    }
    if (n >= 4 && std::memcmp(magic, "OggS", 4) == 0) return SoundFormat::Ogg;
    return SoundFormat::Unknown;
}

int ProbeSoundLengthMs(const std::string& path) {
    switch (ProbeSoundFormat(path)) {
        case SoundFormat::Wav:
            return WavLengthMs(path);
        case SoundFormat::Ogg:
            return OggLengthMs(path);
        default:
            return -1;
    }
}

// ------------------------------------------------------ virtual device -----

bool VirtualSoundDevice::Load(SoundSlot& slot, const std::string& path) {
    // The virtual device decodes nothing. It records only the length, which is all VoicePlaying
    // needs; -1 marks failure.
    slot.lengthMs = ProbeSoundLengthMs(path);
    return slot.lengthMs >= 0;
}

void VirtualSoundDevice::Free(SoundSlot& slot) {
    slot.voices = {};
}

bool VirtualSoundDevice::VoicePlaying(const SoundSlot& slot, const VirtualVoice& v) const {
    // A looping voice plays until stopped. Otherwise it plays for lengthMs after its start: with
    // length 500 and start 1000, it is playing at clock 1400 but not at 1500. Sounds of zero or
    // unknown length never count as playing.
    if (!v.active || slot.lengthMs <= 0) return false;
    return v.loop || clock_() - v.startMs < slot.lengthMs;
}

void VirtualSoundDevice::Play(SoundSlot& slot, bool loop) {
    // A free voice if there is one, otherwise the one that started first.
    int pick = 0;
    // Only the first bufferNum voices are candidates. The first idle one is chosen; if all are
    // busy, the earliest startMs wins, e.g. starts of 100 and 50 pick voice 1.
    for (int i = 0; i < slot.bufferNum; ++i) {
        if (!VoicePlaying(slot, slot.voices[i])) {
            pick = i;
            break;
        }
        if (slot.voices[i].startMs < slot.voices[pick].startMs) pick = i;
    }
    // Restarts the chosen voice at the current clock, cutting off whatever it was playing.
    slot.voices[pick] = VirtualVoice{true, loop, clock_()};
}

void VirtualSoundDevice::Stop(SoundSlot& slot) {
    // Clears every voice in the array, including any beyond bufferNum.
    for (VirtualVoice& v : slot.voices) v.active = false;
}

bool VirtualSoundDevice::Playing(SoundSlot& slot) {
    for (int i = 0; i < slot.bufferNum; ++i) {
        if (VoicePlaying(slot, slot.voices[i])) return true;
    }
    return false;
}

void ResetSounds() {
    // Loaded slots are freed through the current backend when there is one. The table is then
    // emptied, so the next load gets handle 0.
    BackendImpl* b = Current();
    for (SoundSlot& s : g_sounds) {
        if (s.loaded && b) b->Sound().Free(s);
    }
    g_sounds.clear();
}

}  // namespace detail

using detail::SlotFor;
using detail::Tell;

void SetSoundListener(SoundListener* listener) {
    detail::g_listener = listener;
    // Replays a Load event for every live handle, so a listener attached late still learns about
    // every sound it may later hear played.
    for (size_t i = 0; i < detail::g_sounds.size(); ++i) {
        if (detail::g_sounds[i].loaded) Tell(SoundEventKind::Load, static_cast<int>(i), detail::g_sounds[i]);
    }
}

int LoadSoundMem(const char* path, int bufferNum, int /*unionHandle*/) {
    detail::BackendImpl* b = detail::Current();
    if (!b) return -1;
    const std::string real = ResolvePath(path);
    // A pipe or device in place of a sound would stall the decoder's open.
    if (!IsRegularFile(real)) return -1;
    int handle = -1;
    // Reuses the lowest freed slot before growing the table.
    for (size_t i = 0; i < detail::g_sounds.size(); ++i) {
        if (!detail::g_sounds[i].loaded) {
            handle = static_cast<int>(i);
            break;
        }
    }
    if (handle < 0) {
        if (static_cast<int>(detail::g_sounds.size()) >= detail::kMaxSounds) return -1;
        detail::g_sounds.emplace_back();
        handle = static_cast<int>(detail::g_sounds.size()) - 1;
    }
    detail::SoundSlot& s = detail::g_sounds[handle];
    s = detail::SoundSlot{};
    // Clamps the voice count to [1, kMaxVoices]; for example, 0 becomes 1.
    s.bufferNum = std::clamp(bufferNum, 1, detail::kMaxVoices);
    // On failure the slot is reset, so it stays free and is reused by the next load.
    if (!b->Sound().Load(s, real)) {
        s = detail::SoundSlot{};
        return -1;
    }
    s.loaded = true;
    s.path = real;
    // Must come after Load, because StreamedSound reads the lengthMs that Load filled in.
    s.streamed = detail::StreamedSound(real, s.lengthMs);
    b->Sound().ApplyVolume(s);
    Tell(SoundEventKind::Load, handle, s);
    return handle;
}

int PlaySoundMem(int handle, int playType, int /*topPositionFlag*/) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    // While outputs are muted, a play is neither counted, performed nor told, yet the call still
    // reports success.
    if (OutputsMuted()) return 0;
    // Read back by headless::SoundPlayCount.
    ++s->playCount;
    detail::Current()->Sound().Play(*s, playType == DX_PLAYTYPE_LOOP);
    Tell(SoundEventKind::Play, handle, *s, playType == DX_PLAYTYPE_LOOP);
    return 0;
}

int StopSoundMem(int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    if (OutputsMuted()) return 0;
    detail::Current()->Sound().Stop(*s);
    Tell(SoundEventKind::Stop, handle, *s);
    return 0;
}

int CheckSoundMem(int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    // Returns 1 if playing, 0 if not, and -1 for an invalid handle.
    return detail::Current()->Sound().Playing(*s) ? 1 : 0;
}

int GetSoundLengthMs(int handle) {
    const detail::SoundSlot* s = SlotFor(handle);
    return s ? s->lengthMs : -1;
}

int ChangeVolumeSoundMem(int volume, int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    // Clamps to 0..255; for example, 300 becomes 255.
    s->volume = std::clamp(volume, 0, 255);
    detail::Current()->Sound().ApplyVolume(*s);
    Tell(SoundEventKind::Volume, handle, *s);
    return 0;
}

int DeleteSoundMem(int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    detail::Current()->Sound().Free(*s);
    // Told before the reset, so the Free event still carries the slot's voice count and volume.
    Tell(SoundEventKind::Free, handle, *s);
    *s = detail::SoundSlot{};
    return 0;
}

int SetLoopPosSoundMem(int loopTimeMs, int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    // Loops always start again from the beginning; 0 is the only position the game sets.
    s->loopPosMs = std::max(0, loopTimeMs);
    return 0;
}

int SetSoundCurrentTime(int ms, int handle) {
    detail::SoundSlot* s = SlotFor(handle);
    if (!s) return -1;
    if (OutputsMuted()) return 0;
    detail::Current()->Sound().Seek(*s, std::max(0, ms));
    return 0;
}

namespace headless {

int SoundPlayCount(int handle) {
    const detail::SoundSlot* s = SlotFor(handle);
    return s ? s->playCount : 0;
}

int SoundVolume(int handle) {
    const detail::SoundSlot* s = SlotFor(handle);
    return s ? s->volume : 0;
}

bool SoundLoaded(int handle) {
    return SlotFor(handle) != nullptr;
}

int LoadedSoundCount() {
    int n = 0;
    // Each loaded flag adds 1 to the count.
    for (const detail::SoundSlot& s : detail::g_sounds) n += s.loaded;
    return n;
}

}  // namespace headless
}  // namespace plat
