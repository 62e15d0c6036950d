// Story scene images: the speaker portraits and the black overlay (the
// animated backgrounds are in images_story_back.cpp).
//
// A portrait is drawn centred at (320, 370) and the story text is written
// over it from x 140, y 340 in five rows of 30 pixels. The story player draws
// the opaque text panel itself (screen 8..632 x 330..478) under every page, so
// a portrait is 640 x 220 (screen y 260..480) of what goes over that panel:
// a trim line in the speaker's colours, the name plate on the panel's upper
// edge, and the speaker's bust standing at its left end.
#include <cmath>
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

// White as an Rgb, used for eye whites, highlights and the lightening targets of `Mix`.
const Rgb kWhite = {1, 1, 1};
// The outline colour shared by nearly every stroke in the portraits.
const Rgb kInk = Hex(0x1A1020);

// ---- portraits -------------------------------------------------------------------------

enum class Hair { Short, Long, Tail, Bob, None };
// Each accessory is drawn by `ExtraBehind` (Wings, Hood, Orbs) before the bust and/or by
// `ExtraFront` (Scarf, Anchor, Flowers, WitchHat, Horns, Beard, Helmet, Hood) after it; Hood is in
// both. Horns also swaps the face in `Portrait`, and Hood swaps the eyes in `Face`.
enum class Extra { None, Scarf, Anchor, Flowers, WitchHat, Horns, Beard, Helmet, Orbs, Hood, Wings };

// `file` names the picture and gives the English name; `name` is the Japanese text on the name
// plate.
struct Speaker {
    const char* file;
    const char* name;
    Hair hair;
    // `hairColor` is also the beard colour. `outfit` fills the shoulders, the name plate and the
    // witch hat. `trim` colours the panel line, the collar and several accessories.
    Rgb hairColor, eye, outfit, trim, skin;
    Extra extra;
    Extra extra2;
};

// The default skin tone used by most speakers.
const Rgb kSkin = Hex(0xFFE0CC);

// Speakers are written out in this order, two files each.
const Speaker kSpeakers[10] = {
    {"barota", "バロタ", Hair::Tail, Hex(0xC8283C), Hex(0xE05020), Hex(0xFF8A2A), Hex(0xFFD24A), kSkin,
     Extra::Scarf, Extra::None},
    {"feluna", "フェルナ", Hair::Long, Hex(0x2440B8), Hex(0x20A0C0), Hex(0x1FB8B0), Hex(0xA8F4FF), kSkin,
     Extra::Anchor, Extra::None},
    {"tepali", "テパリ", Hair::Bob, Hex(0x4AA040), Hex(0x2A7A30), Hex(0x7ED060), Hex(0xFFF070), kSkin,
     Extra::Flowers, Extra::None},
    {"ruvena", "ルヴェナ", Hair::Long, Hex(0xE8E8F4), Hex(0x8030C0), Hex(0x6A3AA8), Hex(0xE070FF), kSkin,
     Extra::WitchHat, Extra::None},
    {"pikko", "ピッコ", Hair::None, Hex(0xE0A020), Hex(0xD02020), Hex(0x5A3A20), Hex(0xFFF080), Hex(0xFFE070),
     Extra::Horns, Extra::None},
    {"dalmer", "ダルメル", Hair::Short, Hex(0xD8D8D0), Hex(0x506070), Hex(0x6A4A30), Hex(0xC8A060),
     Hex(0xF0CCB0), Extra::Beard, Extra::None},
    {"zelim", "ゼリム", Hair::None, Hex(0xC0C8D8), Hex(0x60E0FF), Hex(0x3A5AB8), Hex(0xFFE070), kSkin,
     Extra::Helmet, Extra::None},
    {"osmara", "オスマラ", Hair::Long, Hex(0x3A1A6A), Hex(0xB050F0), Hex(0x9A5AD0), Hex(0xFFC0FF), kSkin,
     Extra::Orbs, Extra::None},
    {"talva", "タルヴァ", Hair::None, Hex(0x2A2040), Hex(0xFFD24A), Hex(0x2A2040), Hex(0xFFD24A),
     Hex(0x0C0810), Extra::Hood, Extra::None},
    {"kestre", "ケストレ", Hair::Short, Hex(0xF0E0A0), Hex(0x3070C0), Hex(0xF0F0FF), Hex(0xFFD24A), kSkin,
     Extra::Wings, Extra::None},
};

