// The per-frame trace written by --trace: one JSON object a line, with the
// values as they stand after the scene handler and the frame epilogue.
#pragma once

#include <cstdio>
#include <string>

namespace vm {

class TraceWriter {
   public:
    TraceWriter();
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates (empties) the file. On failure returns false with a message.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    // Appends the line of frame `frame`. Allocates nothing once warmed up.
    void WriteFrame(int frame);
    // Appends a line made earlier by FormatFrame (online play writes a
    // frame's line once the frame is certain).
    void WriteLine(const std::string& line);
    // Flushes and closes; false with a message if any write failed.
    bool Close(std::string& error);

    // The line of frame `frame` without its newline (for tests).
    static void FormatFrame(int frame, std::string& line);

   private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string line_;
    bool writeFailed_ = false;
};

}  // namespace vm
