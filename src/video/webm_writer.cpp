/*
 * Writes a WebM file as a stream of EBML elements. The helpers in the anonymous namespace encode
 * ids, variable-length sizes, integers, floats and strings into byte vectors. Start writes the
 * header and then placeholders: an 8-byte segment size, a seek index with zero positions, and a
 * zero duration. It records the file offsets of these placeholders. Blocks collect in an in-memory
 * cluster that is written once the next cluster begins, and video key frames become cue points.
 * Finish writes the cues and then seeks back to overwrite each placeholder. After any failed
 * write, ok_ stays false and later writes do nothing.
 */
#include "video/webm_writer.h"

#include <cstring>

namespace vm::video {
namespace {

// Element ids of the Matroska / WebM layout used here.
enum : uint32_t {
    kEbml = 0x1A45DFA3,
    kEbmlVersion = 0x4286,
    kEbmlReadVersion = 0x42F7,
    kEbmlMaxIdLength = 0x42F2,
    kEbmlMaxSizeLength = 0x42F3,
    kDocType = 0x4282,
    kDocTypeVersion = 0x4287,
    kDocTypeReadVersion = 0x4285,
    kSegment = 0x18538067,
    kSeekHead = 0x114D9B74,
    kSeek = 0x4DBB,
    kSeekId = 0x53AB,
    kSeekPosition = 0x53AC,
    kInfo = 0x1549A966,
    kTimecodeScale = 0x2AD7B1,
    kDuration = 0x4489,
    kMuxingApp = 0x4D80,
    kWritingApp = 0x5741,
    kTracks = 0x1654AE6B,
    kTrackEntry = 0xAE,
    kTrackNumber = 0xD7,
    kTrackUid = 0x73C5,
    kTrackType = 0x83,
    kCodecId = 0x86,
    kCodecPrivate = 0x63A2,
    kCodecDelay = 0x56AA,
    kSeekPreRoll = 0x56BB,
    kDefaultDuration = 0x23E383,
    kVideo = 0xE0,
    kPixelWidth = 0xB0,
    kPixelHeight = 0xBA,
    kAudio = 0xE1,
    kSamplingFrequency = 0xB5,
    kChannels = 0x9F,
    kCluster = 0x1F43B675,
    kTimecode = 0xE7,
    kSimpleBlock = 0xA3,
    kCues = 0x1C53BB6B,
    kCuePoint = 0xBB,
    kCueTime = 0xB3,
    kCueTrackPositions = 0xB7,
    kCueTrack = 0xF7,
    kCueClusterPosition = 0xF1,
};

constexpr int kVideoTrack = 1;
constexpr int kAudioTrack = 2;
// A block's time is 16 bits from its cluster's: clusters are cut well before.
constexpr int64_t kClusterSpanMs = 30000;

using Bytes = std::vector<uint8_t>;

void PutId(Bytes& b, uint32_t id) {
    // An EBML id's leading bits already encode its length, so the id is written big-endian in as
    // many bytes as its value needs; for example 0x4286 takes two bytes, 0x42 0x86.
    int n = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    while (n-- > 0) b.push_back(static_cast<uint8_t>(id >> (8 * n)));
}

// A size as an 8-byte variable-length integer: sizes written before they
// are known keep their room.
void PutSize8(Bytes& b, uint64_t size) {
    // The first byte 0x01 marks an 8-byte size, and the other seven bytes hold the value.
    b.push_back(0x01);
    for (int k = 6; k >= 0; --k) b.push_back(static_cast<uint8_t>(size >> (8 * k)));
}

void PutSize(Bytes& b, uint64_t size) {
    for (int n = 1; n <= 7; ++n) {
        // The test is strictly below 2^(7n)-1 because a value of all ones means "unknown size".
        // For example, 5 becomes 0x85, while 127 is not below 127 and so becomes 0x40 0x7F.
        if (size < (1ull << (7 * n)) - 1) {
            const uint64_t marked = size | (1ull << (7 * n));
            for (int k = n - 1; k >= 0; --k) b.push_back(static_cast<uint8_t>(marked >> (8 * k)));
            return;
        }
    }
    PutSize8(b, size);
}

void PutElement(Bytes& b, uint32_t id, const Bytes& body) {
    PutId(b, id);
    PutSize(b, body.size());
    b.insert(b.end(), body.begin(), body.end());
}

void PutUint(Bytes& b, uint32_t id, uint64_t v) {
    Bytes body;
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0) ++n;
    for (int k = n - 1; k >= 0; --k) body.push_back(static_cast<uint8_t>(v >> (8 * k)));
    PutElement(b, id, body);
}

// An unsigned integer always 8 bytes long, to be overwritten later.
void PutUint8Bytes(Bytes& b, uint32_t id, uint64_t v) {
    PutId(b, id);
    PutSize(b, 8);
    // The value is always 8 bytes, so a seek index rebuilt with real positions is exactly as long
    // as the placeholder it overwrites.
    for (int k = 7; k >= 0; --k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

void PutDouble(Bytes& b, double v) {
    uint64_t bits;
    // The IEEE bits of the double are written big-endian as an 8-byte EBML float.
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 7; k >= 0; --k) b.push_back(static_cast<uint8_t>(bits >> (8 * k)));
}

void PutFloat(Bytes& b, uint32_t id, double v) {
    PutId(b, id);
    PutSize(b, 8);
    PutDouble(b, v);
}

void PutString(Bytes& b, uint32_t id, const std::string& s) {
    PutElement(b, id, Bytes(s.begin(), s.end()));
}

Bytes Header() {
    Bytes body;
    PutUint(body, kEbmlVersion, 1);
    PutUint(body, kEbmlReadVersion, 1);
    PutUint(body, kEbmlMaxIdLength, 4);
    PutUint(body, kEbmlMaxSizeLength, 8);
    PutString(body, kDocType, "webm");
    PutUint(body, kDocTypeVersion, 4);
    PutUint(body, kDocTypeReadVersion, 2);
    Bytes b;
    PutElement(b, kEbml, body);
    return b;
}

// The seek index: where Info, Tracks and Cues are, each position 8 bytes
// long so that the index keeps its size when filled in.
Bytes SeekHead(int64_t info, int64_t tracks, int64_t cues) {
    Bytes body;
    const std::pair<uint32_t, int64_t> entries[] = {{kInfo, info}, {kTracks, tracks}, {kCues, cues}};
    for (const auto& [id, at] : entries) {
        Bytes seek, idBytes;
        PutId(idBytes, id);
        PutElement(seek, kSeekId, idBytes);
        PutUint8Bytes(seek, kSeekPosition, static_cast<uint64_t>(at));
        PutElement(body, kSeek, seek);
    }
    Bytes b;
    PutElement(b, kSeekHead, body);
    return b;
}

Bytes TracksElement(const WebmTracks& t) {
    Bytes video;
    PutUint(video, kTrackNumber, kVideoTrack);
    PutUint(video, kTrackUid, kVideoTrack);
    PutUint(video, kTrackType, 1);
    PutString(video, kCodecId, "V_VP9");
    // This is the frame duration in nanoseconds, truncated; at 60 fps it is 16666666.
    PutUint(video, kDefaultDuration, static_cast<uint64_t>(1000000000 / t.fps));
    Bytes picture;
    PutUint(picture, kPixelWidth, static_cast<uint64_t>(t.width));
    PutUint(picture, kPixelHeight, static_cast<uint64_t>(t.height));
    PutElement(video, kVideo, picture);

    Bytes audio;
    PutUint(audio, kTrackNumber, kAudioTrack);
    PutUint(audio, kTrackUid, kAudioTrack);
    PutUint(audio, kTrackType, 2);
    PutString(audio, kCodecId, "A_OPUS");
    PutElement(audio, kCodecPrivate, t.opusHead);
    PutUint(audio, kCodecDelay, static_cast<uint64_t>(t.audioDelayNs));
    PutUint(audio, kSeekPreRoll, 80000000);  // Opus wants 80 ms decoded before a seek point
    Bytes sound;
    PutFloat(sound, kSamplingFrequency, t.audioRate);
    PutUint(sound, kChannels, static_cast<uint64_t>(t.audioChannels));
    PutElement(audio, kAudio, sound);

    Bytes body;
    PutElement(body, kTrackEntry, video);
    PutElement(body, kTrackEntry, audio);
    Bytes b;
    PutElement(b, kTracks, body);
    return b;
}

}  // namespace

WebmWriter::~WebmWriter() {
    if (file_) std::fclose(file_);
}

bool WebmWriter::Write(const Bytes& bytes) {
    if (!ok_ || !file_) return false;
    // written_ is the running file offset; it locates clusters for the cues and the start of the
    // cue element.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) ok_ = false;
    written_ += static_cast<int64_t>(bytes.size());
    return ok_;
}

bool WebmWriter::WriteAt(int64_t offset, const Bytes& bytes) {
    if (!ok_ || !file_) return false;
    // The write position is not restored afterwards, which is why WriteAt is only called in
    // Finish, after every append.
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        ok_ = false;
    }
    return ok_;
}

