// The two heroines, the first one's golem companion, their shots and options.
// Sprites face right (the direction of flight) and carry a dark outline so
// they read against every backdrop; the hit box centre is marked by a small
// bright heart on the chest.
#include <cmath>
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

// White used for highlights, the hit box marker and the golem's eye glints.
const Rgb kWhite = {1, 1, 1};
// Ink colour for every outline and the eyes.
const Rgb kInk = Hex(0x1A1020);

// Colour set for one heroine. DrawHeroine reads every field, and each part takes its fill from one
// of them.
struct Heroine {
    Rgb hair, hairLight, outfit, outfitDark, accent, scarf, skin, boots;
};

const Heroine kBarota = {Hex(0xC8283C), Hex(0xFF6A5A), Hex(0xFF8A2A), Hex(0xA8420E),
                         Hex(0xFFD24A), Hex(0xFFF2D8), Hex(0xFFD8BC), Hex(0x4A2418)};
const Heroine kFeluna = {Hex(0x2440B8), Hex(0x6A9CFF), Hex(0x1FB8B0), Hex(0x0C6670),
                         Hex(0xA8F4FF), Hex(0xE8F4FF), Hex(0xFFE2D0), Hex(0x1A2A48)};

// Paths of the heroine's parts in a frame centred on the hit box, facing +x.
// `wave` (radians) ripples the hair and the scarf.
void HairPath(cairo_t* cr, double wave) {
    // sin and cos of the same wave move neighbouring control points out of step, so the hair tip
    // traces a loop rather than a line. Coordinates are relative to the hit box at the origin; the
    // head is at (9, −9) and the hair streams toward −x.
    const double s = std::sin(wave), c = std::cos(wave);
    cairo_move_to(cr, 12, -11);
    cairo_curve_to(cr, 8, -17, -2, -16, -8, -12);
    cairo_curve_to(cr, -14, -10 + 2 * s, -19, -11 + 3 * s, -22, -8 + 3 * c);
    cairo_curve_to(cr, -17, -6 + 2 * c, -15, -3 + 2 * s, -19, 0 + 2 * s);
    cairo_curve_to(cr, -12, -1, -6, -3, 2, -3);
    cairo_curve_to(cr, 6, -2, 12, -5, 12, -11);
    cairo_close_path(cr);
}

void ScarfPath(cairo_t* cr, double wave) {
    // The 1.2 rad offset keeps the scarf out of step with the hair.
    const double s = std::sin(wave + 1.2);
    cairo_move_to(cr, 5, -4);
    cairo_curve_to(cr, -4, -6 + 2 * s, -12, -1 - 2 * s, -21, -2 + 3 * s);
    cairo_line_to(cr, -20, 1 + 3 * s);
    cairo_curve_to(cr, -12, 2 - 2 * s, -4, -2 + 2 * s, 5, -1);
    cairo_close_path(cr);
}

void DressPath(cairo_t* cr, double wave) {
    // The hem corners move by ±1 px with sin(wave).
    const double s = std::sin(wave);
    cairo_move_to(cr, 4, -3);
    cairo_curve_to(cr, 7, 0, 5, 4, 1, 6);
    cairo_curve_to(cr, -4, 9, -9, 12 + s, -14, 11 + s);
    cairo_curve_to(cr, -13, 6, -12, 3, -15, 1 - s);
    cairo_curve_to(cr, -9, 0, -4, -3, 4, -3);
    cairo_close_path(cr);
}

