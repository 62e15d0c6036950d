// Stage terrain blocks and the two scrolling backdrop layers of each stage
// folder, one folder per place of the journey:
//   stage01  the Ringing Inlet at dusk: sea-worn masonry, sunset cloud, swell
//   stage02  the Scrap Shallows by night: rusted iron, fog banks on the wind
//            (the bell loft above the clouds borrows these: a fog sea seen
//            from above, and iron for its belfry)
//   stage03  the Coral Avenue under the waves: coral stone, light from above,
//            silt and bubbles on the current
//   stage04  the Tide Garden in the storm: granite and ivy, scud and rain
//   stage05  the Sunken Bell Tower's drowned hall: dark slate and bronze
//            (the sea floor borrows this backdrop, dark water stirred by
//            bubbles, with the inlet's sea-worn blocks)
// The far layer (sb1) is opaque; the near layer (sb2) is clear in the middle
// so the play area stays readable. Both slide faster than the terrain, so
// they carry weather, not landmarks (see the layers below). Both are 640 wide and wrap seamlessly,
// as the game draws them side by side. Backgrounds stay darker and calmer
// than the blocks, and both than the bullets.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "generators.h"
#include "seascape.h"

namespace assetgen {

namespace {

constexpr int kW = 640, kH = 480;

// ---- blocks ------------------------------------------------------------------------

enum class Finish { Barnacles, Rust, Coral, Ivy, Verdigris };

struct BlockLook {
    Rgb stone, light, dark;  // body, lit edges, joints and shadow
    Rgb loose;               // the breakable block's paler, looser stone
    Rgb accent, accent2;     // the stage's growth or stain (see Finish)
    Finish finish;
};

// Raised edges: light along the top and left, shadow along the bottom and right.
void Bevel(cairo_t* cr, double x, double y, double w, double h, Rgb light, Rgb dark, double width) {
    cairo_set_line_width(cr, width);
    SetColor(cr, light, 0.7);
    cairo_move_to(cr, x + width / 2, y + h - width);
    cairo_line_to(cr, x + width / 2, y + width / 2);
    cairo_line_to(cr, x + w - width, y + width / 2);
    cairo_stroke(cr);
    SetColor(cr, dark, 0.85);
    cairo_move_to(cr, x + w - width / 2, y + width);
    cairo_line_to(cr, x + w - width / 2, y + h - width / 2);
    cairo_line_to(cr, x + width, y + h - width / 2);
    cairo_stroke(cr);
}

// Courses of dressed stone over w x h: `stones` per 40 px in each course of
// `course` px, laid in running bond; every stone a little different.
void Masonry(cairo_t* cr, double w, double h, double course, int stones, Rgb base, const BlockLook& s,
             uint64_t seed) {
    Rng rng(seed);
    int row = 0;
    for (double y = 0; y < h; y += course, ++row) {
        const double len = 40.0 / stones, offset = (row % 2) * len / 2;
        for (double x = -offset; x < w; x += len) {
            const double x0 = std::max(0.0, x), x1 = std::min(w, x + len);
            cairo_pattern_t* p = cairo_pattern_create_linear(x0, y, x0 + 6, y + course);
            const Rgb c = Scale(base, rng.Range(0.9, 1.08));
            AddStop(p, 0, Mix(c, s.light, 0.2));
            AddStop(p, 1, Mix(c, s.dark, 0.15));
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x0, y, x1 - x0, course);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            Bevel(cr, x0, y, x1 - x0, course, Mix(c, s.light, 0.6), s.dark, 1.5);
        }
    }
    for (int i = 0; i < static_cast<int>(w * h / 30); ++i) {  // grain
        SetColor(cr, rng.Uniform() < 0.5 ? s.dark : s.light, 0.18);
        cairo_rectangle(cr, rng.Range(1, w - 2), rng.Range(1, h - 2), 1.2, 1.2);
        cairo_fill(cr);
    }
}

// A riveted iron plate over w x h.
void IronPlate(cairo_t* cr, double w, double h, Rgb base, const BlockLook& s, uint64_t seed) {
    Rng rng(seed);
    FillVertical(cr, 0, 0, w, h, Mix(base, s.light, 0.15), Mix(base, s.dark, 0.2));
    for (int i = 0; i < static_cast<int>(w * h / 14); ++i) {  // pitting
        SetColor(cr, rng.Uniform() < 0.6 ? s.dark : s.accent, 0.25);
        Circle(cr, rng.Range(1, w - 1), rng.Range(1, h - 1), rng.Range(0.4, 1.1));
        cairo_fill(cr);
    }
    for (double y = 0; y < h; y += 40) {
        Bevel(cr, 0, y, w, 40, s.light, s.dark, 2);
        for (double rx : {5.0, w / 2, w - 5}) {
            for (double ry : {y + 5, y + 35}) {
                Circle(cr, rx, ry, 2);
                SetColor(cr, s.dark);
                cairo_fill(cr);
                Circle(cr, rx - 0.6, ry - 0.6, 1.1);
                SetColor(cr, s.light, 0.8);
                cairo_fill(cr);
            }
        }
    }
}

// The stage's own growth or stain over a w x h face.
void Weathering(cairo_t* cr, double w, double h, const BlockLook& s, uint64_t seed) {
    Rng rng(seed);
    switch (s.finish) {
        case Finish::Barnacles: {
            // Green weed along the foot where the tide wets it, barnacles crowding above it.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, h - 16, 0, h);
            AddStop(p, 0, s.accent2, 0);
            AddStop(p, 1, s.accent2, 0.65);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, h - 16, w, 16);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            for (int i = 0; i < static_cast<int>(w * h / 170); ++i) {
                const double bx = rng.Range(2, w - 2), by = h - 3 - std::pow(rng.Uniform(), 2) * h * 0.4;
                const double r = rng.Range(1.1, 2.2);
                Circle(cr, bx + 0.6, by + 0.8, r);  // shadow
                SetColor(cr, s.dark, 0.5);
                cairo_fill(cr);
                Circle(cr, bx, by, r);
                SetColor(cr, s.accent, 0.85);
                cairo_fill(cr);
                Circle(cr, bx + 0.2, by + 0.2, r * 0.4);
                SetColor(cr, s.dark, 0.8);
                cairo_fill(cr);
            }
            break;
        }
        case Finish::Rust:
            for (int i = 0; i < static_cast<int>(w / 8); ++i) {  // streaks running down from the rivets
                const double x = rng.Range(3, w - 3), y = rng.Range(0, h * 0.6), len = rng.Range(8, 24);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + len);
                AddStop(p, 0, s.accent, 0.55);
                AddStop(p, 1, s.accent, 0);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, x, y, rng.Range(1.5, 3.5), len);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            break;
        case Finish::Coral: {
            for (int i = 0; i < static_cast<int>(w * h / 60); ++i) {  // pores
                SetColor(cr, s.dark, 0.4);
                Ellipse(cr, rng.Range(2, w - 2), rng.Range(2, h - 2), rng.Range(0.6, 1.4),
                        rng.Range(0.5, 1.0));
                cairo_fill(cr);
            }
            // A knobbly crust of live coral along the top edge, a few polyps below it.
            for (int i = 0; i < static_cast<int>(w / 3); ++i) {
                const double cx = rng.Range(0, w), r = rng.Range(1.5, 3.5);
                Circle(cr, cx, rng.Range(0, 2.5), r);
                SetColor(cr, Mix(s.accent, s.light, rng.Range(0, 0.3)), 0.9);
                cairo_fill(cr);
            }
            for (int i = 0; i < static_cast<int>(w / 8); ++i) {
                const double px = rng.Range(2, w - 2), py = rng.Range(5, h * 0.6), r = rng.Range(0.9, 1.8);
                Circle(cr, px, py, r);
                SetColor(cr, rng.Uniform() < 0.6 ? s.accent : s.accent2, 0.7);
                cairo_fill(cr);
            }
            break;
        }
        case Finish::Ivy: {
            // A vine along the top with leaves, and moss in the joints below it.
            cairo_move_to(cr, 0, 4);
            for (double x = 0; x <= w; x += 5) cairo_line_to(cr, x, 4 + 3 * std::sin(x * 0.3 + seed % 7));
            SetColor(cr, Scale(s.accent, 0.6));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            for (int i = 0; i < static_cast<int>(w / 5); ++i) {
                const double lx = rng.Range(0, w),
                             ly = 4 + 3 * std::sin(lx * 0.3 + seed % 7) + rng.Range(-3, 5);
                cairo_save(cr);
                cairo_translate(cr, lx, ly);
                cairo_rotate(cr, rng.Range(-1.2, 1.2));
                Ellipse(cr, 0, 0, 3.2, 2);
                cairo_restore(cr);
                SetColor(cr, Mix(s.accent, s.accent2, rng.Uniform()), 0.95);
                cairo_fill(cr);
            }
            for (int i = 0; i < static_cast<int>(h / 8); ++i) {
                const double my = std::floor(rng.Range(1, h / 20.0)) * 20;
                SetColor(cr, s.accent, 0.35);
                cairo_rectangle(cr, rng.Range(0, w - 8), my - 1.5, rng.Range(4, 10), 3);
                cairo_fill(cr);
            }
            break;
        }
        case Finish::Verdigris:
            for (int i = 0; i < static_cast<int>(w / 7); ++i) {  // green stains under the bronze fittings
                const double x = rng.Range(3, w - 3), len = rng.Range(10, 30);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 3 + len);
                AddStop(p, 0, s.accent, 0.6);
                AddStop(p, 1, s.accent, 0);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, x, 3, rng.Range(1.5, 3), len);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
            SetColor(cr, s.accent2);  // a bronze band along the top
            cairo_rectangle(cr, 0, 0, w, 3);
            cairo_fill(cr);
            SetColor(cr, Mix(s.accent2, Gray(1), 0.4), 0.7);
            cairo_rectangle(cr, 0, 0, w, 1);
            cairo_fill(cr);
            break;
    }
}

