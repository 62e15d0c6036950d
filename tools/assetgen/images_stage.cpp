// Stage terrain blocks and the two scrolling backdrop layers of each stage
// folder, one folder per place of the journey:
//   stage01  the Ringing Inlet at dusk: sea-worn masonry, drowned towers
//   stage02  the Scrap Shallows by night: rusted iron, cranes, chains, fog
//            (the bell loft above the clouds borrows these: a fog sea, a
//            moon, iron and chains suit its belfry too)
//   stage03  the Coral Avenue under the waves: coral stone, light from above
//   stage04  the Tide Garden in the storm: granite and ivy, bent cypresses
//   stage05  the Sunken Bell Tower's drowned hall: dark slate and bronze
//            (the sea floor borrows this backdrop, a moonlit hall under
//            water, with the inlet's sea-worn blocks)
// The far layer (sb1) is opaque; the near layer (sb2) is clear in the middle
// so the play area stays readable. Both are 640 wide and wrap seamlessly,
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

// ---- far layers (sb1): opaque, the sky and the distance ---------------------------------

void InletFar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double horizon = 318;
    SkyGradient(cr, Hex(0x1A1C38), Hex(0x4E3858), Hex(0x9A5E58), 150, horizon);
    Stars(cr, 45, 130, 0.5, 11, 0);
    Wrapped(430, [&](double x) { Orb(cr, x, horizon - 6, 22, Hex(0xD08860), false, 0.6); });
    CloudBand(c, {40, 290, 0.6, 5, 3.5, Hex(0x3C2E4C), Hex(0xC07468), 1, 0.85, 12}, 0);
    // Tips of drowned towers breaking the water far out in the inlet.
    const Ink distant = {Hex(0x3A2C48), Hex(0xC07468), 0.25, 1, {}, 0};
    Rng rng(13);
    for (int i = 0; i < 7; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * kW / 7.0, w = rng.Range(6, 12), h = rng.Range(10, 34);
        const Roof roof = i % 3 == 0 ? Roof::Broken : Roof::Cone;
        const uint64_t seed = rng.Next();
        Wrapped(x, [&](double wx) { Tower(cr, wx, horizon + 2, w, h, roof, distant, seed); });
    }
    Sea(cr, {horizon, Hex(0x6A4454), Hex(0x1A1A30), Hex(0xE8A080), 0.45, 430, 26, 14}, 0);
    HazeBand(cr, 280, horizon, 350, Hex(0xA86A60), 0.3);
}

void ShallowsFar(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x0C1020), Hex(0x1C2236), Hex(0x3E4052), 160, 330);
    Stars(cr, 110, 280, 0.7, 21, 0);
    Wrapped(170, [&](double x) { Orb(cr, x, 110, 20, Hex(0xB4B0A4), true, 0.5); });
    CloudBand(c, {30, 230, 0.3, 4, 4, Hex(0x262C40), Hex(0x7A7C8C), 0, 0.55, 22}, 0);
    // A sea of fog lies over the water (or the clouds, seen from above).
    HazeBand(cr, 250, 330, 480, Hex(0x4A4C5E), 0.7);
    CloudBand(c, {270, 480, 0.8, 4, 4, Hex(0x343848), Hex(0x6E7084), 0, 0.7, 23}, 0);
}

// The capital's skyline seen through deep water: domes, spires and arcades.
void Skyline(cairo_t* cr, double baseY, double scale, const Ink& ink, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 8; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * kW / 8.0;
        const double w = rng.Range(18, 32) * scale, h = rng.Range(40, 110) * scale;
        const Roof roof = i % 3 == 0 ? Roof::Dome : (i % 3 == 1 ? Roof::Spire : Roof::Broken);
        const double archX = x + rng.Range(20, 40) * scale;
        const uint64_t s = rng.Next();
        Wrapped(x, [&](double wx) {
            Arcade(cr, wx, wx + (archX - x) + 40 * scale, baseY, h * 0.45, 14 * scale, 0.3, ink, s + 1);
            Tower(cr, wx, baseY, w, h, roof, ink, s);
        });
    }
}

