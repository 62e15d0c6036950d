// The status strip at the bottom of the playfield (y 442..480). Each player's
// column is 276 wide: the level picture is drawn first at the column's left
// edge, so it doubles as the column's panel, with a groove for the charge
// gauge (panel y 12..14), room for seven life marks centred on y 25 from
// x 40 and the continue marks from x 216. The stage name sits at x 552.
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

// White as an Rgb with every component at 1; `Mix` toward it lightens a colour.
const Rgb kWhite = {1, 1, 1};

// One player's palette and file naming: `folder` picks the image subdirectory and file prefix,
// `name` is printed on the level panel, `main` fills the marks, `light` is their highlight and
// `dark` their outline.
struct Player {
    const char* folder;  // "barota" / "feluna"
    const char* name;
    Rgb main, light, dark;
};

// The two players are written in this order, index 0 then 1, by the loop in
// `GenerateStatusImages`.
const Player kPlayers[2] = {{"barota", "BAROTA", Hex(0xFF7A2A), Hex(0xFFD080), Hex(0x6A2410)},
                            {"feluna", "FELUNA", Hex(0x20C8C8), Hex(0xA8F8FF), Hex(0x0A4A5A)}};

void Plate(cairo_t* cr, double x, double y, double w, double h, Rgb edge) {
    RoundedRect(cr, x, y, w, h, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.10, 0.08, 0.16, 0.78);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.05, 0.88);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, edge, 0.85);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void LevelPanel(cairo_t* cr, const Player& p, int level) {
    // Callers pass 0.5 offsets and a size one pixel under the canvas (275 x 37 in a 276 x 38
    // image), so the 1.2-wide rim lands on pixel centres just inside the edges.
    Plate(cr, 0.5, 0.5, 275, 37, p.main);
    // Groove of the charge gauge.
    RoundedRect(cr, 1.5, 11, 273, 5, 2);
    // The groove is filled near-black and rimmed in the player's dark colour, so the separate 8 x
    // 4 charge image shows up against it.
    SetColor(cr, Hex(0x000000), 0.85);
    cairo_fill_preserve(cr);
    SetColor(cr, p.dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle name;
    name.size = 8.5;
    name.fill = name.fill2 = p.light;
    name.outlineWidth = 0;
    name.boldness = 0.3;
    name.tracking = 1;
    // The name starts at x 40, the same x as the first life mark in the strip.
    DrawText(cr, p.name, 40, 9, name);
    // Level badge: brighter and more golden as the level rises.
    const Rgb badge = Mix(p.main, Hex(0xFFD84A), (level - 1) / 4.0);
    // The badge weight `(level - 1) / 4` runs 0, 0.25, 0.5, 0.75, 1 for levels 1 to 5, so level 1
    // keeps the player's main colour and level 5 is the full gold.
    TextStyle lv;
    lv.size = 8;
    lv.fill = lv.fill2 = Mix(badge, kWhite, 0.4);
    lv.outlineWidth = 0;
    lv.boldness = 0.2;
    DrawText(cr, "Lv", 3, 26, lv);
    // The digit runs from white into the badge colour, with an outline of the badge scaled down to
    // 0.3 so it stays in the same hue.
    TextStyle digit;
    digit.size = 19;
    digit.fill = kWhite;
    digit.fill2 = badge;
    digit.outline = Scale(badge, 0.3);
    digit.outlineWidth = 1.6;
    digit.boldness = 0.8;
    // Only level 5, the highest one generated, gets a glow.
    if (level == 5) {
        digit.glow = 3;
        digit.glowColor = badge;
    }
    // The digit is centred at x 23, between the "Lv" label at x 3 and the name at x 40.
    DrawTextCentred(cr, std::to_string(level), 23, 27, digit);
}

// Draws a five-pointed star centred in a 16 x 16 image, turned by -pi/2 so that one point faces
// up. A full life gets a radial gradient lit from the upper left (6, 6) and a dark rim. An empty
// life gets a faint translucent fill and a half-strength main-colour rim.
void LifeMark(cairo_t* cr, const Player& p, bool full) {
    Star(cr, 8, 8, 7.2, 3.4, 5, -kPi / 2);
    if (full) {
        cairo_pattern_t* g = cairo_pattern_create_radial(6, 6, 0, 8, 8, 8);
        AddStop(g, 0, kWhite);
        AddStop(g, 0.5, p.light);
        AddStop(g, 1, p.main);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColor(cr, p.dark);
    } else {
        SetColor(cr, Hex(0x000000), 0.35);
        cairo_fill_preserve(cr);
        SetColor(cr, p.main, 0.55);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The highlight ellipse is drawn after the stroke so it sits on top of the rim.
void ContinueMark(cairo_t* cr, const Player& p) {
    Ellipse(cr, 5, 6, 4.5, 5.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 10, 12);
    AddStop(g, 0, p.light);
    AddStop(g, 1, p.main);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, p.dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    SetColor(cr, kWhite, 0.9);
    Ellipse(cr, 3.8, 4, 1.2, 2);
    cairo_fill(cr);
}

// Both `StageName` and the `CheckFits` width check use this one style, so the text that is
// measured is the text that is drawn.
TextStyle StageSubtitleStyle(Rgb tint) {
    TextStyle sub;
    sub.size = 10;
    sub.fill = sub.fill2 = Mix(tint, kWhite, 0.6);
    sub.outline = Hex(0x100818);
    sub.outlineWidth = 1;
    sub.boldness = 0.2;
    return sub;
}

// The title (y 13) and subtitle (y 29) are both centred on x 44, the middle of the 88-wide plate.
void StageName(cairo_t* cr, const std::string& title, const std::string& subtitle, Rgb tint) {
    Plate(cr, 0.5, 0.5, 87, 37, tint);
    TextStyle t;
    t.size = 13;
    t.fill = kWhite;
    t.fill2 = Mix(tint, kWhite, 0.5);
    t.outline = Hex(0x100818);
    t.outlineWidth = 1.5;
    t.boldness = 0.6;
    t.tracking = 0.5;
    DrawTextCentred(cr, title, 44, 13, t);
    DrawTextCentred(cr, subtitle, 44, 29, StageSubtitleStyle(tint));
}

}  // namespace

void GenerateStatusImages(Writer& out) {
    // Writes each player's files: five level panels, the charge segment, the continue mark, and
    // the full and empty life marks.
    for (int p = 0; p < 2; ++p) {
        const Player& pl = kPlayers[p];
        const std::string folder = pl.folder;
        for (int level = 1; level <= 5; ++level) {
            SaveSingle(out, "img/state/level/" + folder + "/level" + std::to_string(level) + ".img", 276, 38,
                       [&](cairo_t* cr) { LevelPanel(cr, pl, level); });
        }
        // The charge segment is 8 x 4 and shaded vertically from a whitened light colour to the
        // main colour.
        SaveSingle(out, "img/state/charge/" + folder + "_charge.img", 8, 4,
                   [&](cairo_t* cr) { FillVertical(cr, 0, 0, 8, 4, Mix(pl.light, kWhite, 0.5), pl.main); });
        SaveSingle(out, "img/state/continue/" + folder + "_continue.img", 10, 12,
                   [&](cairo_t* cr) { ContinueMark(cr, pl); });
        // `life1` is the full star and `life2` the empty one.
        SaveSingle(out, "img/state/life/" + folder + "/life1.img", 16, 16,
                   [&](cairo_t* cr) { LifeMark(cr, pl, true); });
        SaveSingle(out, "img/state/life/" + folder + "/life2.img", 16, 16,
                   [&](cairo_t* cr) { LifeMark(cr, pl, false); });
    }
    // Each stage has a file, a title, a subtitle in both languages and a tint, stored as a hex
    // number and converted with `Hex` where it is used.
    const struct {
        const char* file;
        const char* title;
        Words subtitle;
        uint32_t tint;
    } kNames[] = {
        {"img/state/stage/stage1.img", "STAGE 1", {"鳴り潮の入り江", "Ringing Inlet"}, 0xE08A60},
        {"img/state/stage/stage2.img", "STAGE 2", {"鉄くず浅瀬", "Scrap Shallows"}, 0x70B0E8},
        {"img/state/stage/stage3.img", "STAGE 3", {"珊瑚の大通り", "Coral Avenue"}, 0xD8B070},
        {"img/state/stage/stage4.img", "STAGE 4", {"潮の庭", "Tide Garden"}, 0xA8D0FF},
        {"img/state/stage/stage5.img", "STAGE 5", {"沈鐘の塔", "Sunken Belfry"}, 0xFF6040},
        {"img/state/stage/stage6.img", "STAGE 6", {"雲上の鐘楼", "Bell Loft"}, 0xB0A0FF},
        {"img/state/stage/stageex.img", "EXTRA", {"海の底", "The Seabed"}, 0xFFD84A},
    };
    for (const auto& n : kNames) {
        // Each stage makes two images: the Japanese subtitle at `n.file` and the English one at
        // `EnglishPath(n.file)`. The English subtitle's width is checked against 84 pixels before
        // that image is saved.
        SaveSingle(out, n.file, 88, 38,
                   [&n](cairo_t* cr) { StageName(cr, n.title, n.subtitle.japanese, Hex(n.tint)); });
        // The plate is 88 wide, its rim a pixel or two of that on each side.
        CheckFits(out, EnglishPath(n.file), n.subtitle.english, StageSubtitleStyle(Hex(n.tint)), 84);
        SaveSingle(out, EnglishPath(n.file), 88, 38,
                   [&n](cairo_t* cr) { StageName(cr, n.title, n.subtitle.english, Hex(n.tint)); });
    }
}

}  // namespace assetgen
