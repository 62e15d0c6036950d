// The rollback check behind --sync-test N: after every frame the world goes
// back N frames and runs them again with the same input; the state must come
// out as it did the first time. The run itself goes on from the first run's
// state, so its trace, files and pictures are those of a plain run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/world.h"
#include "input/input.h"

namespace vm {

constexpr int kMaxSyncTestDepth = 8;

class SyncTest {
   public:
    // depth 1..8. `step` runs one frame of the game with the given input.
    SyncTest(int depth, std::function<void(const FrameInput&)> step);

    // Around each frame's step: the state it starts from and its input, then
    // the check. Returns false on a mismatch, with the frame in FailedFrame().
    void BeforeStep(const FrameInput& input);
    bool AfterStep();

    int Depth() const { return depth_; }
    int FailedFrame() const { return failedFrame_; }

   private:
    struct Slot {
        WorldSnapshot before;         // the world as the frame started
        bool changedBetween = false;  // not as the frame before left it
        FrameInput input{};
    };
    Slot& SlotOf(int frame) { return ring_[static_cast<size_t>(frame) % ring_.size()]; }

    int depth_;
    std::function<void(const FrameInput&)> step_;
    std::vector<Slot> ring_;
    WorldSnapshot after_;  // the first run's state after the current frame
    WorldSnapshot rerun_;  // the same frame's state after the re-run
    int frame_ = 0;        // frames begun, from 1
    int failedFrame_ = 0;
};

}  // namespace vm
