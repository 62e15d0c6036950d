/*
 * Defines the shared game-state and practice objects declared in the headers.
 */
#include "app/game_state.h"
#include "app/practice.h"

namespace vm {

GameState g_game;
Practice g_practice;

}  // namespace vm
