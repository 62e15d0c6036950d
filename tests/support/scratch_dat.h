// A content directory for tests that run the real loading against the
// assembled dat/: the art, sound and scripts are linked from the build, and
// the settings and record files are fresh copies of the shipped defaults, so
// that a player's saved buttons or reached endings never reach a test and a
// test never writes into the build's dat/.
#pragma once

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace vmtest {

inline std::string MakeScratchDat(const std::string& area) {
    namespace fs = std::filesystem;
    const fs::path dat = ScratchDir(area) / "dat";
    fs::remove_all(dat);
    fs::create_directories(dat);
    for (const fs::directory_entry& entry : fs::directory_iterator(VALTMIRE_DAT)) {
        const std::string name = entry.path().filename().string();
        if (name == "config" || name == "control") continue;
        fs::create_symlink(fs::absolute(entry.path()), dat / name);
    }
    const fs::path shipped = fs::path(VALTMIRE_SOURCE_DIR) / "content";
    for (const char* folder : {"config", "control"}) {
        fs::create_directories(dat / folder);
        if (fs::exists(shipped / folder)) {
            fs::copy(shipped / folder, dat / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    return dat.string();
}

}  // namespace vmtest
