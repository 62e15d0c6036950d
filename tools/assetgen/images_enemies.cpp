// Enemies, terrain turrets, the bosses and the items. Enemies and bosses face
// left, towards the players; the game mirrors a boss when it turns round.
#include <cmath>
#include <functional>
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

// Shared highlight colour for eyes, face mixes and gradient tints across the sprites below.
const Rgb kWhite = {1, 1, 1};
// Outline colour stroked around nearly every filled shape, so all sprites share one edge tone.
const Rgb kInk = Hex(0x1A1020);

// Fills the current path with `fill`, then strokes that same path in kInk. `cairo_fill_preserve`
// keeps the path alive for the stroke. The stroke then consumes it, so the caller starts its next
// shape on an empty path. `width` is in user units, so it grows and shrinks with any scale in
// force.
void FillOutlined(cairo_t* cr, Rgb fill, double width = 1.5) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Same fill-then-outline as FillOutlined, but the fill is a vertical linear gradient from `top` at
// y0 to `bottom` at y1, in current user coordinates. The pattern can be destroyed right after the
// fill because cairo keeps its own reference while it is the source. SetColor then replaces the
// source for the ink stroke.
void FillGradientOutlined(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double width = 1.5) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Two eyes looking left.
void Eyes(cairo_t* cr, double x, double y, double gap, double size, Rgb iris) {
    // Draws one eye at x and one at x + gap, so `gap` is centre to centre. The iris sits 0.35 *
    // size left of the white, which makes the gaze point left. For example, Fluffball's Eyes(11,
    // 15, 7, 2.6) puts the eyes at x 11 and 18, with irises at about x 10.1 and 17.1.
    for (int k = 0; k < 2; ++k) {
        double ex = x + k * gap;
        SetColor(cr, kWhite);
        Ellipse(cr, ex, y, size, size * 1.3);
        cairo_fill(cr);
        SetColor(cr, iris);
        Ellipse(cr, ex - size * 0.35, y + size * 0.1, size * 0.65, size);
        cairo_fill(cr);
        SetColor(cr, kWhite);
        Circle(cr, ex - size * 0.5, y - size * 0.4, size * 0.25);
        cairo_fill(cr);
    }
}

// ---- small enemies ---------------------------------------------------------------

void Fluffball(cairo_t* cr, int frame, Rgb fur, Rgb eye) {
    // Squash-and-stretch over frames 0 to 3: sin(frame * pi / 2) gives 0, 1, 0, -1, so squash is
    // 1, 1.08, 1, 0.92. Scaling x by squash and y by its inverse keeps the area roughly constant.
    const double squash = 1 + 0.08 * std::sin(frame * kPi / 2);
    cairo_save(cr);
    // Moves the origin to the ball's centre inside the 32 x 32 cell, so the scale squashes about
    // the middle rather than the corner.
    cairo_translate(cr, 16, 17);
    cairo_scale(cr, squash, 1 / squash);
    Star(cr, 0, 0, 14, 11, 22, frame * 0.07);
    // The inner circle is offset up and left of the centre, which puts the light spot on the
    // upper-left of the fur.
    cairo_pattern_t* p = cairo_pattern_create_radial(-4, -5, 1, 0, 0, 14);
    AddStop(p, 0, Mix(fur, kWhite, 0.6));
    AddStop(p, 0.6, fur);
    AddStop(p, 1, Scale(fur, 0.55));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Restoring before Eyes keeps the eyes round and unsquashed while the body pulses.
    cairo_restore(cr);
    Eyes(cr, 11, 15, 7, 2.6, eye);
}

// One colour set per fairy variant. GenerateEnemyImages builds three of these for the yousei
// strips and one inline for the turret.
struct FairyLook {
    Rgb dress, hair, wing;
};