// The face of a block or of a pillar's shaft: masonry or iron, then weathering.
void Face(cairo_t* cr, double w, double h, Rgb base, const BlockLook& s, uint64_t seed) {
    if (s.finish == Finish::Rust) {
        IronPlate(cr, w, h, base, s, seed);
    } else {
        const bool big = s.finish == Finish::Verdigris || s.finish == Finish::Coral;
        Masonry(cr, w, h, big ? 40 : 20, big ? 1 : 2, base, s, seed);
    }
    Weathering(cr, w, h, s, seed + 7);
}

void SolidBlock(cairo_t* cr, const BlockLook& s) {
    Face(cr, 40, 40, s.stone, s, 1);
    Bevel(cr, 0, 0, 40, 40, s.light, Scale(s.dark, 0.7), 1);
}

// Paler and cracked right through, with chipped corners: it can be shot apart.
void BreakableBlock(cairo_t* cr, const BlockLook& s) {
    Face(cr, 40, 40, s.loose, s, 2);
    const Rgb deep = Scale(s.dark, 0.5);
    auto crack = [&](std::initializer_list<double> pts, double width) {
        auto it = pts.begin();
        cairo_move_to(cr, it[0], it[1]);
        for (size_t k = 2; k + 1 < pts.size(); k += 2) cairo_line_to(cr, it[k], it[k + 1]);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {  // a pale lip along each crack, then the crack itself
        cairo_save(cr);
        if (pass == 0) {
            cairo_translate(cr, 0.8, 0.8);
            SetColor(cr, Mix(s.loose, Gray(1), 0.5), 0.8);
        } else {
            SetColor(cr, deep);
        }
        crack({21, 19, 12, 12, 9, 4, 6, 0}, 2.2);
        crack({21, 19, 30, 14, 34, 6}, 2.0);
        crack({21, 19, 18, 29, 23, 36, 22, 40}, 2.2);
        crack({21, 19, 33, 27, 40, 30}, 1.8);
        crack({12, 12, 2, 15}, 1.2);
        crack({18, 29, 8, 33}, 1.2);
        cairo_restore(cr);
    }
    SetColor(cr, deep);  // chipped corners
    for (auto [x, y, dx, dy] : {std::array<double, 4>{0, 0, 1, 1}, {40, 40, -1, -1}, {40, 0, -1, 1}}) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dx * 7, y);
        cairo_line_to(cr, x + dx * 3, y + dy * 3);
        cairo_line_to(cr, x, y + dy * 6);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    Bevel(cr, 0, 0, 40, 40, Mix(s.loose, Gray(1), 0.4), deep, 1);
}

