#include "player/lives.h"

#include "core/world.h"
#include "assets/sound.h"

namespace vm {

void LivesCheck(PlayerRecord& r, const PlayerRecord& other) {
    // The life-state step has just taken the life of this frame's hit.
    if (r.lifeState != 2 || r.stateFrame != 1 || r.lives >= 0) return;
    const bool partnerInPlay = other.lifeState > 0;

    if (r.continues > 0) {
        // With the partner still in play the continue is taken at once;
        // alone, the player is asked.
        if (!partnerInPlay) {
            if (g_game.scene == SCENE_STAGE) {
                g_game.scene = SCENE_CONTINUE_STAGE;
            } else if (g_game.scene == SCENE_BOSS) {
                g_game.scene = SCENE_CONTINUE_BOSS;
            }
        }
        // Counted down before the answer; the player goes on dying and
        // entering as usual.
        r.continues -= 1;
        r.lives = kStartLives;
        r.power = 0;
        return;
    }

    if (partnerInPlay) {
        // The partner plays on alone.
        r.lifeState = 0;
        return;
    }
    g_game.scene = SCENE_GAME_OVER;
    StopAllSe();
}

void LivesCheck() {
    LivesCheck(g_players[0], g_players[1]);
    LivesCheck(g_players[1], g_players[0]);
}

}  // namespace vm
