// stagecheck: checks the shipped stages (or the ones named) and prints one
// line per problem. Exit code 0 when nothing was found, 1 otherwise, 2 on a
// usage error.
//
//   stagecheck [--dat DIR] [--summary] [STAGE...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "stage_check.h"

int main(int argc, char** argv) {
    std::string dat;
    bool summary = false;
    std::vector<int> stages;
    for (int i = 1; i < argc; ++i) {
        // A trailing "--dat" with no directory after it falls through to the usage error below.
        if (std::strcmp(argv[i], "--dat") == 0 && i + 1 < argc) {
            dat = argv[++i];
        } else if (std::strcmp(argv[i], "--summary") == 0) {
            summary = true;
        } else if (argv[i][0] >= '0' && argv[i][0] <= '6' && argv[i][1] == '\0') {
            // Only a single digit 0..6 names a stage, so "7" or "12" is a usage error.
            stages.push_back(argv[i][0] - '0');
        } else {
            std::fprintf(stderr, "usage: stagecheck [--dat DIR] [--summary] [STAGE...]\n");
            return 2;
        }
    }
    // Naming no stage checks all seven.
    if (stages.empty()) stages = {0, 1, 2, 3, 4, 5, 6};

    plat::InitOptions options;
    options.backend = plat::Backend::Headless;
    options.datDir = dat;
    // The headless backend lets the game's own readers load stage files without a window; any
    // non-zero result stops here with exit code 2.
    if (plat::DxLib_Init(options) != 0) {
        std::fprintf(stderr, "stagecheck: cannot start the headless kit\n");
        return 2;
    }
    std::vector<stagecheck::StageSummary> summaries;
    const std::vector<stagecheck::Finding> found = stagecheck::CheckGame(stages, &summaries);
    plat::DxLib_End();

    if (summary) {
        // CheckGame pushes one summary per stage in order, so summaries[i] belongs to stages[i].
        for (size_t i = 0; i < stages.size(); ++i) {
            const stagecheck::StageSummary& s = summaries[i];
            // Items are stored as speed, power, extra life, so index 1 is printed first as power.
            std::printf(
                "stage %d: %d frames, map %d x %d, %d enemies, items: %d power, %d speed, %d extra life, "
                "%zu movement patterns\n",
                stages[i], s.length, s.rows, s.columns, s.enemies, s.items[1], s.items[0], s.items[2],
                s.movePatterns.size());
        }
    }
    for (const stagecheck::Finding& f : found) std::printf("%s\n", stagecheck::Describe(f).c_str());
    if (!found.empty()) std::printf("%zu problem(s)\n", found.size());
    // Any finding, even only an unused movement pattern, gives exit code 1.
    return found.empty() ? 0 : 1;
}