// A pillar of 40 x 240: a round shaft between a capital and a base.
void Pillar(cairo_t* cr, const BlockLook& s) {
    cairo_save(cr);
    cairo_rectangle(cr, 5, 14, 30, 212);
    cairo_clip(cr);
    cairo_translate(cr, 5, 14);
    Face(cr, 30, 212, s.stone, s, 3);
    cairo_restore(cr);
    // Roundness: shade the shaft's sides.
    cairo_pattern_t* p = cairo_pattern_create_linear(5, 0, 35, 0);
    AddStop(p, 0, s.dark, 0.55);
    AddStop(p, 0.3, s.light, 0.15);
    AddStop(p, 0.55, s.stone, 0);
    AddStop(p, 1, s.dark, 0.7);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 5, 14, 30, 212);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y : {0.0, 226.0}) {  // capital and base
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, 40, 14);
        cairo_clip(cr);
        cairo_translate(cr, 0, y);
        Face(cr, 40, 14, Mix(s.stone, s.light, 0.2), s, 4 + static_cast<int>(y));
        cairo_restore(cr);
        Bevel(cr, 0, y, 40, 14, s.light, Scale(s.dark, 0.7), 1.5);
    }
}

// The game slides both backdrop layers left at a fixed 3 (far) and 6 (near)
// pixels a frame, faster than the terrain scrolls. Anything standing still
// in the world (towers, trees, cranes) would seem to race past the blocks
// in front of it, so the layers hold only what may rush by: wind-torn
// cloud, spray, rain, foam, drifting motes and bubbles. The distance lives
// in what does not change along a row (the gradient of the sky or the
// water, the haze on the horizon), which looks the same however far it
// slides.