// A fairy facing left: head, dress, arms and two pairs of flapping wings.
void Fairy(cairo_t* cr, double cx, double cy, double s, int frame, const FairyLook& look) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // cos over frames 0 to 3 gives 1, 0, -1, 0, so flap is 1.0, 0.55, 0.1, 0.55. The wings open
    // fully on frame 0 and nearly close on frame 2.
    const double flap = 0.55 + 0.45 * std::cos(frame * kPi / 2);
    // Wings behind the body.
    for (int k = 0; k < 2; ++k) {
        // The wing path is built under its own rotate/scale and the matrix is restored before
        // filling. Cairo stores path points as they were transformed when added, so the wing keeps
        // its tilt and flap squash. The gradient and stroke width that follow use the unsquashed
        // fairy space, so the outline does not thin as the wing closes.
        cairo_save(cr);
        cairo_translate(cr, 6, -4 + k * 6);
        cairo_rotate(cr, k == 0 ? -0.6 : 0.5);
        cairo_scale(cr, 1, k == 0 ? flap : flap * 0.8);
        Ellipse(cr, 12, 0, 13 - k * 3, 6);
        cairo_restore(cr);
        // The radial gradient fades from a pale, nearly opaque centre to a more transparent rim,
        // so wings drawn over each other still show through.
        cairo_pattern_t* p = cairo_pattern_create_radial(8, -4, 0, 8, -4, 24);
        AddStop(p, 0, Mix(look.wing, kWhite, 0.6), 0.85);
        AddStop(p, 1, look.wing, 0.45);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Scale(look.wing, 0.5), 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Dress.
    cairo_move_to(cr, -2, -4);
    cairo_curve_to(cr, -8, 6, -10, 12, -9, 16);
    cairo_line_to(cr, 9, 16);
    cairo_curve_to(cr, 8, 10, 6, 2, 3, -4);
    cairo_close_path(cr);
    // The gradient runs from the neckline at y -4 to the hem at y 16, the same span as the dress
    // path.
    FillGradientOutlined(cr, -4, 16, Mix(look.dress, kWhite, 0.3), Scale(look.dress, 0.7));
    // Legs.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, -3, 16);
    cairo_line_to(cr, -4, 21);
    cairo_move_to(cr, 3, 16);
    cairo_line_to(cr, 4, 21);
    cairo_stroke(cr);
    // Arms reaching forward.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each arm is stroked twice on the same line: a wide ink pass and then a narrower skin pass.
    // This leaves an ink outline 0.8 units wide on each side.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 3.4);
    cairo_move_to(cr, -1, -1);
    cairo_line_to(cr, -9, 3);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xFFE0CC));
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, -1, -1);
    cairo_line_to(cr, -9, 3);
    cairo_stroke(cr);
    // Head with hair.
    Circle(cr, 0, -11, 7.5);
    FillOutlined(cr, look.hair);
    Circle(cr, -1.5, -10, 5.8);
    SetColor(cr, Hex(0xFFE0CC));
    cairo_fill(cr);
    cairo_move_to(cr, -7.5, -12);
    cairo_curve_to(cr, -6, -19, 6, -20, 7.5, -11);
    cairo_curve_to(cr, 3, -14, -2, -12, -7.5, -12);
    SetColor(cr, look.hair);
    cairo_fill(cr);
    SetColor(cr, kInk);
    Ellipse(cr, -4.5, -9.5, 0.9, 1.4);
    Ellipse(cr, -1, -9.5, 0.9, 1.4);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- bosses --------------------------------------------------------------------------
// Shared pieces: a head with hair and a robe; each boss adds its own silhouette.

void BossHead(cairo_t* cr, double x, double y, double r, Rgb hair, Rgb skin, Rgb iris) {
    // Uses the same layering as the fairy head, but every offset is a multiple of r so bosses of
    // any size share one face. For example, with x 29 and r 8 the two irises land at x 24.6 and
    // 28.2.
    Circle(cr, x, y, r);
    FillOutlined(cr, hair);
    Circle(cr, x - r * 0.2, y + r * 0.1, r * 0.78);
    SetColor(cr, skin);
    cairo_fill(cr);
    cairo_move_to(cr, x - r, y - r * 0.1);
    cairo_curve_to(cr, x - r * 0.8, y - r * 1.2, x + r * 0.9, y - r * 1.2, x + r, y);
    cairo_curve_to(cr, x + r * 0.3, y - r * 0.5, x - r * 0.4, y - r * 0.3, x - r, y - r * 0.1);
    SetColor(cr, hair);
    cairo_fill(cr);
    for (int k = 0; k < 2; ++k) {
        SetColor(cr, iris);
        Ellipse(cr, x - r * 0.55 + k * r * 0.45, y + r * 0.15, r * 0.12, r * 0.2);
        cairo_fill(cr);
    }
}

