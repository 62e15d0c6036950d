/*
 * Maps each saved file to its real path, reads and writes it, and repairs it when damaged. An
 * installed layout puts config files in a config folder and data files in a data folder. A build
 * keeps config files under dat/ beside their shipped defaults. Seeding copies shipped defaults
 * into an empty config folder without touching existing files. A damaged file is renamed aside and
 * replaced by a default. A settable fault hook can make writes and moves fail.
 */
#include "profile/profile.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/paths.h"

namespace vm::profile {

namespace {

enum class Folder { Config, Data };

struct FilePlace {
    const char* name;
    Folder folder;
    const char* buildDir;  // below a build's dat/ (config files only)
    bool shipped;          // an install ships a default of it
};

// Indexed by the SavedFile's integer value, so the table must follow the enum's order.
const FilePlace& PlaceOf(SavedFile file) {
    static const FilePlace places[] = {
        {"config.cfg", Folder::Config, "config", true},
        {"sp.cnt", Folder::Config, "control", true},
        {"extra.cnt", Folder::Config, "control", true},
        {"assist.cfg", Folder::Config, "config", false},
        {"practice.dat", Folder::Data, "", false},
        {"rapidfire.cfg", Folder::Config, "config", false},
        {"keys.cfg", Folder::Config, "config", false},
        {"lobby.cfg", Folder::Config, "config", false},
    };
    return places[static_cast<int>(file)];
}

// The files SeedDefaults copies from the shipped defaults when absent.
constexpr SavedFile kSeeded[] = {SavedFile::Config, SavedFile::ClearFlags, SavedFile::ExtraUnlock};

// Damage kept aside: NAME.bad, then NAME.bad.1 .. NAME.bad.9.
constexpr int kMostAsideNumber = 9;

// When set and returning true, the operation on that target fails as if the system had refused it.
std::function<bool(detail::Op, const std::string&)> g_faultHook;

bool Faulted(detail::Op op, const std::string& target) {
    return g_faultHook && g_faultHook(op, target);
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat counts a symbolic link as present even when its target is missing.
    return lstat(path.c_str(), &st) == 0;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* NameOf(SavedFile file) {
    return PlaceOf(file).name;
}

// An installed layout without a config folder gives an empty path, which every reader and writer
// here treats as failure. A build gives datDir/config/config.cfg for the first entry.
std::string PathOf(SavedFile file) {
    const FilePlace& place = PlaceOf(file);
    const plat::FileLayout& layout = plat::CurrentLayout();
    if (place.folder == Folder::Data) return DataPath(place.name);
    if (layout.installed) {
        return layout.configDir.empty() ? std::string() : layout.configDir + "/" + place.name;
    }
    return layout.datDir + "/" + place.buildDir + "/" + place.name;
}

std::string DataPath(const std::string& name) {
    const plat::FileLayout& layout = plat::CurrentLayout();
    if (layout.dataDir.empty() || name.empty()) return {};
    return layout.dataDir + "/" + name;
}

std::string ShippedDefaultPath(SavedFile file) {
    const FilePlace& place = PlaceOf(file);
    const plat::FileLayout& layout = plat::CurrentLayout();
    // Only installed layouts have shipped defaults apart from the player's own file.
    if (!layout.installed || !place.shipped) return {};
    return layout.datDir + "/" + place.buildDir + "/" + place.name;
}

bool SeedDefaults() {
    const plat::FileLayout& layout = plat::CurrentLayout();
    // A build has nothing to seed and reports success.
    if (!layout.installed) return true;
    if (layout.configDir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(layout.configDir, ec);
    // Creation errors are ignored; only whether the folder ends up existing decides the result.
    if (!std::filesystem::is_directory(layout.configDir, ec)) return false;
    for (SavedFile file : kSeeded) {
        // Anything already there is the player's: never overwritten here.
        if (Exists(PathOf(file))) continue;
        std::string text;
        // A missing default or a failed write leaves that file absent without failing the seeding.
        if (ReadFile(ShippedDefaultPath(file), text)) WriteAtomic(PathOf(file), text);
    }
    return true;
}

bool ReadFile(const std::string& realPath, std::string& text) {
    return !realPath.empty() && plat::ReadWholeFile(realPath, text);
}

bool ReadSaved(SavedFile file, std::string& text) {
    const std::string own = PathOf(file);
    if (ReadFile(own, text)) return true;
    // The shipped default is used only when the own file has no path or does not exist. An
    // existing but unreadable file gives false.
    return (own.empty() || !Exists(own)) && ReadFile(ShippedDefaultPath(file), text);
}

bool WriteAtomic(const std::string& realPath, const std::string& contents) {
    if (realPath.empty() || Faulted(detail::Op::Write, realPath)) return false;
    const std::filesystem::path folder = std::filesystem::path(realPath).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        // A folder that cannot be created is left for the atomic write to fail on.
        std::filesystem::create_directories(folder, ec);
    }
    return plat::WriteWholeFileAtomic(realPath, contents);
}

std::string KeepAside(const std::string& realPath) {
    if (realPath.empty()) return {};
    std::string aside = realPath + ".bad";
    // Takes the first free name: with .bad and .bad.1 present, the file goes to .bad.2.
    for (int n = 1; n <= kMostAsideNumber && Exists(aside); ++n) {
        aside = realPath + ".bad." + std::to_string(n);
    }
    // All taken: the last one is replaced (a folder there cannot be, and the
    // file then stays where it is).
    if (Faulted(detail::Op::MoveAside, aside) || std::rename(realPath.c_str(), aside.c_str()) != 0) return {};
    // Only the name is returned, for messages. An empty result means nothing moved.
    return BaseName(aside);
}

RepairResult RepairIfDamaged(SavedFile file, bool (*sound)(const std::string& text), const std::string& defaults) {
    const std::string path = PathOf(file);
    if (path.empty()) return {};
    std::string text;
    // Something that exists but cannot be read as a file, such as a folder, counts as damaged.
    if (!ReadFile(path, text)) {
        // Missing is not damaged (the game's own messages cover it); anything
        // else that cannot be read as a file is.
        if (!Exists(path)) return {};
    } else if (sound(text)) {
        return {};
    }
    RepairResult result;
    // In a build the damaged file stays where it is and is not replaced.
    if (!plat::CurrentLayout().installed) {
        result.repair = Repair::LeftInPlace;
        return result;
    }
    result.asideName = KeepAside(path);
    if (result.asideName.empty()) {
        result.repair = Repair::NotMoved;
        return result;
    }
    std::string fresh;
    // The shipped default is preferred, and the caller's text is used only when there is none.
    if (!ReadFile(ShippedDefaultPath(file), fresh)) fresh = defaults;
    result.repair = WriteAtomic(path, fresh) ? Repair::Reset : Repair::MovedNotReset;
    return result;
}

void ForEachSetting(std::string_view bytes, size_t maxLines,
                    const std::function<void(std::string_view name, std::string_view value)>& f) {
    // Blank and comment lines count towards maxLines too.
    for (size_t lines = 0; !bytes.empty() && lines < maxLines; ++lines) {
        const size_t eol = bytes.find('\n');
        std::string_view line = bytes.substr(0, eol);
        // A last line without a newline is still read.
        bytes = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string_view::npos) continue;
        // The name ends at the first '=', so "a=b=c" gives name "a" and value "b=c". Neither part
        // is trimmed.
        f(line.substr(0, eq), line.substr(eq + 1));
    }
}

namespace detail {
// An empty function removes the hook, so no operation is faulted.
void SetFaultHook(std::function<bool(Op op, const std::string& target)> hook) {
    g_faultHook = std::move(hook);
}
}  // namespace detail

}  // namespace vm::profile
