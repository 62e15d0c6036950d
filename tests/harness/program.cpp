/*
 * Starts the built program as a child process for the harness tests and manages the scratch files
 * around each run. TestDir gives a test a clean folder and MakeDat builds a content folder inside
 * it. StartProcess and WaitProcess spawn the child, then reap it or kill it at a deadline;
 * RunProgram and RunHeadless chain them and collect stderr. The readers then turn a run's trace
 * file into parsed rows, a text without replay frames, or an FNV-1a 64 checksum. Problems are
 * reported with gtest's non-fatal failures, so the calling test still reaches its later checks.
 */
#include "program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Passed to posix_spawnp so that the child gets the same environment as the test process.
extern char** environ;

namespace fs = std::filesystem;

namespace testprog {

std::string TestDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized test names contain '/', which would otherwise make nested directories instead
    // of one folder per test.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::path(VALTMIRE_TEST_TMP) / name;
    // Removed first so that files left by an earlier run of the same test cannot be read as this
    // run's output.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string MakeDat(const std::string& dir) {
    fs::path dat = fs::path(dir) / "dat";
    fs::create_directories(dat);
    for (const fs::directory_entry& entry : fs::directory_iterator(VALTMIRE_DAT)) {
        const std::string name = entry.path().filename().string();
        if (name == "config" || name == "control") continue;
        // Absolute targets keep the links valid whatever the child's working directory is;
        // create_symlink throws if dat/ already holds the name, so each folder gets MakeDat only
        // once.
        fs::create_symlink(fs::absolute(entry.path()), dat / name);
    }
    const fs::path content = fs::path(VALTMIRE_SOURCE_DIR) / "content";
    // These two are skipped above and copied instead, so writes by the run land in the test
    // folder; a name absent from content is simply left out.
    for (const char* shipped : {"config", "control"}) {
        if (fs::exists(content / shipped)) {
            fs::copy(content / shipped, dat / shipped, fs::copy_options::recursive);
        }
    }
    return dat.string();
}

int StartProcess(const std::vector<std::string>& args, const std::string& cwd, const std::string& outPath,
                 const std::string& errPath) {
    // The copy gives posix_spawn the non-const char* it wants, and it must live until the spawn
    // call returns.
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // With stdin on /dev/null, a program that reads input sees end of file at once instead of
    // waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.empty() ? "/dev/null" : outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << args[0];
        // -1 makes WaitProcess return its default result (exit code -1000, not timed out) without
        // waiting.
        return -1;
    }
    return pid;
}

RunResult WaitProcess(int pid, int timeoutSeconds) {
    RunResult result;
    if (pid <= 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // WNOHANG returns 0 while the child still runs, so the loop polls every 5 ms until the child
    // ends or the deadline passes.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A blocking wait after SIGKILL reaps the child, and its status then reads as killed
            // by signal 9.
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // A signal death is stored negated, e.g. SIGKILL gives -9, so it cannot be mistaken for an
    // exit code.
    if (WIFSIGNALED(status)) result.exitCode = -WTERMSIG(status);
    return result;
}

RunResult RunProgram(const std::vector<std::string>& args, const std::string& cwd, int timeoutSeconds) {
    std::vector<std::string> argv = {VALTMIRE_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    // stdout is discarded; stderr goes to a file in cwd and is read only after the wait, when the
    // child can no longer write to it.
    const std::string errPath = cwd + "/stderr.txt";
    RunResult result = WaitProcess(StartProcess(argv, cwd, "", errPath), timeoutSeconds);
    result.err = ReadFile(errPath);
    return result;
}

RunResult RunHeadless(const std::string& dir, int frames, const std::vector<std::string>& extra) {
    // MakeDat runs here, so each RunHeadless call needs its own dir.
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--dat",
                                     MakeDat(dir), "--trace",  dir + "/trace.jsonl"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunProgram(args, dir);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
}

std::string ReadFile(const std::string& path) {
    // A missing file gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<testjson::Value> ReadTrace(const std::string& path) {
    std::vector<testjson::Value> lines;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) lines.push_back(testjson::Parse(line));
    return lines;
}

std::string StraightPlaybackTrace(const std::string& path) {
    std::istringstream in(ReadFile(path));
    std::string out;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const size_t comma = line.find(',');
        // Each row starts with {"f": (5 characters), so for {"f":12,"rf":12,"x":1} pass is "12",
        // the row must go on with "rf":12, and that text is removed, leaving {"f":12,"x":1}.
        const std::string pass = line.substr(5, comma - 5);  // {"f":N,
        const std::string shown = "\"rf\":" + pass + ",";
        if (line.compare(comma + 1, shown.size(), shown) != 0) {
            ADD_FAILURE() << path << ":" << lineNo << ": does not show replay frame " << pass << ": " << line;
        } else {
            line.erase(comma + 1, shown.size());
        }
        out += line + "\n";
    }
    return out;
}

std::string Fnv1a64File(const std::string& path) {
    // The FNV-1a 64 offset basis; the multiplier below is the FNV 64-bit prime.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : ReadFile(path)) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    // 16 hex digits plus the terminating NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace testprog
