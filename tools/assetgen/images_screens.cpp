// Configuration screen, endings gallery and the ending pictures.
#include <array>
#include <cmath>
#include <string>

#include "generators.h"
#include "scenery.h"
#include "vista.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};

TextStyle LabelText(double size) {
    TextStyle t;
    t.size = size;
    t.fill = kWhite;
    t.fill2 = Hex(0xC8D8FF);
    t.outline = Hex(0x0C1030);
    t.outlineWidth = 2.2;
    t.boldness = 0.6;
    return t;
}

// Quiet deep water under the labels of the menu-like screens.
void ScreenBack(Canvas& c, Rgb top, Rgb bottom, Rgb light, uint32_t seed) {
    QuietSea(c, top, bottom, light, seed);
    Vignette(c.cr(), 640, 480, 0.5);
}

// The colour of the highlight bar of every list of rows, the main menu's.
const Rgb kRowBar = Hex(0xFFD890);

// A highlight bar w wide, fading in at the left and out at the right.
void Bar(cairo_t* cr, double w, double h, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, c, 0.0);
    AddStop(p, 0.08, c, 0.45);
    AddStop(p, 0.6, c, 0.3);
    AddStop(p, 1, c, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, 1.5);
    cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ConfigBack(Canvas& c) {
    cairo_t* cr = c.cr();
    ScreenBack(c, Hex(0x12304A), Hex(0x050C1C), Hex(0x9AD8E8), 961);
    // Guide plates behind the rows: buttons (y 50..234) and volumes, save, return.
    for (int k = 0; k < 2; ++k) {
        double y = k == 0 ? 40 : 275, h = k == 0 ? 200 : 165;
        RoundedRect(cr, 20, y, 600, h, 12);
        SetColor(cr, Hex(0x000010), 0.35);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x8090D0), 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

TextStyle ConfigTitleStyle() {
    TextStyle t = LabelText(40);
    t.fill2 = Hex(0x90B8FF);
    t.glow = 6;
    t.glowColor = Hex(0x6080FF);
    t.tracking = 6;
    return t;
}

// Kept to the image's right end (screen x 480..600): the rows' key names
// run from x 300 on the first two rows, and end before x 450. The longer
// English word is centred further right, over the same right end.
constexpr Words kConfigTitle = {"設定", "Setup"};
constexpr double kConfigTitleRoom = 146;

void ConfigTitle(cairo_t* cr, bool english) {
    const double cx = english ? 280 - 2 - kConfigTitleRoom / 2 : 220;
    DrawTextCentred(cr, english ? kConfigTitle.english : kConfigTitle.japanese, cx, 24, ConfigTitleStyle());
    TextStyle s = LabelText(14);
    s.tracking = 6;
    DrawTextCentred(cr, "CONFIG", cx, 54, s);
}

void Digit(Writer& out, const std::string& file, int value, int w, int h, double size, bool large) {
    TextStyle t = LabelText(size);
    if (large) {
        t.fill = Hex(0xFFFBE0);
        t.fill2 = Hex(0xFFC040);
        t.outline = Hex(0x301800);
        t.glow = 5;
        t.glowColor = Hex(0xFFB040);
    }
    SaveSingle(out, file, w, h,
               [&](cairo_t* cr) { DrawTextCentred(cr, std::to_string(value), w / 2.0, h / 2.0, t); });
}

// ---- endings -----------------------------------------------------------------------

// Saves a full-screen background painted on a canvas.
void SaveScreen(Writer& out, const std::string& file, void (*paint)(Canvas&)) {
    Canvas c(640, 480);
    paint(c);
    out.SaveImage(c, file);
}

// A: home at dawn. Corne's harbour in the foreground with the three of them
// on the quay; far out the bell tower stands silent above the clouds, the
// princess alone at its top.
const Vista kDawnVista = {
    .horizon = 300,
    .skyTop = Hex(0x1E2A5A),
    .skyMid = Hex(0x9A6A88),
    .skyLow = Hex(0xFFB888),
    .stars = 0.2,
    .moon = false,
    .orbX = 250,
    .orbY = 296,
    .orbR = 26,
    .orb = Hex(0xFFD8A0),
    .cloudTop = 140,
    .cloudBottom = 290,
    .cloudCover = 0.45,
    .cloudShade = Hex(0x7A5A80),
    .cloudLit = Hex(0xFFC8A0),
    .seaFar = Hex(0xC08A8A),
    .seaNear = Hex(0x2A2440),
    .glint = Hex(0xFFD8B0),
    .glints = 0.7,
    .stone = {Hex(0x3A2C48), Hex(0xFFC090), 0.4, 1, {}, 0},
    .towerRise = 0.9,
    .bellX = 510,
    .bellTop = 104,
    .bellH = 30,
    .bellInTower = true,
    .bellTilt = 0,
    .bellGlow = 0.3,
    .bronze = Hex(0xB08A48),
    .bellLight = Hex(0xFFE0B0),
    .swellY = 330,
    .swell = Hex(0x3A3050),
    .foam = Hex(0xFFE0C8),
    .flyers = 0,
    .flyX = 0,
    .flyY = 0,
    .vignette = 0.4,
    .seed = 951,
};

void EndingA(Canvas& c) {
    PaintVista(c, kDawnVista);
    cairo_t* cr = c.cr();
    // A bank of cloud round the tower's middle: the top stands above it.
    CloudBand(c, {170, 300, 0.95, 4, 4.5, Hex(0xA07890), Hex(0xFFD0B0), 1, 1.0, 955}, 0);
    Princess(cr, kDawnVista.bellX + 26, kDawnVista.bellTop + 0.8 * 84, 0.7, Hex(0x2A2038));
    // Corne's quay and houses, windows still lit from the night of feasting.
    const Ink town = {Hex(0x1C1426), Hex(0xFFB080), 0.35, 1, Hex(0xFFC070), 0.8};
    cairo_move_to(cr, 0, 480);
    cairo_line_to(cr, 0, 360);
    cairo_line_to(cr, 300, 372);
    cairo_curve_to(cr, 340, 380, 360, 420, 380, 480);
    cairo_close_path(cr);
    SetColor(cr, town.body);
    cairo_fill(cr);
    Rng rng(956);
    for (int i = 0; i < 4; ++i) {
        Tower(cr, 20 + i * 34, 364, rng.Range(26, 34), rng.Range(30, 60), Roof::Gable, town, rng.Next());
    }
    Heroes(cr, 210, 256, 284, 372, 0.9, town.body, town.rim);
    for (int k = 0; k < 7; ++k) {  // Gorrum's flower crown
        Circle(cr, 204 + k * 2.5, 286 + std::abs(k - 3) * 0.8, 1.8);
    }
    SetColor(cr, Hex(0xFFD0E0));
    cairo_fill(cr);
}

// S: the sea ebbing. The towers stand tall out of the water, and the old
// road runs out between the isles towards the bell tower; Gorrum and the
// princess walk it side by side.
const Vista kEbbVista = {
    .horizon = 250,
    .skyTop = Hex(0x3A78C8),
    .skyMid = Hex(0x9AC4EC),
    .skyLow = Hex(0xFFF0D0),
    .stars = 0.0,
    .moon = false,
    .orbX = 150,
    .orbY = 150,
    .orbR = 34,
    .orb = Hex(0xFFF4D8),
    .cloudTop = 40,
    .cloudBottom = 200,
    .cloudCover = 0.4,
    .cloudShade = Hex(0xB0C4E0),
    .cloudLit = Hex(0xFFFFFF),
    .seaFar = Hex(0x7AA8C8),
    .seaNear = Hex(0x2A5878),
    .glint = Hex(0xFFFFFF),
    .glints = 0.7,
    .stone = {Hex(0x4A5A70), Hex(0xFFF0D0), 0.45, -1, Hex(0x2A3444), 0.5},
    .towerRise = 1.8,
    .bellX = 420,
    .bellTop = 120,
    .bellH = 28,
    .bellInTower = true,
    .bellTilt = 0,
    .bellGlow = 0.3,
    .bronze = Hex(0xC09A58),
    .bellLight = Hex(0xFFF0C0),
    .swellY = 268,
    .swell = Hex(0x5A88A8),
    .foam = Hex(0xFFFFFF),
    .flyers = 0,
    .flyX = 0,
    .flyY = 0,
    .vignette = 0.3,
    .seed = 952,
};

void EndingS(Canvas& c) {
    PaintVista(c, kEbbVista);
    cairo_t* cr = c.cr();
    // Isles either side, wet rock and houses.
    const Ink isle = {Hex(0x3A4A4A), Hex(0xFFF0D0), 0.4, -1, Hex(0x22302E), 0.6};
    for (auto [x0, x1, base, h] : {std::array<double, 4>{-10, 190, 300, 40}, {470, 650, 296, 44}}) {
        Rubble(cr, x0, x1, base, h, isle.body, 957 + static_cast<uint64_t>(x0 < 0));
        FillVertical(cr, x0, base + 34, x1 - x0, 10, Hex(0x2A3838), Hex(0x7AA8C8));  // wet foot
        SetColor(cr, Hex(0xFFFFFF), 0.6);                                            // the waterline
        cairo_rectangle(cr, x0, base + 40, x1 - x0, 1.5);
        cairo_fill(cr);
    }
    Tower(cr, 60, 280, 30, 40, Roof::Gable, isle, 959);
    Tower(cr, 560, 274, 34, 50, Roof::Cone, isle, 960);
    // The old road: paving in perspective from the foot of the picture to the tower.
    const double vx = 420, vy = 262;
    cairo_move_to(cr, vx - 10, vy);
    cairo_line_to(cr, vx + 10, vy);
    cairo_line_to(cr, 470, 480);
    cairo_line_to(cr, 150, 480);
    cairo_close_path(cr);
    cairo_pattern_t* road = cairo_pattern_create_linear(0, vy, 0, 480);
    AddStop(road, 0, Hex(0x8A8A80));
    AddStop(road, 1, Hex(0x4A4A44));
    cairo_set_source(cr, road);
    cairo_fill(cr);
    cairo_pattern_destroy(road);
    SetColor(cr, Hex(0x2E2E2A), 0.7);  // joints between the paving stones
    cairo_set_line_width(cr, 1);
    for (int k = 1; k < 14; ++k) {
        const double f = std::pow(k / 14.0, 1.8), y = vy + (480 - vy) * f;
        cairo_move_to(cr, vx - 10 + (150 - vx + 10) * f, y);
        cairo_line_to(cr, vx + 10 + (470 - vx - 10) * f, y);
    }
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, vx + k * 3, vy);
        cairo_line_to(cr, 310 + k * 60, 480);
    }
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {  // puddles left by the ebbing tide, catching the sky
        const double f = 0.3 + k * 0.12, y = vy + (480 - vy) * f;
        Ellipse(cr, 300 + std::sin(k * 2.3) * 60 * f + (vx - 300) * (1 - f), y, 18 * f + 4, 3 * f + 1);
        SetColor(cr, Hex(0xC8E4FF), 0.55);
        cairo_fill(cr);
    }
    Heroes(cr, 282, -1, -1, 440, 1.1, Hex(0x2A2E34), Hex(0xFFF0D0));
    Princess(cr, 338, 440, 1.5, Hex(0x2A2E34));
}

