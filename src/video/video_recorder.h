// Frame hooks that turn a run into a video: every frame is drawn, and its
// picture (what --shot writes for that frame) and the sound it made go to
// the export. The game itself runs exactly as without them.
#pragma once

#include <vector>

#include "core/frame_hooks.h"
#include "platform/sound_events.h"
#include "video/progress.h"
#include "video/video_export.h"

namespace vm::video {

class VideoRecorder : public FrameHooks, public plat::SoundListener {
   public:
    // `progress` may be null (no bar, no cancelling from the keyboard).
    VideoRecorder(FrameHooks& inner, VideoExport& out, ExportProgress* progress);
    ~VideoRecorder() override;

    void BeforeInput(int frame) override;
    void AfterStep(int frame) override;
    bool Done(int frame) override;
    void OnSound(const plat::SoundEvent& event) override;

    // Stops the run at the end of this frame (the list's cancel button).
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    int FramesCaptured() const { return captured_; }

   private:
    FrameHooks& inner_;
    VideoExport& out_;
    ExportProgress* progress_;
    std::vector<plat::SoundEvent> events_;  // since the last picture
    bool cancelled_ = false;
    int captured_ = 0;
};

}  // namespace vm::video