void AvenueFar(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x2A7088), Hex(0x134A62), Hex(0x0A2636), 200, 480);
    LightShafts(cr, 5, 430, Hex(0x9AEEE4), 0.16, 31, 0);
    Caustics(c, 0, 260, Hex(0xA8EEEA), 0.1, 32, 0);
    SurfaceUnderside(cr, 20, Hex(0x9ADCDC), 0.3, 33, 0);
    Skyline(cr, 330, 0.8, {Hex(0x1C566C), Hex(0x4A9AA8), 0.3, 1, {}, 0}, 34);
    HazeBand(cr, 240, 330, 420, Hex(0x124A60), 0.5);
    Skyline(cr, 400, 1.2, {Hex(0x123E52), Hex(0x4A9AA8), 0.3, 1, Hex(0x0A2230), 0.6}, 35);
    Motes(cr, 60, 0, 480, Hex(0xBCEEEA), 0.3, 0, 36, 0);
    HazeBand(cr, 360, 480, 560, Hex(0x0A2232), 0.7);
}

void GardenFar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double horizon = 336;
    SkyGradient(cr, Hex(0x0E1216), Hex(0x202A32), Hex(0x3A4648), 200, horizon);
    CloudBand(c, {0, 320, 0.85, 4, 1.6, Hex(0x181E24), Hex(0x52606C), 0, 0.95, 41}, 0);
    Wrapped(470,
            [&](double x) { FillGlow(cr, x, 170, 190, Hex(0x7A8AB0), 0.14); });  // lightning in the clouds
    // The palace ruins on the far shore of the garden.
    const Ink ruin = {Hex(0x1C2428), Hex(0x6A7A86), 0.2, -1, {}, 0};
    Rng rng(42);
    for (int i = 0; i < 4; ++i) {
        const double x = i * kW / 4.0 + rng.Range(0, 60);
        const uint64_t s = rng.Next();
        const double h = rng.Range(26, 70), w = rng.Range(14, 24);
        const double left = rng.Range(10, 70), right = rng.Range(0, 80), wall = rng.Range(14, 26);
        const Roof roof = i % 2 ? Roof::Dome : Roof::Broken;
        Wrapped(x, [&](double wx) {
            Arcade(cr, wx - left, wx + right, horizon + 2, wall, 14, 0.5, ruin, s);
            Tower(cr, wx, horizon + 2, w, h, roof, ruin, s + 1);
        });
    }
    Sea(cr, {horizon, Hex(0x2A3638), Hex(0x10181C), Hex(0x8AA0A8), 0.35, 0, 0, 43}, 0);
    Rain(cr, 240, Hex(0x9AAAB8), 0.12, 44, 0);
}

// The tower's drowned hall: tall windows full of moonlight, light falling
// through the water, ripples playing on the walls.
void HallFar(Canvas& c) {
    cairo_t* cr = c.cr();
    SkyGradient(cr, Hex(0x0A1024), Hex(0x131E42), Hex(0x0C142C), 220, 480);
    for (double y = 20; y < kH; y += 32) {  // courses of the wall
        SetColor(cr, Hex(0x060A18), 0.35);
        cairo_rectangle(cr, 0, y, kW, 1.5);
        cairo_fill(cr);
    }
    const Ink pier = {Hex(0x16224A), Hex(0x5A78B8), 0.25, 1, {}, 0};
    for (int i = 0; i < 4; ++i) {
        const double x = 80 + i * 160;
        cairo_pattern_t* glass = cairo_pattern_create_linear(0, 60, 0, 320);
        AddStop(glass, 0, Hex(0x4A6AAA), 0.45);
        AddStop(glass, 1, Hex(0x24386A), 0.35);
        cairo_set_source(cr, glass);
        cairo_move_to(cr, x - 28, 320);
        cairo_line_to(cr, x - 28, 90);
        cairo_arc(cr, x, 90, 28, kPi, 2 * kPi);
        cairo_line_to(cr, x + 28, 320);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(glass);
        SetColor(cr, Hex(0x0E1632));  // mullions and a round of tracery
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, x, 104);
        cairo_line_to(cr, x, 320);
        cairo_move_to(cr, x - 28, 200);
        cairo_line_to(cr, x + 28, 200);
        cairo_stroke(cr);
        Circle(cr, x, 86, 11);
        cairo_stroke(cr);
        // Piers between the windows.
        Wrapped(x + 80, [&](double wx) { Tower(cr, wx, 480, 34, 420, Roof::Broken, pier, 50 + i); });
    }
    LightShafts(cr, 4, 480, Hex(0x7A9AE0), 0.12, 51, 0);
    Caustics(c, 240, 480, Hex(0x7AA4F0), 0.1, 52, 0);
    Motes(cr, 50, 0, 480, Hex(0x9AB4F0), 0.3, 0, 53, 0);
}

