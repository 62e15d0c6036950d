#include "app/sync_test.h"

#include <algorithm>

namespace vm {

SyncTest::SyncTest(int depth, std::function<void(const FrameInput&)> step)
    : depth_(std::clamp(depth, 1, kMaxSyncTestDepth)), step_(std::move(step)), ring_(kMaxSyncTestDepth + 1) {}

void SyncTest::BeforeStep(const FrameInput& input) {
    ++frame_;
    Slot& slot = SlotOf(frame_);
    SaveWorld(slot.before);
    slot.beforeHash = WorldChecksum(slot.before);
    slot.input = input;
}

bool SyncTest::AfterStep() {
    SaveWorld(after_);
    const uint64_t expected = WorldChecksum(after_);
    SlotOf(frame_).afterHash = expected;
    // The first frame loads the pictures and sounds: it is never run again.
    const int back = std::min(depth_, frame_ - 1);
    if (back <= 0) return true;
    const int first = frame_ - back + 1;
    {
        ResimulationScope quiet;
        RestoreWorld(SlotOf(first).before);
        for (int f = first; f <= frame_; ++f) {
            const Slot& slot = SlotOf(f);
            // Something outside the game's step changed the world between
            // two frames (a replay putting its start in place, the harness
            // taking back the exit): start the frame from what it really was.
            if (f > first && slot.beforeHash != SlotOf(f - 1).afterHash) RestoreWorld(slot.before);
            step_(slot.input);
        }
    }
    const bool same = WorldChecksum() == expected;
    // Whatever the re-run did, the game goes on from the first run's state.
    RestoreWorld(after_);
    if (!same && failedFrame_ == 0) failedFrame_ = frame_;
    return same;
}

}  // namespace vm