// EX: the sea floor. The bell's shadow lies broken in shards on the bottom,
// light falls from far above, and the two of them look up towards it.
void EndingEx(Canvas& c) {
    cairo_t* cr = c.cr();
    FillVertical(cr, 0, 0, 640, 480, Hex(0x2A7A9A), Hex(0x06121E));
    SurfaceUnderside(cr, 14, Hex(0xD0F4FF), 0.45, 971, 0);
    const Ink far = {Hex(0x1E4A60), Hex(0x8AD0E0), 0.25, 1, {}, 0};
    Arcade(cr, 40, 300, 380, 80, 36, 0.5, far, 972);
    Tower(cr, 480, 384, 40, 160, Roof::Broken, far, 973);
    Tower(cr, 560, 384, 28, 110, Roof::Dome, far, 974);
    HazeBand(cr, 200, 360, 420, Hex(0x2A7A90), 0.5);
    LightShafts(cr, 6, 480, Hex(0xE0FFF8), 0.35, 975, 0);
    // The sea floor with the shards of the black bell scattered over it.
    Rubble(cr, -10, 650, 420, 30, Hex(0x0A1A24), 976);
    // The shadow itself: a black bell lying on its side, split open, light pouring out of the crack.
    cairo_save(cr);
    cairo_translate(cr, 470, 400);
    cairo_rotate(cr, 1.3);
    Bell(cr, 0, -55, 110, Hex(0x16161E), Hex(0xE0FFF8), 0);
    cairo_move_to(cr, -10, -52);
    for (int k = 1; k <= 6; ++k) cairo_line_to(cr, (k % 2 ? 8 : -8) + k * 2, -52 + k * 19);
    SetColor(cr, Hex(0xE0FFF8), 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    FillGlow(cr, 470, 400, 60, Hex(0xE0FFF8), 0.25);
    Motes(cr, 24, 250, 410, Hex(0xE0FFF8), 0.7, 120, 983, 0.5);
    Caustics(c, 380, 480, Hex(0xC0F4F0), 0.18, 977, 0);
    Rng rng(978);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(40, 600), y = rng.Range(418, 470), s = rng.Range(8, 22);
        const double a = rng.Range(0, 2 * kPi);
        cairo_move_to(cr, x + s * std::cos(a), y + s * 0.5 * std::sin(a));
        cairo_line_to(cr, x + s * 0.7 * std::cos(a + 2.2), y + s * 0.4 * std::sin(a + 2.2));
        cairo_line_to(cr, x + s * 0.9 * std::cos(a + 4.0), y + s * 0.5 * std::sin(a + 4.0));
        cairo_close_path(cr);
        SetColor(cr, Hex(0x05060C));
        cairo_fill(cr);
        Motes(cr, 3, y - 60, y, Hex(0xE0FFF8), 0.6, 40, rng.Next() & 0xFFFFFF, 0.5);  // fading into light
    }
    Kelp(cr, 30, 430, 150, Hex(0x0C2A2A), 0.9, 0, 979);
    Kelp(cr, 610, 430, 120, Hex(0x0C2A2A), 0.9, 0.3, 980);
    Coral(cr, 90, 432, 60, {Hex(0x2A1A2A), Hex(0xF0A0B0), 0.4, 1, {}, 0}, 981);
    Heroes(cr, -1, 300, 336, 440, 1.0, Hex(0x081420), Hex(0xC0F4F0));
    FillGlow(cr, 320, 0, 240, Hex(0xE8FFFF), 0.35);
    Motes(cr, 40, 40, 440, Hex(0xD0F8F8), 0.6, 80, 982, 0.3);
}

