// Replays: recorded input scripts whose traces must not change. Each line of
// tests/replays/replays.txt names a script, the frames and seed to run it
// with, the expected FNV-1a 64 checksum of the trace and any further options.
// VALTMIRE_RERECORD=1 prints fresh manifest lines instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "program.h"

namespace {

// One manifest line; the seed is kept as text and passed to --seed as written.
struct Replay {
    std::string name;
    int frames = 0;
    std::string seed;
    std::string checksum;
    std::vector<std::string> options;
    int line = 0;
};

const std::string kReplayDir = std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays";

std::vector<Replay> ReadManifest() {
    std::vector<Replay> replays;
    std::istringstream in(testprog::ReadFile(kReplayDir + "/replays.txt"));
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Everything from '#' on is dropped; without '#', find gives npos and the whole line
        // stays.
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        Replay r;
        r.line = lineNo;
        // A blank or comment-only line has no first word and is skipped without complaint.
        if (!(words >> r.name)) continue;
        // A line with too few fields fails the test but is skipped, so the remaining replays still
        // run; anything after the checksum becomes extra options.
        if (!(words >> r.frames >> r.seed >> r.checksum)) {
            ADD_FAILURE() << "replays.txt:" << lineNo << ": expected 'name frames seed checksum [options]'";
            continue;
        }
        for (std::string option; words >> option;) r.options.push_back(option);
        replays.push_back(r);
    }
    return replays;
}

TEST(Replays, TracesMatchTheirRecordedChecksums) {
    // Only the exact value 1 switches to rerecording.
    const bool rerecord =
        std::getenv("VALTMIRE_RERECORD") && std::string(std::getenv("VALTMIRE_RERECORD")) == "1";
    const std::vector<Replay> replays = ReadManifest();
    // An empty or unreadable manifest would otherwise pass without running anything.
    ASSERT_FALSE(replays.empty());
    const std::string dir = testprog::TestDir();
    for (const Replay& r : replays) {
        SCOPED_TRACE("replay " + r.name);
        const std::string runDir = dir + "/" + r.name;
        std::filesystem::create_directories(runDir);
        // The input script is named after the replay; manifest options come after the fixed ones.
        std::vector<std::string> options = {"--seed", r.seed, "--input",
                                            kReplayDir + "/" + r.name + ".input"};
        options.insert(options.end(), r.options.begin(), r.options.end());
        testprog::RunHeadless(runDir, r.frames, options);
        const std::string checksum = testprog::Fnv1a64File(runDir + "/trace.jsonl");
        // Prints the line in manifest form, comment dropped, and skips the comparison, so a whole
        // run can be pasted back into replays.txt.
        if (rerecord) {
            std::cout << r.name << " " << r.frames << " " << r.seed << " " << checksum;
            for (const std::string& option : r.options) std::cout << " " << option;
            std::cout << "\n";
            continue;
        }
        EXPECT_EQ(checksum, r.checksum) << "the trace of replay '" << r.name << "' changed (see " << runDir
                                        << "/trace.jsonl). If the change is intended, re-record: "
                                           "VALTMIRE_RERECORD=1 build/tests/test_harness "
                                           "--gtest_filter=Replays.*";
    }
}

// Every recorded trace again with each frame rolled back eight frames and
// run again: the rollback changes nothing the run shows.
TEST(Replays, TracesAreTheSameUnderTheSyncTest) {
    const std::string dir = testprog::TestDir();
    for (const Replay& r : ReadManifest()) {
        SCOPED_TRACE("replay " + r.name);
        const std::string runDir = dir + "/" + r.name;
        std::filesystem::create_directories(runDir);
        // The rolled-back run must reach the same manifest checksum as a straight run; this test
        // never rerecords and does not check for an empty manifest.
        std::vector<std::string> options = {"--seed", r.seed, "--input", kReplayDir + "/" + r.name + ".input",
                                            "--sync-test", "8"};
        options.insert(options.end(), r.options.begin(), r.options.end());
        // RunHeadless also fails the test on a nonzero exit or a timeout, so the checksum is taken
        // from a complete run.
        testprog::RunHeadless(runDir, r.frames, options);
        EXPECT_EQ(testprog::Fnv1a64File(runDir + "/trace.jsonl"), r.checksum);
    }
}

}  // namespace
