/*
 * Works out where exported videos go and what they are called, and runs each export as a child
 * process of the program set by SetExportProgram. VideosFolder takes XDG_VIDEOS_DIR from
 * user-dirs.dirs, or else HOME/Videos, and FreeVideoPath picks the first numbered name not yet
 * taken there. Start spawns the program with the replay and that target, and Poll is then called
 * repeatedly. Each call counts trace lines from the pipe as frames and reaps the child, and Finish
 * sets the final state. Cancel only sends SIGINT, so the state changes when Poll or the destructor
 * sees the child end.
 */
#include "screens/video_export_job.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/paths.h"

// Passed to posix_spawn so the export runs with this process's environment.
extern char** environ;

namespace vm {
namespace {

namespace fs = std::filesystem;

// Empty until SetExportProgram is called; while empty, Start refuses to run.
std::string g_program;

// FreeVideoPath tries copies 1 to 999 and gives up after that.
constexpr int kMostCopies = 999;

// The value of XDG_VIDEOS_DIR in a user-dirs.dirs text: "$HOME/..." or an
// absolute path, in double quotes. Empty when not there or not usable.
std::string VideosDirEntry(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    std::string found;
    // Reads at most 200 lines, and a later usable entry replaces an earlier one, so the last one
    // wins.
    for (int lines = 0; lines < 200 && std::getline(in, line); ++lines) {
        const std::string key = "XDG_VIDEOS_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(key.size(), end - key.size());
        // With home "/home/a", "$HOME/Movies" becomes "/home/a/Movies".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // "$HOME/" alone means no videos folder; anything else must be absolute.
        if (value.empty() || value[0] != '/' || fs::path(value) == fs::path(home) ||
            value.find("/../") != std::string::npos) {
            continue;
        }
        found = value;
    }
    return found;
}

}  // namespace

std::string VideosFolder(const char* home, const char* xdgConfigHome) {
    // A missing or relative HOME gives an empty result, so no folder is ever built from it.
    if (!home || home[0] != '/') return "";
    const std::string config = plat::XdgBaseDir(xdgConfigHome, home, ".config");
    std::string videos = config.empty() ? "" : VideosDirEntry(config + "/user-dirs.dirs", home);
    if (videos.empty()) videos = std::string(home) + "/Videos";
    return (fs::path(videos) / "valtmire").string();
}

std::string VideosFolder() {
    return VideosFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

std::string VideoFileName(int64_t date, int stageReached, int copy) {
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    char stamp[32] = "00000000_0000";
    // If localtime_r fails, the stamp keeps its all-zero default.
    if (localtime_r(&t, &tm) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M", &tm);
    char name[96];
    // Stages reached 0 to 5 are named "stage1" to "stage6", and 6 or more is "extra"; for example,
    // 2 gives "stage3".
    const int stage = stageReached >= 6 ? 0 : stageReached + 1;
    const std::string where = stage == 0 ? "extra" : "stage" + std::to_string(stage);
    if (copy > 1) {
        std::snprintf(name, sizeof name, "valtmire_%s_%s_%d.webm", stamp, where.c_str(), copy);
    } else {
        std::snprintf(name, sizeof name, "valtmire_%s_%s.webm", stamp, where.c_str());
    }
    return name;
}

std::string FreeVideoPath(const std::string& folder, int64_t date, int stageReached) {
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const fs::path path = fs::path(folder) / VideoFileName(date, stageReached, copy);
        std::error_code ec;
        // Uses symlink_status so that a symbolic link, even a broken one, counts as a taken name.
        if (!fs::exists(fs::symlink_status(path, ec))) return path.string();
    }
    return "";
}

void SetExportProgram(const std::string& path) {
    g_program = path;
}

const std::string& ExportProgram() {
    return g_program;
}

VideoExportJob::~VideoExportJob() {
    // Only a running job has a child and a pipe to clean up; after the SIGINT, waitpid blocks
    // until the child exits.
    if (state_ != State::Running) return;
    Cancel();
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    if (pipe_ >= 0) close(pipe_);
}

bool VideoExportJob::Start(const std::string& replayPath, const std::string& target, const std::string& datDir,
                           int totalFrames, std::string& error) {
    if (state_ == State::Running) {
        error = "an export is already running";
        return false;
    }
    if (g_program.empty()) {
        error = "no program to export with";
        return false;
    }
    std::error_code ec;
    // A failure to create the folder is not reported here; the spawn goes ahead anyway.
    fs::create_directories(fs::path(target).parent_path(), ec);
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // With a non-blocking read end, Poll's read loop stops when nothing is waiting instead of
    // stalling the frame; close-on-exec keeps this end out of the child.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // The trace goes to descriptor 3 of the export; its other output is not read.
    std::vector<std::string> args = {g_program, "--replay", replayPath, "--video", target, "--trace", "/dev/fd/3"};
    if (!datDir.empty()) {
        args.push_back("--dat");
        args.push_back(datDir);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The write end becomes the child's descriptor 3, which is the "/dev/fd/3" given with --trace.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, g_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Once the parent closes its copy, the child holds the only write end.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = std::strerror(rc);
        return false;
    }
    pid_ = pid;
    pipe_ = fds[0];
    frames_ = 0;
    // A non-positive frame count becomes 1, so total_ always stays positive.
    total_ = totalFrames > 0 ? totalFrames : 1;
    cancelling_ = false;
    target_ = target;
    state_ = State::Running;
    return true;
}

void VideoExportJob::Finish(int status) {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    pid_ = -1;
    // An export that ended well just before the cancel reached it is kept.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The job counts as Cancelled only when it both failed and Cancel was asked first.
    state_ = ok ? State::Done : cancelling_ ? State::Cancelled : State::Failed;
    if (state_ == State::Done) frames_ = total_;
}

VideoExportJob::State VideoExportJob::Poll() {
    if (state_ != State::Running) return state_;
    // Each trace line is one frame done.
    char buffer[4096];
    while (true) {
        const ssize_t n = read(pipe_, buffer, sizeof buffer);
        // read gives 0 at end of file and -1 when nothing is waiting; either one ends the loop.
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) frames_ += buffer[i] == '\n';
    }
    // Clamped, so extra trace lines never push the count past the total.
    if (frames_ > total_) frames_ = total_;
    int status = 0;
    // The pipe is drained before the wait, so lines written just before exit are still counted;
    // WNOHANG returns 0 while the child is still running.
    if (waitpid(pid_, &status, WNOHANG) == pid_) Finish(status);
    return state_;
}

void VideoExportJob::Cancel() {
    if (state_ != State::Running || pid_ <= 0) return;
    cancelling_ = true;
    kill(pid_, SIGINT);
}

}  // namespace vm
