// A WebM file of one VP9 video track and one Opus audio track, written as
// the packets come: clusters of simple blocks, then the cue points, the
// duration and the seek index filled in at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vm::video {

struct WebmTracks {
    int width = 640;
    int height = 480;
    int fps = 60;
    int audioRate = 48000;
    int audioChannels = 2;
    std::vector<uint8_t> opusHead;  // the Opus identification header
    int64_t audioDelayNs = 0;       // the encoder's pre-skip, as time
};

class WebmWriter {
   public:
    WebmWriter() = default;
    WebmWriter(const WebmWriter&) = delete;
    WebmWriter& operator=(const WebmWriter&) = delete;
    ~WebmWriter();

    // Takes an open file (closed by Finish or the destructor) and writes the
    // header. False on a write error.
    bool Start(std::FILE* file, const WebmTracks& tracks);
    // Packets in the order of their times (milliseconds from the start);
    // a video key frame starts a new cluster.
    bool AddVideo(const uint8_t* data, size_t size, int64_t timeMs, bool key);
    bool AddAudio(const uint8_t* data, size_t size, int64_t timeMs);
    // Writes the last cluster, the cue points and the duration, and closes the
    // file. False on a write error (the file is closed either way).
    bool Finish(double durationMs);

   private:
    bool AddBlock(int track, const uint8_t* data, size_t size, int64_t timeMs, bool key);
    bool FlushCluster();
    bool Write(const std::vector<uint8_t>& bytes);
    bool WriteAt(int64_t offset, const std::vector<uint8_t>& bytes);

    struct Cue {
        int64_t timeMs;
        int64_t clusterOffset;  // from the start of the segment's data
    };

    std::FILE* file_ = nullptr;
    bool ok_ = true;
    int64_t segmentData_ = 0;    // file offset of the segment's data
    int64_t segmentSizeAt_ = 0;  // file offset of the segment's size field
    int64_t seekHeadAt_ = 0;
    int64_t durationAt_ = 0;     // file offset of the duration's value
    int64_t infoAt_ = 0, tracksAt_ = 0;
    int64_t written_ = 0;        // bytes in the file so far
    std::vector<uint8_t> cluster_;  // the open cluster's blocks
    bool clusterOpen_ = false;
    int64_t clusterTime_ = 0;
    std::vector<Cue> cues_;
};

}  // namespace vm::video
