/*
 * Reads and writes the lobby's saved settings as name=value lines. ParseLobbySettings starts from
 * the defaults, splits the text into lines, skips blank and '#' lines, and hands each line to
 * ReadLine. ReadLine sends it by name to a range-checked reader. A failed line puts the settings
 * back as they were before that line and marks the whole read as damaged. LoadLobbySettings and
 * SaveLobbySettings wrap this around the profile's lobby file, and NoteJoinedHost keeps the host
 * list newest first, without repeats.
 */
#include "screens/lobby_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "assist/assist.h"
#include "profile/profile.h"

namespace vm {

namespace {

constexpr size_t kMaxLines = 32;
constexpr int kMaxDelay = 8;
constexpr int kLastStage = 6;

template <typename T>
bool ReadNumber(std::string_view text, T& out, T lo, T hi) {
    T v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text, so "3x", " 3" or an empty value fail; on failure out is
    // left as it was.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadPlay(std::string_view value, LobbySettings& out) {
    if (value == "new") {
        out.practice = 0;
        out.stage = 0;
        return true;
    }
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = value.substr(0, colon);
    // Any kind but "stage" or "boss" gives 0 and is refused, so "new:3" is damage. For example
    // "boss:4" gives practice 2, stage 4, while "stage:7" fails the 0..kLastStage range.
    const int practice = kind == "stage" ? 1 : kind == "boss" ? 2 : 0;
    int stage = 0;
    if (practice == 0 || !ReadNumber(value.substr(colon + 1), stage, 0, kLastStage)) return false;
    out.practice = practice;
    out.stage = stage;
    return true;
}

bool ValidAddress(std::string_view address) {
    return !address.empty() && address.size() <= kMaxLobbyAddress &&
           std::all_of(address.begin(), address.end(), LobbyAddressChar);
}

// "ADDRESS WHEN"
bool ReadHost(std::string_view value, LobbySettings& out) {
    const size_t space = value.find(' ');
    // Once kRecentHostCount hosts are read, a further host line is refused and counts as damage.
    if (space == std::string_view::npos || out.hosts.size() >= kRecentHostCount) return false;
    RecentHost host;
    host.address = std::string(value.substr(0, space));
    // The address ends at the first space; a second space falls into the time text, and from_chars
    // then rejects it, as it does a negative time.
    if (!ValidAddress(host.address) || !ReadNumber<int64_t>(value.substr(space + 1), host.when, 0, INT64_MAX)) {
        return false;
    }
    const bool again = std::any_of(out.hosts.begin(), out.hosts.end(),
                                   [&](const RecentHost& h) { return h.address == host.address; });
    // A repeated address is damage, and the earlier line, the newer host, is the one kept.
    if (again) return false;
    out.hosts.push_back(std::move(host));
    return true;
}

bool ReadLine(std::string_view name, std::string_view value, LobbySettings& out) {
    // Names match exactly and case by case, and an unknown name is damage. Port 0 is refused;
    // delay runs 0..8.
    if (name == "delay") return ReadNumber(value, out.delay, 0, kMaxDelay);
    if (name == "port") return ReadNumber(value, out.port, 1, 65535);
    if (name == "play") return ReadPlay(value, out);
    if (name == "host") return ReadHost(value, out);
    return false;
}

}  // namespace

bool LobbySettings::operator==(const LobbySettings& o) const {
    auto sameHosts = [&] {
        return std::equal(hosts.begin(), hosts.end(), o.hosts.begin(), o.hosts.end(),
                          [](const RecentHost& a, const RecentHost& b) {
                              return a.address == b.address && a.when == b.when;
                          });
    };
    // Hosts are compared in order, so the same hosts in another order are unequal.
    return delay == o.delay && practice == o.practice && stage == o.stage && port == o.port && sameHosts();
}

bool LobbyAddressChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == ':' || c == '/';
}

std::string FormatLobbySettings(const LobbySettings& s) {
    std::string text = "# online lobby\n";
    text += "delay=" + std::to_string(s.delay) + "\n";
    static const char* const kKinds[] = {"new", "stage", "boss"};
    // Out-of-range values are written as the nearest kind: practice 5 is saved as "boss:" plus the
    // stage.
    const int practice = std::clamp(s.practice, 0, 2);
    text += std::string("play=") + kKinds[practice] + (practice > 0 ? ":" + std::to_string(s.stage) : "") + "\n";
    text += "port=" + std::to_string(s.port) + "\n";
    for (const RecentHost& h : s.hosts) text += "host=" + h.address + " " + std::to_string(h.when) + "\n";
    return text;
}

bool ParseLobbySettings(std::string_view bytes, LobbySettings& out) {
    out = LobbySettings{};
    bool sound = true;
    size_t lines = 0;
    while (!bytes.empty()) {
        if (++lines > kMaxLines) return false;
        const size_t eol = bytes.find('\n');
        std::string_view line = bytes.substr(0, eol);
        // A last line with no newline is still read.
        bytes = eol == std::string_view::npos ? std::string_view() : bytes.substr(eol + 1);
        // Drops a trailing CR, so CRLF files read the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        // A bad value leaves the value read so far (the default) in place.
        LobbySettings before = out;
        // Only the first '=' splits name from value.
        if (eq == std::string_view::npos || !ReadLine(line.substr(0, eq), line.substr(eq + 1), out)) {
            out = std::move(before);
            sound = false;
        }
    }
    return sound;
}

LobbySettings LoadLobbySettings() {
    LobbySettings settings;
    if (!PlayerFilesKept()) return settings;
    const std::string path = profile::PathOf(profile::SavedFile::Lobby);
    std::string bytes;
    // A missing or unreadable file gives the defaults and is not set aside.
    if (!profile::ReadFile(path, bytes)) return settings;
    // Even after damage, the settings returned keep every sound line's value.
    if (ParseLobbySettings(bytes, settings)) return settings;
    // Damage is kept for a look rather than replaced by the next save.
    const std::string aside = profile::KeepAside(path);
    // When KeepAside returns an empty name, the message ends after "damaged".
    std::fprintf(stderr, "valtmire: the online lobby file was damaged%s%s\n", aside.empty() ? "" : "; kept as ",
                 aside.c_str());
    return settings;
}

bool SaveLobbySettings(const LobbySettings& settings) {
    // Reports success without writing anything.
    if (!PlayerFilesKept()) return true;
    return profile::WriteAtomic(profile::PathOf(profile::SavedFile::Lobby), FormatLobbySettings(settings));
}

void NoteJoinedHost(LobbySettings& settings, const std::string& address, int64_t when) {
    // An invalid address leaves the list unchanged.
    if (!ValidAddress(address)) return;
    std::vector<RecentHost>& hosts = settings.hosts;
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(), [&](const RecentHost& h) { return h.address == address; }),
                hosts.end());
    hosts.insert(hosts.begin(), RecentHost{address, when});
    // For example, joining a host already third in a full list of five moves it to the front, and
    // nothing is dropped. A new address makes six, and the last, oldest one is cut.
    if (hosts.size() > kRecentHostCount) hosts.resize(kRecentHostCount);
}

}  // namespace vm