// Thin streaks of air or current: long, faint and flattened, wrapping.
void Streaks(cairo_t* cr, int count, double top, double bottom, Rgb colour, double alpha, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kW), y = rng.Range(top, bottom);
        const double len = rng.Range(60, 180), a = alpha * rng.Range(0.4, 1.0), w = rng.Range(0.8, 2.2);
        Wrapped(x, [&](double wx) {
            cairo_pattern_t* g = cairo_pattern_create_linear(wx, 0, wx + len, 0);
            AddStop(g, 0, colour, 0);
            AddStop(g, 0.35, colour, a);
            AddStop(g, 1, colour, 0);
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, w);
            cairo_move_to(cr, wx, y);
            cairo_curve_to(cr, wx + len * 0.3, y - 2, wx + len * 0.7, y + 2, wx + len, y);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        });
    }
}

// Spray thrown off the wave tops: small bright drops in loose clusters just
// above the water line.
void Spray(cairo_t* cr, int clusters, double waterY, Rgb colour, double alpha, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < clusters; ++i) {
        const double cx = rng.Range(0, kW);
        const int drops = 6 + rng.Int(10);
        for (int k = 0; k < drops; ++k) {
            const double x = cx + rng.Range(-24, 24), y = waterY - rng.Range(2, 34), r = rng.Range(0.8, 2.2);
            const double a = alpha * rng.Range(0.3, 1.0);
            Wrapped(x, [&](double wx) { FillGlow(cr, wx, y, r * 2, colour, a, 0.3); });
        }
    }
}

// ---- far layers (sb1): opaque; a still-looking sky or sea with weather rushing by ----

void InletFar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double horizon = 318;
    SkyGradient(cr, Hex(0x1A1C38), Hex(0x4E3858), Hex(0x9A5E58), 150, horizon);
    HazeBand(cr, 220, horizon - 4, horizon + 6, Hex(0xD08860), 0.35);  // the sunset along the horizon
    // Torn evening cloud racing inland on the sea wind.
    CloudBand(c, {30, 150, 0.45, 6, 5.5, Hex(0x3C2E4C), Hex(0xC07468), 1, 0.7, 11}, 0);
    CloudBand(c, {180, 300, 0.4, 5, 6, Hex(0x4A3450), Hex(0xD08068), 1, 0.55, 12}, 0);
    Sea(cr, {horizon, Hex(0x6A4454), Hex(0x1A1A30), Hex(0xE8A080), 0.6, 0, 0, 14}, 0);
    Streaks(cr, 26, horizon + 10, 470, Hex(0xE8A080), 0.25, 15);  // wave lines on the water
    HazeBand(cr, 280, horizon, 350, Hex(0xA86A60), 0.3);
}

void ShallowsFar(Canvas& c) {
    cairo_t* cr = c.cr();
    // Night over the salvage yards (and, for the bell loft, the night above a
    // sea of cloud): fog banks driven along by the wind.
    SkyGradient(cr, Hex(0x0C1020), Hex(0x1C2236), Hex(0x3E4052), 160, 330);
    HazeBand(cr, 60, 140, 220, Hex(0x34364A), 0.35);  // moonlight behind the overcast
    CloudBand(c, {20, 200, 0.35, 5, 5, Hex(0x262C40), Hex(0x7A7C8C), 0, 0.5, 22}, 0);
    HazeBand(cr, 250, 330, 480, Hex(0x4A4C5E), 0.7);
    CloudBand(c, {250, 480, 0.8, 4, 4.5, Hex(0x343848), Hex(0x6E7084), 0, 0.75, 23}, 0);
    Streaks(cr, 30, 200, 460, Hex(0x9A9CAC), 0.18, 24);
}

