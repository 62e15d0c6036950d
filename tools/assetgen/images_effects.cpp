// Effect images: magic circles, rings, sparks, explosions, beams and flashes.
// Most are drawn additively by the game, so they are light on transparent
// ground; the beam bodies are stretched without transparency and therefore
// are opaque, black where no light is.
#include <cmath>

#include "generators.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};

// A glowing line: a wide faint stroke under a narrow bright one. The caller
// has built the path; it is consumed.
void GlowStroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0) {
    // The path is copied once because each stroke consumes it. The three passes are 5×, 2.6× and
    // 1.2× the width, at alpha 0.12, 0.3 and 1.0 times `alpha`; only the narrow top pass is
    // lightened toward white.
    cairo_path_t* path = cairo_copy_path(cr);
    const double widths[] = {width * 5, width * 2.6, width * 1.2};
    const double alphas[] = {0.12, 0.3, 1.0};
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, k == 2 ? Mix(c, kWhite, 0.6) : c, alphas[k] * alpha);
        cairo_set_line_width(cr, widths[k]);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

// Hexagram magic circle of radius r; `variant` changes the inner detail.
void MagicCircle(cairo_t* cr, double c, double r, Rgb hue, int variant) {
    // c is both centre coordinates, so the image is square. Each Circle / GlowStroke pair builds
    // and consumes its own path.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    FillGlow(cr, c, c, r, hue, 0.18);
    Circle(cr, c, c, r * 0.95);
    GlowStroke(cr, hue, 2.2);
    Circle(cr, c, c, r * 0.86);
    GlowStroke(cr, hue, 1.4);
    // Rune ticks between the outer rings.
    const int ticks = 24 + variant * 4;
    for (int i = 0; i < ticks; ++i) {
        double a = i * 2 * kPi / ticks;
        double r0 = r * 0.875, r1 = r * (i % 3 == 0 ? 0.94 : 0.91);
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
    }
    GlowStroke(cr, hue, 1.0, 0.8);
    // Two triangles (hexagram), or a pentagram on odd variants.
    const int points = variant % 2 ? 5 : 6;
    const double rr = r * 0.84;
    // With no current point, cairo treats the first line_to as a move_to, so the star starts
    // cleanly.
    cairo_new_path(cr);
    if (points == 6) {
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 3; ++k) {
                // t = 1 adds π/3 to every vertex, giving the inverted triangle. The tips fall at
                // −90°, 30°, 150° and at −30°, 90°, 210°.
                double a = -kPi / 2 + t * kPi / 3 + k * 2 * kPi / 3;
                cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
            }
            cairo_close_path(cr);
            // Clears the current point so the second triangle does not join onto the first.
            cairo_new_sub_path(cr);
        }
    } else {
        for (int k = 0; k <= 5; ++k) {
            // (k·2) % 5 visits tips 0, 2, 4, 1, 3, 0, skipping one each time. The sixth point
            // returns to the start.
            double a = -kPi / 2 + (k * 2 % 5) * 2 * kPi / 5;  // every second tip: a pentagram
            cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
        }
        cairo_close_path(cr);
    }
    GlowStroke(cr, hue, 1.6);
    // The inner circle grows by 0.04r per variant: 0.40r at variant 0, 0.68r at variant 7.
    Circle(cr, c, c, r * (0.4 + 0.04 * variant));
    GlowStroke(cr, hue, 1.3);
    for (int k = 0; k < points; ++k) {
        double a = -kPi / 2 + k * 2 * kPi / points;
        Circle(cr, c + r * 0.84 * std::cos(a), c + r * 0.84 * std::sin(a), r * 0.05);
        GlowStroke(cr, hue, 1.2);
    }
    FillGlow(cr, c, c, r * 0.22, Mix(hue, kWhite, 0.5), 0.5);
}

// A ring seen at a slant: a thin bright ellipse with sparkles on it.
void SlantRing(cairo_t* cr, double c, double r, Rgb hue, double tilt, double squash) {
    // The ellipse is built under the squashed matrix, then the matrix is restored before stroking.
    // The path keeps its device coordinates, so the glow stroke's width is not squashed.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, 1, squash);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    GlowStroke(cr, hue, 3.0);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, tilt);
    // Under rotation only, y is squashed by hand, so the sparkles land on the ellipse but stay
    // round.
    for (int k = 0; k < 6; ++k) {
        double a = k * kPi / 3 + 0.4;
        double x = r * std::cos(a), y = r * std::sin(a) * squash;
        FillGlow(cr, x, y, 10, Mix(hue, kWhite, 0.6), 0.9, 0.2);
    }
    cairo_restore(cr);
}

