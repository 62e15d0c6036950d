// Where the game reads its data and where it writes: a build or portable copy
// keeps everything in its dat/ folder; an installed game reads from its
// share/valtmire/ folder and writes settings, records and the timing log in
// the player's home folders.
#pragma once

#include <string>
#include <vector>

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

// The settings and record files an installed game keeps in its config folder,
// as the game names them ("dat/config/config.cfg", ...).
const std::vector<std::string>& UserFileNames();

// Installed: the real path of a user file's own copy and of its shipped
// default for a game path such as "dat/control/sp.cnt"; empty otherwise.
std::string UserFilePath(const std::string& gamePath);
std::string ShippedFilePath(const std::string& gamePath);

// Installed: makes the config folder and copies each missing settings or
// record file from the shipped defaults. Returns false when the folder
// cannot be made. Does nothing for a build.
bool SeedUserFiles();

// Installed: when the user copy of a record file fails the check, moves it
// aside to NAME.bad and puts the shipped default in its place. Returns true
// when the file was replaced (the caller tells the player).
bool ReplaceDamagedUserFile(const char* path, bool (*valid)(const std::string& text));

// Where a log file of the given name goes: the working folder for a build,
// the state folder (made on demand) for an installed game.
std::string StateFilePath(const char* name);

// The real path of a file the game keeps in its data folder (replays,
// practice progress), e.g. "replays/last01.vrp"; the folders on the way are
// made on demand. Empty when there is no data folder or it cannot be made.
// `name` is built by the game from fixed names and integers only.
std::string DataFilePath(const std::string& name);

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