void AvenueFar(Canvas& c) {
    cairo_t* cr = c.cr();
    // Deep water over the capital: light from above, the street's depth below;
    // the current carries silt and shimmer past.
    SkyGradient(cr, Hex(0x2A7088), Hex(0x134A62), Hex(0x0A2636), 200, 480);
    SurfaceUnderside(cr, 20, Hex(0x9ADCDC), 0.3, 33, 0);
    Caustics(c, 0, 200, Hex(0xA8EEEA), 0.09, 32, 0);
    HazeBand(cr, 240, 330, 420, Hex(0x124A60), 0.5);
    Streaks(cr, 34, 60, 440, Hex(0x8ADCDC), 0.12, 37);
    Motes(cr, 70, 0, 480, Hex(0xBCEEEA), 0.3, 0, 36, 0);
    HazeBand(cr, 360, 480, 560, Hex(0x0A2232), 0.7);
}

void GardenFar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double horizon = 336;
    SkyGradient(cr, Hex(0x0E1216), Hex(0x202A32), Hex(0x3A4648), 200, horizon);
    // Storm cloud torn along by the gale, low scud under it.
    CloudBand(c, {0, 230, 0.85, 5, 2.4, Hex(0x181E24), Hex(0x52606C), 0, 0.95, 41}, 0);
    CloudBand(c, {200, 330, 0.5, 6, 5, Hex(0x242C34), Hex(0x6A7884), 0, 0.7, 45}, 0);
    Sea(cr, {horizon, Hex(0x2A3638), Hex(0x10181C), Hex(0x8AA0A8), 0.45, 0, 0, 43}, 0);
    Streaks(cr, 30, horizon + 8, 470, Hex(0xB8C8D0), 0.22, 46);  // whitecaps in lines
    Rain(cr, 260, Hex(0x9AAAB8), 0.13, 44, 0);
}

// The tower's drowned hall (and the sea floor): dark water with the courses
// of a wall too far off to tell apart, silt and bubbles stirred past.
void HallFar(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x0A1024), Hex(0x131E42), Hex(0x0C142C), 220, 480);
    for (double y = 20; y < kH; y += 32) {  // courses of the far wall, the same all along
        SetColor(cr, Hex(0x060A18), 0.3);
        cairo_rectangle(cr, 0, y, kW, 1.5);
        cairo_fill(cr);
    }
    HazeBand(cr, 40, 140, 260, Hex(0x3A5492), 0.22);  // moonlight high in the water
    Caustics(c, 0, 220, Hex(0x7AA4F0), 0.07, 52, 0);
    Streaks(cr, 30, 40, 460, Hex(0x6A88D0), 0.13, 54);
    Motes(cr, 60, 0, 480, Hex(0x9AB4F0), 0.3, 0, 53, 0);
    HazeBand(cr, 380, 480, 560, Hex(0x060A18), 0.6);
}

// ---- near layers (sb2): weather at the edges, the middle left clear -------------------

void InletNear(Canvas& c) {
    cairo_t* cr = c.cr();
    Swell(cr, 430, 16, Hex(0x181A2E), Hex(0xE0A890), 0.45, 112, 0);
    Spray(cr, 9, 432, Hex(0xF4D0B8), 0.55, 113);
    Streaks(cr, 14, 10, 90, Hex(0xF0B090), 0.2, 114);  // gusts high overhead
}

void ShallowsNear(Canvas& c) {
    cairo_t* cr = c.cr();
    // Fog wisps skimming the water and a ragged fringe of cloud overhead.
    CloudBand(c, {372, 480, 0.55, 8, 5, Hex(0x3A3E50), Hex(0x8A8C9C), 0, 0.6, 211}, 0);
    CloudBand(c, {0, 46, 0.4, 8, 5, Hex(0x2A3040), Hex(0x6A6C7C), 0, 0.45, 212}, 0);
    Streaks(cr, 16, 350, 440, Hex(0xA8AAB8), 0.22, 213);
}

void AvenueNear(Canvas& c) {
    cairo_t* cr = c.cr();
    // Bubbles streaming up close by, and silt swirling along the street.
    Motes(cr, 40, 300, 470, Hex(0xD8F8F4), 0.55, 120, 311, 0);
    Motes(cr, 14, 0, 120, Hex(0xD8F8F4), 0.4, 60, 312, 0);
    CloudBand(c, {400, 480, 0.45, 8, 4, Hex(0x0C2A34), Hex(0x2A6A74), 0, 0.55, 313}, 0);
    Streaks(cr, 12, 380, 450, Hex(0x9AE8E4), 0.2, 314);
}

