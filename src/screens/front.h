// Title screen and main menu.
#pragma once

#include "screens/picture_screen.h"

namespace vm {

struct TitleScreen : PictureScreen {};

struct MenuScreen {
    int phase;  // 0 fading in, 1 waiting for input, 2 fading out
    int frame;
    int brightness;
    int cursor;  // 0..6
};

extern TitleScreen g_title;
extern MenuScreen g_menu;

void ResetFrontScreens();
void TitleScene();
void MenuScene();

}  // namespace vm
