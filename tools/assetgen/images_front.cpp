// Title picture, main menu and game-over picture.
#include <cmath>
#include <string>

#include "generators.h"
#include "scenery.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};

const Scene kTitleScene = {Hex(0x0C0A26),
                           Hex(0x3A2A5E),
                           Hex(0xB06A78),
                           true,
                           566,
                           62,
                           34,
                           Hex(0xFFF0D8),
                           0.7,
                           0.3,
                           Hex(0xA890C0),
                           Hex(0x33284E),
                           Hex(0x221A38),
                           Landmark::Castle,
                           Hex(0x0E0A1A),
                           Hex(0xFFD070),
                           Particles::Fireflies,
                           0.45,
                           901};

const Scene kMenuScene = {Hex(0x060818),
                          Hex(0x1A2448),
                          Hex(0x4A5A88),
                          true,
                          560,
                          80,
                          26,
                          Hex(0xE0E8FF),
                          0.9,
                          0.2,
                          Hex(0x8090B0),
                          Hex(0x222C4C),
                          Hex(0x161C34),
                          Landmark::Lake,
                          Hex(0x080A16),
                          Hex(0xB0D0FF),
                          Particles::Stars,
                          0.25,
                          902};

const Scene kGameOverScene = {Hex(0x050203),
                              Hex(0x2A0808),
                              Hex(0x5A1A14),
                              false,
                              320,
                              420,
                              50,
                              Hex(0xA02010),
                              0.1,
                              0.45,
                              Hex(0x301818),
                              Hex(0x201010),
                              Hex(0x140808),
                              Landmark::Ruins,
                              Hex(0x0A0404),
                              Hex(0x802010),
                              Particles::Embers,
                              0.3,
                              903};

// The game's name: large Japanese type with the latin name under it.
void Logo(cairo_t* cr, double cx, double cy, double scale) {
    TextStyle jp;
    jp.size = 64 * scale;
    jp.fill = Hex(0xFFFBEA);
    jp.fill2 = Hex(0xF0B850);
    jp.outline = Hex(0x2A0E3A);
    jp.outlineWidth = 4 * scale;
    jp.boldness = 1.5 * scale;
    jp.glow = 10 * scale;
    jp.glowColor = Hex(0xFFC070);
    jp.tracking = 2 * scale;
    DrawTextCentred(cr, "ヴァルトミーレ", cx, cy, jp);
    TextStyle latin;
    latin.size = 22 * scale;
    latin.fill = Hex(0xE8E0FF);
    latin.fill2 = Hex(0xB0A0E0);
    latin.outline = Hex(0x1A0A2A);
    latin.outlineWidth = 2 * scale;
    latin.boldness = 0.5 * scale;
    latin.tracking = 14 * scale;
    DrawTextCentred(cr, "VALTMIRE", cx + 7 * scale, cy + 56 * scale, latin);
    // Ornament lines either side of the latin name.
    for (int k = -1; k <= 1; k += 2) {
        double x0 = cx + k * 140 * scale, x1 = cx + k * 215 * scale, y = cy + 54 * scale;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        SetColor(cr, Hex(0xF0C870), 0.8);
        cairo_set_line_width(cr, 1.5 * scale);
        cairo_stroke(cr);
        Star(cr, x0, y, 5 * scale, 1.8 * scale, 4, 0);
        cairo_fill(cr);
    }
}

void Title(Writer& out) {
    Canvas c(640, 480);
    PaintScene(c, kTitleScene, 0.0);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, 0.6);
    Logo(cr, 320, 150, 1.0);
    TextStyle press;
    press.size = 15;
    press.fill = press.fill2 = Hex(0xF0E8FF);
    press.outline = Hex(0x100820);
    press.outlineWidth = 2;
    press.tracking = 3;
    DrawTextCentred(cr, "PRESS SHOT BUTTON", 320, 430, press);
    out.SaveImage(c, "img/back/zl00.img");
}

void MenuBack(Writer& out) {
    Canvas c(640, 480);
    PaintScene(c, kMenuScene, 0.3);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, 0.5);
    Logo(cr, 190, 110, 0.62);
    // The panel the menu items stand on (items are centred on x 460, y 260..440).
    RoundedRect(cr, 330, 236, 260, 214, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 236, 0, 450);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.06, 0.16, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.08, 0.75);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0xC8B8FF), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    out.SaveImage(c, "img/title/t01.img");
}

// Highlight bar under the selected item: brightest at the items' centre line x 460.
void MenuCursor(cairo_t* cr) {
    cairo_pattern_t* across = cairo_pattern_create_linear(300, 0, 620, 0);
    AddStop(across, 0, Hex(0xFFD890), 0);
    AddStop(across, 0.5, Hex(0xFFE8B0), 0.55);
    AddStop(across, 1, Hex(0xFFD890), 0);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, 0, 2, 640, 26);
    cairo_fill(cr);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, 0, 1, 640, 1.5);
    cairo_rectangle(cr, 0, 27.5, 640, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    Star(cr, 335, 15, 6, 2, 4, 0);
    SetColor(cr, Hex(0xFFF0C0));
    cairo_fill(cr);
}

TextStyle MenuText() {
    TextStyle t;
    t.size = 22;
    t.fill = kWhite;
    t.fill2 = Hex(0xF0D8A0);
    t.outline = Hex(0x141030);
    t.outlineWidth = 2.5;
    t.boldness = 0.7;
    return t;
}

void GameOver(Writer& out) {
    Canvas c(640, 480);
    PaintScene(c, kGameOverScene, 0.0);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, 0.75);
    TextStyle big;
    big.size = 60;
    big.fill = Hex(0xFFE0D0);
    big.fill2 = Hex(0xD03020);
    big.outline = Hex(0x200404);
    big.outlineWidth = 4;
    big.boldness = 1.5;
    big.glow = 10;
    big.glowColor = Hex(0xFF4020);
    big.tracking = 6;
    DrawTextCentred(cr, "GAME OVER", 320, 200, big);
    TextStyle sub;
    sub.size = 20;
    sub.fill = sub.fill2 = Hex(0xF0C8C0);
    sub.outline = Hex(0x200404);
    sub.outlineWidth = 2;
    sub.tracking = 2;
    DrawTextCentred(cr, "旅はここで途切れた……", 320, 262, sub);
    out.SaveImage(c, "img/back/gameover.img");
}

}  // namespace

void GenerateFrontImages(Writer& out) {
    Title(out);
    MenuBack(out);
    SaveSingle(out, "img/title/t02.img", 640, 30, MenuCursor);
    const struct {
        const char* file;
        const char* text;
    } kItems[] = {
        {"img/title/t03.img", "ひとりで遊ぶ"}, {"img/title/t04.img", "ふたりで遊ぶ"},
        {"img/title/t07.img", "エクストラ"},   {"img/title/t06.img", "エンディング"},
        {"img/title/t05.img", "設定"},         {"img/title/t08.img", "終了"},
    };
    for (const auto& item : kItems) SaveLabel(out, item.file, item.text, MenuText(), 30);
    GameOver(out);
}

}  // namespace assetgen