// Traces a flared robe: a flat top of half-width halfTop at `top`, and curved sides widening to
// halfBottom at `bottom`. Both hem corners are shifted by `sway` while the top stays fixed, so the
// skirt swings. Tepali's call (30, 28, 52, 5, 12, flap) gives a top from 25 to 35 and a hem from
// 18 + flap to 42 + flap.
void Robe(cairo_t* cr, double x, double top, double bottom, double halfTop, double halfBottom, double sway,
          Rgb a, Rgb b) {
    cairo_move_to(cr, x - halfTop, top);
    cairo_line_to(cr, x + halfTop, top);
    cairo_curve_to(cr, x + halfBottom * 0.8, (top + bottom) / 2, x + halfBottom, bottom - 4,
                   x + halfBottom + sway, bottom);
    cairo_line_to(cr, x - halfBottom + sway, bottom);
    cairo_curve_to(cr, x - halfBottom, bottom - 4, x - halfBottom * 0.8, (top + bottom) / 2, x - halfTop,
                   top);
    cairo_close_path(cr);
    FillGradientOutlined(cr, top, bottom, a, b);
}

const Rgb kSkin = Hex(0xFFE2D0);

// The two leaf wings come first so the robe and head cover their roots. Each leaf path is built
// about the shoulder at (34, 26) and tilted to ±(0.9 + 0.2 * flap), with flap 0, 1, 0, -1 over
// frames 0 to 3.
void Tepali(cairo_t* cr, int f) {  // forest sprite with leaf wings
    const double flap = std::sin(f * kPi / 2);
    for (int k = -1; k <= 1; k += 2) {
        cairo_save(cr);
        cairo_translate(cr, 34, 26);
        cairo_rotate(cr, k * (0.9 + 0.2 * flap));
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 8, -10, 22, -8, 26, 0);
        cairo_curve_to(cr, 22, 8, 8, 10, 0, 0);
        cairo_restore(cr);
        FillGradientOutlined(cr, 10, 40, Hex(0xB8F070), Hex(0x3A8A30));
    }
    Robe(cr, 30, 28, 52, 5, 12, flap, Hex(0x7ED060), Hex(0x2E6A2A));
    BossHead(cr, 29, 20, 8, Hex(0x4AA040), kSkin, Hex(0x1E5A20));
    // Five blossoms alternate colour, and odd ones sit one unit higher, giving a wavy crown.
    for (int k = 0; k < 5; ++k) {  // flower crown
        Circle(cr, 24 + k * 3, 12 - (k % 2), 1.8);
        SetColor(cr, k % 2 ? Hex(0xFFF070) : Hex(0xFF90C0));
        cairo_fill(cr);
    }
}

// sway is 0, 2, 0, -2 over frames 0 to 3. It moves both the robe hem and the hat tip, so they
// swing together.
void Ruvena(cairo_t* cr, int f) {  // witch: wide hat, staff
    const double sway = std::sin(f * kPi / 2) * 2;
    Robe(cr, 32, 26, 54, 6, 16, sway, Hex(0x8A4AC8), Hex(0x301050));
    // The staff is stroked twice on the same line: wide ink under, narrower wood over. The orb
    // glow at its top alternates radius 6 and 7 with the frame.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 14, 52);
    cairo_line_to(cr, 20, 18);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xB08050));
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 14, 52);
    cairo_line_to(cr, 20, 18);
    cairo_stroke(cr);
    FillGlow(cr, 20, 16, 6 + f % 2, Hex(0xE070FF), 1.0, 0.3);
    BossHead(cr, 31, 20, 7.5, Hex(0xE0E0F0), kSkin, Hex(0x6020A0));
    // Hat: wide brim and a bent cone.
    Ellipse(cr, 31, 13, 16, 3.5);
    FillOutlined(cr, Hex(0x402070));
    cairo_move_to(cr, 23, 13);
    cairo_curve_to(cr, 26, 6, 32, 0, 44, 2 + sway);
    cairo_curve_to(cr, 38, 5, 38, 9, 39, 13);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0x5A2A9A));
}

