/*
 * Paints the layers of sea, sky and underwater pictures: most go onto a cairo context, and the
 * noise-driven clouds and caustics are shaded pixel by pixel through ShadePixels. Most silhouette
 * functions trace an outline in a lambda and hand it to InkShape or InkStroke, which draw it in
 * the ink's body colour with a lit edge when rimAlpha is positive. Seeded functions build their
 * own Rng, so equal arguments redraw the same picture, and every use of time repeats when time
 * grows by 1. Many functions leave the source colour and line width changed on the context.
 */
#include "seascape.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

double SmoothStep(double e0, double e1, double v) {
    double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A sum of sines with whole numbers of cycles across the screen, so it wraps;
// `time` moves each term by whole cycles over one loop.
double WaveLine(double x, double amp, uint32_t seed, double time) {
    Rng rng(seed);
    double y = 0;
    for (int k = 0; k < 3; ++k) {
        const int cycles = 3 + rng.Int(5) + k * 4;
        const double phase = rng.Uniform() * 2 * kPi;
        // Speeds are −1, +2 and −3, whole numbers like the cycle counts, so every term is back
        // where it began when time grows by 1 or x by kSceneW.
        const double speed = (k % 2 ? 1 : -1) * (1 + k);
        // Amplitudes fall as amp, amp/2 and amp/3, so the line stays within 11/6 × amp of zero.
        y += amp / (1 + k) * std::sin(2 * kPi * (cycles * x / kSceneW + speed * time) + phase);
    }
    return y;
}

// Fills the path that `path` lays down with the ink's body and lights the
// edges that face the rim side. Subpaths inside the outline cut holes.
void InkShape(cairo_t* cr, const Ink& ink, const std::function<void()>& path) {
    cairo_save(cr);
    // Even-odd rather than winding, so a hole cuts through whichever way its subpath runs.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    // path runs twice when rimAlpha is positive, so it must trace the same outline both times;
    // callers below that draw random numbers create their Rng inside the lambda.
    path();
    if (ink.rimAlpha > 0) {
        // The lit colour fills the whole shape under a clip to it, then the body fills a copy
        // shifted by (−2.5·rimSide, 1.5): with rimSide 1, a 2.5 px strip on right-facing edges and
        // 1.5 px on top edges stay lit.
        cairo_clip_preserve(cr);
        SetColor(cr, Mix(ink.body, ink.rim, ink.rimAlpha));
        cairo_fill(cr);
        cairo_translate(cr, -ink.rimSide * 2.5, 1.5);
        path();
    }
    SetColor(cr, ink.body);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Strokes what `path` lays down, with a lit copy nudged towards the rim side underneath.
void InkStroke(cairo_t* cr, const Ink& ink, double width, const std::function<void()>& path) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    if (ink.rimAlpha > 0) {
        cairo_save(cr);
        // The lit copy sits 1.2·rimSide px sideways and 0.8 px up under the body stroke, so only
        // that fringe shows; the inner save keeps the shift off the body.
        cairo_translate(cr, ink.rimSide * 1.2, -0.8);
        cairo_new_path(cr);
        path();
        SetColor(cr, Mix(ink.body, ink.rim, ink.rimAlpha));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path();
    SetColor(cr, ink.body);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A small window with a round top, in the ink's window colour.
void ArchWindow(cairo_t* cr, double x, double y, double w, double h, const Ink& ink, double alpha) {
    // The window spans y to y + h: straight sides up to y + w/2, then a half circle of radius w/2
    // over the top.
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, y + h);
    cairo_line_to(cr, x - w / 2, y + w / 2);
    cairo_arc(cr, x, y + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_close_path(cr);
    SetColor(cr, ink.window, ink.windowAlpha * alpha);
    cairo_fill(cr);
}

}  // namespace

// ---- sky, light and air ---------------------------------------------------------

void SkyGradient(cairo_t* cr, Rgb top, Rgb mid, Rgb horizon, double midY, double horizonY) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, horizonY);
    AddStop(p, 0, top);
    // midY becomes an offset along 0 to horizonY, e.g. 200 of 400 gives 0.5; the paint covers the
    // whole surface, padding the horizon colour below.
    AddStop(p, midY / horizonY, mid);
    AddStop(p, 1, horizon);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void Stars(cairo_t* cr, int count, double maxY, double brightness, uint32_t seed, double time) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // A power of 1.4 crowds stars upwards: a draw of 0.5 lands at 0.38 × maxY.
        const double x = rng.Range(0, kSceneW), y = maxY * std::pow(rng.Uniform(), 1.4);
        const double r = rng.Uniform() < 0.06 ? 2.6 : rng.Range(0.7, 1.5);
        const double phase = rng.Uniform();
        // Even-indexed stars twinkle once per loop and odd ones twice, between 0.3 and 1.0;
        // brightness also falls to 40% at maxY.
        const double twinkle = 0.65 + 0.35 * std::sin(2 * kPi * (time * (1 + i % 2) + phase));
        const double a = rng.Range(0.3, 0.9) * brightness * twinkle * (1 - 0.6 * y / maxY);
        Wrapped(x, [&](double wx) { FillGlow(cr, wx, y, r * 1.8, Gray(1), a, 0.3); });
    }
}

