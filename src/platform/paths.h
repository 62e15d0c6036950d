// Where the game reads its data and where it writes: a build or portable copy
// keeps everything in its dat/ folder; an installed game reads from its
// share/valtmire/ folder and writes in the player's home folders. Which file
// goes where is the game's business (src/profile/); this is only the layout.
#pragma once

#include <string>

namespace plat {

struct FileLayout {
    std::string datDir;      // the content tree "dat/..." paths resolve into
    bool installed = false;  // data found in an install: never written
    std::string configDir;   // installed: settings and records; empty when none can be named
    std::string stateDir;    // installed: the timing log; empty when none can be named
    // Replays and practice progress: installed, $XDG_DATA_HOME/valtmire; a
    // build keeps them beside its dat/ folder. Empty when none can be named.
    std::string dataDir;
};

// The environment the layout is chosen from (the real one in the game,
// made up in tests).
struct LayoutEnv {
    const char* home = nullptr;
    const char* xdgConfigHome = nullptr;
    const char* xdgStateHome = nullptr;
    const char* xdgDataHome = nullptr;
};

// A base folder from an XDG variable: the variable when it is an absolute
// path, else HOME/fallback; empty when neither gives an absolute path.
std::string XdgBaseDir(const char* value, const char* home, const char* fallbackUnderHome);

// Chooses the layout for a program in exeDir (ending in "/"): "dat" beside it
// first, else the install's "../share/valtmire".
FileLayout ChooseLayout(const std::string& exeDir, const LayoutEnv& env);

// The layout in use (chosen from the executable's folder on first need).
const FileLayout& CurrentLayout();
// Replaces the layout (start-up, tests).
void UseLayout(const FileLayout& layout);

// Where a log file of the given name goes: the working folder for a build,
// the state folder (made on demand) for an installed game.
std::string StateFilePath(const char* name);

// Replaces the file at a real path atomically (temporary file, then rename).
bool WriteWholeFileAtomic(const std::string& realPath, const std::string& contents);

// Reads a whole regular file of at most 1 MiB into text. False when it is
// missing, not a regular file, larger or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

namespace detail {
// Drops the chosen layout so that the next use chooses it again.
void ForgetLayout();
}  // namespace detail

}  // namespace plat