// Drawn back to front: wings, tail, body, head, horns, face. flap is 1, 0, -1, 0. The lower wing
// tip's y is 30 + (12 + 4 * flap), so it moves 46, 42, 38, 42.
void Pikko(cairo_t* cr, int f) {  // small imp: big head, bat wings, tail
    const double flap = std::cos(f * kPi / 2);
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, 34, 30);
        cairo_line_to(cr, 50, 30 + k * (12 + 4 * flap));
        cairo_line_to(cr, 46, 32 + k * 6);
        cairo_line_to(cr, 52, 33 + k * 3);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0x5A3A20));
    }
    cairo_move_to(cr, 36, 42);
    cairo_curve_to(cr, 50, 50, 52, 38, 56, 44);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 32, 42, 8, 8);
    FillOutlined(cr, Hex(0xE0A020));
    Circle(cr, 30, 26, 13);
    FillGradientOutlined(cr, 13, 39, Hex(0xFFF080), Hex(0xE0A020));
    for (int k = 0; k < 2; ++k) {  // horns
        cairo_move_to(cr, 24 + k * 12, 15);
        cairo_line_to(cr, 22 + k * 16, 6);
        cairo_line_to(cr, 29 + k * 10, 14);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0xFFFFF0));
    }
    Eyes(cr, 24, 24, 9, 3.2, Hex(0xD02020));
    cairo_arc(cr, 28, 31, 5, 0.2, kPi - 0.2);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Vexo(cairo_t* cr, int f) {  // red horned demon with a flame aura
    // Shifts everything 4 units down so the horns, whose tips reach y -2 in drawing space, land at
    // y 2 inside the cell.
    cairo_translate(cr, 0, 4);
    // The aura's strength alternates between 0.35 and 0.45 on even and odd frames.
    FillGlow(cr, 30, 32, 28, Hex(0xFF4020), 0.35 + 0.1 * (f % 2));
    cairo_move_to(cr, 12, 30);
    cairo_curve_to(cr, 14, 20, 46, 20, 48, 30);
    cairo_line_to(cr, 42, 56);
    cairo_line_to(cr, 18, 56);
    cairo_close_path(cr);
    FillGradientOutlined(cr, 20, 56, Hex(0xD03020), Hex(0x501010), 2);
    BossHead(cr, 30, 18, 8, Hex(0x301010), Hex(0xF0B0A0), Hex(0xFFD020));
    // k = -1 and 1 mirror one horn shape about x 30.
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, 30 + k * 5, 12);
        cairo_curve_to(cr, 30 + k * 14, 8, 30 + k * 18, 0, 30 + k * 12, -2);
        cairo_curve_to(cr, 30 + k * 14, 4, 30 + k * 10, 8, 30 + k * 3, 9);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0xF0E0C0));
    }
    FillGlow(cr, 14, 34, 5, Hex(0xFFC040), 1.0, 0.3);
}

// The lance comes first so the robe and shield cover its butt. bob is 0, 1, 0, -1 and moves the
// lance and the plume tip together.
void Zelim(cairo_t* cr, int f) {  // blue knight: plumed helmet, round shield, lance
    const double bob = std::sin(f * kPi / 2);
    cairo_move_to(cr, 4, 30 + bob);
    cairo_line_to(cr, 40, 36 + bob);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 4, 30 + bob);
    cairo_line_to(cr, 40, 36 + bob);
    SetColor(cr, Hex(0xE0E8F0));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    Robe(cr, 32, 28, 54, 8, 12, 0, Hex(0x4A70C8), Hex(0x1A2A60));
    cairo_move_to(cr, 32, 8);
    cairo_curve_to(cr, 44, 2, 52, 10, 54, 22 + bob);
    cairo_curve_to(cr, 46, 14, 40, 12, 34, 12);
    FillOutlined(cr, Hex(0xE03040));
    Circle(cr, 31, 18, 9);
    FillGradientOutlined(cr, 9, 27, Hex(0xE0E8F8), Hex(0x6A7A98));
    cairo_rectangle(cr, 22, 16, 10, 3);
    SetColor(cr, kInk);
    cairo_fill(cr);
    FillGlow(cr, 25, 17.5, 3, Hex(0x70E0FF), 1.0, 0.3);
    Circle(cr, 22, 38, 10);
    FillGradientOutlined(cr, 28, 48, Hex(0x8AB0FF), Hex(0x203A90), 2);
    Star(cr, 22, 38, 5, 2, 4, 0);
    SetColor(cr, Hex(0xFFE070));
    cairo_fill(cr);
}