void Orb(cairo_t* cr, double x, double y, double r, Rgb colour, bool moon, double halo) {
    FillGlow(cr, x, y, r * 5, colour, 0.18 * halo);
    FillGlow(cr, x, y, r * 2.2, colour, 0.35 * halo);
    if (!moon) {
        // The sun stops at glows, its core mixed halfway to white; only the moon gets a disc and
        // maria.
        FillGlow(cr, x, y, r * 1.2, Mix(colour, Gray(1), 0.5), 0.95, 0.6);
        return;
    }
    cairo_pattern_t* m = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
    AddStop(m, 0, Mix(colour, Gray(1), 0.7));
    AddStop(m, 1, colour);
    cairo_set_source(cr, m);
    Circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(m);
    SetColor(cr, Scale(colour, 0.8), 0.35);  // faint maria
    Circle(cr, x + r * 0.25, y - r * 0.15, r * 0.28);
    Circle(cr, x - r * 0.3, y + r * 0.3, r * 0.2);
    Circle(cr, x - r * 0.2, y - r * 0.4, r * 0.12);
    cairo_fill(cr);
}

void CloudBand(const Canvas& canvas, const CloudLook& c, double drift) {
    // Noise coordinates run 0 to period across kSceneW, the period Fbm is given; drift slides them
    // sideways in pixels.
    const int period = std::max(1, static_cast<int>(c.scale));
    // More cover lowers the cut from 0.72 at cover 0 to 0.34 at cover 1, letting more noise
    // through as cloud.
    const double threshold = 0.72 - 0.38 * c.cover;
    const double toLight = c.lightFromBelow > 0.5 ? 9.0 : -9.0;
    const double fade = (c.bottom - c.top) * 0.25;
    ShadePixels(canvas, [&](int px, int py, Rgb& col, double& a) {
        if (py < c.top || py > c.bottom) return;
        const double envelope =
            SmoothStep(c.top, c.top + fade, py) * (1 - SmoothStep(c.bottom - fade, c.bottom, py));
        if (envelope <= 0) return;
        const double nx = (px + drift) * period / kSceneW, ny = py * period / kSceneW * c.stretch;
        const double n = Fbm(nx, ny, period, c.seed, 4);
        // Density climbs from 0 at the threshold to full about 0.22 above it, scaled by the
        // envelope that fades a quarter of the band at each edge.
        const double d = Clamp01((n - threshold) * 4.5) * envelope;
        if (d <= 0) return;
        // Sampling 9 px towards the light: where the noise is thinner there than here, the pixel
        // faces the light; a difference of 0.06 or more gives 0.95, −0.02 or less gives 0.1.
        const double towards = Fbm(nx, (py + toLight) * period / kSceneW * c.stretch, period, c.seed, 4);
        const double lit = SmoothStep(-0.02, 0.06, n - towards) * 0.85 + 0.1;
        col = Mix(c.shade, c.lit, lit);
        a = d * c.opacity;
    });
}

void HazeBand(cairo_t* cr, double top, double peak, double bottom, Rgb colour, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0, colour, 0);
    // Peak offset: top 300, peak 350, bottom 500 gives 0.25; the colour is clear at both ends.
    AddStop(p, (peak - top) / (bottom - top), colour, alpha);
    AddStop(p, 1, colour, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, top, kSceneW, bottom - top);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Rain(cairo_t* cr, int count, Rgb colour, double alpha, uint32_t seed, double time) {
    Rng rng(seed);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kSceneW), len = rng.Range(10, 24);
        // Drops cycle through kSceneH + 40 px from 30 px above the top, falling that distance
        // twice per unit of time, so the fall repeats at time 0.5 and 1.
        const double y = std::fmod(rng.Range(0, kSceneH) + time * (kSceneH + 40) * 2, kSceneH + 40) - 30;
        const double a = alpha * rng.Range(0.4, 1.0);
        Wrapped(x, [&](double wx) {
            cairo_move_to(cr, wx, y);
            cairo_line_to(cr, wx - len * 0.3, y + len);
        });
        // Stroked one drop at a time so each keeps its own alpha.
        SetColor(cr, colour, a);
        cairo_stroke(cr);
    }
}

// ---- water ------------------------------------------------------------------------

