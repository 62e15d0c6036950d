// Content files: path resolution into the dat directory, a small table of
// open readers, and atomic replacement of a file.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace plat {
namespace {

constexpr int kMaxOpenFiles = 32;

std::array<std::FILE*, kMaxOpenFiles> g_files{};
const std::string& DatDir() {
    return CurrentLayout().datDir;
}

// True when the path climbs out of where it points (a ".." component).
bool HasParentComponent(const std::string& p) {
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// Opens a regular file for reading. Anything else (a named pipe, a device, a
// folder) is refused before it is opened, and the open itself does not wait
// for a pipe's writer should the path change in between.
int OpenRegularFile(const std::string& real) {
    struct stat st;
    if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::FILE* FileFor(int handle) {
    if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
    return g_files[handle - 1];
}

}  // namespace

void SetDatDir(const char* dir) {
    // A folder given by hand is read and written in place, like a build's.
    if (dir && *dir) {
        FileLayout layout;
        layout.datDir = dir;
        UseLayout(layout);
    } else {
        detail::ForgetLayout();
    }
}

std::string ResolvePath(const char* path) {
    if (!path || !*path) return {};
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    // The game builds its paths from fixed names and numbers only; anything
    // absolute or climbing upwards is refused.
    if (p[0] == '/' || HasParentComponent(p)) return {};
    if (p.compare(0, 4, "dat/") == 0) return DatDir() + p.substr(3);
    return p;
}

int FileRead_open(const char* path) {
    const std::string real = ResolvePath(path);
    if (real.empty()) return 0;
    int slot = -1;
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        if (!g_files[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return 0;
    const int fd = OpenRegularFile(real);
    if (fd < 0) return 0;
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return 0;
    }
    g_files[slot] = f;
    return slot + 1;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    char buf[16384];
    bool ok = true;
    while (out.size() < kMaxFileBytes) {
        const ssize_t n = read(fd, buf, std::min(sizeof buf, kMaxFileBytes - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
}

bool ReadWholeFile(const char* path, std::string& out) {
    return ReadFileBytes(ResolvePath(path), out);
}

int FileRead_getc(int fileHandle) {
    std::FILE* f = FileFor(fileHandle);
    if (!f) return -1;
    int c = std::fgetc(f);
    return c == EOF ? -1 : c;
}

int FileRead_gets(char* buf, int bufSize, int fileHandle) {
    std::FILE* f = FileFor(fileHandle);
    // Room for at least one byte, or a loop over the lines could never move on.
    if (!f || !buf || bufSize < 2) return -1;
    int n = 0;
    int c = std::fgetc(f);
    if (c == EOF) {
        buf[0] = '\0';
        return -1;
    }
    while (c != EOF) {
        if (c == '\n') break;
        if (c == '\r') {
            int next = std::fgetc(f);
            if (next == '\n' || next == EOF) break;
            std::ungetc(next, f);
        }
        buf[n++] = static_cast<char>(c);
        if (n == bufSize - 1) {
            // Full: a line end right here belongs to this line; anything else
            // is left for the next call.
            long pos = std::ftell(f);
            int next = std::fgetc(f);
            bool lineEnd = next == '\n' || next == EOF;
            if (next == '\r') {
                int after = std::fgetc(f);
                lineEnd = after == '\n' || after == EOF;
            }
            if (!lineEnd) std::fseek(f, pos, SEEK_SET);
            break;
        }
        c = std::fgetc(f);
    }
    buf[n] = '\0';
    return n;
}

int FileRead_eof(int fileHandle) {
    std::FILE* f = FileFor(fileHandle);
    if (!f) return 1;
    int c = std::fgetc(f);
    if (c == EOF) return 1;
    std::ungetc(c, f);
    return 0;
}

int FileRead_close(int fileHandle) {
    std::FILE* f = FileFor(fileHandle);
    if (!f) return -1;
    std::fclose(f);
    g_files[fileHandle - 1] = nullptr;
    return 0;
}

bool WriteFileAtomic(const char* path, const std::string& contents) {
    return WriteWholeFileAtomic(ResolvePath(path), contents);
}

namespace {

// What the last real write of each path reported. A frame run a second time
// writes nothing but must see what its first run saw: a failed save fails
// again. Few paths are ever written (the settings and record files).
std::vector<std::pair<std::string, bool>> g_lastWrites;

bool WriteNow(const std::string& real, const std::string& contents);

}  // namespace

bool WriteWholeFileAtomic(const std::string& real, const std::string& contents) {
    auto last = std::find_if(g_lastWrites.begin(), g_lastWrites.end(),
                             [&real](const auto& entry) { return entry.first == real; });
    if (OutputsMuted()) return last == g_lastWrites.end() || last->second;
    const bool ok = WriteNow(real, contents);
    if (last != g_lastWrites.end()) {
        last->second = ok;
    } else {
        g_lastWrites.emplace_back(real, ok);
    }
    return ok;
}

namespace {

bool WriteNow(const std::string& real, const std::string& contents) {
    if (real.empty()) return false;
    size_t slash = real.rfind('/');
    std::string dir = slash == std::string::npos ? "." : real.substr(0, slash);
    std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
    if (name.empty()) return false;
    std::string tmp = dir + "/." + name + ".tmpXXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0;
    const char* p = contents.data();
    size_t left = contents.size();
    while (ok && left > 0) {
        ssize_t w = write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), real.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

}  // namespace

namespace detail {
void ResetFiles() {
    for (std::FILE*& f : g_files) {
        if (f) std::fclose(f);
        f = nullptr;
    }
    g_lastWrites.clear();
}
}  // namespace detail

}  // namespace plat
