#include "video/video_recorder.h"

#include "platform/headless.h"
#include "platform/platform.h"

namespace vm::video {

VideoRecorder::VideoRecorder(FrameHooks& inner, VideoExport& out, ExportProgress* progress)
    : inner_(inner), out_(out), progress_(progress) {
    plat::SetSoundListener(this);
}

VideoRecorder::~VideoRecorder() {
    plat::SetSoundListener(nullptr);
}

void VideoRecorder::OnSound(const plat::SoundEvent& event) {
    events_.push_back(event);
}

void VideoRecorder::BeforeInput(int frame) {
    inner_.BeforeInput(frame);
    // Every frame is drawn, from black, as a screenshot's frame is.
    plat::headless::SetDrawingEnabled(true);
    plat::ClearDrawScreen();
}

void VideoRecorder::AfterStep(int frame) {
    FrameJob& job = out_.Acquire();
    plat::headless::ReadPicture(job.pixels);
    job.events.swap(events_);
    events_.clear();
    out_.Submit();
    captured_ += 1;
    // The harness's own screenshots and trace; it may switch drawing off.
    inner_.AfterStep(frame);
    if (progress_) progress_->Update(out_.FramesEncoded(), out_.BytesWritten());
}

bool VideoRecorder::Done(int frame) {
    if (progress_ && progress_->CancelRequested()) cancelled_ = true;
    return inner_.Done(frame) || cancelled_ || out_.Failed();
}

}  // namespace vm::video