void GardenNear(Canvas& c) {
    cairo_t* cr = c.cr();
    // Driving rain close by, spray off the breakers, scud along the top.
    Rain(cr, 90, Hex(0xC8D4DC), 0.22, 411, 0);
    Swell(cr, 434, 14, Hex(0x0E1618), Hex(0xB8C8D0), 0.5, 413, 0);
    Spray(cr, 10, 436, Hex(0xD8E4EA), 0.5, 414);
    CloudBand(c, {0, 40, 0.5, 8, 5, Hex(0x141A20), Hex(0x46525C), 0, 0.6, 415}, 0);
}

void HallNear(Canvas& c) {
    cairo_t* cr = c.cr();
    // Bubbles from the depths and a murk of stirred silt at the floor and vault.
    Motes(cr, 34, 320, 470, Hex(0xB8CCF8), 0.5, 110, 511, 0);
    CloudBand(c, {404, 480, 0.5, 8, 4, Hex(0x080C1C), Hex(0x24345E), 0, 0.7, 512}, 0);
    CloudBand(c, {0, 36, 0.45, 8, 4, Hex(0x080C1C), Hex(0x24345E), 0, 0.6, 513}, 0);
    Streaks(cr, 10, 380, 450, Hex(0x7A98E0), 0.18, 514);
}

// ---- the stage folders ---------------------------------------------------------------

struct StageArt {
    const char* folder;
    BlockLook blocks;
    void (*far)(Canvas&);
    void (*near)(Canvas&);
};

// clang-format off
const StageArt kStages[5] = {
    // folder; blocks: stone, light, dark, loose stone, accent, accent2, finish; far; near
    {"stage01", {Hex(0x66707A), Hex(0xA8B2B4), Hex(0x262C34), Hex(0xB0A088), Hex(0xDCD4C0), Hex(0x3E7A48),
                 Finish::Barnacles}, InletFar, InletNear},
    {"stage02", {Hex(0x5C4C48), Hex(0x9A8476), Hex(0x221A1A), Hex(0xA8704C), Hex(0xB85A2A), Hex(0xD08040),
                 Finish::Rust}, ShallowsFar, ShallowsNear},
    {"stage03", {Hex(0xB08C84), Hex(0xE4CABA), Hex(0x4E3A3E), Hex(0xE0D0AC), Hex(0xD86A80), Hex(0xE8A060),
                 Finish::Coral}, AvenueFar, AvenueNear},
    {"stage04", {Hex(0x6C7468), Hex(0xA4AC98), Hex(0x2A302A), Hex(0xB4AC8C), Hex(0x4A8A3A), Hex(0x8AB858),
                 Finish::Ivy}, GardenFar, GardenNear},
    {"stage05", {Hex(0x5E5C74), Hex(0x9EA0BE), Hex(0x1E1E2E), Hex(0x9C98AC), Hex(0x4AB09A), Hex(0xB88A48),
                 Finish::Verdigris}, HallFar, HallNear},
};
// clang-format on

}  // namespace

void GenerateStageImages(Writer& out) {
    for (const StageArt& s : kStages) {
        const std::string dir = std::string("img/") + s.folder + "/";
        SaveSingle(out, dir + "b2.img", 40, 40, [&s](cairo_t* cr) { SolidBlock(cr, s.blocks); });
        SaveSingle(out, dir + "tb.img", 40, 240, [&s](cairo_t* cr) { Pillar(cr, s.blocks); });
        SaveSingle(out, dir + "kb.img", 40, 40, [&s](cairo_t* cr) { BreakableBlock(cr, s.blocks); });
        Canvas far(kW, kH);
        s.far(far);
        out.SaveImage(far, dir + "sb1.img");
        Canvas near(kW, kH);
        s.near(near);
        out.SaveImage(near, dir + "sb2.img");
    }
    // The turret base of the first stage (the fourth block image of every stage).
    SaveSingle(out, "img/stage01/eb.img", 40, 40, [](cairo_t* cr) {
        SolidBlock(cr, kStages[0].blocks);
        FillGlow(cr, 20, 20, 12, Hex(0xFF60C0), 0.8, 0.3);
    });
}

}  // namespace assetgen
