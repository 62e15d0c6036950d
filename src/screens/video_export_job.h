// Exporting a replay from the list: the program itself is started as a
// second process (`--replay FILE --video OUT`), so the game's world and the
// window stay untouched; its trace, sent down a pipe, tells how far it got.
// The file goes to the player's videos folder under a name of its own.
#pragma once

#include <cstdint>
#include <string>

namespace vm {

// The videos folder's "valtmire" folder: XDG_VIDEOS_DIR as user-dirs.dirs
// (in the config folder) names it, else HOME/Videos. Empty when there is no
// absolute HOME to build it from.
std::string VideosFolder(const char* home, const char* xdgConfigHome);
std::string VideosFolder();  // from the environment

// A file name from the replay's date and stage reached, e.g.
// "valtmire_20261214_2130_stage3.webm"; `copy` > 1 adds "_2", "_3", ...
std::string VideoFileName(int64_t date, int stageReached, int copy);
// The first of those names not taken in `folder`; empty when all are.
std::string FreeVideoPath(const std::string& folder, int64_t date, int stageReached);

// The program that does the export (start-up sets it to this program).
void SetExportProgram(const std::string& path);
const std::string& ExportProgram();

class VideoExportJob {
   public:
    enum class State { Idle, Running, Done, Failed, Cancelled };

    VideoExportJob() = default;
    ~VideoExportJob();  // a running export is cancelled
    VideoExportJob(const VideoExportJob&) = delete;
    VideoExportJob& operator=(const VideoExportJob&) = delete;

    // Starts exporting `replayPath` to `target` (which must not exist) with
    // the game's data in `datDir`. False with a reason when it cannot start.
    bool Start(const std::string& replayPath, const std::string& target, const std::string& datDir,
               int totalFrames, std::string& error);
    // Reads the progress and notices the end; call once a frame.
    State Poll();
    // Asks the export to stop; it removes its unfinished file.
    void Cancel();

    State Current() const { return state_; }
    int FramesDone() const { return frames_; }
    int TotalFrames() const { return total_; }
    const std::string& Target() const { return target_; }

   private:
    void Finish(int status);

    State state_ = State::Idle;
    int pid_ = -1;
    int pipe_ = -1;
    int frames_ = 0;
    int total_ = 1;
    bool cancelling_ = false;
    std::string target_;
};

}  // namespace vm