// The speaker's name in the English set: the picture files are named after
// the speakers, so it is the file name with a capital.
std::string EnglishName(const Speaker& s) {
    // Only an ASCII lowercase first letter is raised, so "barota" becomes "Barota"; an empty name
    // is returned unchanged.
    std::string name = s.file;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void Panel(cairo_t* cr, const Speaker& s, bool english) {
    // The English set shows the capitalised file name, the other set the Japanese `name`.
    const std::string name = english ? EnglishName(s) : s.name;
    // Inside the player's panel (image 8..632 x 70..218): the speaker's trim.
    RoundedRect(cr, 14, 76, 612, 136, 8);
    // The trim rectangle runs 14..626 x 76..212, inset 6 pixels inside the player's panel on every
    // side.
    SetColor(cr, s.trim, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Name plate on the panel's upper edge.
    TextStyle t;
    t.size = 17;
    t.fill = kWhite;
    t.fill2 = Mix(s.trim, kWhite, 0.5);
    t.outline = kInk;
    t.outlineWidth = 2;
    t.boldness = 0.6;
    // The plate is the measured name plus 14 pixels of padding on each side, so a longer name gets
    // a wider plate. It starts at x 140, where the story text starts, and the text is centred at
    // 140 + w/2.
    double w = TextWidth(name, t) + 28;
    RoundedRect(cr, 140, 54, w, 28, 8);
    // The gradient spans the plate's own height (y 54..82), so the plate straddles the panel's top
    // edge at y 70.
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, 54, 0, 82);
    AddStop(plate, 0, Mix(s.outfit, kWhite, 0.2));
    AddStop(plate, 1, Scale(s.outfit, 0.55));
    cairo_set_source(cr, plate);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(plate);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawTextCentred(cr, name, 140 + w / 2, 68, t);
}

// Draws the hair that falls behind the head; `Portrait` calls it before the shoulders and face so
// both cover it. Tail is a single lock on the left side. Short and None draw nothing here and
// return before any fill.
void HairBack(cairo_t* cr, const Speaker& s, double cx, double cy) {
    SetColor(cr, s.hairColor);
    switch (s.hair) {
        case Hair::Long:
            cairo_move_to(cr, cx - 36, cy - 10);
            cairo_curve_to(cr, cx - 46, cy + 60, cx - 40, cy + 110, cx - 30, cy + 140);
            cairo_line_to(cr, cx + 34, cy + 140);
            cairo_curve_to(cr, cx + 44, cy + 90, cx + 44, cy + 40, cx + 36, cy - 10);
            cairo_close_path(cr);
            break;
        case Hair::Tail:
            cairo_move_to(cr, cx - 30, cy - 20);
            cairo_curve_to(cr, cx - 70, cy - 10, cx - 70, cy + 60, cx - 52, cy + 110);
            cairo_curve_to(cr, cx - 40, cy + 70, cx - 36, cy + 20, cx - 24, cy);
            cairo_close_path(cr);
            break;
        case Hair::Bob:
            Ellipse(cr, cx, cy + 8, 42, 40);
            break;
        default:
            return;
    }
    // The three hair shapes share one fill and one ink outline.
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Draws the head and, unless the speaker is hooded, the eyes, mouth and blush. The head outline is
// three curves meeting at (cx - 33, cy - 8).
void Face(cairo_t* cr, const Speaker& s, double cx, double cy) {
    // Head.
    cairo_move_to(cr, cx - 33, cy - 8);
    cairo_curve_to(cr, cx - 34, cy + 24, cx - 14, cy + 44, cx + 4, cy + 46);
    cairo_curve_to(cr, cx + 22, cy + 44, cx + 36, cy + 22, cx + 34, cy - 8);
    cairo_curve_to(cr, cx + 30, cy - 46, cx - 30, cy - 46, cx - 33, cy - 8);
    cairo_close_path(cr);
    SetColor(cr, s.skin);
    cairo_fill_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (s.extra == Extra::Hood) {  // face in shadow, glowing eyes
        // The hooded speaker gets only two glows at cx - 4 and cx + 18, shown against that
        // speaker's near-black skin.
        for (int k = 0; k < 2; ++k) FillGlow(cr, cx - 4 + k * 22, cy + 8, 7, s.eye, 1.0, 0.35);
        return;
    }
    // Eyes looking right, towards the text.
    for (int k = 0; k < 2; ++k) {
        // The eyes are centred at cx - 10 and cx + 15. The iris, pupil and highlight are each
        // shifted right of the eye centre, which sets the gaze.
        double ex = cx - 10 + k * 25, ey = cy + 6;
        SetColor(cr, kWhite);
        Ellipse(cr, ex, ey, 7, 9);
        cairo_fill(cr);
        // The iris is darker at the top (eye colour scaled by 0.5) and lighter at the bottom
        // (mixed 30% toward white).
        cairo_pattern_t* iris = cairo_pattern_create_linear(0, ey - 8, 0, ey + 8);
        AddStop(iris, 0, Scale(s.eye, 0.5));
        AddStop(iris, 1, Mix(s.eye, kWhite, 0.3));
        cairo_set_source(cr, iris);
        Ellipse(cr, ex + 2, ey + 1, 5, 7.5);
        cairo_fill(cr);
        cairo_pattern_destroy(iris);
        SetColor(cr, kInk);
        Ellipse(cr, ex + 2.5, ey + 1.5, 2.2, 3.5);
        cairo_fill(cr);
        SetColor(cr, kWhite);
        Circle(cr, ex + 4, ey - 3, 1.8);
        cairo_fill(cr);
        SetColor(cr, kInk);  // upper lid
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, ex - 8, ey - 6);
        cairo_curve_to(cr, ex - 3, ey - 11, ex + 4, ey - 11, ex + 8, ey - 6);
        cairo_stroke(cr);
    }
    // Mouth and blush.
    cairo_set_line_width(cr, 1.8);
    // The mouth is stroked in ink only because the last upper-lid stroke left that colour set;
    // drawing anything else in between would change its colour.
    cairo_move_to(cr, cx + 2, cy + 30);
    cairo_curve_to(cr, cx + 5, cy + 33, cx + 10, cy + 33, cx + 13, cy + 30);
    cairo_stroke(cr);
    // Both blush ellipses are built into one path and filled together at 35% alpha.
    SetColor(cr, Hex(0xFF8080), 0.35);
    Ellipse(cr, cx - 14, cy + 20, 6, 3);
    Ellipse(cr, cx + 26, cy + 20, 5, 3);
    cairo_fill(cr);
}

// Draws the hair cap over the top of the head and ends it in a zigzag fringe. It is drawn after
// `Face` so the fringe covers the forehead, and it draws nothing for Hair::None.
void HairFront(cairo_t* cr, const Speaker& s, double cx, double cy) {
    if (s.hair == Hair::None) return;
    cairo_move_to(cr, cx - 36, cy + 4);
    cairo_curve_to(cr, cx - 42, cy - 44, cx + 40, cy - 50, cx + 37, cy + 2);
    // Fringe: a few locks falling over the forehead.
    cairo_line_to(cr, cx + 30, cy - 10);
    cairo_line_to(cr, cx + 22, cy + 2);
    cairo_line_to(cr, cx + 14, cy - 12);
    cairo_line_to(cr, cx + 4, cy - 2);
    cairo_line_to(cr, cx - 4, cy - 14);
    cairo_line_to(cr, cx - 16, cy - 2);
    cairo_line_to(cr, cx - 22, cy - 12);
    cairo_line_to(cr, cx - 30, cy + 8);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 46, 0, cy + 8);
    AddStop(g, 0, Mix(s.hairColor, kWhite, 0.35));
    AddStop(g, 1, s.hairColor);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    SetColor(cr, kWhite, 0.35);  // shine
    cairo_set_line_width(cr, 3);
    // The shine arc runs from -2.4 to -1.6 radians, the upper left of the head.
    cairo_arc(cr, cx, cy - 6, 30, -2.4, -1.6);
    cairo_stroke(cr);
}

