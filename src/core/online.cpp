/*
 * Keeps the online flag and one pending lobby request in file-local state; TakeOnlineRequest
 * clears the pending flag and returns the stored request.
 */
#include "core/online.h"

namespace vm {

namespace {
bool g_online = false;
bool g_requested = false;
OnlineRequest g_request;
}  // namespace

void RequestOnlineGame(const OnlineRequest& request) {
    g_request = request;
    g_requested = true;
}

bool OnlineGameRequested() {
    return g_requested;
}

OnlineRequest TakeOnlineRequest() {
    g_requested = false;
    return g_request;
}

bool OnlineGame() {
    return g_online;
}

void SetOnlineGame(bool on) {
    g_online = on;
}

}  // namespace vm
