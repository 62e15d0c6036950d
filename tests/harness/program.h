// Running the real program from the harness tests, and the scratch files
// those runs read and write.
#pragma once

#include <string>
#include <vector>

#include "json_reader.h"

namespace testprog {

struct RunResult {
    int exitCode = -1000;  // process exit code; -signal when killed by a signal
    bool timedOut = false;
    std::string err;  // everything written to stderr
};

// A fresh scratch directory for the running test (removed and re-created),
// under VALTMIRE_TEST_TMP, named after the test so that tests running in
// parallel never share files.
std::string TestDir();

// A content directory inside `dir` that sees the built dat/ but has its own
// copies of the shipped configuration and record files, so that a player's
// settings or reached endings in build/dat never change a test run.
std::string MakeDat(const std::string& dir);

// Starts argv[0] (a path) with its arguments in working directory `cwd`,
// stdin from /dev/null, stdout to outPath (or /dev/null when empty) and
// stderr to errPath. Returns the process id, or -1.
int StartProcess(const std::vector<std::string>& argv, const std::string& cwd, const std::string& outPath,
                 const std::string& errPath);
// Waits for a process started by StartProcess; kills it after timeoutSeconds.
RunResult WaitProcess(int pid, int timeoutSeconds);

// A hung program is killed after this long. The longest run, a whole stage
// with every frame rolled back eight frames and run again, takes about a
// minute on a quiet machine; this leaves room for a machine loaded many times
// over its cores, where a run can take ten times as long.
constexpr int kRunLimitSeconds = 900;

// For a run the program refuses before loading anything (a bad option or
// input script), which ends in well under a second: the limit catches a
// program that waits instead (on a pipe, on the network), with room for a
// slow start under the sanitizers on a busy machine.
constexpr int kRefusalLimitSeconds = 60;

// Runs VALTMIRE_BIN with args in working directory `cwd`, waits at most
// timeoutSeconds, and returns its exit code and stderr.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& cwd,
                     int timeoutSeconds = kRunLimitSeconds);

// Runs a headless game of `frames` frames in `dir` (its own dat, --trace
// dir/trace.jsonl) with extra options; fails the test if the run fails.
RunResult RunHeadless(const std::string& dir, int frames, const std::vector<std::string>& extra = {});

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The trace of a run, one parsed object per line.
std::vector<testjson::Value> ReadTrace(const std::string& path);

// The trace of a run replay played straight through, without its replay
// frames: every row must show the replay frame of its own pass ("rf" equal
// to "f"), and then the text is the recorded run's trace.
std::string StraightPlaybackTrace(const std::string& path);

// FNV-1a 64 of a file's bytes, as 16 hex digits.
std::string Fnv1a64File(const std::string& path);

}  // namespace testprog