void Sea(cairo_t* cr, const SeaLook& s, double time) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, s.horizon, 0, kSceneH);
    AddStop(p, 0, s.far);
    AddStop(p, 1, s.near);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, s.horizon, kSceneW, kSceneH - s.horizon);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, s.glint, 0.25 * s.glints);  // the horizon catches the light
    cairo_rectangle(cr, 0, s.horizon, kSceneW, 1);
    cairo_fill(cr);
    Rng rng(s.seed);
    const double depth = kSceneH - s.horizon;
    for (int i = 0; i < static_cast<int>(220 * s.glints); ++i) {
        const double f = std::pow(rng.Uniform(), 1.7);  // crowd towards the horizon
        // Nearer streaks grow longer, up to 50 px, and thicker, up to 2.5 px.
        const double y = s.horizon + 2 + f * depth, len = (4 + 46 * f) * rng.Range(0.4, 1.0);
        const double x = rng.Range(0, kSceneW) + std::sin(2 * kPi * (time + rng.Uniform())) * len * 0.3;
        const double a = rng.Range(0.08, 0.3) * s.glints;
        Wrapped(x, [&](double wx) { cairo_rectangle(cr, wx, y, len, 1 + f * 1.5); });
        SetColor(cr, s.glint, a);
        cairo_fill(cr);
    }
    // The light path draws from the same rng after the glints, so changing the glint count
    // reshuffles it too.
    if (s.orbW <= 0) return;
    // The path of light under the sun or moon, broken by the waves.
    for (double y = s.horizon + 1; y < kSceneH; y += 3) {
        const double f = (y - s.horizon) / depth;
        for (int k = 0; k < 3; ++k) {
            const double jitter = std::sin(2 * kPi * (time + rng.Uniform())) * 0.5 + 0.5;
            // Width and spread grow with f, the spread approaching ±1.4 × orbW at the bottom, so
            // the path fans out towards the viewer.
            const double w = s.orbW * (0.3 + 1.2 * f) * rng.Range(0.2, 0.7) * (0.6 + 0.4 * jitter);
            const double x = s.orbX + s.orbW * (0.4 + f) * rng.Range(-1.0, 1.0);
            Wrapped(x, [&](double wx) { cairo_rectangle(cr, wx - w / 2, y, w, 1 + f * 1.5); });
            // Alpha falls from 0.55 at the horizon towards 0.2 at the bottom, times a draw of 0.5
            // to 1.
            SetColor(cr, s.glint, (0.55 - 0.35 * f) * rng.Range(0.5, 1.0));
            cairo_fill(cr);
        }
    }
}

void Swell(cairo_t* cr, double y, double height, Rgb water, Rgb foam, double foamAlpha, uint32_t seed,
           double time) {
    // The same seed and time give the fill edge, foam line and flecks one shared wave.
    auto crest = [&](double x) { return y + WaveLine(x, height * 0.3, seed, time); };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kSceneH);
    for (double x = 0; x <= kSceneW; x += 4) cairo_line_to(cr, x, crest(x));
    cairo_line_to(cr, kSceneW, kSceneH);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - height * 0.3, 0, kSceneH);
    AddStop(p, 0, water);
    AddStop(p, 1, Scale(water, 0.6));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (foamAlpha <= 0) return;
    cairo_new_path(cr);
    // With no current point, cairo treats the first line_to as a move_to.
    for (double x = 0; x <= kSceneW; x += 4) cairo_line_to(cr, x, crest(x));
    SetColor(cr, foam, foamAlpha);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // An offset seed keeps the fleck draws apart from the stream WaveLine takes from seed.
    Rng rng(seed + 17);
    for (int i = 0; i < 40; ++i) {  // flecks of foam under the crest
        const double x = rng.Range(0, kSceneW), len = rng.Range(4, 18);
        // Flecks hang 3 px to height below the crest at their x, so they ride the wave as it
        // moves.
        const double fy = crest(x) + rng.Range(3, height);
        Wrapped(x, [&](double wx) { cairo_rectangle(cr, wx, fy, len, 1); });
        SetColor(cr, foam, foamAlpha * rng.Range(0.2, 0.6));
        cairo_fill(cr);
    }
}

void SurfaceUnderside(cairo_t* cr, double y, Rgb colour, double alpha, uint32_t seed, double time) {
    cairo_new_path(cr);
    // The surface line's amplitude of 5 sums to at most about 9 px either side of y.
    cairo_move_to(cr, 0, 0);
    for (double x = 0; x <= kSceneW; x += 4) cairo_line_to(cr, x, y + WaveLine(x, 5, seed, time));
    cairo_line_to(cr, kSceneW, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, y + 6);
    AddStop(p, 0, colour, alpha);
    AddStop(p, 1, colour, alpha * 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Bright ripple lines just under the surface.
    for (int k = 0; k < 4; ++k) {
        const double ry = y + 6 + k * 7;
        cairo_new_path(cr);
        for (double x = 0; x <= kSceneW; x += 4)
            cairo_line_to(cr, x, ry + WaveLine(x, 3, seed + k + 1, time));
        SetColor(cr, colour, alpha * (0.5 - k * 0.1));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void LightShafts(cairo_t* cr, int count, double depth, Rgb colour, double alpha, uint32_t seed, double time) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Each shaft sits 10% to 90% into its own kSceneW / count slot, so shafts spread evenly
        // across the screen.
        const double x = (i + rng.Range(0.1, 0.9)) * kSceneW / count;
        const double w = rng.Range(24, 70), slant = depth * rng.Range(0.2, 0.35);
        const double sway = std::sin(2 * kPi * (time + rng.Uniform())) * 5;
        const double a = alpha * rng.Range(0.5, 1.0), len = depth * rng.Range(0.7, 1.0);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, len);
        AddStop(p, 0, colour, a);
        AddStop(p, 0.6, colour, a * 0.4);
        AddStop(p, 1, colour, 0);
        // Layers w, 0.7 w and 0.4 w wide each paint at 0.4, so where the gradient is opaque the
        // core inside all three reaches 1 − 0.6³ ≈ 78% against 40% at the rim.
        for (int layer = 0; layer < 3; ++layer) {  // nested quads soften the edges
            const double lw = w * (1 - layer * 0.3);
            Wrapped(x + sway, [&](double wx) {
                cairo_move_to(cr, wx - lw / 2, 0);
                cairo_line_to(cr, wx + lw / 2, 0);
                cairo_line_to(cr, wx + slant + lw * 0.9, len);
                cairo_line_to(cr, wx + slant - lw * 0.9, len);
                cairo_close_path(cr);
            });
            cairo_set_source(cr, p);
            cairo_save(cr);
            // The clip consumes the quad path and the save around it drops the clip before the
            // next layer.
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, 0.4);
            cairo_restore(cr);
        }
        cairo_pattern_destroy(p);
    }
}

