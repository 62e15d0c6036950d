// Sound files decoded whole into memory, for mixing without a device: WAV
// through SDL's loader, OGG through libvorbisfile, both converted by SDL's
// audio stream to stereo floats at the rate asked for.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "platform/internal.h"
#include "platform/sound_events.h"

namespace plat {
namespace {

// Feeds the whole buffer into an SDL audio stream, flushes it, then drains every converted byte.
// Returns false if creating, putting, flushing or getting fails; in that case `out` holds whatever
// had already been drained.
bool Convert(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes, int outRate,
             std::vector<float>& out) {
    out.clear();
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, 2, outRate);
    if (!stream) return false;
    bool ok = SDL_AudioStreamPut(stream, data, bytes) == 0 && SDL_AudioStreamFlush(stream) == 0;
    while (ok) {
        const int ready = SDL_AudioStreamAvailable(stream);
        if (ready <= 0) break;
        const size_t at = out.size();
        // Grows the vector by what the stream says is ready, then trims it to what
        // SDL_AudioStreamGet actually returned.
        out.resize(at + static_cast<size_t>(ready) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, out.data() + at, ready);
        if (got < 0) ok = false;
        else out.resize(at + static_cast<size_t>(got) / sizeof(float));
    }
    SDL_FreeAudioStream(stream);
    // Drops a dangling float so the output holds only whole left/right pairs.
    if (out.size() % 2) out.pop_back();
    return ok;
}

bool DecodeWav(const std::string& path, int rate, std::vector<float>& out) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // SDL allocates the sample buffer, which must be released with SDL_FreeWAV once conversion is
    // done.
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) return false;
    const bool ok = Convert(spec.format, spec.channels, spec.freq, data, static_cast<int>(bytes), rate, out);
    SDL_FreeWAV(data);
    return ok;
}

bool DecodeOgg(const std::string& path, int rate, std::vector<float>& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    // Only 1 to 8 channels are accepted; anything else fails before decoding starts.
    bool ok = info && info->channels >= 1 && info->channels <= 8;
    std::vector<float> interleaved;
    const int channels = ok ? info->channels : 0;
    while (ok) {
        float** pcm = nullptr;
        int section = 0;
        // Returns up to 4096 frames per call as one array per channel; 0 means end of stream.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            // A damaged page: what follows may still decode.
            if (n == OV_HOLE) continue;
            ok = false;
            break;
        }
        const size_t at = interleaved.size();
        interleaved.resize(at + static_cast<size_t>(n) * channels);
        for (long i = 0; i < n; ++i) {
            // Interleaves the per-channel arrays frame by frame, ready for Convert.
            for (int c = 0; c < channels; ++c) interleaved[at + static_cast<size_t>(i) * channels + c] = pcm[c][i];
        }
    }
    // The rate is read before ov_clear, because `info` belongs to `vf`.
    const long inRate = ok ? info->rate : 0;
    ov_clear(&vf);
    // A stream that decodes to nothing succeeds with an empty `out`; a failed decode returns
    // false.
    if (!ok || interleaved.empty()) return ok && (out.clear(), true);
    return Convert(AUDIO_F32SYS, channels, static_cast<int>(inRate), interleaved.data(),
                   static_cast<int>(interleaved.size() * sizeof(float)), rate, out);
}

}  // namespace

bool DecodeSoundFile(const std::string& path, int rate, std::vector<float>& samples) {
    switch (detail::ProbeSoundFormat(path)) {
        case detail::SoundFormat::Wav:
            return DecodeWav(path, rate, samples);
        case detail::SoundFormat::Ogg:
            return DecodeOgg(path, rate, samples);
        default:
            return false;
    }
}

}  // namespace plat