// A faceted crystal shard, ink-outlined: solid, so it never reads as a bullet.
void Shard(cairo_t* cr, double x, double y, double h, Rgb light, Rgb dark) {
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + h * 0.45, y);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x - h * 0.45, y);
    cairo_close_path(cr);
    FillGradientOutlined(cr, y - h, y + h, light, dark, 1.2);
    cairo_move_to(cr, x, y - h * 0.8);
    cairo_line_to(cr, x, y + h * 0.8);
    SetColor(cr, Mix(light, Hex(0xFFFFFF), 0.6), 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Four shards sit 90 degrees apart on an ellipse of radius 22 across and 9 down around (30, 32),
// advancing pi/8 per frame. A shard with sin(a) > 0 is on the lower, nearer half. Pass 0 draws the
// far shards and then the body; pass 1 draws only the near ones over her. For example, at f = 1
// the angles pi/8 and 5pi/8 are near, and 9pi/8 and 13pi/8 are far.
void Osmara(cairo_t* cr, int f) {  // sorceress with orbiting crystal shards
    // The shards behind her first, then her, then the ones in front.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 4; ++k) {
            double a = k * kPi / 2 + f * kPi / 8;
            const bool front = std::sin(a) > 0;
            if (front != (pass == 1)) continue;
            Shard(cr, 30 + 22 * std::cos(a), 32 + 9 * std::sin(a), 6, Hex(0xE8C8FF), Hex(0x6A2AA0));
        }
        // The body belongs to the first pass only; skipping it here stops it from covering the
        // near shards.
        if (pass == 1) continue;
        Robe(cr, 30, 24, 58, 5, 17, 0, Hex(0xB070E0), Hex(0x40186A));
        BossHead(cr, 30, 16, 7.5, Hex(0x3A1A6A), kSkin, Hex(0xA040E0));
        cairo_move_to(cr, 36, 12);
        cairo_curve_to(cr, 46, 18, 44, 34, 48, 42);
        cairo_curve_to(cr, 40, 36, 40, 22, 35, 20);
        FillOutlined(cr, Hex(0x3A1A6A));
    }
}