void Caustics(const Canvas& canvas, double top, double bottom, Rgb colour, double alpha, uint32_t seed,
              double phase) {
    constexpr int kPeriod = 7;
    // The offset circles at radius 0.7 as phase goes 0 to 1, so phase 1 matches phase 0.
    const double ox = 0.7 * std::cos(2 * kPi * phase), oy = 0.7 * std::sin(2 * kPi * phase);
    const double fade = (bottom - top) * 0.3;
    ShadePixels(canvas, [&](int px, int py, Rgb& col, double& a) {
        if (py < top || py > bottom) return;
        // The top fade spans only 9% of the band against 30% at the bottom.
        const double envelope =
            SmoothStep(top, top + fade * 0.3, py) * (1 - SmoothStep(bottom - fade, bottom, py));
        const double nx = px * kPeriod / kSceneW + ox, ny = py * kPeriod / kSceneW * 1.6 + oy;
        const double n = Fbm(nx, ny, kPeriod, seed, 2);
        // Ridge is 1 at n = 0.5 and 0 at 0 or 1; the fifth power thins it to lines, 0.9 giving
        // 0.59 and 0.5 giving 0.03, and the cut below drops ridges under about 0.46.
        const double ridge = 1 - std::fabs(2 * n - 1);
        const double v = std::pow(ridge, 5);
        if (v < 0.02) return;
        col = colour;
        a = v * alpha * envelope;
    });
}

void Motes(cairo_t* cr, int count, double top, double bottom, Rgb colour, double alpha, double rise,
           uint32_t seed, double time) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x0 = rng.Range(0, kSceneW), y0 = rng.Range(top, bottom), r = rng.Range(0.8, 2.0);
        // Each speck rises over its own loop and fades out before it starts again below.
        const double life = std::fmod(time + rng.Uniform(), 1.0);
        const double y = y0 - rise * life;
        const double x = x0 + std::sin(2 * kPi * (time + rng.Uniform())) * 3;
        // sin(π·life) is 0 at both ends, so the jump back down to y0 happens unseen; with no
        // positive rise the speck stays lit.
        const double fade = rise > 0 ? std::sin(kPi * life) : 1.0;
        // Alpha ramps over 20 px inside the band; specks risen to or above top are skipped.
        const double edge = std::min(1.0, std::min(y - top, bottom - y) / 20);
        if (edge <= 0) continue;
        const double a = alpha * rng.Range(0.4, 1.0) * fade * edge;
        Wrapped(x, [&](double wx) { FillGlow(cr, wx, y, r * 2, colour, a, 0.3); });
    }
}

// ---- silhouettes ----------------------------------------------------------------