struct Ending {
    const char* id;  // "a", "s", "ex"
    const char* caption;
    void (*paint)(Canvas&);
};

const Ending kEndings[3] = {
    {"a", "ENDING A", EndingA},
    {"s", "ENDING S", EndingS},
    {"ex", "EXTRA ENDING", EndingEx},
};

void EndingPicture(Canvas& c, const Ending& e) {
    e.paint(c);
    cairo_t* cr = c.cr();
    // Darker lower band so the ending text stays readable over the picture.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 320, 0, 480);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 320, 640, 160);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Vignette(cr, 640, 480, 0.4);
    TextStyle t = LabelText(18);
    t.tracking = 4;
    t.fill2 = Hex(0xFFE8B0);
    DrawTextCentred(cr, e.caption, 540, 24, t);
}

void GalleryBack(Canvas& c, bool english) {
    cairo_t* cr = c.cr();
    ScreenBack(c, Hex(0x0E1C3A), Hex(0x060818), Hex(0xB8D8F0), 962);
    TextStyle t = LabelText(30);
    t.fill2 = Hex(0xC8E8FF);
    t.glow = 6;
    t.glowColor = Hex(0x60B8E0);
    t.tracking = 4;
    DrawTextCentred(cr, english ? "Endings" : "エンディング", 170, 60, t);
    TextStyle s = LabelText(13);
    s.tracking = 8;
    DrawTextCentred(cr, "GALLERY", 170, 92, s);
    // Frame of the preview (drawn at 253, 139, 320 x 240).
    RoundedRect(cr, 245, 131, 336, 256, 8);
    SetColor(cr, Hex(0x000000), 0.6);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xC8E4F4), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle q = LabelText(40);
    q.fill = q.fill2 = Hex(0x3A5068);
    q.outlineWidth = 0;
    DrawTextCentred(cr, english ? "?" : "？", 413, 259, q);
}

}  // namespace

