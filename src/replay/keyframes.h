// Kept worlds of a replay being watched: one every kKeyframeInterval replay
// frames, compressed, each with the playback's place and the music of its
// frame, so that any frame is reached by putting back the nearest kept world
// before it and running the frames after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/music_mark.h"
#include "core/world.h"
#include "replay/session.h"

namespace vm::replay {

// Five seconds of play between kept worlds, at first.
constexpr int kKeyframeInterval = 300;
// What the kept worlds of one replay may take. A replay whose worlds pack
// so poorly that its whole length would not fit keeps half as many (every
// other one goes), as often as needed, up to kMaxKeyframeInterval apart.
constexpr size_t kKeyframeBudget = size_t{64} << 20;
constexpr int kMaxKeyframeInterval = 8 * kKeyframeInterval;

struct Keyframe {
    int frame = 0;  // replay frames done when it was kept
    std::vector<unsigned char> packed;  // the saved world, compressed
    size_t rawSize = 0;
    PlaybackMark playback;
    MusicMark music;
    std::vector<int> soundsStarted;  // by the frame's own step (the trace's "se")
};

class KeyframeStore {
   public:
    KeyframeStore();
    ~KeyframeStore();
    KeyframeStore(const KeyframeStore&) = delete;
    KeyframeStore& operator=(const KeyframeStore&) = delete;

    void Clear();
    // The replay's length in frames, for the budget: what its kept worlds
    // would take once it is played through.
    void Plan(int frames) { plannedFrames_ = frames; }
    // Frames between kept worlds now.
    int Interval() const { return interval_; }
    // True when frame `frame` is one to keep and is not kept yet.
    bool Wants(int frame) const;
    // Keeps the live world as that of replay frame `frame`.
    void Capture(int frame, const PlaybackMark& playback, const MusicMark& music,
                 std::vector<int> soundsStarted = {});
    // The kept world latest at or before `frame`; null when none is.
    const Keyframe* AtOrBefore(int frame) const;
    // The earliest and the latest frame kept; -1 when none.
    int FirstFrame() const { return keys_.empty() ? -1 : keys_.front().frame; }
    int LastFrame() const;
    // Puts a kept world back into the live world; false for damaged bytes.
    bool Restore(const Keyframe& key);

    size_t Count() const { return keys_.size(); }
    // Bytes the kept worlds take, and what they would take uncompressed.
    size_t PackedBytes() const;
    size_t RawBytes() const;

   private:
    void KeepWithinBudget();

    std::vector<Keyframe> keys_;  // by frame
    int plannedFrames_ = 0;
    int interval_ = kKeyframeInterval;
    WorldSnapshot scratch_;
    void* compressor_ = nullptr;
    void* decompressor_ = nullptr;
};

}  // namespace vm::replay