// tilt rotates the figure about the hit box; bob shifts it vertically. reach lengthens the arm and
// moves the hand glow to x = 15 + reach, 1 px past the arm tip, with radius 4 + 0.3·reach.
void DrawHeroine(cairo_t* cr, const Heroine& h, double tilt, double wave, double bob, double reach) {
    cairo_save(cr);
    // The 48×48 cell's centre (24, 24) becomes the origin, so the hit box marker sits in the
    // middle of the cell apart from bob.
    cairo_translate(cr, 24, 24 + bob);
    cairo_rotate(cr, tilt);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // The lambdas only build paths, so the same geometry can be stroked twice: wide in ink, then
    // narrower in colour, which leaves an outline.
    auto legs = [&](double width) {
        cairo_set_line_width(cr, width);
        cairo_move_to(cr, -8, 6);
        cairo_curve_to(cr, -12, 9, -15, 10, -20, 9 + std::sin(wave) * 0.8);
        cairo_move_to(cr, -6, 8);
        cairo_curve_to(cr, -9, 12, -12, 14, -16, 15 + std::cos(wave) * 0.8);
    };
    auto arm = [&](double width) {
        cairo_set_line_width(cr, width);
        cairo_move_to(cr, 3, -2);
        cairo_curve_to(cr, 8, 0, 11 + reach * 0.5, 1, 14 + reach, 0);
    };
    // All five parts go into one path, so a single stroke outlines the whole silhouette.
    auto body = [&] {
        HairPath(cr, wave);
        ScarfPath(cr, wave);
        DressPath(cr, wave);
        Ellipse(cr, 1, 0, 6.5, 4.8);
        Circle(cr, 9, -9, 5.6);
    };

    // Outline pass: every part stroked wide in ink, then filled on top.
    SetColor(cr, kInk);
    // Outline widths exceed the fill widths (legs 5.2 vs 3.0, arm 4.6 vs 2.6). That leaves about
    // 1.1 px of ink on each side.
    legs(5.2);
    cairo_stroke(cr);
    arm(4.6);
    cairo_stroke(cr);
    // The 2.4 px stroke straddles each edge. The fill pass covers the inner half, leaving 1.2 px
    // of ink outside.
    body();
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);

    // Fill pass.
    SetColor(cr, h.boots);
    legs(3.0);
    cairo_stroke(cr);
    SetColor(cr, h.skin);
    legs(2.0);  // stockings show above the boots
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // cairo_new_path drops the leg curves built by legs(2.0). Only the two short straight segments
    // below are stroked in skin, at the 2.0 width that call set. Butt caps end them exactly at
    // their endpoints, and the rest of each leg stays in boot colour.
    cairo_new_path(cr);
    cairo_move_to(cr, -8, 6);
    cairo_line_to(cr, -12, 8.5);
    cairo_move_to(cr, -6, 8);
    cairo_line_to(cr, -9, 11.5);
    cairo_stroke(cr);
    // Round caps come back for the arm stroke.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Light at the crown (y = −16) darkening toward y = 0.
    cairo_pattern_t* hairGrad = cairo_pattern_create_linear(0, -16, 0, 0);
    AddStop(hairGrad, 0, h.hairLight);
    AddStop(hairGrad, 1, h.hair);
    cairo_set_source(cr, hairGrad);
    HairPath(cr, wave);
    cairo_fill(cr);
    cairo_pattern_destroy(hairGrad);

    SetColor(cr, h.scarf);
    ScarfPath(cr, wave);
    cairo_fill(cr);

    // The dress and the torso ellipse share one gradient, so they read as one garment.
    cairo_pattern_t* dress = cairo_pattern_create_linear(0, -4, 0, 12);
    AddStop(dress, 0, h.outfit);
    AddStop(dress, 1, h.outfitDark);
    cairo_set_source(cr, dress);
    DressPath(cr, wave);
    cairo_fill(cr);
    Ellipse(cr, 1, 0, 6.5, 4.8);
    cairo_set_source(cr, dress);
    cairo_fill(cr);
    cairo_pattern_destroy(dress);
    // Belt and trim in the accent colour.
    SetColor(cr, h.accent);
    // A thin accent belt across the waist.
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, -3, -3.5);
    cairo_line_to(cr, -5, 4);
    cairo_stroke(cr);

    SetColor(cr, h.skin);
    arm(2.6);
    cairo_stroke(cr);
    SetColor(cr, h.skin);
    Circle(cr, 9, -9, 5.6);
    cairo_fill(cr);
    // Fringe over the forehead and the back of the head.
    SetColor(cr, h.hair);
    // The fringe covers the front top of the head circle drawn just before.
    cairo_move_to(cr, 14.6, -10);
    cairo_curve_to(cr, 14, -16, 5, -17, 3.5, -10);
    cairo_curve_to(cr, 5, -8, 8, -11, 10, -10.5);
    cairo_curve_to(cr, 11, -9, 13, -9, 14.6, -10);
    cairo_fill(cr);
    // The arc from 2.2 to 4.2 rad, about 126° to 241°, covers the left, which is the back of the
    // head. Filling closes it along the chord.
    cairo_arc(cr, 9, -9, 5.6, 2.2, 4.2);
    cairo_fill(cr);
    // Eye.
    SetColor(cr, kInk);
    // The eye sits toward the front of the face, on the +x side.
    Ellipse(cr, 11.8, -8.2, 0.9, 1.4);
    cairo_fill(cr);

    // Glow in the reaching hand.
    FillGlow(cr, 15 + reach, 0, 4 + reach * 0.3, h.accent, 0.8);
    // Hit box marker: a small bright heart on the chest.
    FillGlow(cr, 0, 0, 4.5, h.accent, 0.9, 0.2);
    // The white dot over the accent glow marks the hit box centre.
    FillGlow(cr, 0, 0, 2.2, kWhite, 1.0, 0.5);
    cairo_restore(cr);
}

