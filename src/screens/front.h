// Title screen and main menu, and the scenes around them: the return to the
// title and the start of a new game.
#pragma once

#include "core/world.h"

#include "screens/picture_screen.h"

namespace vm {


inline TitleScreen& g_title = g_world.records.screens.title;
inline MenuScreen& g_menu = g_world.records.screens.menu;

void ResetFrontScreens();
void TitleScene();
// The title's start prompt, naming the key the first player shoots with now.
void FormatTitlePrompt(char (&prompt)[64]);
// The first player's keys under the prompt, as bound: shot, rapid fire,
// formation and pause.
void FormatTitleControls(char (&line)[160]);
void MenuScene();

// The return to the title (scene 1): every game record cleared, the record
// files read again; a practice game ends here or starts from here.
void ResetToTitle();
// A new game as the menu starts it (scene 2): players, effects and bosses
// reset, then the first story (a practice game skips it).
void StartGame();

}  // namespace vm