// ---- near layers (sb2): silhouettes at the edges, the middle left clear -------------------

void InletNear(Canvas& c) {
    cairo_t* cr = c.cr();
    const Ink town = {Hex(0x1A1626), Hex(0xD08060), 0.3, 1, Hex(0x0A0810), 0.7};
    Rng rng(111);
    for (int i = 0; i < 6; ++i) {
        const double x = (i + rng.Range(0.15, 0.85)) * kW / 6.0;
        const uint64_t s = rng.Next();
        const bool tall = i % 2 == 0;
        const double w = tall ? rng.Range(28, 40) : rng.Range(44, 60);
        const double h = tall ? rng.Range(80, 140) : rng.Range(6, 22);
        const Roof roof = tall ? (i == 2 ? Roof::Belfry : (i == 4 ? Roof::Broken : Roof::Cone)) : Roof::Gable;
        Wrapped(x, [&](double wx) { Tower(cr, wx, 440, w, h, roof, town, s); });
    }
    Swell(cr, 426, 18, Hex(0x181A2E), Hex(0xE0A890), 0.3, 112, 0);
}

void ShallowsNear(Canvas& c) {
    cairo_t* cr = c.cr();
    const Ink iron = {Hex(0x1C181C), Hex(0x8A7A84), 0.3, -1, {}, 0};
    Wrapped(90, [&](double x) { Crane(cr, x, 444, 200, 110, iron); });
    Wrapped(420, [&](double x) { Crane(cr, x, 444, 150, -90, iron); });
    Wrapped(250, [&](double x) { Gear(cr, x, 424, 46, 12, 0.2, iron); });
    Wrapped(560, [&](double x) { Gear(cr, x, 432, 30, 9, 0.5, iron); });
    Wrapped(330, [&](double x) { Wreck(cr, x, 440, 150, 30, -0.06, iron); });
    Wrapped(0, [&](double x) { Rubble(cr, x - 40, x + 640, 444, 18, iron.body, 211); });
    for (double x : {40.0, 200.0, 345.0, 500.0}) {  // chains hanging from out of sight
        Wrapped(x, [&](double wx) { Chain(cr, wx, -10, 40 + std::fmod(x, 70.0), 9, Hex(0x241E20), 0.9); });
    }
    HazeBand(cr, 370, 444, 520, Hex(0x3E4254), 0.7);  // the fog swallows their feet
}

