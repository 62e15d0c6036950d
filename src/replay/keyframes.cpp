/*
 * Keeps compressed copies of the live world at evenly spaced replay frames, sorted by frame, and
 * puts one back on request. Capture saves the world into the shared scratch snapshot, packs it at
 * zstd's fastest level and inserts it, or replaces the key already at that frame; KeepWithinBudget
 * then widens the spacing while the projected total is too large. Wants tells the caller which
 * frames to capture, and AtOrBefore with Restore brings back the nearest earlier one. One
 * compression and one decompression context are made at construction, reused by every call and
 * freed at destruction.
 */
#include "replay/keyframes.h"

#include <zstd.h>

#include <algorithm>

namespace vm::replay {

namespace {

// The fastest level: a world packs to a small part of its size even so, and
// keeping one costs well under a frame.
constexpr int kPackLevel = 1;

}  // namespace

KeyframeStore::KeyframeStore()
    : compressor_(ZSTD_createCCtx()), decompressor_(ZSTD_createDCtx()) {}

KeyframeStore::~KeyframeStore() {
    ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(compressor_));
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(decompressor_));
}

// The spacing goes back to its starting value, but the planned length set by Plan is kept.
void KeyframeStore::Clear() {
    keys_.clear();
    interval_ = kKeyframeInterval;
}

void KeyframeStore::KeepWithinBudget() {
    while (interval_ < kMaxKeyframeInterval && !keys_.empty()) {
        const size_t average = PackedBytes() / keys_.size();
        // Projects how many keys the whole replay needs at the current spacing, e.g. 36000 frames
        // at 300 gives 121; at 600 KiB each that is about 71 MiB, over 64 MiB, so the spacing
        // becomes 600 and 61 keys (about 36 MiB) fit. The loop stops at kMaxKeyframeInterval even
        // when still over budget.
        const size_t planned = static_cast<size_t>(std::max(plannedFrames_, LastFrame())) / interval_ + 1;
        if (average * planned <= kKeyframeBudget) return;
        interval_ *= 2;
        // The first stays: it is the earliest frame playback can go back to.
        const int first = keys_.front().frame;
        // Drops each key not on the new spacing: at 600, frames 300, 900 and so on go.
        std::erase_if(keys_, [&](const Keyframe& k) { return k.frame != first && k.frame % interval_ != 0; });
    }
}

bool KeyframeStore::Wants(int frame) const {
    // A binary search over the sorted keys rules out frames already kept.
    if (frame < 0 || frame % interval_ != 0) return false;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), frame,
                                     [](const Keyframe& k, int f) { return k.frame < f; });
    return at == keys_.end() || at->frame != frame;
}

void KeyframeStore::Capture(int frame, const PlaybackMark& playback, const MusicMark& music,
                            std::vector<int> soundsStarted) {
    SaveWorld(scratch_);
    Keyframe key;
    key.frame = frame;
    key.rawSize = scratch_.Size();
    key.playback = playback;
    key.music = music;
    key.soundsStarted = std::move(soundsStarted);
    // compressBound is the worst-case packed size, so compression cannot run out of room; on an
    // error nothing is kept and the store is unchanged.
    key.packed.resize(ZSTD_compressBound(scratch_.Size()));
    const size_t n = ZSTD_compressCCtx(static_cast<ZSTD_CCtx*>(compressor_), key.packed.data(), key.packed.size(),
                                       scratch_.Data(), scratch_.Size(), kPackLevel);
    if (ZSTD_isError(n)) return;
    key.packed.resize(n);
    // Gives back the worst-case slack, since a kept key lives for the whole replay.
    key.packed.shrink_to_fit();
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), frame,
                                     [](const Keyframe& k, int f) { return k.frame < f; });
    // A second capture of the same frame replaces the first, so there is one key per frame and the
    // order holds.
    if (at != keys_.end() && at->frame == frame) {
        *at = std::move(key);
    } else {
        keys_.insert(at, std::move(key));
    }
    KeepWithinBudget();
}

const Keyframe* KeyframeStore::AtOrBefore(int frame) const {
    // upper_bound finds the first key after `frame`; the one before it is the answer, and there is
    // none when `frame` precedes every key.
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), frame,
                                        [](int f, const Keyframe& k) { return f < k.frame; });
    if (after == keys_.begin()) return nullptr;
    return &*(after - 1);
}

int KeyframeStore::LastFrame() const {
    return keys_.empty() ? -1 : keys_.back().frame;
}

bool KeyframeStore::Restore(const Keyframe& key) {
    unsigned char* room = scratch_.Reserve(key.rawSize);
    const size_t n = ZSTD_decompressDCtx(static_cast<ZSTD_DCtx*>(decompressor_), room, key.rawSize,
                                         key.packed.data(), key.packed.size());
    // A size other than the recorded one counts as damage, like a decompression error.
    if (ZSTD_isError(n) || n != key.rawSize) return false;
    scratch_.SetSize(n);
    return RestoreWorld(scratch_);
}

size_t KeyframeStore::PackedBytes() const {
    size_t n = 0;
    for (const Keyframe& k : keys_) n += k.packed.size();
    return n;
}

size_t KeyframeStore::RawBytes() const {
    size_t n = 0;
    for (const Keyframe& k : keys_) n += k.rawSize;
    return n;
}

}  // namespace vm::replay
