// The result screen after an ending and the endings gallery.
#pragma once

#include "screens/picture_screen.h"

namespace vm {

struct ResultScreen : PictureScreen {};

struct Gallery {
    int cursor;    // 0 EX, 1 S, 2 A, 3 return
    int selected;  // copy of cursor, refreshed every frame
    int viewing;   // 1 while the large picture is shown
    int frame;
    int brightness;
};

extern ResultScreen g_result;
extern Gallery g_gallery;

void ResetEndingScreens();
void ResultScene();
void GalleryScene();

}  // namespace vm
