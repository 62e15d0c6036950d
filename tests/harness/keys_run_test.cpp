// A headless run never reads the player's keys.cfg: its scripted keys are
// always the default layout, so every test and replay plays the same with a
// player's keys chosen in the same content folder.
#include <gtest/gtest.h>

#include <string>

#include "program.h"

namespace {

using testprog::MakeDat;
using testprog::ReadFile;
using testprog::RunProgram;
using testprog::TestDir;
using testprog::WriteFile;

TEST(KeysRun, AHeadlessRunPlaysInTheDefaultLayoutWhateverKeysCfgSays) {
    const std::string dir = TestDir();
    // Title, menu, a new game: Z on the title and on the menu, then the story.
    WriteFile(dir + "/input.txt", "10 tap Z\n90 tap Z\n200 tap LSHIFT\n");
    std::string traces[2];
    for (int withFile = 0; withFile < 2; ++withFile) {
        const std::string run = dir + "/run" + std::to_string(withFile);
        const std::string dat = MakeDat(run);
        if (withFile) {
            // Read, this would leave Z, Space, S and W no shot at all.
            WriteFile(dat + "/config/keys.cfg", "1p.shot=V\n1p.shot2=B\n2p.shot=N\n2p.shot2=M\n1p.skip=Z\n");
        }
        const testprog::RunResult r = RunProgram({"--headless", "--frames", "260", "--dat", dat, "--input",
                                                  dir + "/input.txt", "--trace", run + "/trace.jsonl"},
                                                 run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[withFile] = ReadFile(run + "/trace.jsonl");
    }
    EXPECT_NE(traces[0].find("\"scene\":12"), std::string::npos) << "Z started the game and its story";
    EXPECT_EQ(traces[1], traces[0]);
}

}  // namespace
