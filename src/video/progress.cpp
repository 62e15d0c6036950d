/*
 * Draws an export's progress on the command line and watches for a request to cancel. Start
 * records the clock and installs SIGINT and SIGTERM handlers that only set a flag. On a terminal
 * it also switches stdin to unbuffered reads without echo. CancelRequested checks the flag and any
 * waiting keys, and Update redraws the bar on stderr. End clears the bar and restores the earlier
 * handlers and terminal settings; the destructor calls it, and without Start there is nothing to
 * undo.
 */
#include "video/progress.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace vm::video {
namespace {

// Written from the signal handler, hence volatile sig_atomic_t; Start resets it.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

constexpr auto kRedraw = std::chrono::milliseconds(250);
constexpr int kBarWidth = 30;

std::string Clock(double seconds) {
    // Rounds to the nearest second: 59.6 s shows as 1:00.
    const int s = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

}  // namespace

struct ExportProgress::Saved {
    termios input{};
    struct sigaction interrupt{}, terminate{};
};

// At least 1, so a zero frame count still gives a bar without dividing by zero.
ExportProgress::ExportProgress(int totalFrames, bool terminal) : total_(std::max(1, totalFrames)), terminal_(terminal) {}

ExportProgress::~ExportProgress() {
    End();
}

void ExportProgress::Start() {
    start_ = lastDraw_ = std::chrono::steady_clock::now();
    started_ = true;
    g_interrupted = 0;
    saved_ = new Saved;
    struct sigaction on{};
    on.sa_handler = &OnInterrupt;
    sigemptyset(&on.sa_mask);
    sigaction(SIGINT, &on, &saved_->interrupt);
    sigaction(SIGTERM, &on, &saved_->terminate);
    // A key is read as soon as it is pressed, without echo; Ctrl-C still interrupts.
    if (terminal_ && ::isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_->input) == 0) {
        termios raw = saved_->input;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // VMIN and VTIME at 0 make read return at once with whatever is waiting, even nothing.
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        rawInput_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
}

double ExportProgress::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ExportProgress::BarText(int done, int total, double seconds, int width) {
    total = std::max(1, total);
    done = std::clamp(done, 0, total);
    // The 64-bit product keeps width × done from overflowing; 600 of 1800 frames in 30 columns
    // fills 10.
    const int filled = static_cast<int>(static_cast<long long>(width) * done / total);
    std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(width - filled), '.') + "]";
    const double played = done / 60.0;
    const double speed = seconds > 0 ? played / seconds : 0;
    char text[160];
    if (done > 0 && speed > 0) {
        // Speed is seconds of play per second of work. 600 of 1800 frames in 5 s is 10 s of play,
        // or 2× real time, so the 1200 frames left take 10 s.
        const double left = (total - done) / 60.0 / speed;
        std::snprintf(text, sizeof text, " %d/%d frames  %.1fx real time  %s left", done, total, speed,
                      Clock(left).c_str());
    } else {
        std::snprintf(text, sizeof text, " %d/%d frames", done, total);
    }
    return bar + text;
}

std::string ExportProgress::Summary(int frames, double seconds, int64_t bytes) {
    char text[200];
    const double played = frames / 60.0;
    std::snprintf(text, sizeof text, "%d frames (%.1f s of play) in %.1f s, %.1fx real time, %.2f MB", frames, played,
                  seconds, seconds > 0 ? played / seconds : 0.0, bytes / 1e6);
    return text;
}

void ExportProgress::Update(int framesDone, int64_t) {
    if (!terminal_ || !started_) return;
    const auto now = std::chrono::steady_clock::now();
    // Draws at most every 250 ms, except that the last frame is always drawn.
    if (now - lastDraw_ < kRedraw && framesDone < total_) return;
    lastDraw_ = now;
    std::fprintf(stderr, "\r%s   (q: cancel)", BarText(framesDone, total_, Seconds(), kBarWidth).c_str());
    std::fflush(stderr);
}

bool ExportProgress::CancelRequested() {
    if (g_interrupted) cancelled_ = true;
    if (rawInput_ && !cancelled_) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // With a zero timeout this reads every key already waiting without blocking; any q among
        // them cancels.
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            char c = 0;
            if (::read(STDIN_FILENO, &c, 1) != 1) break;
            if (c == 'q' || c == 'Q') cancelled_ = true;
        }
    }
    return cancelled_;
}

void ExportProgress::RestoreTerminal() {
    if (!saved_) return;
    // The old handlers come back even without raw input; Saved is deleted, so a second call does
    // nothing.
    if (rawInput_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_->input);
    rawInput_ = false;
    sigaction(SIGINT, &saved_->interrupt, nullptr);
    sigaction(SIGTERM, &saved_->terminate, nullptr);
    delete saved_;
    saved_ = nullptr;
}

void ExportProgress::End() {
    if (!started_) return;
    started_ = false;
    if (terminal_) {
        // A carriage return and the ANSI erase-to-end-of-line sequence remove the bar.
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
    RestoreTerminal();
}

}  // namespace vm::video