bool WebmWriter::Start(std::FILE* file, const WebmTracks& tracks) {
    file_ = file;
    ok_ = file != nullptr;
    Bytes b = Header();
    PutId(b, kSegment);
    // The size placeholder sits right after the Segment id. Every position in the seek index and
    // the cues is measured from segmentData_, the first byte after that placeholder.
    segmentSizeAt_ = static_cast<int64_t>(b.size());
    PutSize8(b, 0);
    segmentData_ = static_cast<int64_t>(b.size());

    seekHeadAt_ = static_cast<int64_t>(b.size());
    // The positions are zero for now; Finish overwrites this same span once they are known.
    const Bytes seekHead = SeekHead(0, 0, 0);
    b.insert(b.end(), seekHead.begin(), seekHead.end());

    infoAt_ = static_cast<int64_t>(b.size());
    Bytes info;
    PutUint(info, kTimecodeScale, 1000000);  // block times in milliseconds
    const size_t durationInInfo = info.size();
    PutFloat(info, kDuration, 0.0);
    PutString(info, kMuxingApp, "valtmire");
    PutString(info, kWritingApp, "valtmire");
    Bytes infoElement;
    PutElement(infoElement, kInfo, info);
    // The duration's value starts after the Info header (id plus size bytes) and after the
    // elements that precede it, plus 3 bytes for its own id 0x4489 and size byte 0x88. Worked
    // through: a 4+1 byte header, a 7-byte TimecodeScale, then 3 gives infoAt_+15.
    durationAt_ = infoAt_ + static_cast<int64_t>(infoElement.size() - info.size() + durationInInfo) + 3;
    b.insert(b.end(), infoElement.begin(), infoElement.end());

    tracksAt_ = static_cast<int64_t>(b.size());
    const Bytes tracksElement = TracksElement(tracks);
    b.insert(b.end(), tracksElement.begin(), tracksElement.end());
    // With a null file ok_ is already false, so this returns false and nothing is written.
    return Write(b);
}

