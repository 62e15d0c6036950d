#include "vista.h"

#include <cmath>

namespace assetgen {

namespace {

// The drowned capital's skyline as it breaks the sea: x, how far below the
// horizon the waterline lies (nearer towers lower), width, height out of
// the water, roof.
struct TowerTip {
    double x, below, w, h;
    Roof roof;
};

constexpr TowerTip kSkyline[] = {
    {40, 6, 12, 26, Roof::Cone},   {96, 4, 10, 18, Roof::Broken},  {188, 5, 14, 34, Roof::Spire},
    {236, 3, 9, 14, Roof::Dome},   {410, 4, 10, 20, Roof::Cone},   {468, 6, 13, 30, Roof::Broken},
    {600, 5, 11, 24, Roof::Spire}, {20, 40, 26, 50, Roof::Broken}, {140, 30, 22, 60, Roof::Cone},
    {520, 34, 24, 44, Roof::Dome}, {616, 46, 30, 70, Roof::Spire},
};

// The bell's own tower: a belfry this wide, its bell hanging in the chamber.
constexpr double kBelfryW = 84;

// A tower of the skyline cut off at its waterline, with a bright ripple where it meets the water.
void TowerTipAt(cairo_t* cr, const Vista& v, const TowerTip& t, const Ink& ink) {
    const double waterline = v.horizon + t.below, scale = 1 + t.below / 60;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kSceneW, waterline);
    cairo_clip(cr);
    Tower(cr, t.x, waterline, t.w, t.h * v.towerRise * scale, t.roof, ink,
          v.seed + static_cast<uint64_t>(t.x));
    cairo_restore(cr);
    Ellipse(cr, t.x, waterline, t.w * 0.9, 1.2 + t.below * 0.04);
    SetColor(cr, v.glint, 0.3 * v.glints);
    cairo_fill(cr);
}

void BellInTower(cairo_t* cr, const Vista& v) {
    const double top = v.bellTop + kBelfryW * 0.8;  // the tower's cornice under the chamber
    Tower(cr, v.bellX, v.swellY + 10, kBelfryW, v.swellY + 10 - top, Roof::Belfry, v.stone, v.seed + 7);
    Swell(cr, v.swellY, 16, v.swell, v.foam, 0.4, v.seed + 3, 0);
    FillGlow(cr, v.bellX, v.bellTop + v.bellH * 0.6, kBelfryW * 1.6, v.bellLight, 0.3 * v.bellGlow);
    FillGlow(cr, v.bellX, v.bellTop + v.bellH * 0.6, kBelfryW * 0.5, v.bellLight, 0.6 * v.bellGlow);
    Bell(cr, v.bellX, v.bellTop, v.bellH, v.bronze, v.bellLight, 0.3 * v.bellGlow);
}

void SinkingBell(cairo_t* cr, const Vista& v) {
    cairo_push_group(cr);
    cairo_translate(cr, v.bellX, v.bellTop + v.bellH / 2);
    cairo_rotate(cr, v.bellTilt);
    Bell(cr, 0, -v.bellH / 2, v.bellH, v.bronze, v.bellLight, 0.3 * v.bellGlow);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);  // unlit, the bronze sinks into the night's colour
    SetColor(cr, v.swell, 0.6 * (1 - v.bellGlow));
    cairo_paint(cr);
    cairo_pattern_t* bell = cairo_pop_group(cr);
    cairo_set_source(cr, bell);
    cairo_paint(cr);
    Swell(cr, v.swellY, 18, v.swell, v.foam, 0.5, v.seed + 3, 0);
    // What has gone under still shows dimly through the water.
    cairo_save(cr);
    cairo_rectangle(cr, 0, v.swellY + 8, kSceneW, kSceneH);
    cairo_clip(cr);
    cairo_set_source(cr, bell);
    cairo_paint_with_alpha(cr, 0.22);
    cairo_restore(cr);
    cairo_pattern_destroy(bell);
    Motes(cr, 30, v.swellY + 10, kSceneH, v.foam, 0.5, 0, v.seed + 4, 0);
}

}  // namespace

