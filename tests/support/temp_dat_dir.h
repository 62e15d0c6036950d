// A scratch content directory for file tests: "dat/..." paths resolve into
// it while the object lives, and back into the build's dat/ afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vmtest {

class TempDatDir {
   public:
    TempDatDir() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root_ = std::filesystem::path(VALTMIRE_TEST_TMP) / name;
        std::filesystem::remove_all(root_);
        // The folders of the settings and record files, as the shipped dat/ has them.
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "control");
        plat::SetDatDir(root_.c_str());
    }
    ~TempDatDir() {
        plat::SetDatDir(VALTMIRE_DAT);
        std::filesystem::remove_all(root_);
    }
    TempDatDir(const TempDatDir&) = delete;
    TempDatDir& operator=(const TempDatDir&) = delete;

    // `relative` is below the dat directory, e.g. "config/config.cfg".
    void Write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }
    std::string Read(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Remove(const std::string& relative) const { std::filesystem::remove_all(root_ / relative); }
    // Puts a plain file where a directory is expected, so that nothing can be
    // written below it (permissions do not stop root).
    void Block(const std::string& relativeDir) const {
        Remove(relativeDir);
        Write(relativeDir, "not a directory");
    }

   private:
    std::filesystem::path root_;
};

// Message boxes shown since `before` entries were in the log.
inline std::vector<std::string> BoxesSince(size_t before) {
    const auto& log = plat::MessageBoxLog();
    return std::vector<std::string>(log.begin() + static_cast<long>(before), log.end());
}

}  // namespace vmtest