// The bottom corners sit at y 222, past the 220-high image, so the shoulders' bottom edge and its
// outline fall off the canvas.
void Shoulders(cairo_t* cr, const Speaker& s, double cx, double cy) {
    cairo_move_to(cr, cx - 62, 222);
    cairo_curve_to(cr, cx - 58, cy + 70, cx - 30, cy + 52, cx, cy + 52);
    cairo_curve_to(cr, cx + 30, cy + 52, cx + 58, cy + 70, cx + 62, 222);
    cairo_close_path(cr);
    // The shading runs from the shoulder top (cy + 50) down to the image bottom at 220.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy + 50, 0, 220);
    AddStop(g, 0, Mix(s.outfit, kWhite, 0.15));
    AddStop(g, 1, Scale(s.outfit, 0.6));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Collar trim.
    cairo_move_to(cr, cx - 22, cy + 54);
    cairo_line_to(cr, cx, cy + 76);
    cairo_line_to(cr, cx + 22, cy + 54);
    SetColor(cr, s.trim);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Neck.
    cairo_rectangle(cr, cx - 8, cy + 40, 16, 14);
    SetColor(cr, s.skin);
    cairo_fill(cr);
}

// Draws accessories that sit behind the head and body; `Portrait` calls this first.
void ExtraBehind(cairo_t* cr, const Speaker& s, double cx, double cy) {
    switch (s.extra) {
        case Extra::Wings:
            // Each feather is built in a space turned about (cx - 30, cy + 60), by -2.2 + 0.28k
            // radians, with length 42 - 3k. The restore comes before the fill and stroke because
            // the path keeps its place, while the 1.5 line width is then measured unrotated.
            for (int k = 0; k < 5; ++k) {
                cairo_save(cr);
                cairo_translate(cr, cx - 30, cy + 60);
                cairo_rotate(cr, -2.2 + k * 0.28);
                Ellipse(cr, 40, 0, 42 - k * 3, 9);
                cairo_restore(cr);
                // Colours go from white toward pale blue by k/5, that is 0, 0.2 ... 0.8.
                SetColor(cr, Mix(kWhite, Hex(0xC8D4F0), k / 5.0));
                cairo_fill_preserve(cr);
                SetColor(cr, kInk);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            // A flat ring in the trim colour, floating above the head at cy - 46.
            Ellipse(cr, cx, cy - 46, 26, 6);
            SetColor(cr, s.trim);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        case Extra::Hood:
            cairo_save(cr);
            cairo_translate(cr, cx, cy - 4);
            // Sixteen four-pointed stars are spaced at pi/8 around a radius-62 circle about (cx,
            // cy - 4) and filled in one pass. The ring that follows is stroked in the same trim
            // colour.
            for (int k = 0; k < 16; ++k) {
                double a = k * kPi / 8;
                Star(cr, 62 * std::cos(a), 62 * std::sin(a), 6, 2.4, 4, a);
            }
            SetColor(cr, s.trim);
            cairo_fill(cr);
            Circle(cr, 0, 0, 62);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        case Extra::Orbs:
            for (int k = 0; k < 3; ++k) {
                // The three orbs sit at -2.4, -1.3 and -0.2 radians on an ellipse 58 wide and 50
                // tall, centred at (cx, cy + 30).
                double a = -2.4 + k * 1.1;
                FillGlow(cr, cx + 58 * std::cos(a), cy + 30 + 50 * std::sin(a), 12, s.trim, 1.0, 0.3);
            }
            break;
        default:
            break;
    }
}

// Draws accessories that lie over the face, hair and shoulders; `Portrait` calls this last.
void ExtraFront(cairo_t* cr, const Speaker& s, double cx, double cy) {
    switch (s.extra) {
        case Extra::Scarf:
            cairo_move_to(cr, cx - 26, cy + 52);
            cairo_curve_to(cr, cx, cy + 64, cx + 20, cy + 60, cx + 28, cy + 50);
            cairo_line_to(cr, cx + 30, cy + 64);
            cairo_curve_to(cr, cx + 10, cy + 76, cx - 10, cy + 76, cx - 30, cy + 64);
            cairo_close_path(cr);
            // The scarf uses a fixed cream colour, not the speaker's palette.
            SetColor(cr, Hex(0xFFF2D8));
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        case Extra::Anchor:
            // The ring, shank and curved arms of the anchor build one path and are stroked once in
            // trim.
            cairo_set_line_width(cr, 3);
            SetColor(cr, s.trim);
            Circle(cr, cx + 28, cy + 84, 4);
            cairo_move_to(cr, cx + 28, cy + 88);
            cairo_line_to(cr, cx + 28, cy + 104);
            cairo_move_to(cr, cx + 20, cy + 98);
            cairo_curve_to(cr, cx + 22, cy + 106, cx + 34, cy + 106, cx + 36, cy + 98);
            cairo_stroke(cr);
            break;
        case Extra::Flowers:
            for (int k = 0; k < 6; ++k) {
                // Six stars are spaced 0.42 radians apart from -2.6, around the top of the head.
                // Even k is pink and odd k is yellow.
                double a = -2.6 + k * 0.42;
                double x = cx + 38 * std::cos(a), y = cy - 6 + 36 * std::sin(a);
                Star(cr, x, y, 7, 3.5, 5, a);
                SetColor(cr, k % 2 ? Hex(0xFFF070) : Hex(0xFF90C0));
                cairo_fill_preserve(cr);
                SetColor(cr, kInk);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
            break;
        case Extra::WitchHat:
            // The brim is drawn first so the crown and the band drawn after it sit on top.
            Ellipse(cr, cx, cy - 30, 64, 12);
            SetColor(cr, Scale(s.outfit, 0.7));
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 30, cy - 32);
            cairo_curve_to(cr, cx - 20, cy - 80, cx + 10, cy - 100, cx + 56, cy - 92);
            cairo_curve_to(cr, cx + 30, cy - 80, cx + 28, cy - 60, cx + 30, cy - 32);
            cairo_close_path(cr);
            SetColor(cr, s.outfit);
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - 29, cy - 44, 58, 8);
            SetColor(cr, s.trim);
            cairo_fill(cr);
            break;
        case Extra::Horns:
            // k is -1 then +1, which mirrors the same horn onto the left and right.
            for (int k = -1; k <= 1; k += 2) {
                cairo_move_to(cr, cx + k * 18, cy - 30);
                cairo_curve_to(cr, cx + k * 30, cy - 50, cx + k * 26, cy - 70, cx + k * 38, cy - 78);
                cairo_curve_to(cr, cx + k * 40, cy - 60, cx + k * 36, cy - 40, cx + k * 28, cy - 24);
                cairo_close_path(cr);
                SetColor(cr, Hex(0xFFFFF0));
                cairo_fill_preserve(cr);
                SetColor(cr, kInk);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
        case Extra::Beard:
            // The last curve ends at the starting point, so the fill closes the beard shape
            // without `cairo_close_path`.
            cairo_move_to(cr, cx - 28, cy + 20);
            cairo_curve_to(cr, cx - 26, cy + 80, cx + 10, cy + 100, cx + 20, cy + 110);
            cairo_curve_to(cr, cx + 30, cy + 80, cx + 36, cy + 50, cx + 32, cy + 20);
            cairo_curve_to(cr, cx + 16, cy + 36, cx - 10, cy + 36, cx - 28, cy + 20);
            SetColor(cr, s.hairColor);
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        case Extra::Helmet:
            cairo_move_to(cr, cx - 38, cy + 30);
            cairo_curve_to(cr, cx - 44, cy - 50, cx + 44, cy - 56, cx + 40, cy + 26);
            cairo_line_to(cr, cx + 40, cy - 2);
            cairo_line_to(cr, cx - 20, cy - 2);
            cairo_line_to(cr, cx - 20, cy + 18);
            cairo_line_to(cr, cx + 40, cy + 18);
            cairo_line_to(cr, cx + 40, cy + 30);
            cairo_close_path(cr);
            // Under even-odd, the inner rectangle (cx - 20..cx + 40, cy - 2..cy + 18) becomes a
            // hole that leaves the face visible. The rule is set back to winding straight after
            // the fill so later fills on this context are not affected.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            {
                cairo_pattern_t* g = cairo_pattern_create_linear(cx - 40, 0, cx + 40, 0);
                AddStop(g, 0, Hex(0x6A7A98));
                AddStop(g, 0.5, Hex(0xE8EEF8));
                AddStop(g, 1, Hex(0x8A9AB8));
                cairo_set_source(cr, g);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(g);
            }
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // The red plume is filled without an outline.
            cairo_move_to(cr, cx - 6, cy - 40);
            cairo_curve_to(cr, cx - 30, cy - 80, cx - 70, cy - 60, cx - 80, cy - 20);
            cairo_curve_to(cr, cx - 60, cy - 44, cx - 30, cy - 50, cx - 10, cy - 30);
            SetColor(cr, Hex(0xE03040));
            cairo_fill(cr);
            break;
        case Extra::Hood:
            // The outer and inner curves form a shell with an opening for the face; the hood's
            // back half was drawn earlier by `ExtraBehind`.
            cairo_move_to(cr, cx - 50, cy + 70);
            cairo_curve_to(cr, cx - 56, cy - 40, cx - 20, cy - 62, cx + 10, cy - 60);
            cairo_curve_to(cr, cx + 44, cy - 56, cx + 52, cy - 20, cx + 46, cy + 60);
            cairo_line_to(cr, cx + 34, cy + 40);
            cairo_curve_to(cr, cx + 38, cy - 20, cx + 20, cy - 34, cx, cy - 34);
            cairo_curve_to(cr, cx - 24, cy - 34, cx - 36, cy - 10, cx - 30, cy + 44);
            cairo_close_path(cr);
            SetColor(cr, Hex(0x3A3050));
            cairo_fill_preserve(cr);
            SetColor(cr, kInk);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        default:
            break;
    }
}