void PaintVista(Canvas& canvas, const Vista& v) {
    cairo_t* cr = canvas.cr();
    SkyGradient(cr, v.skyTop, v.skyMid, v.skyLow, v.horizon * 0.5, v.horizon);
    if (v.stars > 0) Stars(cr, static_cast<int>(200 * v.stars), v.horizon - 30, 0.9, v.seed, 0);
    Orb(cr, v.orbX, v.orbY, v.orbR, v.orb, v.moon, 1.0);
    if (v.cloudCover > 0) {
        CloudBand(canvas,
                  {v.cloudTop, v.cloudBottom, v.cloudCover, 4, 3.5, v.cloudShade, v.cloudLit,
                   v.moon ? 0.0 : 1.0, 0.85, v.seed + 1},
                  0);
    }
    const SeaLook sea = {v.horizon, v.seaFar, v.seaNear, v.glint, v.glints, v.orbX, v.orbR * 1.3, v.seed + 2};
    Sea(cr, sea, 0);
    // Far tips first, so the nearer ones stand in front of them.
    Ink ink = v.stone;
    for (const TowerTip& t : kSkyline) {  // fainter the farther out
        ink.body = Mix(v.seaFar, v.stone.body, std::min(1.0, 0.45 + t.below / 50));
        TowerTipAt(cr, v, t, ink);
    }
    if (v.bellInTower) {
        BellInTower(cr, v);
    } else {
        SinkingBell(cr, v);
    }
    if (v.flyers > 0) Flyers(cr, v.flyers, v.flyX, v.flyY, v.stone.body, v.bellLight);
}