// Rows: level flight, climbing, diving; four frames each.
void PlayerStrip(Writer& out, const std::string& file, const Heroine& h) {
    // Twelve cells: row i / 4 picks the tilt and frame i % 4 the phase. A negative tilt turns +x
    // upward, since y points down. wave steps by π/2, so four frames make one full ripple cycle.
    // bob is sin(wave)·0.8: 0, 0.8, 0, −0.8 px.
    SaveStrip(out, file, 12, 4, 48, 48, [&h](cairo_t* cr, int i) {
        const int row = i / 4, frame = i % 4;
        const double tilt = row == 0 ? 0.0 : (row == 1 ? -0.32 : 0.32);
        DrawHeroine(cr, h, tilt, frame * kPi / 2, std::sin(frame * kPi / 2) * 0.8, 0);
    });
}

// ---- companion -------------------------------------------------------------------

void GolemBody(cairo_t* cr, double bob, double armSwing, double mouth) {
    // Drawn in absolute coordinates of the 150×150 cell, not around a centred origin.
    const Rgb stone = Hex(0x8C8270), stoneDark = Hex(0x4E4638), moss = Hex(0x5E9A3A), eye = Hex(0xFFE27A);
    cairo_save(cr);
    // bob moves every part at once; save/restore takes the offset off again.
    cairo_translate(cr, 0, bob);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Fills an ellipse with a top-to-bottom gradient, then strokes a 3 px ink outline on the same
    // path.
    auto blob = [&](double x, double y, double rx, double ry, Rgb top, Rgb bottom) {
        Ellipse(cr, x, y, rx, ry);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y - ry, 0, y + ry);
        AddStop(p, 0, top);
        AddStop(p, 1, bottom);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };

    // Far arm and legs behind the body.
    blob(40, 104 + armSwing, 14, 22, Scale(stone, 0.8), Scale(stoneDark, 0.8));
    blob(58, 128, 15, 11, stone, stoneDark);
    blob(92, 128, 15, 11, stone, stoneDark);
    // Body: one big round boulder.
    blob(75, 80, 48, 44, Mix(stone, kWhite, 0.2), stoneDark);
    // Moss cap with a sprout.
    SetColor(cr, moss);
    // Moss outline: a domed top edge and a wavy lower edge over the top of the boulder.
    cairo_move_to(cr, 32, 64);
    cairo_curve_to(cr, 40, 30, 110, 28, 119, 66);
    cairo_curve_to(cr, 108, 56, 98, 62, 88, 54);
    cairo_curve_to(cr, 76, 62, 62, 52, 50, 60);
    cairo_curve_to(cr, 42, 56, 36, 64, 32, 64);
    cairo_fill(cr);
    SetColor(cr, Hex(0x8ED05A));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 74, 38);
    cairo_curve_to(cr, 72, 30, 76, 24, 80, 20);
    cairo_stroke(cr);
    Ellipse(cr, 86, 19, 8, 4);
    cairo_fill(cr);
    Ellipse(cr, 72, 22, 6, 3);
    cairo_fill(cr);
    // Cracks.
    SetColor(cr, stoneDark);
    // Two crack polylines share one stroke.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 48, 92);
    cairo_line_to(cr, 56, 98);
    cairo_line_to(cr, 54, 108);
    cairo_move_to(cr, 70, 110);
    cairo_line_to(cr, 78, 104);
    cairo_stroke(cr);
    // Face: big friendly eyes and a smile (or an open mouth when attacking).
    for (int k = 0; k < 2; ++k) {
        // Two eyes at x = 94 and 112, the second 1 px higher. Each is a glow, an ink ellipse, a
        // yellow iris offset 0.5 px forward, and a white glint.
        double x = 94 + k * 18, y = 64 - k;
        FillGlow(cr, x, y, 11, eye, 0.5);
        SetColor(cr, kInk);
        Ellipse(cr, x, y, 7, 8);
        cairo_fill(cr);
        SetColor(cr, eye);
        Ellipse(cr, x + 0.5, y, 5.5, 6.5);
        cairo_fill(cr);
        SetColor(cr, kWhite);
        Circle(cr, x + 2, y - 2.5, 1.6);
        cairo_fill(cr);
    }
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    // GolemIdle always passes 0, so it gets the smile. GolemAttack passes 0.25 to 1, so it always
    // gets the open mouth. At power 1 the mouth ellipse is 8 by 7.
    if (mouth <= 0) {
        // Angles 0.35 to π − 0.35 lie in the lower half with y down, giving a smiling curve.
        cairo_arc(cr, 104, 74, 9, 0.35, kPi - 0.35);
        cairo_stroke(cr);
        SetColor(cr, Hex(0xE89080), 0.6);  // rosy cheeks
        Ellipse(cr, 88, 76, 4, 2.5);
        // Both cheeks go into one path and one fill.
        Ellipse(cr, 119, 75, 4, 2.5);
        cairo_fill(cr);
    } else {
        Ellipse(cr, 105, 80, 5 + mouth * 3, 3 + mouth * 4);
        cairo_fill(cr);
        FillGlow(cr, 105, 80, 4 + mouth * 4, Hex(0xFFB040), 0.9);
    }
    // Near arm in front.
    blob(100, 114 - armSwing, 15, 20, Mix(stone, kWhite, 0.15), stoneDark);
    // Undoes the bob translation.
    cairo_restore(cr);
}