// Each wing is a fan of four feathers at k * (0.5 + 0.32 * feather + 0.15 * flap). Each feather is
// 1.5 shorter than the one before. One gradient from y 0 to 50 spans the whole fan so all feathers
// shade alike.
void Kestre(cairo_t* cr, int f) {  // white bird-winged guardian
    const double flap = std::sin(f * kPi / 2);
    for (int k = -1; k <= 1; k += 2) {
        for (int feather = 0; feather < 4; ++feather) {
            cairo_save(cr);
            cairo_translate(cr, 34, 26);
            cairo_rotate(cr, k * (0.5 + feather * 0.32 + 0.15 * flap));
            Ellipse(cr, 15, 0, 15 - feather * 1.5, 3.6);
            cairo_restore(cr);
            FillGradientOutlined(cr, 0, 50, kWhite, Hex(0xB8C8E8), 1.2);
        }
    }
    Robe(cr, 30, 26, 54, 5, 11, flap, Hex(0xF8F8FF), Hex(0xA8B0D0));
    BossHead(cr, 30, 18, 7.5, Hex(0xF0E6B0), kSkin, Hex(0x3070C0));
    Ellipse(cr, 31, 8, 8, 2);
    SetColor(cr, Hex(0xFFE070));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The halo ring of twelve stars, pi/6 apart, turns pi/8 per frame about (32, 18). The ring circle
// is stroked with the same gold source set for the stars.
void Talva(cairo_t* cr, int f) {  // hooded dark mage with a golden halo
    cairo_save(cr);
    cairo_translate(cr, 32, 18);
    cairo_rotate(cr, f * kPi / 8);
    for (int k = 0; k < 12; ++k) {
        double a = k * kPi / 6;
        Star(cr, 15 * std::cos(a), 15 * std::sin(a), 2.4, 1, 4, a);
    }
    SetColor(cr, Hex(0xFFD24A));
    cairo_fill(cr);
    Circle(cr, 0, 0, 15);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    Robe(cr, 31, 24, 56, 7, 15, 0, Hex(0x3A3050), Hex(0x100818));
    cairo_move_to(cr, 20, 24);
    cairo_curve_to(cr, 18, 6, 42, 4, 42, 22);
    cairo_curve_to(cr, 40, 28, 22, 30, 20, 24);
    // The hood is drawn over the robe top, then a dark face opening, then two glowing eyes inside
    // it.
    FillOutlined(cr, Hex(0x2A2040));
    Ellipse(cr, 28, 20, 6, 6.5);
    SetColor(cr, Hex(0x0C0810));
    cairo_fill(cr);
    FillGlow(cr, 25.5, 20, 2.5, Hex(0xFFD24A), 1.0, 0.4);
    FillGlow(cr, 30.5, 20, 2.5, Hex(0xFFD24A), 1.0, 0.4);
}

// The shadow of the extra stage: a dark spiked mass whose solid body fills its
// 100 x 100 hit box (touching it kills), rimmed in red so it stands out on
// the dark field and from its own bullets.
constexpr int kShadeSize = 120;

void Shade(cairo_t* cr) {
    // c = 60 is the middle of the 120-unit square. The body circle of radius 50 spans 100 across,
    // and the spikes reach 59, staying inside the canvas.
    const double c = kShadeSize / 2.0;
    FillGlow(cr, c, c, 60, Hex(0xC01830), 0.45);
    Star(cr, c, c, 59, 44, 13, 0.2);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 8, c, c, 59);
    AddStop(p, 0, Hex(0x4A2048), 1.0);
    AddStop(p, 0.75, Hex(0x1A0A1C), 1.0);
    AddStop(p, 1, Hex(0x000000), 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xE03048));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Circle(cr, c, c, 50);
    FillGradientOutlined(cr, c - 50, c + 50, Hex(0x2E1A36), Hex(0x08040A), 2.5);
    // A jagged rift of a maw under slanted, glowing eyes.
    cairo_move_to(cr, c - 26, c + 14);
    // The maw's top edge zigzags across nine points from c - 26 to c + 26 (8 * 6.5 = 52),
    // alternating y offsets 16 and 26. The return pass runs right to left at 12 and 20, so the
    // band closes without crossing itself.
    for (int k = 0; k <= 8; ++k) cairo_line_to(cr, c - 26 + k * 6.5, c + (k % 2 ? 26 : 16));
    cairo_line_to(cr, c + 26, c + 14);
    for (int k = 8; k >= 0; --k) cairo_line_to(cr, c - 26 + k * 6.5, c + (k % 2 ? 20 : 12));
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFF3A30), 0.9);
    cairo_fill(cr);
    // k = -1 and 1 mirror each slanted eye triangle about the centre, each with its own glow at c
    // ± 17.
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, c + k * 6, c - 2);
        cairo_line_to(cr, c + k * 26, c - 14);
        cairo_line_to(cr, c + k * 22, c - 2);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xFF4030));
        cairo_fill(cr);
        FillGlow(cr, c + k * 17, c - 6, 11, Hex(0xFF2020), 0.8, 0.2);
    }
}

// ---- items ------------------------------------------------------------------------