void Tower(cairo_t* cr, double x, double baseY, double w, double h, Roof roof, const Ink& ink,
           uint64_t seed) {
    const double l = x - w / 2, r = x + w / 2, top = baseY - h;
    // The Rng lives inside the outline so both of InkShape's passes draw the same broken roof.
    auto outline = [&] {
        Rng rng(seed);
        cairo_move_to(cr, l, baseY + 40);
        cairo_line_to(cr, l, top + 8);
        cairo_line_to(cr, l - 3, top + 6);  // cornice
        cairo_line_to(cr, l - 3, top);
        switch (roof) {
            case Roof::Cone:
            case Roof::Gable:
            case Roof::Spire: {
                // Rise in widths: cone 1.25, gable 0.5, spire 2.4; a 20 px spire rises 48 px under
                // an 8 px finial.
                const double rise = w * (roof == Roof::Cone ? 1.25 : (roof == Roof::Gable ? 0.5 : 2.4));
                cairo_line_to(cr, x - 1, top - rise);
                cairo_line_to(cr, x - 1, top - rise - 8);  // finial
                cairo_line_to(cr, x + 1, top - rise - 8);
                cairo_line_to(cr, x + 1, top - rise);
                break;
            }
            case Roof::Dome:
                cairo_arc(cr, x, top, w / 2 + 3, kPi, 2 * kPi);
                cairo_line_to(cr, x + 1, top - w / 2 - 3);
                cairo_line_to(cr, x + 1, top - w / 2 - 12);
                cairo_line_to(cr, x - 1, top - w / 2 - 12);
                cairo_line_to(cr, x - 1, top - w / 2 - 3);
                break;
            case Roof::Belfry:
                cairo_line_to(cr, l - 3, top - w * 0.9);
                cairo_line_to(cr, x, top - w * 1.9);
                cairo_line_to(cr, r + 3, top - w * 0.9);
                break;
            case Roof::Broken:
                // Five points across the cornice, each 4 px below to 10 px above top; the last two
                // sink another 16 and 20 px, slumping the right side.
                for (int k = 1; k < 6; ++k) {
                    cairo_line_to(cr, l + (w + 6) * k / 6.0 - 3,
                                  top - rng.Range(-4, 10) + (k > 3 ? k * 4 : 0));
                }
                break;
        }
        cairo_line_to(cr, r + 3, top);
        cairo_line_to(cr, r + 3, top + 6);
        cairo_line_to(cr, r, top + 8);
        cairo_line_to(cr, r, baseY + 40);
        cairo_close_path(cr);
        // An arch 0.5 w wide, rising from 4 px above top to a crown at top − 0.85 w, cut open by
        // the even-odd fill.
        if (roof == Roof::Belfry) {  // the open bell chamber
            const double bw = w * 0.5, by = top - w * 0.85;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x - bw / 2, top - 4);
            cairo_line_to(cr, x - bw / 2, by + bw / 2);
            cairo_arc(cr, x, by + bw / 2, bw / 2, kPi, 2 * kPi);
            cairo_line_to(cr, x + bw / 2, top - 4);
            cairo_close_path(cr);
        }
    };
    InkShape(cr, ink, outline);
    if (ink.windowAlpha <= 0) return;
    Rng rng(seed + 1);
    // Windows at least 3 px wide and twice as tall, every 26 px from top + 16 while above baseY −
    // 12: h = 100 gives three.
    const double ww = std::max(3.0, w * 0.16);
    for (double wy = top + 16; wy < baseY - 12; wy += 26) {
        ArchWindow(cr, x, wy, ww, ww * 2, ink, rng.Range(0.3, 1.0));
    }
}

void Arcade(cairo_t* cr, double x0, double x1, double baseY, double h, double arch, double ruin,
            const Ink& ink, uint64_t seed) {
    const double top = baseY - h;
    auto outline = [&] {
        Rng rng(seed);
        cairo_move_to(cr, x0, baseY + 40);
        cairo_line_to(cr, x0, top);
        for (double x = x0 + 6; x < x1; x += rng.Range(6, 14)) {
            // Cubing a draw keeps most of the top near full height with the odd deep bite: 0.5
            // drops only 0.125 × ruin × h.
            const double drop = ruin * h * std::pow(rng.Uniform(), 3);
            cairo_line_to(cr, x, top + drop);
        }
        cairo_line_to(cr, x1, top + ruin * h * 0.3);
        cairo_line_to(cr, x1, baseY + 40);
        cairo_close_path(cr);
        const double ow = arch * 0.6, oh = h * 0.55;
        // Arches are added only while they end before x1: x0 0, x1 100, arch 30 gives openings
        // centred at 15, 45 and 75.
        for (double cx = x0 + arch / 2; cx + ow / 2 < x1; cx += arch) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - ow / 2, baseY + 40);
            cairo_line_to(cr, cx - ow / 2, baseY - oh + ow / 2);
            cairo_arc(cr, cx, baseY - oh + ow / 2, ow / 2, kPi, 2 * kPi);
            cairo_line_to(cr, cx + ow / 2, baseY + 40);
            cairo_close_path(cr);
        }
    };
    InkShape(cr, ink, outline);
}

