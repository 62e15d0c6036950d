// Pieces of the drowned kingdom's scenery, shared by the scrolling stage
// backdrops and the story backgrounds: skies, cloud and fog banks, the open
// sea, light under water, rain, and the silhouettes that stand in them
// (drowned towers, domes, arcades, cranes, wrecks, gears, chains, coral,
// kelp, wind-bent trees, the bell).
//
// Everything works in 640 x 480 screen pixels. Pieces that take `wrap` (or
// are drawn through Wrapped) repeat every 640 pixels, so a backdrop layer
// joins its own copy without a seam. `time` runs 0..1 over one animation
// loop and every motion it drives is periodic, so the last frame of a story
// background leads smoothly back into the first.
#pragma once

#include "paint.h"

namespace assetgen {

constexpr double kSceneW = 640, kSceneH = 480;

// Calls draw(x) for an object at x and again one screen width to each side,
// so whatever crosses an edge comes back on the other.
template <typename F>
void Wrapped(double x, F draw) {
    for (int k = -1; k <= 1; ++k) draw(x + k * kSceneW);
}

// ---- sky, light and air ---------------------------------------------------------

// Vertical gradient over the whole canvas: top, middle (at midY), and the
// horizon colour from horizonY down.
void SkyGradient(cairo_t* cr, Rgb top, Rgb mid, Rgb horizon, double midY, double horizonY);
// Scattered stars above maxY; `time` makes them twinkle.
void Stars(cairo_t* cr, int count, double maxY, double brightness, uint32_t seed, double time);
// A sun (soft disc) or a moon (disc with faint maria) with its halo.
void Orb(cairo_t* cr, double x, double y, double r, Rgb colour, bool moon, double halo);

struct CloudLook {
    double top, bottom;     // the band the clouds fill
    double cover;           // 0..1
    double scale;           // noise cells across the screen (an integer keeps the wrap)
    double stretch;         // vertical squash of the noise: > 1 flattens the clouds
    Rgb shade, lit;         // body colour and the colour of the lit edge
    double lightFromBelow;  // 1 = lit from below (a low sun), 0 = from above
    double opacity;
    uint32_t seed;
};
// Noise clouds that wrap horizontally; `drift` shifts them in pixels.
void CloudBand(const Canvas& canvas, const CloudLook& look, double drift);

// A horizontal band of colour that fades in from `top` and out at `bottom`.
void HazeBand(cairo_t* cr, double top, double peak, double bottom, Rgb colour, double alpha);

// Diagonal streaks of rain over the whole canvas.
void Rain(cairo_t* cr, int count, Rgb colour, double alpha, uint32_t seed, double time);

// ---- water ------------------------------------------------------------------------

struct SeaLook {
    double horizon;     // y of the horizon
    Rgb far, near;      // water colour at the horizon and at the bottom
    Rgb glint;          // colour of the light on the waves
    double glints;      // 0..1 amount of light on the waves
    double orbX, orbW;  // the reflection column under the sun or moon (orbW 0 = none)
    uint32_t seed;
};
void Sea(cairo_t* cr, const SeaLook& sea, double time);
// A band of rolling water with a foam crest at y (the crest), filling down
// to the bottom of the canvas; hides the feet of whatever stands in the sea.
void Swell(cairo_t* cr, double y, double height, Rgb water, Rgb foam, double foamAlpha, uint32_t seed,
           double time);

// Under water: the bright wavering underside of the surface at the top.
void SurfaceUnderside(cairo_t* cr, double y, Rgb colour, double alpha, uint32_t seed, double time);
// Slanted shafts of light from the surface, fading with depth.
void LightShafts(cairo_t* cr, int count, double depth, Rgb colour, double alpha, uint32_t seed, double time);
// The net of light that ripples on things under shallow water, between top
// and bottom; `phase` (0..1) moves the net.
void Caustics(const Canvas& canvas, double top, double bottom, Rgb colour, double alpha, uint32_t seed,
              double phase);
// Specks drifting in the water (bubbles when `rise` > 0: each rises that far
// over one loop, fading in and out so the loop has no jump).
void Motes(cairo_t* cr, int count, double top, double bottom, Rgb colour, double alpha, double rise,
           uint32_t seed, double time);

// ---- silhouettes ----------------------------------------------------------------

// How a silhouette is inked: its body, a thin rim of light on one side
// (rimSide −1 left, +1 right) and its windows.
struct Ink {
    Rgb body;
    Rgb rim;
    double rimAlpha;
    double rimSide;
    Rgb window;
    double windowAlpha;
};

enum class Roof { Cone, Gable, Broken, Dome, Belfry, Spire };

// A tower standing on baseY (its foot may be under water).
void Tower(cairo_t* cr, double x, double baseY, double w, double h, Roof roof, const Ink& ink, uint64_t seed);
// A wall with a row of round-arched openings from x0 to x1; `ruin` breaks its top.
void Arcade(cairo_t* cr, double x0, double x1, double baseY, double h, double arch, double ruin,
            const Ink& ink, uint64_t seed);
// A lattice crane: a trussed mast with a jib reaching `reach` (signed) and a hook.
void Crane(cairo_t* cr, double x, double baseY, double h, double reach, const Ink& ink);
// A wrecked hull lying tilted on baseY, its ribs showing.
void Wreck(cairo_t* cr, double x, double baseY, double w, double h, double tilt, const Ink& ink);
void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, const Ink& ink);
// A hanging chain of links from y0 to y1.
void Chain(cairo_t* cr, double x, double y0, double y1, double link, Rgb colour, double alpha);
// Branching coral growing from baseY.
void Coral(cairo_t* cr, double x, double baseY, double h, const Ink& ink, uint64_t seed);
// A kelp strand swaying with `time`.
void Kelp(cairo_t* cr, double x, double baseY, double h, Rgb colour, double alpha, double time,
          uint64_t seed);
// A cypress bent by the wind (lean in pixels at the top).
void WindTree(cairo_t* cr, double x, double baseY, double h, double lean, const Ink& ink, uint64_t seed);
// A row of clipped hedges (some topped with a clipped ball) from x0 to about x1.
void Hedge(cairo_t* cr, double x0, double x1, double baseY, double h, const Ink& ink, uint64_t seed);
// A bell hanging from (cx, top), `h` high, with a soft glow of `glowAlpha`.
void Bell(cairo_t* cr, double cx, double top, double h, Rgb bronze, Rgb glow, double glowAlpha);
// A rough mound of rock or rubble along baseY between x0 and x1.
void Rubble(cairo_t* cr, double x0, double x1, double baseY, double h, Rgb colour, uint64_t seed);

}  // namespace assetgen
