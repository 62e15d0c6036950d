// Every fuzz target over its seed corpus and every crash file found so far,
// through the same entry the fuzzer calls. A crash or a broken check aborts
// the program; a sanitizer build reports what the fuzzer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace vm::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replay(const Target& t, const fs::path& dir) {
    for (const fs::path& file : FilesIn(dir)) {
        SCOPED_TRACE(file.string());
        const std::string bytes = Bytes(file);
        EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedCorpusIsThereAndRuns) {
    const Target& t = GetParam();
    const fs::path dir = fs::path(VALTMIRE_FUZZ_DIR) / "corpus" / std::string(t.name);
    // A target without seeds would start from nothing and find little.
    ASSERT_FALSE(FilesIn(dir).empty()) << dir;
    Replay(t, dir);
}

TEST_P(FuzzReplay, PastCrashesRunClean) {
    const Target& t = GetParam();
    Replay(t, fs::path(VALTMIRE_FUZZ_DIR) / "crashes" / std::string(t.name));
}

// The empty file and a few bytes no reader expects, for every target.
TEST_P(FuzzReplay, EmptyAndStrayBytesRunClean) {
    const Target& t = GetParam();
    const std::string inputs[] = {
        "", "\n", "\xff", std::string(1, '\0'), "/\n/\n", ",,,,,,,,,,,,\n", std::string(70000, '9')};
    for (const std::string& in : inputs) {
        EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(AllTargets().begin(), AllTargets().end()),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vm::fuzz
