// The online lobby (練習・リプレイ → オンライン対戦): what the host plays, the
// input delay, the port to host on or the address to join; then host or
// join. The connection and the game itself run outside the frame loop of
// this screen (app/net_loop.h); while connecting, DrawOnlineWaiting shows.
#pragma once

#include <string>
#include <vector>

#include "core/world.h"
#include "net/portmap.h"

namespace vm {

inline LobbyScreen& g_lobby = g_world.records.screens.lobby;

void OnlineLobbyScene();

struct LobbySettings;
// The hosts joined last (the lobby file's), into the lobby's list; the one
// in the address field is the one shown.
void ReadRecentHosts(LobbyScreen& s, const LobbySettings& settings);
// Back from an online game, a cancel or an error: the lobby as it was left,
// what was typed still there, with the hosts joined brought up to date.
void ReturnToLobby(const LobbyScreen& kept);

// The port the lobby offers first.
inline constexpr int kDefaultOnlinePort = 7460;

// The waiting screen while an online game connects: the host shows its
// port and this machine's addresses with the join code, the joiner the host
// it calls.
struct OnlineWaiting {
    bool host = true;
    std::string where;                   // the port, or the host's address
    std::string code;                    // the host's join code
    std::vector<std::string> addresses;  // the host's own, each as HOST:PORT/CODE
    net::MappingStatus router;           // the host: what the router was asked, and said
    std::string addressSuffix;           // after the public address: "/CODE"
    // The host: what one press of shot puts on the clipboard for the
    // friend, and whether it is there.
    std::string copyText;
    bool copied = false;
};
void DrawOnlineWaiting(const OnlineWaiting& waiting);

// The question at the end of an online game in the window: play again, back
// to the lobby, or keep the game's replay.
enum RematchRow { kRematchAgain, kRematchLobby, kRematchKeep, kRematchRows };
struct RematchView {
    int cursor = kRematchAgain;
    int local = 0;  // this player's answer: 0 none yet, 1 play again, 2 the lobby
    int peer = 0;   // the other player's
    int kept = 0;   // the replay: 0 not kept yet, 1 kept, 2 could not be kept, 3 none
};
void DrawRematchQuestion(const RematchView& view);

// The network line during an online game (F3), in the status strip.
void DrawNetLine(const char* text);

// Why an online game ended early, told in the window before the title:
// "同期が外れました（フレーム N）", or that the connection was lost or refused.
void ShowOnlineEnd(const std::string& message);

}  // namespace vm