void AvenueNear(Canvas& c) {
    cairo_t* cr = c.cr();
    const Ink reef = {Hex(0x102430), Hex(0x6ACCC8), 0.3, 1, Hex(0x061018), 0.6};
    const Ink pink = {Hex(0x3A2232), Hex(0xE890A0), 0.35, 1, {}, 0};
    Rng rng(311);
    for (int i = 0; i < 5; ++i) {
        const double x = (i + rng.Range(0.2, 0.8)) * kW / 5.0;
        const uint64_t s = rng.Next();
        const double kelpH = rng.Range(100, 180), coralH = rng.Range(60, 100), columnH = rng.Range(90, 140);
        Wrapped(x, [&](double wx) {
            if (i % 2 == 0) Tower(cr, wx, 446, 26, columnH, Roof::Broken, reef, s);
            Kelp(cr, wx + 30, 450, kelpH, Hex(0x0E3230), 0.95, 0, s + 1);
            Coral(cr, wx - 24, 444, coralH, i % 2 ? pink : reef, s + 2);
        });
    }
    Wrapped(0, [&](double x) { Rubble(cr, x - 20, x + 660, 446, 14, Hex(0x0C1C26), 312); });
}

void GardenNear(Canvas& c) {
    cairo_t* cr = c.cr();
    const Ink garden = {Hex(0x10171A), Hex(0x7A8C98), 0.3, -1, {}, 0};
    Rng rng(411);
    Wrapped(0, [&](double x) {
        Arcade(cr, x + 170, x + 330, 440, 84, 40, 0.45, garden, 412);
        Hedge(cr, x + 360, x + 560, 436, 26, garden, 414);
        Hedge(cr, x - 10, x + 150, 438, 22, garden, 415);
    });
    for (int i = 0; i < 4; ++i) {
        const double x = (i + rng.Range(0.2, 0.8)) * kW / 4.0;
        const double h = rng.Range(120, 190);
        const uint64_t s = rng.Next();
        Wrapped(x, [&](double wx) { WindTree(cr, wx, 440, h, -h * 0.15, garden, s); });
    }
    Swell(cr, 432, 16, Hex(0x0E1618), Hex(0xB8C8D0), 0.4, 413, 0);
}

// A jagged shard of the broken bell, lying on the floor.
void BellShard(cairo_t* cr, double x, double baseY, double size, const Ink& ink, uint64_t seed) {
    Rng rng(seed);
    const double tilt = rng.Range(-0.5, 0.5);
    cairo_save(cr);
    cairo_translate(cr, x, baseY);
    cairo_rotate(cr, tilt);
    cairo_move_to(cr, -size * 0.6, 4);
    cairo_curve_to(cr, -size * 0.5, -size * 0.5, -size * 0.1, -size * 0.9, size * 0.2, -size);
    cairo_line_to(cr, size * 0.1, -size * 0.6);
    cairo_line_to(cr, size * 0.4, -size * 0.5);
    cairo_line_to(cr, size * 0.3, -size * 0.2);
    cairo_line_to(cr, size * 0.6, 4);
    cairo_close_path(cr);
    cairo_restore(cr);
    SetColor(cr, ink.body);
    cairo_fill(cr);
}

void HallNear(Canvas& c) {
    cairo_t* cr = c.cr();
    const Ink stone = {Hex(0x080C1C), Hex(0x5A78C0), 0.35, 1, {}, 0};
    // Vault ribs across the top.
    for (int i = 0; i < 2; ++i) {
        const double x = i * 320.0;
        Wrapped(x, [&](double wx) {
            cairo_new_path(cr);
            cairo_arc_negative(cr, wx + 160, -150, 210, kPi * 0.9, kPi * 0.1);
            cairo_set_line_width(cr, 16);
            SetColor(cr, stone.body);
            cairo_stroke(cr);
        });
        Wrapped(x + 200, [&](double wx) { Chain(cr, wx, -10, 70, 10, Hex(0x0C1226), 1); });
    }
    Rng rng(511);
    for (int i = 0; i < 5; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * kW / 5.0;
        const uint64_t s = rng.Next();
        const double size = rng.Range(26, 46);
        Wrapped(x, [&](double wx) {
            if (i % 2 == 0) Tower(cr, wx, 446, 36, 40 + 18 * i, Roof::Broken, stone, s);
            BellShard(cr, wx + 40, 446, size, stone, s + 1);
        });
    }
    Wrapped(0, [&](double x) { Rubble(cr, x - 20, x + 660, 448, 16, stone.body, 512); });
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
