// Bullet strips (ten hues each) and the single bullet images of the boss
// attacks. Bullets keep real alpha: a white core, a coloured body and a soft
// glow, so they read on dark and bright backdrops alike.
#include <cmath>
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};

// Round bullet: white core, coloured ring, soft edge.
void Orb(cairo_t* cr, double cx, double cy, double r, Rgb hue) {
    // Offsets in this radial gradient are fractions of r. For bullet1's r = 10.3, the pure white
    // core reaches 0.34 × 10.3 ≈ 3.5 px. The hue is at full strength at 0.6 × 10.3 ≈ 6.2 px, and
    // alpha falls to 0 at the rim, which gives the soft edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0.0, kWhite);
    AddStop(p, 0.34, kWhite);
    AddStop(p, 0.48, Mix(kWhite, hue, 0.55));
    AddStop(p, 0.6, hue);
    AddStop(p, 0.74, Scale(hue, 0.8), 0.9);
    AddStop(p, 0.86, hue, 0.35);
    AddStop(p, 1.0, hue, 0.0);
    // The pattern is destroyed only after the fill. While it is the source, the context holds its
    // own reference to it.
    cairo_set_source(cr, p);
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Lens-shaped outline pointing along +x, centred on the origin.
void LensPath(cairo_t* cr, double halfLen, double halfWidth, double tailRound) {
    // Only builds the outline; each caller fills straight after, and the fill clears the path
    // again.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, halfLen, 0);
    // Upper edge from the tip at +halfLen to the tail at -halfLen. A larger tailRound moves the
    // rear control point closer to the tail, so the width holds further back: 0.9 (bullet6) gives
    // a fuller back end than 0.55 (bullet3).
    cairo_curve_to(cr, halfLen * 0.35, halfWidth * 1.05, -halfLen * tailRound, halfWidth, -halfLen, 0);
    // Lower edge: the upper control points mirrored in the x axis, ending back at the tip.
    cairo_curve_to(cr, -halfLen * tailRound, -halfWidth, halfLen * 0.35, -halfWidth * 1.05, halfLen, 0);
    cairo_close_path(cr);
}

// Elongated bullet (rice grain / knife) pointing along +x at (cx, cy), rotated by `angle`.
void Lens(cairo_t* cr, double cx, double cy, double halfLen, double halfWidth, double angle, Rgb hue,
          double tailRound) {
    // save/restore brackets the translate and rotate, so the caller's matrix is unchanged
    // afterwards.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The halo is drawn largest first, k = 4 down to 1, each layer at 16% alpha. The overlaps
    // stack, so the glow gets denser near the body. At k = 4 the lens is 1.36× as long and 2× as
    // wide; at k = 1 it is 1.09× and 1.25×.
    for (int k = 4; k >= 1; --k) {  // soft halo in rings
        double g = 1 + 0.09 * k;
        LensPath(cr, halfLen * g, halfWidth * (1 + 0.25 * k), tailRound);
        SetColor(cr, hue, 0.16);
        cairo_fill(cr);
    }
    LensPath(cr, halfLen, halfWidth, tailRound);
    // In the rotated frame y runs across the lens, so this gradient has darker edges and a lighter
    // middle line, which makes the body look rounded.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, -halfWidth, 0, halfWidth);
    AddStop(body, 0, Scale(hue, 0.75));
    AddStop(body, 0.5, Mix(hue, kWhite, 0.35));
    AddStop(body, 1, Scale(hue, 0.75));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // The white core is 72% of the length and 45% of the width. It is drawn last so it sits on top
    // of the body.
    LensPath(cr, halfLen * 0.72, halfWidth * 0.45, tailRound);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Comet: a large head on the right and a tail that fades to the left.
void Comet(cairo_t* cr, double w, double h, Rgb hue) {
    // The head centre sits half a height in from the right edge. For 100×50 this gives cy = 25 and
    // headX = 75, and the orb radius of 24 leaves a 1 px margin at the right, top and bottom.
    const double cy = h / 2, headX = w - h / 2;
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, 0, headX, 0);
    AddStop(tail, 0, hue, 0);
    AddStop(tail, 0.7, hue, 0.55);
    AddStop(tail, 1, Mix(hue, kWhite, 0.4), 0.9);
    cairo_set_source(cr, tail);
    // The tail starts 2 px in from the left and widens to ±0.36h at headX (±18 px for h = 50).
    // That flat end stays inside the head orb's radius.
    cairo_move_to(cr, 2, cy);
    cairo_curve_to(cr, w * 0.4, cy - h * 0.12, headX - h * 0.2, cy - h * 0.36, headX, cy - h * 0.36);
    cairo_line_to(cr, headX, cy + h * 0.36);
    cairo_curve_to(cr, headX - h * 0.2, cy + h * 0.36, w * 0.4, cy + h * 0.12, 2, cy);
    cairo_fill(cr);
    // The head is drawn after the tail so it covers the tail's flat end.
    Orb(cr, headX, cy, h / 2 - 1, hue);
}

// Huge soft glow, mostly halo: white heart, coloured light, long falloff.
void BigGlow(cairo_t* cr, double cx, double cy, double r, Rgb hue) {
    // Most of the radius is falling alpha: 0.55 by 0.35r and 0.18 by 0.6r. For bullet7's r = 127,
    // the near-opaque white heart is only about 13 px.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0.0, kWhite);
    AddStop(p, 0.1, kWhite, 0.95);
    AddStop(p, 0.2, Mix(kWhite, hue, 0.6), 0.85);
    AddStop(p, 0.35, hue, 0.55);
    AddStop(p, 0.6, hue, 0.18);
    AddStop(p, 1.0, hue, 0.0);
    cairo_set_source(cr, p);
    Circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Horizontal beam with a flared muzzle at the right end, fading out to the left.
void GreatBeam(cairo_t* cr, double w, double h, Rgb hue, double thickness, double fill, Rgb core = kWhite) {
    const double cy = h / 2;
    // Cross-section from top to bottom, symmetric about 0.5. With thickness 0.55, the hue is at
    // half strength at 0.225 and 0.775, the blend at about 0.42 and 0.58, and the core at 0.5.
    // Stop offsets stay in order only while thickness ≤ 1.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    AddStop(across, 0, hue, 0);
    AddStop(across, 0.5 - thickness * 0.5, hue, 0.5 * fill);
    AddStop(across, 0.5 - thickness * 0.15, Mix(hue, core, 0.6), fill);
    AddStop(across, 0.5, core, fill);
    AddStop(across, 0.5 + thickness * 0.15, Mix(hue, core, 0.6), fill);
    AddStop(across, 0.5 + thickness * 0.5, hue, 0.5 * fill);
    AddStop(across, 1, hue, 0);
    // The cross-section is painted into a group so the whole strip can be masked by the length
    // fade in one step.
    cairo_push_group(cr);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // Fade along the length: strong at the muzzle, gone at the far end.
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(along, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(along, 0.15, 0, 0, 0, 0.8);
    cairo_pattern_add_color_stop_rgba(along, 1, 0, 0, 0, 1);
    // The group becomes the source and is painted through the alpha of `along`: 0 at x = 0, 0.8 at
    // 15% of the width, and full at the right edge.
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, along);
    cairo_pattern_destroy(along);
    cairo_pattern_destroy(across);
    // Muzzle flare: centre half a height in from the right, radius half the height. For 800×150
    // that is a radius-75 glow at x = 725, filling the right end.
    FillGlow(cr, w - h * 0.5, cy, h * 0.5, Mix(hue, core, 0.5), fill, 0.15);
}

void BlueFlame(cairo_t* cr) {
    const Rgb blue = Hex(0x3A7BFF), cyan = Hex(0x9FE8FF);
    FillGlow(cr, 32, 36, 30, blue, 0.6);
    // Tongues of flame licking to the right.
    for (int k = 0; k < 3; ++k) {
        // The three tongues shrink by scale 1, 0.72 and 0.44 about (28, 32). The smaller ones are
        // drawn later, over the larger.
        double s = 1 - 0.28 * k;
        // Only the path is built under the scale. The path is not part of the saved state, so it
        // survives cairo_restore and is filled in device space.
        cairo_save(cr);
        cairo_translate(cr, 28, 32);
        cairo_scale(cr, s, s);
        cairo_move_to(cr, 30, 0);
        cairo_curve_to(cr, 14, -6, 8, -20, -10, -14);
        cairo_curve_to(cr, -22, -8, -22, 8, -10, 14);
        cairo_curve_to(cr, 8, 20, 14, 6, 30, 0);
        cairo_restore(cr);
        // k / 2.0 gives mix 0, 0.5 and 1. Inner tongues turn toward cyan and become more opaque:
        // alpha 0.55, 0.75, 0.95.
        SetColor(cr, Mix(blue, cyan, k / 2.0), 0.55 + 0.2 * k);
        cairo_fill(cr);
    }
    // White hot spot at the base of the tongues.
    FillGlow(cr, 24, 32, 9, kWhite, 1.0, 0.3);
}

void TalvaOrb(cairo_t* cr) {
    const Rgb violet = Hex(0x6B2FA8), gold = Hex(0xFFD24A);
    FillGlow(cr, 32, 32, 32, violet, 0.7);
    // The inner circle is offset up-left to (26, 26), which puts a highlight off centre. The outer
    // radius of 22 matches the disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(26, 26, 2, 32, 32, 22);
    AddStop(p, 0, Hex(0xE6C8FF));
    AddStop(p, 0.5, violet);
    AddStop(p, 1, Hex(0x1C0830));
    cairo_set_source(cr, p);
    Circle(cr, 32, 32, 22);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A golden rune ring with eight marks, so the spin shows.
    SetColor(cr, gold, 0.95);
    cairo_set_line_width(cr, 2);
    Circle(cr, 32, 32, 17);
    cairo_stroke(cr);
    // One mark every 45° on the radius-17 ring. Each is rotated by its own angle a, so all sit the
    // same way relative to the ring.
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        Star(cr, 32 + 17 * std::cos(a), 32 + 17 * std::sin(a), 3.5, 1.4, 4, a);
        cairo_fill(cr);
    }
}

// Dark soft disc drawn under bright bullets so they stand out.
void Shadow(cairo_t* cr, double w, double h) {
    // Scaling the unit circle by w/2 and h/2 makes the disc fill the image: a circle for 256×256,
    // an ellipse for 64×32.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // The colour is near black; the stops keep it fully opaque at the centre, 0.85 at 55% of the
    // radius, and transparent at the edge.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0, 0.05, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 0.02, 0, 0.05, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0, 0.05, 0);
    cairo_set_source(cr, p);
    Circle(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// frame runs 0 to 3 from the four-cell strip and drives the rim lights and the beam width.
void Ufo(cairo_t* cr, int frame) {
    const Rgb hull = Hex(0x8A96B8), dome = Hex(0x7FF0FF);
    FillGlow(cr, 40, 46, 38, Hex(0x60A0FF), 0.35);
    // Dome.
    cairo_pattern_t* d = cairo_pattern_create_radial(36, 28, 2, 40, 34, 16);
    AddStop(d, 0, kWhite);
    AddStop(d, 0.5, dome, 0.9);
    AddStop(d, 1, Scale(dome, 0.5), 0.9);
    cairo_set_source(cr, d);
    // Angles π to 2π are the upper half, since cairo's y axis points down. The fill closes the arc
    // along its chord, giving a half-disc dome.
    cairo_arc(cr, 40, 40, 15, kPi, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(d);
    // Hull.
    cairo_pattern_t* h = cairo_pattern_create_linear(0, 36, 0, 52);
    AddStop(h, 0, Mix(hull, kWhite, 0.5));
    AddStop(h, 0.5, hull);
    AddStop(h, 1, Scale(hull, 0.4));
    cairo_set_source(cr, h);
    Ellipse(cr, 40, 44, 34, 9);
    // fill_preserve keeps the hull ellipse so the same path gets the dark outline stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(h);
    SetColor(cr, Hex(0x20243A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Running lights chase round the rim.
    for (int i = 0; i < 6; ++i) {
        // Six lights, spaced 10.4 apart, from x = 14 to 66. A light is lit when (i + frame) % 3 ==
        // 0. Frame 0 lights 0 and 3, frame 1 lights 2 and 5, frame 2 lights 1 and 4, and frame 3
        // repeats frame 0.
        double x = 14 + i * 10.4;
        bool lit = (i + frame) % 3 == 0;
        Rgb c = lit ? Hex(0xFFE060) : Hex(0xFF5050);
        FillGlow(cr, x, 45, lit ? 6 : 3.5, c, 1.0, 0.3);
    }
    // Tractor glow underneath.
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 50, 0, 78);
    // The trapezoid's bottom edge spans 24 − frame to 56 + frame: 32 px wide at frame 0 and 38 px
    // at frame 3. The fill closes the fourth side.
    AddStop(beam, 0, Hex(0xA0FFE0), 0.45);
    AddStop(beam, 1, Hex(0xA0FFE0), 0);
    cairo_set_source(cr, beam);
    cairo_move_to(cr, 32, 51);
    cairo_line_to(cr, 48, 51);
    cairo_line_to(cr, 56 + frame, 78);
    cairo_line_to(cr, 24 - frame, 78);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
}

}  // namespace

void GenerateBulletImages(Writer& out) {
    // Cell i of each ten-cell strip takes BulletHue(i), so the same index gives the same hue
    // across every bullet shape. Radius 10.3 in a 21 px cell leaves a 0.2 px margin.
    SaveStrip(out, "img/bullet/bullet1.img", 10, 10, 21, 21,
              [](cairo_t* cr, int i) { Orb(cr, 10.5, 10.5, 10.3, BulletHue(i)); });
    // Knives point up in their cell: the game turns them with the draw angle.
    SaveStrip(out, "img/bullet/bullet3.img", 10, 10, 32, 64,
              [](cairo_t* cr, int i) { Lens(cr, 16, 32, 25, 8, -kPi / 2, BulletHue(i), 0.55); });
    // Unrotated rice grain with the rounder 0.9 tail.
    SaveStrip(out, "img/bullet/bullet6.img", 10, 5, 64, 32,
              [](cairo_t* cr, int i) { Lens(cr, 32, 16, 26, 8.5, 0, BulletHue(i), 0.9); });
    // A glow across the whole 64 px cell sits under a radius-27 orb.
    SaveStrip(out, "img/bullet/bullet4.img", 10, 10, 64, 64, [](cairo_t* cr, int i) {
        FillGlow(cr, 32, 32, 32, BulletHue(i), 0.35);
        Orb(cr, 32, 32, 27, BulletHue(i));
    });
    SaveStrip(out, "img/bullet/bullet5.img", 10, 5, 100, 50,
              [](cairo_t* cr, int i) { Comet(cr, 100, 50, BulletHue(i)); });
    SaveStrip(out, "img/bullet/bullet7.img", 10, 10, 256, 256,
              [](cairo_t* cr, int i) { BigGlow(cr, 128, 128, 127, BulletHue(i)); });
    // Ufo already takes (cairo_t*, int), so it is passed as the strip callback directly.
    SaveStrip(out, "img/bullet/ufo01.img", 4, 4, 80, 80, Ufo);

    // Single images take a callback without a cell index.
    SaveSingle(out, "img/bullet/tama1.img", 20, 20, [](cairo_t* cr) { Orb(cr, 10, 10, 9.8, Hex(0xFF6A20)); });
    SaveSingle(out, "img/bullet/aofire.img", 64, 64, BlueFlame);
    SaveSingle(out, "img/bullet/lazer.img", 128, 24,
               [](cairo_t* cr) { GreatBeam(cr, 128, 24, Hex(0x40C0FF), 0.6, 1.0); });
    SaveSingle(out, "img/bullet/talva_b.img", 64, 64, TalvaOrb);
    // The same Shadow disc is saved at two sizes; the second becomes an ellipse.
    SaveSingle(out, "img/bullet/back.img", 256, 256, [](cairo_t* cr) { Shadow(cr, 256, 256); });
    SaveSingle(out, "img/bullet/black2.img", 64, 32, [](cairo_t* cr) { Shadow(cr, 64, 32); });

    // The great beam: three dark underlays and nine coloured layers.
    const struct {
        // Each row gives the file, the hue and the core thickness of one 800×150 coloured layer,
        // drawn at alpha 0.9 with a white core. Thickness comes in three groups: 0.55, 0.8 and
        // 0.35.
        const char* file;
        Rgb hue;
        double thickness;
    } kBeams[] = {
        {"img/bullet/master_r.img", Hex(0xFF4040), 0.55},  {"img/bullet/master_g.img", Hex(0x50FF70), 0.55},
        {"img/bullet/master_b.img", Hex(0x5080FF), 0.55},  {"img/bullet/master_r2.img", Hex(0xFF8060), 0.8},
        {"img/bullet/master_g2.img", Hex(0xA0FF60), 0.8},  {"img/bullet/master_b2.img", Hex(0x60D0FF), 0.8},
        {"img/bullet/master_r3.img", Hex(0xFF40A0), 0.35}, {"img/bullet/master_g3.img", Hex(0x40FFD0), 0.35},
        {"img/bullet/master_b3.img", Hex(0xA060FF), 0.35},
    };
    for (const auto& b : kBeams) {
        SaveSingle(out, b.file, 800, 150,
                   [&b](cairo_t* cr) { GreatBeam(cr, 800, 150, b.hue, b.thickness, 0.9); });
    }
    const char* kUnderlays[] = {"img/bullet/master_back.img", "img/bullet/master_back2.img",
                                "img/bullet/master_back3.img"};
    // The underlays grow taller (150, 180, 210) while thickness falls (0.9, 0.7, 0.5). They use a
    // dark hue with a black core at full alpha. k is captured by value.
    for (int k = 0; k < 3; ++k) {
        SaveSingle(out, kUnderlays[k], 800, 150 + 30 * k, [k](cairo_t* cr) {
            GreatBeam(cr, 800, 150 + 30 * k, Hex(0x180828), 0.9 - 0.2 * k, 1.0, Hex(0x000000));
        });
    }
}

}  // namespace assetgen
