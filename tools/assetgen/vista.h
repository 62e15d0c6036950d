// The drowned kingdom seen from above the waves, for the front-end
// pictures (title, menu, game over, endings): a sky, the sea with the tips
// of the capital's towers breaking it, the Tide Bell, and a few figures.
// One description per picture; the pieces come from seascape.h.
#pragma once

#include "paint.h"
#include "seascape.h"

namespace assetgen {

struct Vista {
    double horizon;
    Rgb skyTop, skyMid, skyLow;
    double stars;  // 0..1
    bool moon;     // a moon, or else a sun
    double orbX, orbY, orbR;
    Rgb orb;
    double cloudTop, cloudBottom, cloudCover;  // cover 0 = no clouds
    Rgb cloudShade, cloudLit;
    Rgb seaFar, seaNear, glint;
    double glints;
    Ink stone;         // the drowned towers
    double towerRise;  // how far the towers stand out of the water (1 = as on the night of the bell)
    double bellX, bellTop, bellH;
    bool bellInTower;  // hangs in the belfry of the Sunken Bell Tower, or else sinks in the swell
    double bellTilt;   // radians, for a sinking bell
    double bellGlow;   // 0..1
    Rgb bronze, bellLight;
    double swellY;  // the near swell that hides the feet of everything
    Rgb swell, foam;
    int flyers;  // 0..2 small figures flying across the sky
    double flyX, flyY;
    double vignette;
    uint32_t seed;
};

void PaintVista(Canvas& canvas, const Vista& v);

// Two small riders of the wind seen from afar, with streaks of light behind them.
void Flyers(cairo_t* cr, int count, double x, double y, Rgb ink, Rgb trail);

// The heroes as silhouettes standing on groundY: the stone giant with a
// bird on his head at gx, the boy at bx and the girl with her anchor at fx
// (a negative x leaves that one out).
void Heroes(cairo_t* cr, double gx, double bx, double fx, double groundY, double scale, Rgb ink, Rgb rim);
// The princess as a small silhouette: long hair, circlet and a wide skirt.
void Princess(cairo_t* cr, double x, double groundY, double scale, Rgb ink);

// A quiet stretch of deep water for the screens that carry labels: a dark
// gradient, a faint net of light and a few slow specks.
void QuietSea(Canvas& canvas, Rgb top, Rgb bottom, Rgb light, uint32_t seed);

}  // namespace assetgen
