// The player's saved files: settings, records, assist options, practice
// progress and replays. One place knows their folders, writes them (always
// atomically) and keeps a damaged one aside.
//
// Folders, as the layout chosen at start-up gives them:
//   a build or portable copy: everything in its dat/ (config/, control/), the
//     practice progress and replays beside dat/;
//   an installed game: settings and records in $XDG_CONFIG_HOME/valtmire,
//     practice progress and replays in $XDG_DATA_HOME/valtmire, the shipped
//     defaults read from share/valtmire.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vm::profile {

enum class SavedFile {
    Config,            // config.cfg: buttons and volumes
    ClearFlags,        // sp.cnt: the endings reached
    ExtraUnlock,       // extra.cnt: the extra stage opened
    Assist,            // assist.cfg
    PracticeProgress,  // practice.dat
    RapidFire,         // rapidfire.cfg: the pad buttons of rapid fire
    Keys,              // keys.cfg: the players' keyboard keys
    Lobby,             // lobby.cfg: the online lobby's last choices and the hosts joined
};

// The file's own name, e.g. "sp.cnt".
const char* NameOf(SavedFile file);

// The real path of a saved file; empty when no folder can be named for it
// (an installed game without a home folder). Nothing is made here.
std::string PathOf(SavedFile file);

// The real path of a file below the data folder, e.g. "replays/last_01.vrp";
// empty when there is no data folder. `name` is built by the game from fixed
// names and integers only.
std::string DataPath(const std::string& name);

// Installed: the shipped default of a settings or record file; empty for a
// build (its dat/ copy is the only one) and for files shipped without one.
std::string ShippedDefaultPath(SavedFile file);

// Installed: makes the config folder and copies each missing settings or
// record file from the shipped defaults. False when the folder cannot be
// made. Does nothing for a build.
bool SeedDefaults();

// Reads a saved file (at most 1 MiB, regular files only).
bool ReadFile(const std::string& realPath, std::string& text);

// Reads a saved file: the player's copy, or, for an installed game that has
// none (no config folder could be made), the shipped default standing in.
bool ReadSaved(SavedFile file, std::string& text);

// Calls f(name, value) for each "name=value" line of a settings file, over
// its first `maxLines` lines: a CR before the LF is dropped, and empty lines,
// "#" comments and lines without "=" are skipped.
void ForEachSetting(std::string_view bytes, size_t maxLines,
                    const std::function<void(std::string_view name, std::string_view value)>& f);

// Replaces the file at a real path atomically (a temporary file beside it,
// then a rename), making its folder first: the player may have removed it
// while the game runs. False, with the old file untouched, on any failure.
bool WriteAtomic(const std::string& realPath, const std::string& contents);

// Moves a damaged file aside so that nothing written later replaces it:
// to NAME.bad, or the first free of NAME.bad.1 .. NAME.bad.9 when earlier
// damage is kept there already. When all ten are taken the newest damage
// replaces NAME.bad.9: the first damage found, usually the one worth a look,
// is never lost. Returns the name it was given (e.g. "sp.cnt.bad.1"), empty
// when it could not be moved.
std::string KeepAside(const std::string& realPath);

// What became of a saved file found damaged.
enum class Repair {
    Sound,          // missing or sound: nothing done
    Reset,          // moved aside and the defaults written in its place
    MovedNotReset,  // moved aside, but the defaults could not be written
    NotMoved,       // could not be moved aside: it stays as it is
    LeftInPlace,    // a build's dat/ copy: never moved, stays as it is
};

struct RepairResult {
    Repair repair = Repair::Sound;
    std::string asideName;  // what it was moved to, when moved
};

// Checks a settings or record file. A damaged one is kept aside (installed
// games only: a build's dat/ is the developer's working copy and stays as it
// is) and replaced with the shipped default, or `defaults` when there is
// none. Anything there that is not a regular file is damaged; a missing file
// is not.
RepairResult RepairIfDamaged(SavedFile file, bool (*sound)(const std::string& text),
                             const std::string& defaults);

namespace detail {
// Test seam for the file system's failures: while set, a write (Op::Write)
// or a move aside (Op::MoveAside) whose target the hook returns true for
// fails before anything is changed, as on a full disk or a read-only folder.
enum class Op { Write, MoveAside };
void SetFaultHook(std::function<bool(Op op, const std::string& target)> hook);
}  // namespace detail

}  // namespace vm::profile
