// Typing in the online lobby through the real program: it enters as frame
// input, so a sync test rolls it back and runs it again, and a replay plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace {

using testprog::ReadFile;
using testprog::RunHeadless;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

// From the title to the lobby's address row (practice and replays, then
// online), then `typing` there.
std::string LobbyWalk(const std::string& typing) {
    std::string script =
        "10 tap Z\n90 tap UP\n94 tap UP\n100 tap Z\n"  // the menu: practice and replays
        "180 tap DOWN\n184 tap DOWN\n188 tap Z\n"       // the sub-menu (from frame 164): online
        "200 tap DOWN\n204 tap DOWN\n208 tap DOWN\n";   // the lobby: the address row
    return script + typing;
}

std::string WorldChecksum(const std::string& stateFile) {
    return testjson::Parse(ReadFile(stateFile))["world"]["checksum"].text;
}

TEST(LobbyRun, TypingIsFrameInputThatSyncTestsAndReplaysReach) {
    const std::string dir = TestDir();
    // Each run in its own folder, beside its own content folder.
    auto run = [&dir](const std::string& name, const std::string& script, std::vector<std::string> extra) {
        const std::string runDir = dir + "/" + name;
        std::filesystem::create_directories(runDir);
        WriteFile(runDir + "/input.txt", script);
        extra.insert(extra.end(), {"--input", runDir + "/input.txt", "--state-out", runDir + "/state.json"});
        RunHeadless(runDir, 300, extra);
        return WorldChecksum(runDir + "/state.json");
    };
    const std::string typed = run("typed", LobbyWalk("220 type 192.0.2.7:7460\n240 type \\b\\b9\n"),
                                  {"--sync-test", "8", "--record", dir + "/typed.vrp"});
    const std::string still = run("still", LobbyWalk(""), {});
    EXPECT_NE(typed, still) << "the typing reached the game";
    const testprog::RunResult replayed = RunProgram(
        {"--headless", "--frames", "300", "--replay", dir + "/typed.vrp", "--sync-test", "4", "--state-out",
         dir + "/replayed.json"},
        dir);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(WorldChecksum(dir + "/replayed.json"), typed);
}

TEST(LobbyRun, ATypeLineWithAnUnknownEscapeIsRefused) {
    const std::string dir = TestDir();
    WriteFile(dir + "/bad.txt", "5 type a\\qb\n");
    const testprog::RunResult r =
        RunProgram({"--headless", "--frames", "10", "--input", dir + "/bad.txt"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(":1:"), std::string::npos) << r.err;
}

}  // namespace
