// What the online lobby remembers between visits and runs (lobby.cfg in the
// config folder): the input delay, what the host plays, the port to host on,
// and the last hosts joined, newest first, with when.
//
//   # online lobby
//   delay=2
//   play=new            (or stage:K, boss:K, K = stage index 0..6)
//   port=7460
//   host=203.0.113.7:7460 1765741234     (address, seconds since 1970)
//
// The file is outside input: every line is checked, and a damaged line only
// loses its own value (its default stands). A file with any damage is kept
// aside (lobby.cfg.bad ...) so that the next save does not replace it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

constexpr int kRecentHostCount = 5;
constexpr size_t kMaxLobbyAddress = 63;

struct RecentHost {
    std::string address;
    int64_t when = 0;  // seconds since 1970
};

struct LobbySettings {
    int delay = 2;
    int practice = 0;  // 0 a new game, 1 a stage practice, 2 a boss practice
    int stage = 0;
    int port = 7460;
    std::vector<RecentHost> hosts;  // newest first, at most kRecentHostCount

    bool operator==(const LobbySettings&) const;
};

// What a lobby address field may hold: letters, digits and . - : / ("HOST:PORT",
// with the join code after a slash).
bool LobbyAddressChar(char c);

std::string FormatLobbySettings(const LobbySettings& settings);
// Reads what it can; false when any line was damaged (its value stays the default).
bool ParseLobbySettings(std::string_view bytes, LobbySettings& out);

// The player's lobby.cfg; the defaults when it is missing, when player files
// are not kept (scripted runs), or for whatever is damaged (the file is then
// kept aside, with a line on stderr).
LobbySettings LoadLobbySettings();
// Writes lobby.cfg atomically. True when player files are not kept.
bool SaveLobbySettings(const LobbySettings& settings);

// A host joined: first in the list, once, the oldest dropped past five.
void NoteJoinedHost(LobbySettings& settings, const std::string& address, int64_t when);

}  // namespace vm
