// Full-screen landscapes shared by the title, the menus, the story scenes and
// the ending pictures: a sky, clouds, distant ridges, one landmark and
// drifting particles, all from one description.
#pragma once

#include "paint.h"

namespace assetgen {

enum class Landmark { None, Forest, Lake, Ruins, Islands, Volcano, Castle };
enum class Particles { None, Fireflies, Snow, Dust, Petals, Embers, Stars };

struct Scene {
    Rgb skyTop, skyMid, skyLow;
    bool moon;  // a moon disc (otherwise a sun glow)
    double orbX, orbY, orbR;
    Rgb orb;
    double stars;   // 0..1 density
    double clouds;  // 0..1 cover
    Rgb cloud;
    Rgb ridgeFar, ridgeNear;
    Landmark landmark;
    Rgb silhouette;  // colour of the landmark and the foreground
    Rgb light;       // windows, lava, water glints
    Particles particles;
    double mist;  // 0..1
    uint32_t seed;
};

// Paints the scene over the whole canvas. `time` (0..1) moves clouds,
// particles and flickering lights, for animated backgrounds.
void PaintScene(Canvas& canvas, const Scene& scene, double time);

// Darkens the edges of the picture.
void Vignette(cairo_t* cr, int w, int h, double strength);

}  // namespace assetgen
