#include "app/practice.h"

#include <algorithm>
#include <iterator>

#include "app/game_state.h"
#include "assets/sound.h"

namespace vm {

namespace {

// Music state the story before a stage leaves behind: the stage load starts
// the stage music from there.
constexpr int kMusicAfterFirstStory = 4;

}  // namespace

bool PracticeGameRunning() {
    return g_practice.kind != PracticeKind::None;
}

bool PracticeAtTitle() {
    if (g_practice.kind == PracticeKind::None) return false;
    if (g_practice.applied) {
        // The practice game is over. Nothing it reached was recorded; the
        // flags in memory go back to what they were, also when a record file
        // is missing and could not restore them.
        g_practice.kind = PracticeKind::None;
        std::copy(std::begin(g_practice.savedClearFlags), std::end(g_practice.savedClearFlags),
                  std::begin(g_game.clearFlags));
        g_game.extraUnlocked = g_practice.savedExtraUnlocked;
        return false;
    }
    g_practice.applied = true;
    std::copy(std::begin(g_game.clearFlags), std::end(g_game.clearFlags),
              std::begin(g_practice.savedClearFlags));
    g_practice.savedExtraUnlocked = g_game.extraUnlocked;
    g_game.stageIndex = g_practice.stageIndex;
    g_game.playerCount = g_practice.stageIndex >= 6 ? 2 : g_practice.players;
    g_game.scene = SCENE_START_GAME;
    return true;
}

bool PracticeSkipsFirstStory() {
    if (!PracticeGameRunning()) return false;
    g_game.scene = SCENE_STAGE_LOAD;
    g_sound.musicState = kMusicAfterFirstStory;
    return true;
}

}  // namespace vm
