/*
 * Runs the export as a producer and a consumer sharing four FrameJob buffers. The main thread
 * takes a free job with Acquire, fills it and hands it over with Submit. Run, on the second
 * thread, feeds the job's sound events to the mixer and encodes one frame of sound and picture. It
 * then writes the packets to the WebM writer in time order and returns the job to the free list.
 * Finish lets Run empty the queue before it flushes the encoders and names the file. Abort stops
 * Run at once and deletes the temporary file; both join the thread through Stop.
 */
#include "video/video_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "video/audio_mix.h"
#include "video/webm_writer.h"

namespace vm::video {
namespace {

// With all four jobs full or being filled, Acquire blocks the main thread until Run frees one.
constexpr int kJobs = 4;  // frames in flight between the two threads

std::string Reason(int err) {
    return err == ENOSPC ? "the disk is full" : std::strerror(err);
}

// Gives the finished file its name; without `replace`, an existing target
// (one that appeared while encoding, too) is kept.
bool Publish(const std::string& from, const std::string& to, bool replace, std::string& error) {
    if (replace) {
        // rename replaces an existing target in one step.
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    } else {
        // link fails with EEXIST when the target exists, so nothing is overwritten; the temporary
        // name is removed afterwards.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        // A file system without hard links: the check before the rename is the best there is.
        if ((errno == EPERM || errno == ENOTSUP) && !std::filesystem::exists(to) &&
            std::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        }
    }
    // Read at once, before other calls can change errno.
    const int err = errno;
    error = to + ": " + (err == EEXIST ? std::string("already exists; give --force to replace it") : Reason(err));
    return false;
}

}  // namespace

struct VideoExport::Pipeline {
    Vp9Encoder vp9;
    OpusEncoder opus;
    OfflineMixer mixer;
    WebmWriter writer;
    YuvPicture picture;
    // One game frame of interleaved stereo: 2 × 800 floats.
    std::vector<float> sound = std::vector<float>(2 * kSamplesPerFrame);
    std::vector<Packet> video, audio;  // encoded, waiting to be written in time order
    // Packets before these indices are written; WritePackets erases them at its end.
    size_t videoAt = 0, audioAt = 0;
    std::FILE* file = nullptr;
};

VideoExport::VideoExport() = default;

VideoExport::~VideoExport() {
    Abort();
}

bool VideoExport::Open(const VideoSettings& settings, std::string& error) {
    settings_ = settings;
    namespace fs = std::filesystem;
    const fs::path target(settings.target);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        error = settings.target + ": is a folder, not a file";
        return false;
    }
    if (fs::exists(status) && !settings.force) {
        error = settings.target + ": already exists; give --force to replace it";
        return false;
    }
    // Beside the target, so that the rename stays on one file system.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A hidden name such as .clip.webm.XXXXXX beside the target; mkstemp replaces the Xs and
    // creates the file exclusively.
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = settings.target + ": cannot write the video there: " + Reason(errno);
        return false;
    }
    tempPath_ = pattern;
    // mkstemp makes the file private; a video is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    p_ = std::make_unique<Pipeline>();
    p_->file = ::fdopen(fd, "wb");
    if (!p_->file) {
        ::close(fd);
        // Abort unlinks the temporary file that tempPath_ now names.
        Abort();
        error = settings.target + ": cannot write the video there";
        return false;
    }
    const int w = kGameWidth * settings.scale, h = kGameHeight * settings.scale;
    std::string why;
    if (!p_->vp9.Open(w, h, settings.quality, why) || !p_->opus.Open(settings.quality, why)) {
        std::fclose(p_->file);
        p_->file = nullptr;
        Abort();
        error = "cannot export the video: " + why;
        return false;
    }
    WebmTracks tracks;
    tracks.width = w;
    tracks.height = h;
    tracks.fps = kFps;
    tracks.audioRate = kAudioRate;
    tracks.opusHead = p_->opus.Head();
    // The pre-skip in nanoseconds: 480 samples give 480 × 10⁹ / 48000 = 10,000,000 ns.
    tracks.audioDelayNs = static_cast<int64_t>(p_->opus.PreSkip()) * 1000000000 / kAudioRate;
    std::FILE* file = p_->file;
    p_->file = nullptr;  // the writer owns it now
    if (!p_->writer.Start(file, tracks)) {
        Abort();
        error = settings.target + ": cannot write the video: " + Reason(errno);
        return false;
    }
    // Every job starts free; jobs_ owns them, and the deques hold only pointers.
    for (int k = 0; k < kJobs; ++k) {
        jobs_.push_back(std::make_unique<FrameJob>());
        free_.push_back(jobs_.back().get());
    }
    // Started last, once everything Run uses exists.
    thread_ = std::thread([this] { Run(); });
    return true;
}

FrameJob& VideoExport::Acquire() {
    std::unique_lock lock(mutex_);
    // Only events are cleared; pixels keep the previous buffer for the caller to overwrite.
    changed_.wait(lock, [&] { return !free_.empty(); });
    filling_ = free_.front();
    free_.pop_front();
    filling_->events.clear();
    return *filling_;
}

void VideoExport::Submit() {
    {
        std::lock_guard lock(mutex_);
        // A Submit with no Acquire before it does nothing.
        if (!filling_) return;
        full_.push_back(filling_);
        filling_ = nullptr;
    }
    changed_.notify_all();
}

