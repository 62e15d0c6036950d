// The file layout: which content folder the game reads and which folders an
// installed game writes in.
#include "platform/paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/platform.h"

namespace plat {
namespace {

std::optional<FileLayout> g_layout;

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return IsDirectory(dir);
}

}  // namespace

std::string XdgBaseDir(const char* value, const char* home, const char* fallbackUnderHome) {
    // Relative or empty values are ignored, as the XDG rules ask.
    if (IsAbsolute(value)) return value;
    if (IsAbsolute(home)) return std::string(home) + "/" + fallbackUnderHome;
    return {};
}

FileLayout ChooseLayout(const std::string& exeDir, const LayoutEnv& env) {
    FileLayout layout;
    const std::string beside = exeDir + "dat";
    const std::string shared = exeDir + "../share/valtmire";
    if (!IsDirectory(beside) && IsDirectory(shared)) {
        layout.datDir = shared;
        layout.installed = true;
        const std::string config = XdgBaseDir(env.xdgConfigHome, env.home, ".config");
        const std::string state = XdgBaseDir(env.xdgStateHome, env.home, ".local/state");
        if (!config.empty()) layout.configDir = config + "/valtmire";
        if (!state.empty()) layout.stateDir = state + "/valtmire";
        const std::string data = XdgBaseDir(env.xdgDataHome, env.home, ".local/share");
        if (!data.empty()) layout.dataDir = data + "/valtmire";
    } else {
        layout.datDir = beside;
        // Beside dat/: the build's own folder (or the working folder).
        layout.dataDir = exeDir.empty() ? std::string(".") : exeDir.substr(0, exeDir.size() - 1);
    }
    return layout;
}

const FileLayout& CurrentLayout() {
    if (!g_layout) {
        std::string exeDir;
        if (char* base = SDL_GetBasePath()) {
            exeDir = base;
            SDL_free(base);
        }
        LayoutEnv env{std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"),
                   std::getenv("XDG_DATA_HOME")};
        g_layout = ChooseLayout(exeDir, env);
    }
    return *g_layout;
}

void UseLayout(const FileLayout& layout) {
    g_layout = layout;
}

namespace detail {
void ForgetLayout() {
    g_layout.reset();
}
}  // namespace detail

std::string StateFilePath(const char* name) {
    const FileLayout& layout = CurrentLayout();
    if (!layout.installed) return name;
    // No state folder can be named or made: no log rather than one in the install.
    if (!MakeDirs(layout.stateDir)) return {};
    return layout.stateDir + "/" + name;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    // Non-blocking, so that a pipe or device in the file's place cannot stall
    // the open; only regular files are read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Settings and records are a few bytes: anything huge is not one.
    constexpr off_t kMaxBytes = 1 << 20;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
        close(fd);
        return false;
    }
    text.clear();
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

}  // namespace plat
