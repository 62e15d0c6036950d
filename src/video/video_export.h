// A video being written: the game's frames and sound events go in on the
// main thread; a second thread mixes, encodes and writes them into a
// temporary file beside the target, which becomes the target only when
// everything was written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_events.h"
#include "video/encoders.h"

namespace vm::video {

struct VideoSettings {
    std::string target;
    int scale = 2;
    Quality quality = Quality::Normal;
    bool force = false;  // replace an existing target
};

// One game frame: its picture (0xRRGGBB, 640 × 480) and the sound events it made.
struct FrameJob {
    std::vector<uint32_t> pixels;
    std::vector<plat::SoundEvent> events;
};

class VideoExport {
   public:
    VideoExport();
    ~VideoExport();  // an export not finished is aborted
    VideoExport(const VideoExport&) = delete;
    VideoExport& operator=(const VideoExport&) = delete;

    // Checks the target (an existing file is kept unless settings.force),
    // makes the temporary file beside it and starts the encoders and their
    // thread. False with a message naming the file.
    bool Open(const VideoSettings& settings, std::string& error);

    // Main thread: the next frame to fill (waits while the encoder is
    // behind), then hands it over.
    FrameJob& Acquire();
    void Submit();

    // Frames encoded so far, and bytes written.
    int FramesEncoded() const { return encoded_.load(); }
    int64_t BytesWritten() const { return bytes_.load(); }
    // True once the encoding failed (a full disk, …): the run can stop.
    bool Failed() const { return failed_.load(); }

    // Encodes what is left, completes the file and gives it the target's
    // name. False with a message; the temporary file is gone either way.
    bool Finish(std::string& error);
    // Stops and removes the temporary file.
    void Abort();

    const std::string& TemporaryPath() const { return tempPath_; }

   private:
    void Run();
    bool EncodeJob(FrameJob& job);
    bool WritePackets(bool all);
    void Stop();

    VideoSettings settings_;
    std::string tempPath_;
    int64_t frames_ = 0;  // frames encoded (encoder thread)

    struct Pipeline;
    std::unique_ptr<Pipeline> p_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<FrameJob>> jobs_;
    std::deque<FrameJob*> free_, full_;
    FrameJob* filling_ = nullptr;
    bool closing_ = false;
    bool aborting_ = false;
    std::thread thread_;
    std::atomic<int> encoded_{0};
    std::atomic<int64_t> bytes_{0};
    std::atomic<bool> failed_{false};
    std::string failure_;  // set by the encoder thread before failed_
};

}  // namespace vm::video