void GenerateScreenImages(Writer& out) {
    // Configuration screen.
    SaveScreen(out, "img/config/b0.img", ConfigBack);
    SaveSingle(out, "img/config/b1.img", 280, 64, [](cairo_t* cr) { ConfigTitle(cr, false); });
    SaveSingle(out, EnglishPath("img/config/b1.img"), 280, 64, [](cairo_t* cr) { ConfigTitle(cr, true); });
    CheckFits(out, EnglishPath("img/config/b1.img"), kConfigTitle.english, ConfigTitleStyle(), kConfigTitleRoom);
    // Every list of rows has the menu's warm bar; only questions differ.
    SaveSingle(out, "img/config/b2.img", 640, 30, [](cairo_t* cr) { Bar(cr, 640, 30, kRowBar); });
    const struct {
        const char* file;
        Words text;
    } kRows[] = {
        {"img/config/text/1p.img", {"1P ショット", "1P Shot"}},
        {"img/config/text/1psub.img", {"1P スキップ", "1P Formation/Skip"}},
        {"img/config/text/2p.img", {"2P ショット", "2P Shot"}},
        {"img/config/text/2psub.img", {"2P スキップ", "2P Formation/Skip"}},
        {"img/config/text/stop.img", {"ポーズ", "Pause"}},
        {"img/config/text/bgm.img", {"BGM 音量", "Music"}},
        {"img/config/text/se.img", {"効果音 音量", "Sound effects"}},
        {"img/config/text/save.img", {"設定を保存", "Save settings"}},
        {"img/config/text/return.img", {"戻る", "Back"}},
    };
    for (const auto& r : kRows) {
        // Button rows name their button from x 220, the labels start at x 35;
        // the volume digits start at x 275.
        CheckFits(out, EnglishPath(r.file), r.text.english, LabelText(20), 180);
        SaveLabels(out, r.file, r.text, LabelText(20), 28);
    }
    for (int d = 0; d <= 9; ++d) {
        Digit(out, "img/config/number/small/" + std::to_string(d) + ".img", d, 20, 28, 20, false);
    }
    for (int d = 1; d <= 5; ++d) {
        Digit(out, "img/config/number/large/" + std::to_string(d) + ".img", d, 40, 48, 36, true);
    }

    // Endings gallery.
    SaveScreen(out, "img/special/b0.img", [](Canvas& c) { GalleryBack(c, false); });
    SaveScreen(out, EnglishPath("img/special/b0.img"), [](Canvas& c) { GalleryBack(c, true); });
    // The gallery's bar stays inside the list: the preview panel starts at x 245.
    SaveSingle(out, "img/special/b1.img", 640, 30, [](cairo_t* cr) { Bar(cr, 238, 30, kRowBar); });
    SaveLabels(out, "img/special/ret.img", {"戻る", "Back"}, LabelText(20), 28);
    const Words kEntryNames[3] = {{"EXエンディング", "Extra Ending"}, {"Sエンディング", "Ending S"},
                                  {"Aエンディング", "Ending A"}};
    const char* kEntryFiles[3] = {"ex", "s", "a"};
    for (int i = 0; i < 3; ++i) {
        const std::string entry = std::string("img/special/end/") + kEntryFiles[i] + ".img";
        // The list ends where the preview's frame starts (x 245).
        CheckFits(out, EnglishPath(entry), kEntryNames[i].english, LabelText(20), 170);
        SaveLabels(out, entry, kEntryNames[i], LabelText(20), 28);
        TextStyle locked = LabelText(20);
        locked.fill = locked.fill2 = Hex(0x8A80A0);
        SaveLabels(out, std::string("img/special/end_secret/") + kEntryFiles[i] + ".img", {"？？？", "???"}, locked,
                   28, 60);
    }
    for (const Ending& e : kEndings) {
        Canvas large(640, 480);
        EndingPicture(large, e);
        out.SaveImage(large, std::string("img/special/large/ed_") + e.id + ".img");
        Canvas small(320, 240);  // the gallery's preview: the same picture at half size
        cairo_scale(small.cr(), 0.5, 0.5);
        cairo_set_source_surface(small.cr(), large.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(small.cr()), CAIRO_FILTER_GOOD);
        cairo_paint(small.cr());
        out.SaveImage(small, std::string("img/special/small/ed_") + e.id + ".img");
    }
}

}  // namespace assetgen
