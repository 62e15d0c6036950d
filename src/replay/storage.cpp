/*
 * Gives the names of the replay slots under the data folder and moves replay files through them.
 * KeepAsLast shifts the rolling last_NN slots down a place and writes the new game as last_01.
 * KeepForGood writes to the lowest free keep slot. ListReplays reads every slot that exists
 * through ReadReplayFile. Writes pass an encoded ReplayData to profile::WriteAtomic.
 */
#include "replay/storage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "profile/profile.h"

namespace vm::replay {

namespace {

namespace fs = std::filesystem;

// 64 shifted left by 20, that is 64 MiB; a larger file is refused before any byte is read.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool Exists(const std::string& path) {
    std::error_code ec;
    // An empty path, such as one given when there is no data folder, counts as absent; filesystem
    // errors also give false.
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string LastName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "replays/last_%02d.vrp", n);
    return name;
}

std::string KeepName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "replays/keep_%03d.vrp", n);
    return name;
}

bool KeepAsLast(const ReplayData& data) {
    const std::string newest = profile::DataPath(LastName(1));
    if (newest.empty()) return false;
    // Runs from 19 down to 1 so that each rename goes to a slot already moved on: last_19 to
    // last_20 first, then last_18 to last_19. A rename that fails is ignored, and the new file is
    // still written.
    for (int n = kLastKept - 1; n >= 1; --n) {
        const std::string from = profile::DataPath(LastName(n));
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, profile::DataPath(LastName(n + 1)), ec);
    }
    return profile::WriteAtomic(newest, Encode(data));
}

bool KeepForGood(const ReplayData& data) {
    // Searches from keep_001 upward; once all 999 slots are taken it returns false.
    for (int n = 1; n <= kMostKept; ++n) {
        const std::string path = profile::DataPath(KeepName(n));
        if (path.empty()) return false;
        if (Exists(path)) continue;
        return profile::WriteAtomic(path, Encode(data));
    }
    return false;
}

bool ReadReplayFile(const std::string& path, ReplayData& out, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // file_size fails for a missing path, and anything that is not a regular file is refused.
    if (ec || !fs::is_regular_file(path, ec)) {
        error = "cannot be read";
        return false;
    }
    if (size > kMaxFileBytes) {
        error = "damaged (too large)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that is neither good nor at its end, such as one that failed to open, is reported
    // as unreadable.
    if (!in.good() && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    return Decode(bytes, out, error);
}

std::vector<ListedReplay> ListReplays() {
    std::vector<ListedReplay> list;
    auto add = [&](const std::string& name, bool kept) {
        const std::string path = profile::DataPath(name);
        if (!Exists(path)) return;
        ListedReplay r;
        r.path = path;
        r.kept = kept;
        r.readable = ReadReplayFile(path, r.data, r.error);
        list.push_back(std::move(r));
    };
    // Last slots are added first, then keep slots; the stable sort below keeps that order among
    // unreadable files and among equal dates.
    for (int n = 1; n <= kLastKept; ++n) add(LastName(n), false);
    for (int n = 1; n <= kMostKept; ++n) add(KeepName(n), true);
    // A game kept for good is also among the last games: listed once, as kept.
    std::vector<std::string> keptBytes;
    for (const ListedReplay& r : list) {
        // Duplicates are found by comparing re-encoded bytes, so a last_NN that matches a readable
        // keep file is dropped; an unreadable file never matches.
        if (r.kept && r.readable) keptBytes.push_back(Encode(r.data));
    }
    std::erase_if(list, [&](const ListedReplay& r) {
        return !r.kept && r.readable &&
               std::find(keptBytes.begin(), keptBytes.end(), Encode(r.data)) != keptBytes.end();
    });
    std::stable_sort(list.begin(), list.end(), [](const ListedReplay& a, const ListedReplay& b) {
        if (a.readable != b.readable) return a.readable;
        // Readable files come before unreadable ones, and newer dates come first. For two
        // unreadable files this returns false, so they keep their list order.
        return a.readable && a.data.date > b.data.date;
    });
    return list;
}

}  // namespace vm::replay
