// The windowed build under a virtual X server: it starts without asking the
// start-up question when told to run windowed, keeps running its frame loop,
// and ends cleanly with exit code 0 when asked to quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "program.h"

namespace fs = std::filesystem;

namespace {

std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// The child of `parent` whose command name is `name`, or -1.
int FindChild(int parent, const std::string& name) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // "pid (comm) state ppid ..."; comm may hold spaces, so split at the last ')'.
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && stat.substr(open + 1, close - open - 1) == name) return std::stoi(pid);
    }
    return -1;
}

size_t CountLines(const std::string& path) {
    const std::string text = testprog::ReadFile(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WindowSmoke, RunsUnderXvfbAndQuitsCleanlyOnTerm) {
    const std::string xvfbRun = FindOnPath("xvfb-run");
    if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";

    const std::string dir = testprog::TestDir();
    const std::string out = dir + "/output.txt";
    // In the sanitizer build: the system's D-Bus and GL driver libraries keep
    // some memory until exit, which leak checking would report as ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const int pid = testprog::StartProcess({xvfbRun, "-a", "-s", "-screen 0 1024x768x24", VALTMIRE_BIN,
                                            "--windowed", "--dat", testprog::MakeDat(dir)},
                                           dir, out, out);
    ASSERT_GT(pid, 0);

    // xvfb-run starts the game once its X server is up (it waits a few
    // seconds for it); then let it play. The limits below only stop a test
    // that would hang: each is several times what a machine loaded many times
    // over its cores needs.
    const std::string name = fs::path(VALTMIRE_BIN).filename().string();
    int status = 0;
    int game = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (game < 0 && std::chrono::steady_clock::now() < deadline && waitpid(pid, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        game = FindChild(pid, name);
    }
    if (game < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not start under xvfb-run:\n" << testprog::ReadFile(out);
    }
    // The timing log is created after the first pass of the frame loop, the
    // one that loads every asset (a second or two, far more on a busy
    // machine or under the sanitizers); then a couple of seconds of frames.
    const auto loaded = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!fs::exists(dir + "/txt.txt") && std::chrono::steady_clock::now() < loaded &&
           waitpid(pid, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (waitpid(pid, &status, WNOHANG) != 0) {
        FAIL() << "the windowed game ended early:\n" << testprog::ReadFile(out);
    }

    kill(game, SIGTERM);
    // The game ends at once on SIGTERM; xvfb-run then stops its server.
    testprog::RunResult r = testprog::WaitProcess(pid, 60);
    EXPECT_FALSE(r.timedOut) << testprog::ReadFile(out);
    EXPECT_EQ(r.exitCode, 0) << testprog::ReadFile(out);
    // The frame loop was running, not stuck on a question: the timing log
    // (one line a frame, complete once the program has ended) shows frames.
    EXPECT_GE(CountLines(dir + "/txt.txt"), 10u);
}

}  // namespace
