// Finishing touches shared by the full-screen pictures.
#pragma once

#include "paint.h"

namespace assetgen {

// Darkens the edges of the picture.
void Vignette(cairo_t* cr, int w, int h, double strength);

}  // namespace assetgen
