#include "core/online.h"

namespace vm {

namespace {
bool g_online = false;
}  // namespace

bool OnlineGame() {
    return g_online;
}

void SetOnlineGame(bool on) {
    g_online = on;
}

}  // namespace vm
