// Title picture, main menu and game-over picture: the drowned kingdom at night.
#include <cmath>
#include <string>

#include "generators.h"
#include "scenery.h"
#include "vista.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};

// The drowned kingdom by night: the Sunken Bell Tower under the logo with
// the bell glowing in its chamber, the capital's tower tips all round, two
// riders crossing the moon.
const Vista kTitleVista = {
    .horizon = 292,
    .skyTop = Hex(0x060A1E),
    .skyMid = Hex(0x1A2452),
    .skyLow = Hex(0x4A4C7E),
    .stars = 1.0,
    .moon = true,
    .orbX = 560,
    .orbY = 66,
    .orbR = 30,
    .orb = Hex(0xF4F0E0),
    .cloudTop = 150,
    .cloudBottom = 270,
    .cloudCover = 0.35,
    .cloudShade = Hex(0x1E2650),
    .cloudLit = Hex(0x8A96CC),
    .seaFar = Hex(0x2E3866),
    .seaNear = Hex(0x070A1A),
    .glint = Hex(0xD8E0FF),
    .glints = 0.6,
    .stone = {Hex(0x0C1026), Hex(0xA0B0E8), 0.35, 1, Hex(0x9ADCE0), 0.3},
    .towerRise = 1.0,
    .bellX = 320,
    .bellTop = 270,
    .bellH = 38,
    .bellInTower = true,
    .bellTilt = 0,
    .bellGlow = 1.0,
    .bronze = Hex(0xB08A48),
    .bellLight = Hex(0x8AE8E0),
    .swellY = 392,
    .swell = Hex(0x101634),
    .foam = Hex(0xC8D4FF),
    .flyers = 2,
    .flyX = 612,
    .flyY = 48,
    .vignette = 0.55,
    .seed = 901,
};

// The same sea later in the night, calmer: the tower far off on the left,
// the right side left quiet for the menu panel.
const Vista kMenuVista = {
    .horizon = 300,
    .skyTop = Hex(0x04061A),
    .skyMid = Hex(0x141C40),
    .skyLow = Hex(0x34406A),
    .stars = 0.8,
    .moon = true,
    .orbX = 540,
    .orbY = 84,
    .orbR = 22,
    .orb = Hex(0xE0E8FF),
    .cloudTop = 170,
    .cloudBottom = 280,
    .cloudCover = 0.2,
    .cloudShade = Hex(0x1A2248),
    .cloudLit = Hex(0x7A88B8),
    .seaFar = Hex(0x222C52),
    .seaNear = Hex(0x05081A),
    .glint = Hex(0xC8D4F8),
    .glints = 0.35,
    .stone = {Hex(0x0A0E22), Hex(0x8A9AD0), 0.3, 1, Hex(0x9ADCE0), 0.25},
    .towerRise = 0.8,
    .bellX = 150,
    .bellTop = 282,
    .bellH = 26,
    .bellInTower = true,
    .bellTilt = 0,
    .bellGlow = 0.6,
    .bronze = Hex(0x8A7040),
    .bellLight = Hex(0x8AE8E0),
    .swellY = 392,
    .swell = Hex(0x0C1230),
    .foam = Hex(0xB8C4F0),
    .flyers = 0,
    .flyX = 0,
    .flyY = 0,
    .vignette = 0.5,
    .seed = 902,
};

// Game over: a starless sea under a dim red moon, the towers nearly gone,
// the bell tipping over and going down.
const Vista kGameOverVista = {
    .horizon = 300,
    .skyTop = Hex(0x030206),
    .skyMid = Hex(0x120A18),
    .skyLow = Hex(0x3A1820),
    .stars = 0.15,
    .moon = true,
    .orbX = 470,
    .orbY = 120,
    .orbR = 22,
    .orb = Hex(0xB86050),
    .cloudTop = 90,
    .cloudBottom = 260,
    .cloudCover = 0.5,
    .cloudShade = Hex(0x140A14),
    .cloudLit = Hex(0x5A2A30),
    .seaFar = Hex(0x1E1420),
    .seaNear = Hex(0x030306),
    .glint = Hex(0xC07060),
    .glints = 0.3,
    .stone = {Hex(0x08060C), Hex(0x804040), 0.25, 1, {}, 0},
    .towerRise = 0.45,
    .bellX = 320,
    .bellTop = 300,
    .bellH = 96,
    .bellInTower = false,
    .bellTilt = 0.42,
    .bellGlow = 0.35,
    .bronze = Hex(0x4A3E2C),
    .bellLight = Hex(0x4AA8A0),
    .swellY = 362,
    .swell = Hex(0x0A080E),
    .foam = Hex(0x8A6A70),
    .flyers = 0,
    .flyX = 0,
    .flyY = 0,
    .vignette = 0.75,
    .seed = 903,
};