void Crane(cairo_t* cr, double x, double baseY, double h, double reach, const Ink& ink) {
    const double top = baseY - h, dir = reach < 0 ? -1 : 1;
    InkStroke(cr, ink, 2, [&] {
        for (int side = -1; side <= 1; side += 2) {  // the mast's legs, slightly splayed
            cairo_move_to(cr, x + side * 9, baseY + 20);
            cairo_line_to(cr, x + side * 5, top);
        }
        int k = 0;
        // Braces every 14 px zigzag as k alternates, their ends following the legs' half-width 9 −
        // 4f, with f1 capped at 1 for the topmost.
        for (double y = baseY; y > top + 8; y -= 14, ++k) {  // cross bracing
            const double f0 = (baseY - y) / h, f1 = (baseY - y + 14) / h;
            const double w0 = 9 - 4 * f0, w1 = 9 - 4 * std::min(1.0, f1);
            cairo_move_to(cr, x - w0 * (k % 2 ? 1 : -1), y);
            cairo_line_to(cr, x + w1 * (k % 2 ? 1 : -1), y - 14);
        }
        // The jib and its tie back to the top of the mast.
        cairo_move_to(cr, x - dir * 20, top + 6);
        cairo_line_to(cr, x + reach, top + 4);
        cairo_move_to(cr, x, top - 16);
        cairo_line_to(cr, x + reach, top + 4);
        cairo_move_to(cr, x, top - 16);
        cairo_line_to(cr, x - dir * 20, top + 6);
        for (int j = 1; j < 6; ++j) {
            const double jx = x + reach * j / 6.0;
            cairo_move_to(cr, jx, top + 5);
            cairo_line_to(cr, jx + reach / 12.0, top + 1 - 18 * (1 - j / 6.0));
        }
    });
    InkShape(cr, ink, [&] {
        cairo_rectangle(cr, x - 8, top - 2, 16, 12);             // cab
        cairo_rectangle(cr, x - dir * 30 - 6, top + 2, 12, 14);  // counterweight
    });
    // Cable and hook.
    const double hx = x + reach * 0.85, hy = top + h * 0.45;
    // The hook hangs at 85% of reach, 0.45 h below the top, in plain body colour, leaving the line
    // width at 2.5.
    cairo_move_to(cr, hx, top + 6);
    cairo_line_to(cr, hx, hy);
    SetColor(cr, ink.body);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, hx + 3, hy + 5, 5, kPi * 0.9, kPi * 2.4);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void Wreck(cairo_t* cr, double x, double baseY, double w, double h, double tilt, const Ink& ink) {
    // Hull coordinates are relative to (x, baseY) and turned by tilt radians; the final restore
    // undoes both.
    cairo_save(cr);
    cairo_translate(cr, x, baseY);
    cairo_rotate(cr, tilt);
    InkShape(cr, ink, [&] {
        // Hull from stern (left) to bow (right); the middle is torn open.
        cairo_move_to(cr, -w / 2, -h);
        // The deck dips to −0.55 h between −0.1 w and 0.18 w, the gap the ribs stand over.
        cairo_line_to(cr, -w * 0.1, -h * 0.9);
        cairo_line_to(cr, -w * 0.05, -h * 0.55);
        cairo_line_to(cr, w * 0.12, -h * 0.6);
        cairo_line_to(cr, w * 0.18, -h * 0.95);
        cairo_line_to(cr, w / 2, -h * 1.15);
        cairo_curve_to(cr, w * 0.45, -h * 0.4, w * 0.3, h * 0.2, 0, h * 0.3);
        cairo_line_to(cr, -w / 2, h * 0.3);
        cairo_close_path(cr);
        cairo_rectangle(cr, -w * 0.38, -h * 1.35, w * 0.16, h * 0.4);  // wheelhouse
        cairo_move_to(cr, w * 0.3, -h * 1.0);                          // stump of a mast
        cairo_line_to(cr, w * 0.33, -h * 2.2);
        cairo_line_to(cr, w * 0.36, -h * 2.2);
        cairo_line_to(cr, w * 0.35, -h * 1.0);
        cairo_close_path(cr);
    });
    // Ribs standing over the torn middle.
    InkStroke(cr, ink, 2.5, [&] {
        for (int k = 0; k < 4; ++k) {
            const double rx = -w * 0.07 + k * w * 0.065;
            cairo_move_to(cr, rx, -h * 0.5);
            cairo_curve_to(cr, rx - 3, -h * 0.8, rx + 2, -h * 1.0, rx + 5, -h * (1.1 - k * 0.04));
        }
    });
    cairo_restore(cr);
}

void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, const Ink& ink) {
    InkShape(cr, ink, [&] {
        // Four points per tooth, the middle two at r and the outer two at 0.84 r: 12 teeth make 48
        // points 7.5° apart.
        for (int i = 0; i < teeth * 4; ++i) {
            const double a = turn + i * 2 * kPi / (teeth * 4);
            const double rr = (i % 4 == 1 || i % 4 == 2) ? r : r * 0.84;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        // The hub and five holes at half radius turn with the gear and are cut out by the even-odd
        // fill.
        Circle(cr, cx, cy, r * 0.18);
        for (int k = 0; k < 5; ++k) {  // lightening holes between the spokes
            const double a = turn + k * 2 * kPi / 5;
            Circle(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.17);
        }
    });
}

void Chain(cairo_t* cr, double x, double y0, double y1, double link, Rgb colour, double alpha) {
    cairo_set_line_width(cr, std::max(1.2, link * 0.28));
    int k = 0;
    // Links step 0.8 link apart, even k an oval and odd k a bar a full link long, so neighbours
    // overlap; one stroke draws them all.
    for (double y = y0; y < y1; y += link * 0.8, ++k) {
        if (k % 2 == 0) {
            Ellipse(cr, x, y + link / 2, link * 0.32, link * 0.55);
        } else {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + link);
        }
    }
    SetColor(cr, colour, alpha);
    cairo_stroke(cr);
}

void Coral(cairo_t* cr, double x, double baseY, double h, const Ink& ink, uint64_t seed) {
    // Staghorn: a few stems fanning out from the foot, forking into antler tips.
    std::function<void(Rng&, double, double, double, double, int)> branch =
        [&](Rng& rng, double bx, double by, double angle, double len, int depth) {
            // Each segment forks into two children turned ±0.35 to 0.6 rad, pulled 30% back
            // towards upright and 65% to 85% as long.
            const double ex = bx + len * std::cos(angle), ey = by + len * std::sin(angle);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, ex, ey);
            // Depth d gives 2^(d+1) − 1 segments per stem, so depth 3 makes 15.
            if (depth == 0) return;
            const double fork = rng.Range(0.35, 0.6), lean = (-kPi / 2 - angle) * 0.3;
            branch(rng, ex, ey, angle - fork + lean, len * rng.Range(0.65, 0.85), depth - 1);
            branch(rng, ex, ey, angle + fork + lean, len * rng.Range(0.65, 0.85), depth - 1);
        };
    auto stems = [&](int depth) {
        // A fresh Rng per call keeps both of InkStroke's passes on the same branches.
        Rng rng(seed);
        for (int k = -1; k <= 1; ++k) {
            branch(rng, x + k * h * 0.05, baseY + 4, -kPi / 2 + k * 0.55 + rng.Range(-0.15, 0.15), h * 0.32,
                   depth);
        }
    };
    InkStroke(cr, ink, h * 0.07, [&] { stems(1); });  // thick stems, then the finer forks over them
    InkStroke(cr, ink, h * 0.045, [&] { stems(3); });
}

