// Configuration screen, endings gallery and the ending pictures.
#include <cmath>
#include <string>

#include "generators.h"
#include "scenery.h"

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

// Dark backdrop with a faint magic circle, for the menu-like screens.
void ScreenBack(cairo_t* cr, Rgb top, Rgb bottom, Rgb circle) {
    FillVertical(cr, 0, 0, 640, 480, top, bottom);
    Rng rng(17);
    for (int i = 0; i < 120; ++i) {
        FillGlow(cr, rng.Range(0, 640), rng.Range(0, 480), rng.Range(0.8, 2), kWhite, rng.Range(0.2, 0.6),
                 0.3);
    }
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, circle, 0.18);
    for (int k = 0; k < 3; ++k) {
        Circle(cr, 520, 360, 120 + k * 40);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 6; ++k) {
        double a = -kPi / 2 + k * kPi / 3;
        cairo_line_to(cr, 520 + 200 * std::cos(a), 360 + 200 * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    Vignette(cr, 640, 480, 0.5);
}

// Translucent highlight bar across the screen.
void Bar(cairo_t* cr, double h, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 640, 0);
    AddStop(p, 0, c, 0.0);
    AddStop(p, 0.08, c, 0.45);
    AddStop(p, 0.6, c, 0.3);
    AddStop(p, 1, c, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 640, h);
    cairo_fill(cr);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 640, 1.5);
    cairo_rectangle(cr, 0, h - 1.5, 640, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ConfigBack(cairo_t* cr) {
    ScreenBack(cr, Hex(0x0A1030), Hex(0x1E1040), Hex(0x90B0FF));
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

void ConfigTitle(cairo_t* cr) {
    TextStyle t = LabelText(40);
    t.fill2 = Hex(0x90B8FF);
    t.glow = 6;
    t.glowColor = Hex(0x6080FF);
    t.tracking = 6;
    DrawTextCentred(cr, "設定", 90, 30, t);
    TextStyle s = LabelText(14);
    s.tracking = 6;
    DrawTextCentred(cr, "CONFIG", 200, 36, s);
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

struct Ending {
    const char* id;  // "a", "s", "ex"
    const char* caption;
    Scene scene;
    double time;
};

const Ending kEndings[3] = {
    {"a",
     "ENDING A",
     {Hex(0x2A2050), Hex(0xC06A60), Hex(0xFFB060), false, 420, 300, 40, Hex(0xFFD080), 0.0, 0.4,
      Hex(0xFFC0A0), Hex(0x7A4A60), Hex(0x4A3048), Landmark::Forest, Hex(0x1C1424), Hex(0xFFE0A0),
      Particles::Fireflies, 0.3, 951},
     0.2},
    {"s",
     "ENDING S",
     {Hex(0x3A70C0), Hex(0xA8C8F0), Hex(0xFFE8C0), false, 330, 250, 46, Hex(0xFFF4D0), 0.0, 0.35,
      Hex(0xFFFFFF), Hex(0x8AA0C8), Hex(0x6A84B0), Landmark::Lake, Hex(0x22344A), Hex(0xFFFFFF),
      Particles::Petals, 0.15, 952},
     0.4},
    {"ex",
     "EXTRA ENDING",
     {Hex(0x040418), Hex(0x162050), Hex(0x3A6090), true, 500, 100, 30, Hex(0xE8F0FF), 1.0, 0.15,
      Hex(0x90B0E0), Hex(0x1C2A50), Hex(0x121C38), Landmark::Islands, Hex(0x202840), Hex(0xA0F0C0),
      Particles::Stars, 0.0, 953},
     0.6},
};

// The two heroines and the golem seen from behind, looking at the view.
void Watchers(cairo_t* cr, Rgb ink) {
    SetColor(cr, ink);
    cairo_move_to(cr, 0, 480);
    cairo_curve_to(cr, 120, 400, 260, 396, 380, 440);
    cairo_curve_to(cr, 440, 460, 500, 470, 560, 480);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Golem: a round boulder with a sprout.
    Ellipse(cr, 120, 392, 34, 30);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 120, 362);
    cairo_curve_to(cr, 118, 352, 124, 346, 130, 344);
    cairo_stroke(cr);
    // Two girls sitting side by side, hair blowing.
    for (int k = 0; k < 2; ++k) {
        double x = 190 + k * 34, y = 396 - k * 3;
        Circle(cr, x, y - 30, 9);
        cairo_fill(cr);
        cairo_move_to(cr, x - 11, y + 6);
        cairo_curve_to(cr, x - 10, y - 22, x + 10, y - 22, x + 11, y + 6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_move_to(cr, x - 6, y - 36);
        cairo_curve_to(cr, x - 20, y - 30, x - 28, y - 22, x - 34 + k * 4, y - 14);
        cairo_line_to(cr, x - 8, y - 24);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void EndingPicture(Canvas& c, const Ending& e) {
    PaintScene(c, e.scene, e.time);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, c.width() / 640.0, c.height() / 480.0);
    Watchers(cr, e.scene.silhouette);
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
    cairo_restore(cr);
}

void GalleryBack(cairo_t* cr) {
    ScreenBack(cr, Hex(0x10081E), Hex(0x2A1030), Hex(0xFFC0E0));
    TextStyle t = LabelText(30);
    t.fill2 = Hex(0xFFD0E8);
    t.glow = 6;
    t.glowColor = Hex(0xFF80C0);
    t.tracking = 4;
    DrawTextCentred(cr, "エンディング", 170, 60, t);
    TextStyle s = LabelText(13);
    s.tracking = 8;
    DrawTextCentred(cr, "GALLERY", 170, 92, s);
    // Frame of the preview (drawn at 253, 139, 320 x 240).
    RoundedRect(cr, 245, 131, 336, 256, 8);
    SetColor(cr, Hex(0x000000), 0.6);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xF0C8E0), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle q = LabelText(40);
    q.fill = q.fill2 = Hex(0x50405A);
    q.outlineWidth = 0;
    DrawTextCentred(cr, "？", 413, 259, q);
}

}  // namespace

void GenerateScreenImages(Writer& out) {
    // Configuration screen.
    SaveSingle(out, "img/config/b0.img", 640, 480, ConfigBack);
    SaveSingle(out, "img/config/b1.img", 280, 64, ConfigTitle);
    SaveSingle(out, "img/config/b2.img", 640, 30, [](cairo_t* cr) { Bar(cr, 30, Hex(0x70A0FF)); });
    const struct {
        const char* file;
        const char* text;
    } kRows[] = {
        {"img/config/text/1p.img", "1P ショット"}, {"img/config/text/1psub.img", "1P スキップ"},
        {"img/config/text/2p.img", "2P ショット"}, {"img/config/text/2psub.img", "2P スキップ"},
        {"img/config/text/stop.img", "ポーズ"},    {"img/config/text/bgm.img", "BGM 音量"},
        {"img/config/text/se.img", "効果音 音量"}, {"img/config/text/save.img", "設定を保存"},
        {"img/config/text/return.img", "戻る"},
    };
    for (const auto& r : kRows) SaveLabel(out, r.file, r.text, LabelText(20), 28);
    for (int d = 0; d <= 9; ++d) {
        Digit(out, "img/config/number/small/" + std::to_string(d) + ".img", d, 20, 28, 20, false);
    }
    for (int d = 1; d <= 5; ++d) {
        Digit(out, "img/config/number/large/" + std::to_string(d) + ".img", d, 40, 48, 36, true);
    }

    // Endings gallery.
    SaveSingle(out, "img/special/b0.img", 640, 480, GalleryBack);
    SaveSingle(out, "img/special/b1.img", 640, 30, [](cairo_t* cr) { Bar(cr, 30, Hex(0xFF90C8)); });
    SaveLabel(out, "img/special/ret.img", "戻る", LabelText(20), 28);
    const char* kEntryNames[3] = {"EXエンディング", "Sエンディング", "Aエンディング"};
    const char* kEntryFiles[3] = {"ex", "s", "a"};
    for (int i = 0; i < 3; ++i) {
        SaveLabel(out, std::string("img/special/end/") + kEntryFiles[i] + ".img", kEntryNames[i],
                  LabelText(20), 28);
        TextStyle locked = LabelText(20);
        locked.fill = locked.fill2 = Hex(0x8A80A0);
        SaveLabel(out, std::string("img/special/end_secret/") + kEntryFiles[i] + ".img", "？？？", locked, 28,
                  60);
    }
    for (const Ending& e : kEndings) {
        Canvas large(640, 480);
        EndingPicture(large, e);
        out.SaveImage(large, std::string("img/special/large/ed_") + e.id + ".img");
        Canvas small(320, 240);
        EndingPicture(small, e);
        out.SaveImage(small, std::string("img/special/small/ed_") + e.id + ".img");
    }
}

}  // namespace assetgen