// Draws a whole portrait in a fixed order: the panel trim and name plate, back accessories, back
// hair, shoulders, face (or the imp's face), front hair, then front accessories. The bust centre
// (72, 92) is screen (72, 352), at the left end of the panel. Round line joins apply to every
// later stroke.
void Portrait(cairo_t* cr, const Speaker& s, bool english) {
    Panel(cr, s, english);
    const double cx = 72, cy = 92;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ExtraBehind(cr, s, cx, cy);
    HairBack(cr, s, cx, cy);
    Shoulders(cr, s, cx, cy);
    // The imp has no normal head. Its face is a circle with plain eyes, and `Face` and `HairFront`
    // are skipped.
    if (s.extra == Extra::Horns) {  // the imp: a round yellow face, no hair
        Circle(cr, cx, cy + 4, 44);
        SetColor(cr, s.skin);
        cairo_fill_preserve(cr);
        SetColor(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int k = 0; k < 2; ++k) {
            SetColor(cr, kWhite);
            Ellipse(cr, cx - 8 + k * 26, cy, 9, 11);
            cairo_fill(cr);
            SetColor(cr, s.eye);
            Ellipse(cr, cx - 4 + k * 26, cy + 2, 5, 7);
            cairo_fill(cr);
        }
        SetColor(cr, kInk);
        // The smile is an arc from 0.3 to pi - 0.3 radians, the lower part of a circle.
        cairo_arc(cr, cx + 6, cy + 22, 14, 0.3, kPi - 0.3);
        cairo_stroke(cr);
    } else {
        Face(cr, s, cx, cy);
        HairFront(cr, s, cx, cy);
    }
    ExtraFront(cr, s, cx, cy);
}

}  // namespace

void GenerateStoryImages(Writer& out) {
    // Each speaker gets a Japanese portrait and an English one, both 640 x 220 and differing only
    // in the name on the plate.
    for (const Speaker& s : kSpeakers) {
        const std::string file = std::string("img/adv/") + s.file + ".img";
        SaveSingle(out, file, 640, 220, [&s](cairo_t* cr) { Portrait(cr, s, false); });
        SaveSingle(out, EnglishPath(file), 640, 220, [&s](cairo_t* cr) { Portrait(cr, s, true); });
    }
    // The black overlay fills the whole 640 x 480 screen opaquely.
    SaveSingle(out, "img/adv/black.img", 640, 480, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    });
}

}  // namespace assetgen