void ItemGem(cairo_t* cr, Rgb hue, const char* label) {
    // The 35-unit cell is centred on 17.5. The gem body spans 6 to 29, and its diagonal gradient
    // runs corner to corner across that square.
    FillGlow(cr, 17.5, 17.5, 17, hue, 0.5);
    RoundedRect(cr, 6, 6, 23, 23, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(6, 6, 29, 29);
    AddStop(p, 0, Mix(hue, kWhite, 0.65));
    AddStop(p, 0.5, hue);
    AddStop(p, 1, Scale(hue, 0.5));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Scale(hue, 0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle t;
    // Multi-character labels such as "1UP" get size 10 so they fit the gem; single letters get 17.
    // The label must not be null, since it is turned into a std::string.
    t.size = std::string(label).size() > 1 ? 10 : 17;
    t.outline = Scale(hue, 0.25);
    t.outlineWidth = 1.6;
    t.boldness = 0.8;
    DrawTextCentred(cr, label, 17.5, 17.5, t);
}

void ItemSparkle(cairo_t* cr, Rgb hue) {
    // Four stars sit 14 units out at 0, 90, 180 and 270 degrees.
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        Star(cr, 17.5 + 14 * std::cos(a), 17.5 + 14 * std::sin(a), 3.5, 1.1, 4, 0);
        SetColor(cr, Mix(hue, kWhite, 0.6));
        cairo_fill(cr);
    }
    cairo_arc(cr, 17.5, 17.5, 14, 0.3, kPi / 2 - 0.3);
    // Starting a new sub-path stops cairo from joining the two opposite arcs with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 17.5, 17.5, 14, kPi + 0.3, 1.5 * kPi - 0.3);
    SetColor(cr, Mix(hue, kWhite, 0.4), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void GenerateEnemyImages(Writer& out) {
    // Each strip callback receives the frame index i and draws that frame. The two fluffball
    // strips differ only in colours.
    SaveStrip(out, "img/enemy/kedama.img", 4, 4, 32, 32,
              [](cairo_t* cr, int i) { Fluffball(cr, i, Hex(0xF0D8A8), Hex(0x402010)); });
    SaveStrip(out, "img/enemy/kedama2.img", 4, 4, 32, 32,
              [](cairo_t* cr, int i) { Fluffball(cr, i, Hex(0xE090D8), Hex(0x401040)); });
    // One FairyLook per yousei1 to yousei3 strip, picked by k inside the lambda.
    const FairyLook kFairies[3] = {{Hex(0xE84848), Hex(0xF0C040), Hex(0xFFB0B0)},
                                   {Hex(0x4870E8), Hex(0x80E0F0), Hex(0xB0D8FF)},
                                   {Hex(0x48C858), Hex(0xF08030), Hex(0xC8FFB0)}};
    for (int k = 0; k < 3; ++k) {
        SaveStrip(out, "img/enemy/yousei" + std::to_string(k + 1) + ".img", 4, 4, 64, 64,
                  [&](cairo_t* cr, int i) { Fairy(cr, 30, 34, 1.3, i, kFairies[k]); });
    }
    // Terrain turret: a small fairy guarding a glowing stone socket.
    SaveStrip(out, "img/enemy/yousei.img", 4, 4, 32, 32, [](cairo_t* cr, int i) {
        // The turret is a stone socket with a glow, plus a fairy scaled to 0.62 so she fits above
        // it in the 32 x 32 cell.
        RoundedRect(cr, 4, 22, 24, 9, 3);
        FillGradientOutlined(cr, 22, 31, Hex(0xA89880), Hex(0x4A4038), 1.2);
        FillGlow(cr, 16, 24, 5, Hex(0xFF60C0), 0.9, 0.3);
        Fairy(cr, 16, 14, 0.62, i, {Hex(0xB050D0), Hex(0x503070), Hex(0xF0B0FF)});
    });

    // Wrapping each boss function in std::function gives every entry one type, so a single loop
    // saves all eight boss strips.
    const std::pair<const char*, std::function<void(cairo_t*, int)>> kBosses[] = {
        {"img/char/tepali.img", Tepali}, {"img/char/ruvena.img", Ruvena}, {"img/char/pikko.img", Pikko},
        {"img/char/vexo.img", Vexo},     {"img/char/zelim.img", Zelim},   {"img/char/osmara.img", Osmara},
        {"img/char/kestre.img", Kestre}, {"img/char/talva.img", Talva},
    };
    for (const auto& b : kBosses) SaveStrip(out, b.first, 4, 4, 60, 60, b.second);
    // The shadow is a single image whose side is kShadeSize, drawn by Shade with no frame
    // argument.
    SaveSingle(out, "img/char/bk.img", kShadeSize, kShadeSize, Shade);

    // Each item pairs a file, a hue passed through Hex, and a gem label.
    const struct {
        const char* file;
        uint32_t hue;
        const char* label;
    } kItems[] = {{"img/item/p0.img", 0x3070F0, "S"},     // kind 0: speed
                  {"img/item/p1.img", 0xF03030, "P"},     // kind 1: power
                  {"img/item/p2.img", 0x30C040, "1UP"}};  // kind 2: extra life
    for (const auto& it : kItems) {
        SaveStrip(out, it.file, 2, 2, 35, 35, [&it](cairo_t* cr, int i) {
            // Frame 0 of each item strip is the labelled gem, and every other frame is the sparkle
            // ring in the same hue.
            if (i == 0) {
                ItemGem(cr, Hex(it.hue), it.label);
            } else {
                ItemSparkle(cr, Hex(it.hue));
            }
        });
    }
}

}  // namespace assetgen