// Four-pointed flare.
void Flare(cairo_t* cr, double c, double r, Rgb hue, double rot) {
    // Each ray is a unit circle squashed to 12% height, an r by 0.12r ellipse. The second ray is
    // turned 90°.
    FillGlow(cr, c, c, r, hue, 0.5);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, rot);
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_rotate(cr, k * kPi / 2);
        cairo_scale(cr, 1, 0.12);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
        AddStop(p, 0, kWhite);
        AddStop(p, 0.4, hue, 0.8);
        AddStop(p, 1, hue, 0);
        cairo_set_source(cr, p);
        Circle(cr, 0, 0, r);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    FillGlow(cr, c, c, r * 0.3, kWhite, 1.0, 0.3);
}

// A soft ring: light concentrated at radius r with width w.
void SoftRing(cairo_t* cr, double c, double r, double w, Rgb hue, double alpha) {
    // The gradient spans radius r − w to r + w, and the bright band at stops 0.45 to 0.55 covers r
    // ± 0.1w. For wa.img (r = 10, w = 4) that is 6 to 14, peaking from 9.6 to 10.4. std::max keeps
    // the inner radius at 0 when w > r.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, std::max(0.0, r - w), c, c, r + w);
    AddStop(p, 0, hue, 0);
    AddStop(p, 0.45, Mix(hue, kWhite, 0.5), alpha);
    AddStop(p, 0.55, Mix(hue, kWhite, 0.5), alpha);
    AddStop(p, 1, hue, 0);
    cairo_set_source(cr, p);
    Circle(cr, c, c, r + w);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fiery burst made of overlapping glows, white-hot in the middle.
void Explosion(cairo_t* cr, double c, double r, uint64_t seed) {
    // The seed is fixed per call, so one seed gives one layout. The 14 blobs sit 0.1r to 0.55r
    // from the centre.
    Rng rng(seed);
    FillGlow(cr, c, c, r, Hex(0xFF5010), 0.5);
    for (int i = 0; i < 14; ++i) {
        double a = rng.Range(0, 2 * kPi), d = rng.Range(0.1, 0.55) * r;
        Rgb col = Mix(Hex(0xFF7020), Hex(0xFFD040), rng.Uniform());
        FillGlow(cr, c + d * std::cos(a), c + d * std::sin(a), r * rng.Range(0.25, 0.45), col, 0.7);
    }
    for (int i = 0; i < 10; ++i) {  // sparks flying out
        // Sparks run from 0.3r out to 0.6r to 0.95r, each stroked on its own.
        double a = rng.Range(0, 2 * kPi), d0 = r * 0.3, d1 = r * rng.Range(0.6, 0.95);
        cairo_move_to(cr, c + d0 * std::cos(a), c + d0 * std::sin(a));
        cairo_line_to(cr, c + d1 * std::cos(a), c + d1 * std::sin(a));
        GlowStroke(cr, Hex(0xFFC060), 1.0, 0.8);
    }
    FillGlow(cr, c, c, r * 0.35, Hex(0xFFF4C0), 1.0, 0.3);
}

// Light ring with rays.
void RayRing(cairo_t* cr, double c, double r, Rgb hue, int rays, double phase) {
    // The ring sits at 0.7r with half-width 0.12r. Rays run from 0.35r to 0.95r, and phase turns
    // the whole set.
    SoftRing(cr, c, r * 0.7, r * 0.12, hue, 0.9);
    for (int k = 0; k < rays; ++k) {
        double a = phase + k * 2 * kPi / rays;
        cairo_move_to(cr, c + r * 0.35 * std::cos(a), c + r * 0.35 * std::sin(a));
        cairo_line_to(cr, c + r * 0.95 * std::cos(a), c + r * 0.95 * std::sin(a));
        GlowStroke(cr, hue, 1.0, 0.6);
    }
    FillGlow(cr, c, c, r * 0.4, Mix(hue, kWhite, 0.7), 0.7);
}

// Rising plume of fire, white-hot at its base.
void Plume(cairo_t* cr, double w, double h, Rgb hue, uint64_t seed) {
    Rng rng(seed);
    // Twelve glows from y = 0.12h down to 0.92h, with radius growing from 0.16w to 0.46w. The x
    // jitter of up to ±7 fades to 0 at the bottom, and the colour moves toward pale yellow there.
    for (int i = 0; i < 12; ++i) {
        double u = i / 11.0;
        double y = h * (0.12 + 0.8 * u);
        double rad = w * (0.16 + 0.3 * u);
        FillGlow(cr, w / 2 + rng.Range(-7, 7) * (1 - u), y, rad, Mix(hue, Hex(0xFFE080), u), 0.75);
    }
    // Transparent at the top and near-opaque white at the bottom, over a core ellipse centred at
    // 0.66h.
    cairo_pattern_t* core = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(core, 0, Hex(0xFFF0C0), 0);
    AddStop(core, 0.55, Hex(0xFFF0C0), 0.5);
    AddStop(core, 1, kWhite, 0.95);
    cairo_set_source(cr, core);
    Ellipse(cr, w / 2, h * 0.66, w * 0.2, h * 0.32);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
}

// Opaque beam texture: black outside, light across one axis.
void BeamTexture(cairo_t* cr, int w, int h, Rgb hue, bool across_x) {
    // Black is painted first, then the gradient across the whole surface.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    double len = across_x ? w : h;
    // across_x makes the light vary along x, so the bright band runs vertically; false varies it
    // along y. The stops are symmetric about 0.5.
    cairo_pattern_t* p =
        across_x ? cairo_pattern_create_linear(0, 0, len, 0) : cairo_pattern_create_linear(0, 0, 0, len);
    // A wide soft glow, the hue at full strength, then a narrow white core.
    AddStop(p, 0, {0, 0, 0});
    // In a 32 px texture the white core (0.46 to 0.54) spans about 14.7 to 17.3 px.
    AddStop(p, 0.14, Scale(hue, 0.18));
    AddStop(p, 0.32, Scale(hue, 0.6));
    AddStop(p, 0.41, hue);
    AddStop(p, 0.46, Mix(hue, kWhite, 0.75));
    AddStop(p, 0.5, kWhite);
    AddStop(p, 0.54, Mix(hue, kWhite, 0.75));
    AddStop(p, 0.59, hue);
    AddStop(p, 0.68, Scale(hue, 0.6));
    AddStop(p, 0.86, Scale(hue, 0.18));
    AddStop(p, 1, {0, 0, 0});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Opaque soft glow on black (warning lines and field washes).
void GlowTexture(cairo_t* cr, int size, Rgb hue) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    double c = size / 2.0;
    // The radius c·1.05 reaches black just past the inscribed circle. Beyond it, the default pad
    // extend of a cairo gradient repeats the black stop into the corners.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c * 1.05);
    AddStop(p, 0, Mix(hue, kWhite, 0.6));
    AddStop(p, 0.5, hue);
    AddStop(p, 1, {0, 0, 0});
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Soft horizontal light line (side beams), real alpha.
void LightLine(cairo_t* cr, int w, int h, Rgb hue, double core) {
    // The vertical profile is transparent at both edges with a white centre. core is the fraction
    // of the height where the hue holds 0.6 alpha on each side: for talva_l, 0.12 × 24 ≈ 2.9 px.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, hue, 0);
    AddStop(p, 0.5 - core, hue, 0.6);
    AddStop(p, 0.5, kWhite, 1);
    AddStop(p, 0.5 + core, hue, 0.6);
    AddStop(p, 1, hue, 0);
    // The profile is grouped so one horizontal mask can fade both ends. For 640 px the ramps are
    // 51.2 px long (8%).
    cairo_push_group(cr);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.08, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.92, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_pattern_destroy(p);
}

// A chunk of broken stone in a stage's colour.
void Debris(cairo_t* cr, Rgb stone, uint64_t seed) {
    // Six vertices about 60° apart, jittered ±0.3 rad, at radius 4.5 to 7.5 around (8, 8). That
    // keeps the chunk inside the 16 px image.
    Rng rng(seed);
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k) {
        double a = k * kPi / 3 + rng.Range(-0.3, 0.3), r = rng.Range(4.5, 7.5);
        cairo_line_to(cr, 8 + r * std::cos(a), 8 + r * std::sin(a));
    }
    cairo_close_path(cr);
    // A diagonal gradient, light at the top-left and dark at the bottom-right, with a darker
    // outline on the same path.
    cairo_pattern_t* p = cairo_pattern_create_linear(2, 2, 14, 14);
    AddStop(p, 0, Mix(stone, kWhite, 0.35));
    AddStop(p, 1, Scale(stone, 0.45));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Scale(stone, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

void GenerateEffectImages(Writer& out) {
    // The cell index is also the variant, so even cells get hexagrams and odd cells pentagrams,
    // with tick count and inner circle changing too.
    SaveStrip(out, "img/eff/Circle_Hex.img", 8, 4, 256, 256,
              [](cairo_t* cr, int i) { MagicCircle(cr, 128, 118, Hsv(i / 8.0 + 0.55, 0.55, 1), i); });
    SaveStrip(out, "img/eff/circle_naname.img", 8, 4, 256, 256, [](cairo_t* cr, int i) {
        // Tilt steps π/8 per cell; squash cycles 0.35, 0.40, 0.45.
        SlantRing(cr, 128, 110, Hsv(i / 8.0 + 0.1, 0.6, 1), i * kPi / 8, 0.35 + 0.05 * (i % 3));
    });
    SaveStrip(out, "img/eff/eff1.img", 10, 10, 32, 32,
              [](cairo_t* cr, int i) { Flare(cr, 16, 15, BulletHue(i), i * 0.2); });
    SaveStrip(out, "img/eff/wa.img", 10, 10, 32, 32, [](cairo_t* cr, int i) {
        SoftRing(cr, 16, 10, 4, BulletHue(i), 1.0);
        FillGlow(cr, 16, 16, 5, kWhite, 0.8);
    });
    SaveStrip(out, "img/eff/Circle_Pnt_ss.img", 8, 4, 64, 64, [](cairo_t* cr, int i) {
        Rgb hue = Hsv(i / 8.0, 0.6, 1);
        Circle(cr, 32, 32, 24);
        GlowStroke(cr, hue, 1.2, 0.9);
        for (int k = 0; k < 8; ++k) {
            double a = k * kPi / 4;
            FillGlow(cr, 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 5, Mix(hue, kWhite, 0.5), 1.0, 0.3);
        }
    });
    // Seeds 500 + i give each cell its own burst.
    SaveStrip(out, "img/eff/circle_emp.img", 10, 5, 128, 128,
              [](cairo_t* cr, int i) { Explosion(cr, 64, 60, 500 + i); });
    SaveStrip(out, "img/eff/circle_light.img", 10, 5, 256, 256, [](cairo_t* cr, int i) {
        SoftRing(cr, 128, 90, 30, BulletHue(i), 0.85);
        FillGlow(cr, 128, 128, 70, BulletHue(i), 0.3);
    });
    SaveStrip(out, "img/eff/circle_l1.img", 8, 4, 128, 128,
              [](cairo_t* cr, int i) { RayRing(cr, 64, 62, Hsv(0.08 + i / 8.0, 0.45, 1), 12, i * 0.13); });
    SaveStrip(out, "img/eff/circle_l2.img", 8, 4, 128, 128, [](cairo_t* cr, int i) {
        Rgb hue = Hsv(0.1 + i / 8.0, 0.35, 1);
        SoftRing(cr, 64, 52, 8, hue, 1.0);
        SoftRing(cr, 64, 40, 14, hue, 0.25);
    });
    // Seeds 700 + i, with the hue moving 0.015 per cell.
    SaveStrip(out, "img/eff/baku_eff.img", 10, 10, 76, 256,
              [](cairo_t* cr, int i) { Plume(cr, 76, 256, Hsv(0.02 + i * 0.015, 0.8, 1), 700 + i); });

    // Row 14.
    SaveSingle(out, "img/bullet/black.img", 64, 64, [](cairo_t* cr) {
        // Opaque at the centre, 0.9 at 70% of the radius, 0 at the edge. paint covers the whole
        // image, and the pad extend keeps the corners transparent.
        cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0, 0, 0, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    SaveSingle(out, "img/bullet/talva_l.img", 640, 24,
               [](cairo_t* cr) { LightLine(cr, 640, 24, Hex(0xD090FF), 0.12); });
    SaveSingle(out, "img/bullet/talva_lback.img", 640, 64,
               [](cairo_t* cr) { LightLine(cr, 640, 64, Hex(0x7020C0), 0.25); });
    SaveSingle(out, "img/eff/lazer_body_v2.img", 32, 32,
               [](cairo_t* cr) { BeamTexture(cr, 32, 32, Hex(0xFF50D0), true); });
    SaveSingle(out, "img/eff/felu_c.img", 64, 64, [](cairo_t* cr) { Flare(cr, 32, 30, Hex(0x40F0D0), 0.6); });
    SaveSingle(out, "img/eff/dust.img", 48, 48, [](cairo_t* cr) {
        // A fixed seed of 77 draws seven overlapping dust glows.
        Rng rng(77);
        for (int i = 0; i < 7; ++i) {
            FillGlow(cr, 24 + rng.Range(-8, 8), 24 + rng.Range(-8, 8), rng.Range(10, 16), Hex(0xB8A88C), 0.6);
        }
    });

    // Row 15.
    SaveSingle(out, "img/eff/spup.img", 64, 64, [](cairo_t* cr) {
        // Three chevrons 12 px apart. Higher ones are fainter: alpha 1, 0.75, 0.5.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, 16, 44 - k * 12);
            cairo_line_to(cr, 32, 30 - k * 12);
            cairo_line_to(cr, 48, 44 - k * 12);
            GlowStroke(cr, Hex(0x60C0FF), 2.0, 1 - 0.25 * k);
        }
    });
    SaveSingle(out, "img/eff/moya.img", 64, 64, [](cairo_t* cr) {
        FillGlow(cr, 32, 32, 30, Hex(0xFF9040), 0.55);
        FillGlow(cr, 28, 30, 14, Hex(0xFFE0A0), 0.7);
    });
    SaveSingle(out, "img/eff/boss_del.img", 128, 128, [](cairo_t* cr) {
        // The second, smaller flare is turned 45°, giving eight points in all.
        Flare(cr, 64, 62, Hex(0xFFF0C0), 0.0);
        Flare(cr, 64, 44, Hex(0xFFC080), kPi / 4);
    });
    SaveSingle(out, "img/eff/anchor_eff2.img", 48, 48, [](cairo_t* cr) {
        FillGlow(cr, 24, 24, 22, Hex(0x40E0E0), 0.7);
        FillGlow(cr, 24, 24, 9, Hex(0xD0FFFF), 0.9);
    });
    SaveSingle(out, "img/eff/lazer_body_v.img", 32, 32,
               [](cairo_t* cr) { BeamTexture(cr, 32, 32, Hex(0x40D8FF), true); });
    SaveSingle(out, "img/eff/sorvik_baku.img", 128, 128, [](cairo_t* cr) { Explosion(cr, 64, 62, 901); });
    SaveSingle(out, "img/eff/lazer_light.img", 64, 64,
               [](cairo_t* cr) { GlowTexture(cr, 64, Hex(0xFF6080)); });
    SaveSingle(out, "img/eff/lazer_body_h.img", 32, 32,
               [](cairo_t* cr) { BeamTexture(cr, 32, 32, Hex(0x40D8FF), false); });
    SaveSingle(out, "img/eff/lazer_head.img", 64, 64, [](cairo_t* cr) {
        FillGlow(cr, 32, 32, 32, Hex(0x40D8FF), 0.8);
        Flare(cr, 32, 30, Hex(0x90F0FF), 0.0);
    });
    SaveSingle(out, "img/eff/white_out.img", 640, 480, [](cairo_t* cr) {
        // An opaque white full-screen image.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    });

    // Row 16: debris of the five stage palettes, then the second character's charge sparkle.
    const uint32_t kStones[5] = {0x6E7F4A, 0x6C8AA8, 0xB89A6A, 0xD8D4E8, 0x5A3A34};
    // Files b1 to b5, each in its palette colour and with seed 800 + s.
    for (int s = 0; s < 5; ++s) {
        std::string file = "img/eff/b" + std::to_string(s + 1) + ".img";
        SaveSingle(out, file, 16, 16, [&](cairo_t* cr) { Debris(cr, Hex(kStones[s]), 800 + s); });
    }
    SaveSingle(out, "img/eff/felu_eff.img", 32, 32,
               [](cairo_t* cr) { Flare(cr, 16, 15, Hex(0x60FFE0), 0.3); });
}

}  // namespace assetgen
