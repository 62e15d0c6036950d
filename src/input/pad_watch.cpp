#include "input/pad_watch.h"

#include "core/online.h"
#include "core/world.h"
#include "platform/platform.h"

namespace vm {
namespace {

bool g_connected[2] = {};
int g_lost = 0;          // pads (bit per pad) lost from the game and not back yet
bool g_pauseOwed = false;  // a loss waits for a stage or boss frame to pause
bool g_pauseDue = false;

const GameState& Game() {
    return g_world.records.game;
}

// The scenes of a game in progress, from its start to its ending story.
bool InGame(int scene) {
    switch (scene) {
        case SCENE_START_GAME:
        case SCENE_STORY_LOAD_1:
        case SCENE_STORY_1:
        case SCENE_STORY_LOAD_2:
        case SCENE_STORY_2:
        case SCENE_STORY_LOAD_3:
        case SCENE_STORY_3:
        case SCENE_STAGE_LOAD:
        case SCENE_STAGE:
        case SCENE_BOSS_LOAD:
        case SCENE_BOSS:
        case SCENE_STAGE_ADVANCE:
        case SCENE_STORY_LOAD_4:
        case SCENE_STORY_4:
        case SCENE_PAUSE_STAGE:
        case SCENE_PAUSE_BOSS:
        case SCENE_CONTINUE_STAGE:
        case SCENE_CONTINUE_BOSS:
            return true;
        default:
            return false;
    }
}

bool Paused(int scene) {
    return scene == SCENE_PAUSE_STAGE || scene == SCENE_PAUSE_BOSS;
}

// Whether pad `pad` is a player's in the game in progress.
bool Playing(int pad) {
    if (g_world.records.demo.running || !InGame(Game().scene)) return false;
    if (OnlineGame()) return pad == 0;
    return pad < Game().playerCount;
}

}  // namespace

bool WatchPadConnections() {
    const int scene = Game().scene;
    for (int pad = 0; pad < 2; ++pad) {
        const bool now = plat::JoypadConnected(pad + 1);
        if (g_connected[pad] && !now && Playing(pad)) {
            g_lost |= 1 << pad;
            if (!Paused(scene)) g_pauseOwed = true;
        }
        if (now) g_lost &= ~(1 << pad);
        g_connected[pad] = now;
    }
    if (!InGame(scene)) g_lost = 0;
    if (g_lost == 0) g_pauseOwed = false;
    g_pauseDue = g_pauseOwed && (scene == SCENE_STAGE || scene == SCENE_BOSS);
    if (g_pauseDue) g_pauseOwed = false;
    return g_pauseDue;
}

bool PadLossPauseDue() {
    return g_pauseDue;
}

bool PadLostFromGame() {
    return g_lost != 0;
}

void ResetPadWatch() {
    g_connected[0] = g_connected[1] = false;
    g_lost = 0;
    g_pauseOwed = g_pauseDue = false;
}

}  // namespace vm