bool VideoExport::WritePackets(bool all) {
    Pipeline& p = *p_;
    // In time order across the two tracks; a packet is written once the other
    // track has one at least as late, or at the end.
    while (true) {
        const bool haveVideo = p.videoAt < p.video.size(), haveAudio = p.audioAt < p.audio.size();
        if (!haveVideo && !haveAudio) break;
        if (!all && (!haveVideo || !haveAudio)) break;
        // Ties go to video. Example: video at 0, 16, 33 ms and audio at 0, 20 ms are written as
        // video 0, audio 0, video 16, audio 20. Video 33 then waits for the next audio packet
        // unless all is set.
        const bool takeVideo = haveVideo && (!haveAudio || p.video[p.videoAt].timeMs <= p.audio[p.audioAt].timeMs);
        bool ok;
        if (takeVideo) {
            const Packet& v = p.video[p.videoAt++];
            ok = p.writer.AddVideo(v.data.data(), v.data.size(), v.timeMs, v.key);
            bytes_ += static_cast<int64_t>(v.data.size());
        } else {
            const Packet& a = p.audio[p.audioAt++];
            ok = p.writer.AddAudio(a.data.data(), a.data.size(), a.timeMs);
            bytes_ += static_cast<int64_t>(a.data.size());
        }
        if (!ok) return false;
    }
    // Drop what was written.
    p.video.erase(p.video.begin(), p.video.begin() + static_cast<long>(p.videoAt));
    p.audio.erase(p.audio.begin(), p.audio.begin() + static_cast<long>(p.audioAt));
    p.videoAt = p.audioAt = 0;
    return true;
}

bool VideoExport::EncodeJob(FrameJob& job) {
    Pipeline& p = *p_;
    for (const plat::SoundEvent& e : job.events) p.mixer.Apply(e);
    p.mixer.Mix(p.sound.data(), kSamplesPerFrame);
    if (!p.opus.Add(p.sound.data(), kSamplesPerFrame, p.audio)) {
        failure_ = "the Opus encoder failed";
        return false;
    }
    // A frame of the wrong size is encoded as black, so the pictures stay in step with the sound.
    if (job.pixels.size() != static_cast<size_t>(kGameWidth) * kGameHeight) job.pixels.assign(kGameWidth * kGameHeight, 0);
    ScaleToYuv(job.pixels.data(), settings_.scale, p.picture);
    // frames_ is the picture's index and so its timestamp; it advances only after a successful
    // encode.
    if (!p.vp9.Encode(p.picture, frames_, p.video)) {
        failure_ = "the VP9 encoder failed";
        return false;
    }
    frames_ += 1;
    if (!WritePackets(false)) {
        failure_ = settings_.target + ": cannot write the video: " + Reason(errno);
        return false;
    }
    return true;
}

void VideoExport::Run() {
    while (true) {
        FrameJob* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !full_.empty() || closing_ || aborting_; });
            // Abort returns at once even with jobs queued; closing returns only once full_ is
            // empty, so every submitted frame is encoded.
            if (aborting_ || (full_.empty() && closing_)) return;
            job = full_.front();
            full_.pop_front();
        }
        // After a failure, jobs are still taken and returned unencoded, so Acquire on the main
        // thread keeps getting free jobs.
        const bool ok = failed_ || EncodeJob(*job);
        if (!ok) failed_ = true;
        encoded_ += 1;
        {
            std::lock_guard lock(mutex_);
            free_.push_back(job);
        }
        changed_.notify_all();
    }
}

void VideoExport::Stop() {
    if (!thread_.joinable()) return;
    // Wakes Run so it sees closing_ or aborting_, which were set under the mutex.
    changed_.notify_all();
    thread_.join();
}

bool VideoExport::Finish(std::string& error) {
    if (!p_) {
        error = "the video was not started";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    Stop();
    bool ok = !failed_;
    if (!ok) error = failure_;
    // Flushed only after the thread has ended, because Run also uses the encoders.
    if (ok && (!p_->vp9.Flush(p_->video) || !p_->opus.Flush(p_->audio))) {
        ok = false;
        error = "the encoders failed at the end";
    }
    if (ok && !WritePackets(true)) {
        ok = false;
        error = settings_.target + ": cannot write the video: " + Reason(errno);
    }
    // The duration in milliseconds: 3600 frames give 60000 ms.
    if (ok && !p_->writer.Finish(static_cast<double>(frames_) * 1000.0 / kFps)) {
        ok = false;
        error = settings_.target + ": cannot write the video: " + Reason(errno);
    }
    const std::vector<std::string>& unreadable = p_->mixer.Unreadable();
    for (const std::string& path : unreadable) std::fprintf(stderr, "valtmire: %s: cannot decode; silent in the video\n", path.c_str());
    // Only a completely written file is published; otherwise the temporary file is removed.
    if (ok) ok = Publish(tempPath_, settings_.target, settings_.force, error);
    if (!ok) ::unlink(tempPath_.c_str());
    tempPath_.clear();
    p_.reset();
    return ok;
}

void VideoExport::Abort() {
    {
        std::lock_guard lock(mutex_);
        aborting_ = true;
    }
    Stop();
    p_.reset();  // closes the file
    // The destructor also calls Abort after Finish, when tempPath_ is empty and the thread is
    // joined, so nothing more is removed.
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace vm::video