bool WebmWriter::FlushCluster() {
    if (!clusterOpen_) return ok_;
    Bytes head;
    PutId(head, kCluster);
    Bytes time;
    // The cluster's size is only known now, so its header is built here with the Timecode element
    // placed first in the body.
    PutUint(time, kTimecode, static_cast<uint64_t>(clusterTime_));
    PutSize(head, time.size() + cluster_.size());
    head.insert(head.end(), time.begin(), time.end());
    clusterOpen_ = false;
    // The buffer is dropped even if the write fails; ok_ then stops further blocks.
    const bool ok = Write(head) && Write(cluster_);
    cluster_.clear();
    return ok;
}

bool WebmWriter::AddBlock(int track, const uint8_t* data, size_t size, int64_t timeMs, bool key) {
    if (!ok_) return false;
    // A new cluster starts when none is open, on a video key frame, once 30 s have passed, or when
    // the time goes backwards; this keeps the 16-bit relative time in 0..29999. For example, with
    // a cluster at 0, audio at 30000 opens a new one.
    const bool newCluster = !clusterOpen_ || (track == kVideoTrack && key) || timeMs - clusterTime_ >= kClusterSpanMs ||
                            timeMs < clusterTime_;
    if (newCluster) {
        if (!FlushCluster()) return false;
        clusterOpen_ = true;
        clusterTime_ = timeMs;
        // After the flush, written_ is where this new cluster will begin.
        if (track == kVideoTrack && key) cues_.push_back({timeMs, written_ - segmentData_});
    }
    const int16_t relative = static_cast<int16_t>(timeMs - clusterTime_);
    PutId(cluster_, kSimpleBlock);
    // The body is four bytes followed by the data: the track number as a one-byte vint
    // (0x80|track), two bytes of relative time, and flags where 0x80 means key frame.
    PutSize(cluster_, 4 + size);
    cluster_.push_back(static_cast<uint8_t>(0x80 | track));
    cluster_.push_back(static_cast<uint8_t>(static_cast<uint16_t>(relative) >> 8));
    cluster_.push_back(static_cast<uint8_t>(relative & 0xFF));
    cluster_.push_back(key ? 0x80 : 0x00);
    cluster_.insert(cluster_.end(), data, data + size);
    return true;
}