// The game's name: large Japanese type with the latin name under it; in the
// English set the latin name alone, large, over the ornament line.
void Logo(cairo_t* cr, double cx, double cy, double scale, bool english) {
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
    if (english) jp.tracking = 10 * scale;
    DrawTextCentred(cr, english ? "VALTMIRE" : "ヴァルトミーレ", cx, cy, jp);
    TextStyle latin;
    latin.size = 22 * scale;
    latin.fill = Hex(0xE8E0FF);
    latin.fill2 = Hex(0xB0A0E0);
    latin.outline = Hex(0x1A0A2A);
    latin.outlineWidth = 2 * scale;
    latin.boldness = 0.5 * scale;
    latin.tracking = 14 * scale;
    if (!english) DrawTextCentred(cr, "VALTMIRE", cx + 7 * scale, cy + 56 * scale, latin);
    // Ornament lines either side of the latin name; one line under the large
    // name in the English set.
    for (int k = -1; k <= 1; k += 2) {
        double x0 = cx + k * (english ? 10 : 140) * scale, x1 = cx + k * 215 * scale, y = cy + 54 * scale;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        SetColor(cr, Hex(0xF0C870), 0.8);
        cairo_set_line_width(cr, 1.5 * scale);
        cairo_stroke(cr);
        Star(cr, x0, y, 5 * scale, 1.8 * scale, 4, 0);
        cairo_fill(cr);
    }
}

void Title(Writer& out, bool english) {
    Canvas c(640, 480);
    PaintVista(c, kTitleVista);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, kTitleVista.vignette);
    Logo(cr, 320, 112, 1.0, english);
    // The start prompt is the game's to draw: it names the shot key as bound.
    const std::string file = "img/back/zl00.img";
    out.SaveImage(c, english ? EnglishPath(file) : file);
}

void MenuBack(Writer& out, bool english) {
    Canvas c(640, 480);
    PaintVista(c, kMenuVista);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, kMenuVista.vignette);
    Logo(cr, 190, 110, 0.62, english);
    // The panel the menu items stand on (items are centred on x 460, y 248..446).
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
    const std::string file = "img/title/t01.img";
    out.SaveImage(c, english ? EnglishPath(file) : file);
}

// Highlight bar under the selected item, inside the menu panel (x 330..590):
// brightest at the items' centre line x 460, faded out before the panel's edges.
void MenuCursor(cairo_t* cr) {
    constexpr double kLeft = 336, kRight = 584;
    cairo_pattern_t* across = cairo_pattern_create_linear(kLeft, 0, kRight, 0);
    AddStop(across, 0, Hex(0xFFD890), 0);
    AddStop(across, 0.5, Hex(0xFFE8B0), 0.55);
    AddStop(across, 1, Hex(0xFFD890), 0);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, kLeft, 2, kRight - kLeft, 26);
    cairo_fill(cr);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, kLeft, 1, kRight - kLeft, 1.5);
    cairo_rectangle(cr, kLeft, 27.5, kRight - kLeft, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    Star(cr, kLeft + 14, 15, 6, 2, 4, 0);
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

void GameOver(Writer& out, bool english) {
    Canvas c(640, 480);
    PaintVista(c, kGameOverVista);
    cairo_t* cr = c.cr();
    Vignette(cr, 640, 480, kGameOverVista.vignette);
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
    const std::string file = "img/back/gameover.img";
    const char* line = english ? "Your journey ends here…" : "旅はここで途切れた……";
    if (english) CheckFits(out, EnglishPath(file), line, sub, 600);
    DrawTextCentred(cr, line, 320, 262, sub);
    out.SaveImage(c, english ? EnglishPath(file) : file);
}

}  // namespace

void GenerateFrontImages(Writer& out) {
    for (bool english : {false, true}) {
        Title(out, english);
        MenuBack(out, english);
        GameOver(out, english);
    }
    SaveSingle(out, "img/title/t02.img", 640, 30, MenuCursor);
    const struct {
        const char* file;
        Words text;
    } kItems[] = {
        {"img/title/t03.img", {"ひとりで遊ぶ", "One Player"}},
        {"img/title/t04.img", {"ふたりで遊ぶ", "Two Players"}},
        {"img/title/t07.img", {"エクストラ", "Extra Stage"}},
        {"img/title/t06.img", {"エンディング", "Endings"}},
        {"img/title/t05.img", {"設定", "Setup"}},
        {"img/title/t09.img", {"練習・リプレイ", "Practice & Replays"}},
        {"img/title/t08.img", {"終了", "Quit"}},
    };
    for (const auto& item : kItems) {
        // The panel under the items is 260 wide, its cursor star at its left end.
        CheckFits(out, EnglishPath(item.file), item.text.english, MenuText(), 220);
        SaveLabels(out, item.file, item.text, MenuText(), 30);
    }
}

}  // namespace assetgen