void Flyers(cairo_t* cr, int count, double x, double y, Rgb ink, Rgb trail) {
    for (int k = 0; k < count; ++k) {
        const double fx = x - k * 46, fy = y + k * 22, s = 1 - k * 0.15;
        // The streak of wind behind each rider.
        cairo_pattern_t* p = cairo_pattern_create_linear(fx - 70 * s, 0, fx, 0);
        AddStop(p, 0, trail, 0);
        AddStop(p, 1, trail, 0.55);
        cairo_set_source(cr, p);
        cairo_move_to(cr, fx - 70 * s, fy + 10 * s);
        cairo_line_to(cr, fx, fy - 1.5 * s);
        cairo_line_to(cr, fx, fy + 2.5 * s);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A figure leaning into the flight, cloak streaming back.
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, s, s);
        cairo_rotate(cr, -0.35);
        SetColor(cr, ink);
        Circle(cr, 6, -8, 3.2);
        cairo_fill(cr);
        cairo_move_to(cr, 4, -4);
        cairo_line_to(cr, 8, -3);
        cairo_line_to(cr, 5, 8);
        cairo_line_to(cr, 1, 8);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_move_to(cr, 4, -5);
        cairo_curve_to(cr, -4, -6, -12, -2, -20, -6 + k * 3);
        cairo_line_to(cr, -10, 2);
        cairo_line_to(cr, 2, 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void Heroes(cairo_t* cr, double gx, double bx, double fx, double groundY, double scale, Rgb ink, Rgb rim) {
    cairo_save(cr);
    SetColor(cr, ink);
    if (gx >= 0) {  // the stone giant: a boulder of a body, small head, heavy arms
        cairo_save(cr);
        cairo_translate(cr, gx, groundY);
        cairo_scale(cr, scale, scale);
        Ellipse(cr, 0, -46, 30, 34);
        Ellipse(cr, 2, -86, 12, 11);
        Ellipse(cr, -30, -40, 10, 24);
        Ellipse(cr, 30, -40, 10, 24);
        cairo_rectangle(cr, -18, -20, 12, 20);
        cairo_rectangle(cr, 6, -20, 12, 20);
        SetColor(cr, ink);
        cairo_fill(cr);
        Ellipse(cr, 5, -99, 4, 3);  // the bird in its nest on his head
        cairo_move_to(cr, 8, -100);
        cairo_line_to(cr, 12, -99);
        cairo_line_to(cr, 8, -98);
        cairo_fill(cr);
        SetColor(cr, rim, 0.55);  // light along the boulder's edge
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, 0, -46, 29, -kPi * 0.45, kPi * 0.05);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    auto child = [&](double x, bool girl) {
        cairo_save(cr);
        cairo_translate(cr, x, groundY);
        cairo_scale(cr, scale, scale);
        SetColor(cr, ink);
        Circle(cr, 0, -44, 6.5);
        cairo_fill(cr);
        cairo_move_to(cr, -7, -36);
        cairo_line_to(cr, 7, -36);
        cairo_line_to(cr, 8, -16);
        cairo_line_to(cr, 4, 0);
        cairo_line_to(cr, 1, 0);
        cairo_line_to(cr, 0, -14);
        cairo_line_to(cr, -1, 0);
        cairo_line_to(cr, -4, 0);
        cairo_line_to(cr, -8, -16);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (girl) {  // a ponytail in the wind, an anchor at her side
            cairo_move_to(cr, -4, -48);
            cairo_curve_to(cr, -12, -50, -18, -44, -22, -40);
            cairo_line_to(cr, -6, -42);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 10, -30);
            cairo_line_to(cr, 12, -10);
            cairo_stroke(cr);
            cairo_arc(cr, 12, -14, 6, kPi * 0.1, kPi * 0.9);
            cairo_stroke(cr);
        } else {  // spiky hair and a sword on his back
            for (int k = -2; k <= 2; ++k) {
                cairo_move_to(cr, k * 2.5 - 2, -48);
                cairo_line_to(cr, k * 3.5, -55 + std::abs(k));
                cairo_line_to(cr, k * 2.5 + 2, -48);
            }
            cairo_fill(cr);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, -9, -18);
            cairo_line_to(cr, 8, -46);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    };
    if (bx >= 0) child(bx, false);
    if (fx >= 0) child(fx, true);
    cairo_restore(cr);
}

void Princess(cairo_t* cr, double x, double groundY, double scale, Rgb ink) {
    cairo_save(cr);
    cairo_translate(cr, x, groundY);
    cairo_scale(cr, scale, scale);
    SetColor(cr, ink);
    Circle(cr, 0, -40, 5.5);
    cairo_fill(cr);
    cairo_move_to(cr, -3, -36);  // wide skirt from a narrow waist
    cairo_line_to(cr, 3, -36);
    cairo_line_to(cr, 4, -24);
    cairo_curve_to(cr, 9, -14, 12, -6, 13, 0);
    cairo_line_to(cr, -13, 0);
    cairo_curve_to(cr, -12, -6, -9, -14, -4, -24);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -5, -42);  // long hair lifting in the wind
    cairo_curve_to(cr, -12, -38, -16, -26, -24, -20);
    cairo_line_to(cr, -5, -30);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int k = -1; k <= 1; ++k) {  // circlet
        cairo_move_to(cr, k * 3 - 1.2, -45);
        cairo_line_to(cr, k * 3, -49);
        cairo_line_to(cr, k * 3 + 1.2, -45);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void QuietSea(Canvas& canvas, Rgb top, Rgb bottom, Rgb light, uint32_t seed) {
    cairo_t* cr = canvas.cr();
    FillVertical(cr, 0, 0, kSceneW, kSceneH, top, bottom);
    SurfaceUnderside(cr, 10, light, 0.12, seed, 0);
    LightShafts(cr, 4, 380, light, 0.07, seed + 1, 0);
    Caustics(canvas, 0, 480, light, 0.06, seed + 2, 0);
    Motes(cr, 40, 0, 480, light, 0.25, 0, seed + 3, 0);
}

}  // namespace assetgen
