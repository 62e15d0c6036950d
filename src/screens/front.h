// Title screen and main menu.
#pragma once

#include "core/world.h"

#include "screens/picture_screen.h"

namespace vm {


inline TitleScreen& g_title = g_world.records.screens.title;
inline MenuScreen& g_menu = g_world.records.screens.menu;

void ResetFrontScreens();
void TitleScene();
void MenuScene();

}  // namespace vm
