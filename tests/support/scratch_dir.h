// A scratch folder for the running test. ctest runs the tests of one program
// in parallel processes, so every test gets a folder named after itself.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vmtest {

inline std::filesystem::path ScratchDir(const std::string& area) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a test (a suite's set-up) the process id keeps it apart.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name()
                            : "suite-" + std::to_string(getpid());
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return std::filesystem::path(VALTMIRE_TEST_TMP) / area / name;
}

}  // namespace vmtest
