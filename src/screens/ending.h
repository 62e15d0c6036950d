// The result screen after an ending and the endings gallery.
#pragma once

#include "core/world.h"

#include "screens/picture_screen.h"

namespace vm {


inline ResultScreen& g_result = g_world.records.screens.result;
inline Gallery& g_gallery = g_world.records.screens.gallery;

void ResetEndingScreens();
void ResultScene();
void GalleryScene();

}  // namespace vm