void Kelp(cairo_t* cr, double x, double baseY, double h, Rgb colour, double alpha, double time,
          uint64_t seed) {
    Rng rng(seed);
    const double phase = rng.Uniform(), width = rng.Range(3, 6), amp = rng.Range(6, 14);
    auto centre = [&](double f) {
        // f is 0 at the root and 1 at the tip: the root stays at x while the tip sways ±amp and
        // leans 0.6 amp right.
        return x + std::sin(2 * kPi * (f * 1.3 + time + phase)) * amp * f + f * amp * 0.6;
    };
    cairo_new_path(cr);
    for (double f = 0; f <= 1.001; f += 0.05)
        cairo_line_to(cr, centre(f) - width * (1 - f * 0.6), baseY - h * f);
    for (double f = 1; f >= -0.001; f -= 0.05)
        cairo_line_to(cr, centre(f) + width * (1 - f * 0.6), baseY - h * f);
    cairo_close_path(cr);
    for (int k = 1; k < 8; ++k) {  // leaves along the stem
        const double f = k / 8.0, side = k % 2 ? 1 : -1;
        const double lx = centre(f) + side * width * 1.8, ly = baseY - h * f;
        Ellipse(cr, lx, ly, width * 1.6, width * 0.7);
    }
    SetColor(cr, colour, alpha);
    cairo_fill(cr);
}

void WindTree(cairo_t* cr, double x, double baseY, double h, double lean, const Ink& ink, uint64_t seed) {
    // Bending by lean × f² keeps the trunk upright at the foot and leaning most at the top.
    auto at = [&](double f) { return x + lean * f * f; };
    const double dir = lean < 0 ? -1 : 1;
    // Widest a fifth of the way up the crown, tapering to a point; lumpy foliage.
    auto width = [&](double f, double phase) {
        // g maps f 0.1 to 1 onto 0 to 1; width ramps in by g = 0.2, where it is 0.13 h × 0.82 ≈
        // 0.11 h before lumps, and tapers to 0 at the tip.
        const double g = (f - 0.1) / 0.9;
        return h * 0.13 * std::pow(1 - g, 0.9) * std::min(1.0, g * 5) * (1 + 0.15 * std::sin(g * 23 + phase));
    };
    InkShape(cr, ink, [&] {
        Rng rng(seed);
        const double phase = rng.Range(0, 6);
        cairo_move_to(cr, at(0) - 3, baseY + 30);
        cairo_line_to(cr, at(0.1) - 3, baseY - h * 0.1);
        for (double f = 0.12; f < 1.0; f += 0.04) {  // the side the wind streams towards
            cairo_line_to(cr, at(f) + dir * width(f, phase) * 1.25, baseY - h * f);
        }
        cairo_line_to(cr, at(1.0), baseY - h);
        for (double f = 0.96; f > 0.1; f -= 0.04) {  // the windward side, pressed flat
            cairo_line_to(cr, at(f) - dir * width(f, phase + 2) * 0.75, baseY - h * f);
        }
        cairo_line_to(cr, at(0.1) + 3, baseY - h * 0.1);
        cairo_line_to(cr, at(0) + 3, baseY + 30);
        cairo_close_path(cr);
    });
}

void Hedge(cairo_t* cr, double x0, double x1, double baseY, double h, const Ink& ink, uint64_t seed) {
    InkShape(cr, ink, [&] {
        Rng rng(seed);
        cairo_move_to(cr, x0, baseY + 30);
        double x = x0;
        while (x < x1) {  // clipped box hedges, now and then a clipped ball on top
            // Blocks 30 to 60 px wide and 75% to 100% of h tall, with 4 px chamfers.
            const double w = rng.Range(30, 60), top = baseY - h * rng.Range(0.75, 1.0);
            cairo_line_to(cr, x, top + 4);
            cairo_line_to(cr, x + 4, top);
            if (rng.Uniform() < 0.4) {
                cairo_line_to(cr, x + w / 2 - 9, top);
                cairo_arc(cr, x + w / 2, top - 8, 11, kPi * 0.8, kPi * 2.2);
            }
            cairo_line_to(cr, x + w - 4, top);
            cairo_line_to(cr, x + w, top + 4);
            // Gaps up to 10 px drop to baseY − 4; the outline can end up to 70 px past x1.
            x += w + rng.Range(0, 10);
            cairo_line_to(cr, x, baseY - 4);
        }
        cairo_line_to(cr, x, baseY + 30);
        cairo_close_path(cr);
    });
}