void GolemIdle(cairo_t* cr, int frame) {
    // s runs 0, 1, 0, −1, so body bob and arm swing both move ±3 px over the four frames.
    double s = std::sin(frame * kPi / 2);
    GolemBody(cr, s * 3, s * 3, 0);
}

// Attack frames: the charge gathers in the mouth, strongest in the last cell.
void GolemAttack(cairo_t* cr, int frame) {
    // power runs 0.25, 0.5, 0.75 and 1.0. The outer glow in front of the mouth grows from radius
    // 13.5 to 24. Bob −2 and armSwing −6 raise the far arm to y = 98 and lower the near arm to
    // 120.
    double power = (frame + 1) / 4.0;
    GolemBody(cr, -2, -6, power);
    FillGlow(cr, 126, 78, 10 + 14 * power, Hex(0xFF8A30), 0.8);
    FillGlow(cr, 126, 78, 5 + 7 * power, Hex(0xFFF0C0), 1.0, 0.3);
}

// ---- shots and options ---------------------------------------------------------------

void Bolt(cairo_t* cr, double w, double h, Rgb hue) {
    // A tapered shape from x = 0 to the tip at x = w, transparent at the left and brightest at the
    // tip. A white core runs from 0.3w to 0.97w inside it.
    const double cy = h / 2;
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(tail, 0, hue, 0);
    AddStop(tail, 0.6, hue, 0.8);
    AddStop(tail, 1, Mix(hue, kWhite, 0.5), 1);
    cairo_set_source(cr, tail);
    cairo_move_to(cr, 0, cy);
    cairo_curve_to(cr, w * 0.5, cy - h * 0.45, w * 0.85, cy - h * 0.45, w, cy);
    cairo_curve_to(cr, w * 0.85, cy + h * 0.45, w * 0.5, cy + h * 0.45, 0, cy);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    cairo_move_to(cr, w * 0.3, cy);
    cairo_curve_to(cr, w * 0.6, cy - h * 0.18, w * 0.85, cy - h * 0.18, w * 0.97, cy);
    cairo_curve_to(cr, w * 0.85, cy + h * 0.18, w * 0.6, cy + h * 0.18, w * 0.3, cy);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// The golem's great fireball: a burning head with a flickering tail.
void Fireball(cairo_t* cr, int frame) {
    // The seed depends only on the frame, so each of the four frames gets its own jitter.
    Rng rng(900 + frame);
    const double hx = 236, hy = 55;
    // 26 glows with u stepping by 1/25, from the head at x = 236 back to x = 16. Radius shrinks
    // from 46 to 11.5, colour moves toward red, and alpha drops from 0.55 to 0.22. The y jitter is
    // scaled by u, so the head position stays fixed.
    for (int i = 0; i < 26; ++i) {
        double u = i / 25.0;
        double x = hx - u * 220, y = hy + rng.Range(-14, 14) * u;
        double r = 46 * (1 - u * 0.75);
        FillGlow(cr, x, y, r, Mix(Hex(0xFFB040), Hex(0xD02010), u), 0.55 * (1 - u * 0.6));
    }
    // Three head layers, each shifted further forward and smaller: orange 54, pale yellow 42 at
    // +4, white 26 at +8. The hottest point is at the front.
    FillGlow(cr, hx, hy, 54, Hex(0xFF7020), 0.8);
    FillGlow(cr, hx + 4, hy, 42, Hex(0xFFE080), 1.0, 0.3);
    FillGlow(cr, hx + 8, hy, 26, kWhite, 1.0, 0.4);
    // Embers draw from the same rng after the tail. Changing the tail's draw count moves every
    // ember.
    for (int i = 0; i < 8; ++i) {  // embers
        double x = hx - rng.Range(30, 200), y = hy + rng.Range(-30, 30);
        FillGlow(cr, x, y, rng.Range(2, 4), Hex(0xFFE0A0), 1.0, 0.4);
    }
}

void Anchor(cairo_t* cr) {
    const Rgb metal = Hex(0xB8D4E0), dark = Hex(0x2A4A5A);
    FillGlow(cr, 40, 36, 34, Hex(0x40E0E0), 0.35);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // shape() starts with new_path and rebuilds the whole outline. It is stroked twice, dark at 8
    // px then metal at 4.5 px, leaving a 1.75 px dark rim.
    auto shape = [&] {
        cairo_new_path(cr);
        // A full circle for the ring. The move_to after it keeps the shank from joining the ring.
        cairo_arc(cr, 12, 36, 6, 0, 2 * kPi);  // ring
        cairo_move_to(cr, 18, 36);
        cairo_line_to(cr, 60, 36);  // shank
        cairo_move_to(cr, 26, 26);
        cairo_line_to(cr, 26, 46);  // stock
        cairo_move_to(cr, 60, 36);  // curved arms sweeping back
        cairo_curve_to(cr, 62, 24, 54, 16, 44, 14);
        cairo_move_to(cr, 60, 36);
        cairo_curve_to(cr, 62, 48, 54, 56, 44, 58);
    };
    shape();
    SetColor(cr, dark);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    shape();
    SetColor(cr, metal);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // Flukes.
    for (int k = -1; k <= 1; k += 2) {
        // k = −1 gives the upper fluke and k = +1 the lower, mirrored about y = 36. Each is a
        // triangle through y = 36 ± 22, ± 26 and ± 15.
        cairo_move_to(cr, 44, 36 + k * 22);
        cairo_line_to(cr, 38, 36 + k * 26);
        cairo_line_to(cr, 46, 36 + k * 15);
        cairo_close_path(cr);
        SetColor(cr, metal);
        cairo_fill_preserve(cr);
        SetColor(cr, dark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A small glow at the crown, where the shank and arms meet.
    FillGlow(cr, 60, 36, 6, Hex(0xC0FFFF), 1.0, 0.3);
}

void ChainLink(cairo_t* cr) {
    // Each stroke consumes the ellipse, so it is rebuilt for the 1.5 px light stroke over the 3 px
    // dark one.
    Ellipse(cr, 9, 5, 7, 3.5);
    SetColor(cr, Hex(0x2A4A5A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Ellipse(cr, 9, 5, 7, 3.5);
    SetColor(cr, Hex(0xC8E4F0));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// First character's option: a little fire spirit.
void FireSpirit(cairo_t* cr) {
    // A soft orange glow under a teardrop flame, with a white hot spot offset slightly right of
    // centre.
    FillGlow(cr, 12, 12, 12, Hex(0xFF7A20), 0.7);
    cairo_move_to(cr, 18, 12);
    cairo_curve_to(cr, 16, 4, 9, 3, 4, 6);
    cairo_curve_to(cr, 8, 8, 6, 12, 3, 16);
    cairo_curve_to(cr, 8, 20, 16, 19, 18, 12);
    SetColor(cr, Hex(0xFFB040));
    cairo_fill(cr);
    FillGlow(cr, 13, 12, 5, kWhite, 1.0, 0.4);
}

// Second character's option: a floating crystal.
void Crystal(cairo_t* cr) {
    // A diamond with a diagonal gradient from light at the top-left to dark at the bottom-right.
    // It gets a thin dark outline and a faint white centre line for a facet.
    FillGlow(cr, 12, 12, 12, Hex(0x30D0E0), 0.6);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 19, 12);
    cairo_line_to(cr, 12, 22);
    cairo_line_to(cr, 5, 12);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(5, 2, 19, 22);
    AddStop(p, 0, Hex(0xE0FFFF));
    AddStop(p, 0.5, Hex(0x40D8E8));
    AddStop(p, 1, Hex(0x106070));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0x0A3040));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 12, 22);
    SetColor(cr, kWhite, 0.6);
    cairo_stroke(cr);
}

}  // namespace

void GenerateCharacterImages(Writer& out) {
    PlayerStrip(out, "img/char/chmodel.img", kBarota);
    PlayerStrip(out, "img/char/chmodel2.img", kFeluna);
    SaveStrip(out, "img/char/baro_att.img", 4, 4, 48, 48, [](cairo_t* cr, int i) {
        // reach steps 2, 3.5, 5, 6.5 across the four cells, so the hand glow grows. The extra glow
        // at x = 42 grows from radius 4 to 8.5.
        DrawHeroine(cr, kBarota, -0.08, i * kPi / 2, 0, 2 + i * 1.5);
        FillGlow(cr, 42, 24, 4 + i * 1.5, Hex(0xFFF0C0), 0.9, 0.3);
    });
    // GolemIdle and GolemAttack match the strip callback signature and are passed directly.
    SaveStrip(out, "img/char/gorrum.img", 4, 4, 150, 150, GolemIdle);
    SaveStrip(out, "img/char/gorrum_at.img", 4, 4, 150, 150, GolemAttack);

    SaveSingle(out, "img/char/b_shot.img", 40, 20, [](cairo_t* cr) { Bolt(cr, 40, 20, Hex(0xFF8A2A)); });
    SaveStrip(out, "img/char/b_t_shot.img", 4, 4, 300, 110, Fireball);
    SaveSingle(out, "img/char/f_shot.img", 40, 20, [](cairo_t* cr) { Bolt(cr, 40, 20, Hex(0x30D8E0)); });
    SaveSingle(out, "img/char/anchor.img", 72, 72, Anchor);
    SaveSingle(out, "img/char/chane.img", 18, 10, ChainLink);
    SaveSingle(out, "img/char/b_opt.img", 24, 24, FireSpirit);
    SaveSingle(out, "img/char/f_opt.img", 24, 24, Crystal);
    SaveSingle(out, "img/char/b_opt_shot.img", 24, 12, [](cairo_t* cr) { Bolt(cr, 24, 12, Hex(0xFFC040)); });
    SaveSingle(out, "img/char/f_opt_shot.img", 24, 12, [](cairo_t* cr) { Bolt(cr, 24, 12, Hex(0x70F0FF)); });
}

}  // namespace assetgen
