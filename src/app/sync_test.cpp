#include "app/sync_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/sound.h"

namespace vm {

namespace {

// For the developer chasing a mismatch: where the re-run's world first
// parts from the first run's.
void ReportDifference(const WorldSnapshot& expected, const WorldSnapshot& now) {
    const size_t n = std::min(now.Size(), expected.Size());
    std::fprintf(stderr, "sync test: saved worlds of %zu and %zu bytes differ at bytes", expected.Size(),
                 now.Size());
    int shown = 0;
    for (size_t at = 0; at < n && shown < 12; ++at) {
        if (now.Data()[at] == expected.Data()[at]) continue;
        std::fprintf(stderr, " %zu", at);
        ++shown;
        while (at + 1 < n && now.Data()[at + 1] != expected.Data()[at + 1]) ++at;
    }
    std::fprintf(stderr, "\n");
}

}  // namespace

SyncTest::SyncTest(int depth, std::function<void(const FrameInput&)> step)
    : depth_(std::clamp(depth, 1, kMaxSyncTestDepth)), step_(std::move(step)), ring_(kMaxSyncTestDepth + 1) {}

void SyncTest::BeforeStep(const FrameInput& input) {
    ++frame_;
    Slot& slot = SlotOf(frame_);
    SaveWorld(slot.before);
    // Did anything outside the game's step change the world since the last
    // frame ended (a replay putting its start in place, the harness taking
    // back the exit)?
    slot.changedBetween = frame_ > 1 && (slot.before.Size() != after_.Size() ||
                                         std::memcmp(slot.before.Data(), after_.Data(), after_.Size()) != 0);
    slot.input = input;
}

bool SyncTest::AfterStep() {
    SaveWorld(after_);
    // The first frame loads the pictures and sounds: it is never run again.
    const int back = std::min(depth_, frame_ - 1);
    if (back <= 0) return true;
    const int first = frame_ - back + 1;
    // The frame's list of sounds started stays the first run's: by the
    // re-run, those sounds are playing.
    const SoundTable sounds = g_sound;
    {
        ResimulationScope quiet;
        RestoreWorld(SlotOf(first).before);
        for (int f = first; f <= frame_; ++f) {
            const Slot& slot = SlotOf(f);
            // Changed from outside before this frame: start it from what it really was.
            if (f > first && slot.changedBetween) RestoreWorld(slot.before);
            step_(slot.input);
        }
    }
    // The same bytes, so the same checksum; comparing the bytes costs less
    // than hashing both.
    SaveWorld(rerun_);
    const bool same = rerun_.Size() == after_.Size() && std::memcmp(rerun_.Data(), after_.Data(), after_.Size()) == 0;
    if (!same && std::getenv("VALTMIRE_SYNC_DEBUG") != nullptr) ReportDifference(after_, rerun_);
    // Whatever the re-run did, the game goes on from the first run's state.
    RestoreWorld(after_);
    g_sound = sounds;
    if (!same && failedFrame_ == 0) failedFrame_ = frame_;
    return same;
}

}  // namespace vm