void Bell(cairo_t* cr, double cx, double top, double h, Rgb bronze, Rgb glow, double glowAlpha) {
    if (glowAlpha > 0) FillGlow(cr, cx, top + h * 0.6, h * 1.5, glow, glowAlpha);
    const double w = h * 0.95;
    // A lambda so the profile can be traced twice, to fill and then to clip; it flares from ±0.2 w
    // at the shoulder to ±0.5 w at the lip.
    auto profile = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w * 0.2, top + h * 0.08);
        cairo_curve_to(cr, cx - w * 0.34, top + h * 0.1, cx - w * 0.3, top + h * 0.55, cx - w * 0.38,
                       top + h * 0.78);
        cairo_curve_to(cr, cx - w * 0.44, top + h * 0.9, cx - w * 0.52, top + h * 0.94, cx - w * 0.5,
                       top + h);
        cairo_line_to(cr, cx + w * 0.5, top + h);
        cairo_curve_to(cr, cx + w * 0.52, top + h * 0.94, cx + w * 0.44, top + h * 0.9, cx + w * 0.38,
                       top + h * 0.78);
        cairo_curve_to(cr, cx + w * 0.3, top + h * 0.55, cx + w * 0.34, top + h * 0.1, cx + w * 0.2,
                       top + h * 0.08);
        cairo_close_path(cr);
    };
    // Cast bronze: a bright streak left of centre, darkening round to the far side.
    profile();
    // Across the lip width: bronze scaled by 0.4 at the left edge, highlight at 0.22, plain at
    // 0.4, down to 0.5 and 0.3 on the right.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    AddStop(p, 0, Scale(bronze, 0.4));
    AddStop(p, 0.22, Mix(bronze, Gray(1), 0.35));
    AddStop(p, 0.4, bronze);
    AddStop(p, 0.8, Scale(bronze, 0.5));
    AddStop(p, 1, Scale(bronze, 0.3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A century under the sea: green patina on the shoulder, the glow's light on the far rim.
    cairo_save(cr);
    profile();
    cairo_clip(cr);
    cairo_pattern_t* patina = cairo_pattern_create_linear(0, top, 0, top + h * 0.6);
    AddStop(patina, 0, Hex(0x4A9A84), 0.55);
    AddStop(patina, 1, Hex(0x4A9A84), 0);
    cairo_set_source(cr, patina);
    cairo_paint(cr);
    cairo_pattern_destroy(patina);
    if (glowAlpha > 0) {
        // Rim light on the right half: clear until 55% out, then up to twice glowAlpha capped at
        // 1, so 0.3 gives 0.6.
        cairo_pattern_t* rim = cairo_pattern_create_linear(cx, 0, cx + w * 0.5, 0);
        AddStop(rim, 0.55, glow, 0);
        AddStop(rim, 0.95, glow, std::min(1.0, glowAlpha * 2));
        cairo_set_source(cr, rim);
        cairo_paint(cr);
        cairo_pattern_destroy(rim);
    }
    // Restoring drops the clip so the crown loop, which rises above the profile, is not cut away.
    cairo_restore(cr);
    SetColor(cr, Scale(bronze, 0.35));  // crown loop, lip and waist bands
    cairo_set_line_width(cr, h * 0.05);
    cairo_arc(cr, cx, top + h * 0.06, h * 0.07, kPi, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, h * 0.022);
    // Waist bands at 0.3 h and 0.36 h span ±0.31 w, the lip band at 0.86 h ±0.44 w; one stroke
    // draws all three.
    for (double f : {0.3, 0.36, 0.86}) {
        const double half = f < 0.5 ? w * 0.31 : w * 0.44;
        cairo_move_to(cr, cx - half, top + h * f);
        cairo_line_to(cr, cx + half, top + h * f);
    }
    cairo_stroke(cr);
    for (int k = -4; k <= 4; ++k) {  // a row of cast studs between the waist bands
        Circle(cr, cx + k * w * 0.065, top + h * 0.33, h * 0.01);
    }
    cairo_fill(cr);
    SetColor(cr, Scale(bronze, 0.25));  // the clapper's ball under the lip
    Circle(cr, cx, top + h * 1.03, h * 0.055);
    cairo_fill(cr);
}

void Rubble(cairo_t* cr, double x0, double x1, double baseY, double h, Rgb colour, uint64_t seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, baseY + 40);
    cairo_line_to(cr, x0, baseY - h * 0.2);
    double x = x0;
    // Each step rises to 20% to 100% of h over its first fifth and runs nearly level to
    // four-fifths; the last step can pass x1.
    while (x < x1) {
        const double step = rng.Range(8, 22), y = baseY - h * rng.Range(0.2, 1.0);
        cairo_line_to(cr, x + step * 0.2, y);
        cairo_line_to(cr, x + step * 0.8, y + rng.Range(-3, 3));
        x += step;
    }
    cairo_line_to(cr, x1, baseY - h * 0.2);
    cairo_line_to(cr, x1, baseY + 40);
    cairo_close_path(cr);
    SetColor(cr, colour);
    cairo_fill(cr);
}

}  // namespace assetgen