bool WebmWriter::AddVideo(const uint8_t* data, size_t size, int64_t timeMs, bool key) {
    return AddBlock(kVideoTrack, data, size, timeMs, key);
}

bool WebmWriter::AddAudio(const uint8_t* data, size_t size, int64_t timeMs) {
    // Every Opus packet can be decoded on its own.
    return AddBlock(kAudioTrack, data, size, timeMs, true);
}

bool WebmWriter::Finish(double durationMs) {
    FlushCluster();
    const int64_t cuesAt = written_;
    Bytes cues;
    for (const Cue& c : cues_) {
        Bytes point, position;
        PutUint(point, kCueTime, static_cast<uint64_t>(c.timeMs));
        PutUint(position, kCueTrack, kVideoTrack);
        PutUint(position, kCueClusterPosition, static_cast<uint64_t>(c.clusterOffset));
        PutElement(point, kCueTrackPositions, position);
        PutElement(cues, kCuePoint, point);
    }
    // Without any video key frames no Cues element is written, and its seek position stays 0.
    if (!cues_.empty()) {
        Bytes element;
        PutElement(element, kCues, cues);
        Write(element);
    }
    // Now the sizes and places that were left open.
    Bytes size;
    // The layout matches PutSize8. The size covers everything after segmentData_, clusters and
    // cues included.
    for (int k = 7; k >= 0; --k) size.push_back(k == 7 ? 0x01 : static_cast<uint8_t>((written_ - segmentData_) >> (8 * k)));
    WriteAt(segmentSizeAt_, size);
    Bytes duration;
    PutDouble(duration, durationMs);
    // Block times use a 1 ms timecode scale, so the duration is given in milliseconds.
    WriteAt(durationAt_, duration);
    WriteAt(seekHeadAt_, SeekHead(infoAt_ - segmentData_, tracksAt_ - segmentData_,
                                  cues_.empty() ? 0 : cuesAt - segmentData_));
    // The file is closed whatever happened before, and a flush or close error also makes the
    // result false.
    if (file_ && std::fflush(file_) != 0) ok_ = false;
    if (file_ && std::fclose(file_) != 0) ok_ = false;
    file_ = nullptr;
    return ok_;
}

}  // namespace vm::video
