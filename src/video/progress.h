// The export's progress on the command line: on a terminal a bar with the
// frames done, the speed against real time and the time left, redrawn a few
// times a second, and `q` or Ctrl-C to cancel; otherwise one line at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vm::video {

class ExportProgress {
   public:
    // `totalFrames` of the game to export; `terminal`: stderr is a terminal.
    ExportProgress(int totalFrames, bool terminal);
    ~ExportProgress();  // puts the terminal back as it was
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Catches Ctrl-C (and a terminal's q) from now on.
    void Start();
    // Frames encoded so far; redraws the bar when it is time.
    void Update(int framesDone, int64_t bytes);
    // True once q or Ctrl-C asked to stop.
    bool CancelRequested();
    // Clears the bar and gives the terminal back.
    void End();

    double Seconds() const;

    // "1234 frames (20.6 s of play) in 8.1 s, 2.5× real time, 1.2 MB" and the bar's text.
    static std::string Summary(int frames, double seconds, int64_t bytes);
    static std::string BarText(int done, int total, double seconds, int width);

   private:
    void RestoreTerminal();

    int total_;
    bool terminal_;
    bool started_ = false;
    bool rawInput_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool cancelled_ = false;
    struct Saved;
    Saved* saved_ = nullptr;
};

}  // namespace vm::video
