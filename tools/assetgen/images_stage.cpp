// Stage terrain blocks and the two scrolling backdrop layers of each stage
// folder. Every stage is one row of a look table; shared painters turn it
// into blocks, a far layer (sky, clouds, ridges) and a near layer of
// silhouettes. Both layers are 640 wide and wrap seamlessly, as the game
// draws them side by side.
#include <cmath>
#include <string>

#include "generators.h"

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};
constexpr int kW = 640, kH = 480;

enum class Surface { Moss, Frost, Sand, Marble, Lava };
enum class Near { Trees, Crystals, Columns, Clouds, Crags };

struct StageLook {
    const char* folder;
    Rgb skyTop, skyMid, skyLow;
    Rgb glow;
    double glowX, glowY, glowR;
    Rgb cloud;
    double cloudCover;  // 0..1
    Rgb ridgeFar, ridgeNear;
    Near near;
    Rgb nearColor, nearAccent;
    Surface surface;
    Rgb stone, stoneLight, stoneDark, trim;
    uint32_t seed;
};

// clang-format off
const StageLook kStages[5] = {
    // folder; sky top, middle, horizon; sun or moon glow: colour, x, y, radius;
    // cloud colour, cover; far and near ridges; near layer: kind, colour, accent;
    // block surface, stone, light, dark, trim; seed
    // Twilight forest.
    {"stage01", Hex(0x2A1E4A), Hex(0x8A4A6A), Hex(0xF0A060), Hex(0xFFD090), 470, 330, 160,
     Hex(0xE8A0A0), 0.35, Hex(0x5A3E62), Hex(0x3A2A48), Near::Trees, Hex(0x1C1626), Hex(0x3A5A3A),
     Surface::Moss, Hex(0x6E6A58), Hex(0x9A947C), Hex(0x3A382E), Hex(0x5E9A3A), 11},
    // Mirror lake.
    {"stage02", Hex(0x0E2246), Hex(0x2E5A8A), Hex(0x8AC0D8), Hex(0xD8F0FF), 180, 120, 90,
     Hex(0xC8E0F0), 0.45, Hex(0x3A5A7A), Hex(0x24405A), Near::Crystals, Hex(0x162840), Hex(0x80E0FF),
     Surface::Frost, Hex(0x5E7890), Hex(0x90A8C0), Hex(0x2A3A4C), Hex(0xD8F4FF), 22},
    // Ruined city in the dunes.
    {"stage03", Hex(0x3A5A8A), Hex(0xC8A070), Hex(0xF0D0A0), Hex(0xFFF0C0), 520, 150, 120,
     Hex(0xF8E0C0), 0.25, Hex(0xA88A68), Hex(0x806448), Near::Columns, Hex(0x4A3828), Hex(0xC89A60),
     Surface::Sand, Hex(0xB8945E), Hex(0xE0C08A), Hex(0x6A5030), Hex(0x8A6A40), 33},
    // Sky corridor.
    {"stage04", Hex(0x2A6AD0), Hex(0x70A8F0), Hex(0xC8E4FF), Hex(0xFFFFF0), 320, 60, 110,
     Hex(0xFFFFFF), 0.6, Hex(0x90B0E0), Hex(0x7090C8), Near::Clouds, Hex(0xE8F0FF), Hex(0x8A9AB8),
     Surface::Marble, Hex(0xD8D8E4), Hex(0xFFFFFF), Hex(0x8A8AA0), Hex(0xE0B040), 44},
    // Crimson volcano.
    {"stage05", Hex(0x120608), Hex(0x4A1010), Hex(0xC04020), Hex(0xFF7030), 360, 420, 200,
     Hex(0x502828), 0.5, Hex(0x3A1A1A), Hex(0x240E0E), Near::Crags, Hex(0x100808), Hex(0xFF6020),
     Surface::Lava, Hex(0x3E3434), Hex(0x6A5A58), Hex(0x1A1414), Hex(0xFF7020), 55},
};
// clang-format on

// ---- blocks ------------------------------------------------------------------------

void Bevel(cairo_t* cr, double x, double y, double w, double h, const StageLook& s) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    AddStop(p, 0, s.stoneLight);
    AddStop(p, 0.5, s.stone);
    AddStop(p, 1, s.stoneDark);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    SetColor(cr, s.stoneLight, 0.8);
    cairo_move_to(cr, x + 1, y + h - 1);
    cairo_line_to(cr, x + 1, y + 1);
    cairo_line_to(cr, x + w - 1, y + 1);
    cairo_stroke(cr);
    SetColor(cr, s.stoneDark);
    cairo_move_to(cr, x + w - 1, y + 1);
    cairo_line_to(cr, x + w - 1, y + h - 1);
    cairo_line_to(cr, x + 1, y + h - 1);
    cairo_stroke(cr);
}

// Grain, mortar lines and the stage's own overlay on a w x h block.
void BlockDetail(cairo_t* cr, double w, double h, const StageLook& s, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < static_cast<int>(w * h / 40); ++i) {  // speckles
        SetColor(cr, rng.Uniform() < 0.5 ? s.stoneDark : s.stoneLight, 0.25);
        cairo_rectangle(cr, rng.Range(2, w - 3), rng.Range(2, h - 3), 1.5, 1.5);
        cairo_fill(cr);
    }
    SetColor(cr, s.stoneDark, 0.6);
    cairo_set_line_width(cr, 1);
    switch (s.surface) {
        case Surface::Sand:  // brick courses
            for (double y = 10; y < h; y += 10) {
                cairo_move_to(cr, 2, y);
                cairo_line_to(cr, w - 2, y);
                double off = (static_cast<int>(y / 10) % 2) ? 10 : 20;
                cairo_move_to(cr, off, y - 10);
                cairo_line_to(cr, off, y);
            }
            cairo_stroke(cr);
            break;
        case Surface::Moss:
            SetColor(cr, s.trim, 0.9);
            cairo_move_to(cr, 0, 0);
            for (double x = 0; x <= w; x += 5) cairo_line_to(cr, x, 4 + 3 * std::sin(x * 0.7 + seed));
            cairo_line_to(cr, w, 0);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Surface::Frost:
            SetColor(cr, s.trim, 0.85);
            cairo_move_to(cr, 0, 0);
            for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, (static_cast<int>(x) % 8) ? 3 : 6);
            cairo_line_to(cr, w, 0);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Surface::Marble:
            SetColor(cr, s.trim);
            cairo_rectangle(cr, 3, 3, w - 6, h - 6);
            cairo_stroke(cr);
            break;
        case Surface::Lava:
            cairo_move_to(cr, w * 0.2, 0);
            cairo_line_to(cr, w * 0.45, h * 0.4);
            cairo_line_to(cr, w * 0.35, h * 0.7);
            cairo_line_to(cr, w * 0.6, h);
            SetColor(cr, s.trim, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
    }
}

void SolidBlock(cairo_t* cr, const StageLook& s) {
    Bevel(cr, 0, 0, 40, 40, s);
    BlockDetail(cr, 40, 40, s, s.seed);
}

void BreakableBlock(cairo_t* cr, const StageLook& s) {
    Bevel(cr, 0, 0, 40, 40, s);
    BlockDetail(cr, 40, 40, s, s.seed + 1);
    // Cracks say it can be shot apart.
    SetColor(cr, Scale(s.stoneDark, 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 8, 10);
    cairo_line_to(cr, 4, 3);
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 31, 14);
    cairo_line_to(cr, 37, 6);
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 16, 31);
    cairo_line_to(cr, 20, 38);
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 33, 29);
    cairo_stroke(cr);
    FillGlow(cr, 20, 20, 6, Hex(0xFFE0A0), 0.5);
}

// A pillar of 40 x 240: shaft with a capital and a base.
void Pillar(cairo_t* cr, const StageLook& s) {
    Bevel(cr, 4, 0, 32, 240, s);
    BlockDetail(cr, 40, 240, s, s.seed + 2);
    for (int k = 0; k < 4; ++k) {  // fluting
        double x = 10 + k * 7;
        SetColor(cr, s.stoneDark, 0.45);
        cairo_rectangle(cr, x, 16, 2, 208);
        cairo_fill(cr);
    }
    Bevel(cr, 0, 0, 40, 14, s);
    Bevel(cr, 0, 226, 40, 14, s);
    SetColor(cr, s.trim, 0.9);
    cairo_rectangle(cr, 0, 12, 40, 3);
    cairo_rectangle(cr, 0, 225, 40, 3);
    cairo_fill(cr);
}

// ---- far layer ---------------------------------------------------------------------------

// A ridge line that repeats every 640 pixels.
double Ridge(double x, double base, double amp, int period, uint32_t seed) {
    return base - amp * Fbm(x * period / kW, 0.5, period, seed, 4);
}

void FarLayer(Canvas& c, const StageLook& s) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH);
    AddStop(sky, 0, s.skyTop);
    AddStop(sky, 0.55, s.skyMid);
    AddStop(sky, 1, s.skyLow);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The sun or moon glow; drawn at x and x - 640 so it wraps.
    for (int k = -1; k <= 1; ++k) FillGlow(cr, s.glowX + k * kW, s.glowY, s.glowR, s.glow, 0.55);
    // Stars in the dark stages.
    Rng rng(s.seed);
    if (s.skyTop.r + s.skyTop.g + s.skyTop.b < 0.6) {
        for (int i = 0; i < 90; ++i) {
            double x = rng.Range(0, kW), y = rng.Range(0, 260);
            FillGlow(cr, x, y, rng.Range(0.8, 2.2), kWhite, rng.Range(0.3, 0.9), 0.3);
        }
    }
    // Clouds: tileable noise, thresholded into soft banks.
    const uint32_t seed = s.seed;
    ShadePixels(c, [&s, seed](int x, int y, Rgb& col, double& a) {
        if (y > 330) return;
        double n = Fbm(x * 8.0 / kW, y * 8.0 / kW * 2.2, 8, seed, 4);
        double band = 1 - std::fabs(y - 150) / 190.0;
        double v = (n - (1 - s.cloudCover * 0.7)) * 3 * band;
        if (v <= 0) return;
        // Dark skies get dark clouds: the highlight follows the cloud's own brightness.
        const double lum = (s.cloud.r + s.cloud.g + s.cloud.b) / 3;
        col = Mix(s.cloud, kWhite, std::min(1.0, (n - 0.5) * 1.5) * lum);
        a = std::min(0.85, v);
    });
    // Two ranges of distant ridges.
    const Rgb ridges[2] = {s.ridgeFar, s.ridgeNear};
    for (int layer = 0; layer < 2; ++layer) {
        double base = 330 + layer * 50, amp = 120 - layer * 40;
        cairo_move_to(cr, 0, kH);
        for (int x = 0; x <= kW; x += 4)
            cairo_line_to(cr, x, Ridge(x, base, amp, 4 + layer * 2, seed + layer));
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, base - amp, 0, kH);
        AddStop(p, 0, ridges[layer]);
        AddStop(p, 1, Scale(ridges[layer], 0.6));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // A haze over the horizon.
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, 300, 0, kH);
    AddStop(haze, 0, s.skyLow, 0);
    AddStop(haze, 1, s.skyLow, 0.35);
    cairo_set_source(cr, haze);
    cairo_paint(cr);
    cairo_pattern_destroy(haze);
}

// ---- near layer --------------------------------------------------------------------------

// Calls draw(x) for an object at x and again one width to each side, so
// whatever crosses an edge comes back on the other.
template <typename F>
void Wrapped(double x, F draw) {
    for (int k = -1; k <= 1; ++k) draw(x + k * kW);
}

void Tree(cairo_t* cr, double x, double h, const StageLook& s, Rng& rng) {
    const double ground = kH;
    cairo_move_to(cr, x - 9, ground);
    cairo_curve_to(cr, x - 5, ground - h * 0.5, x - 6, ground - h * 0.8, x - 2, ground - h);
    cairo_line_to(cr, x + 3, ground - h);
    cairo_curve_to(cr, x + 6, ground - h * 0.8, x + 6, ground - h * 0.5, x + 10, ground);
    cairo_close_path(cr);
    SetColor(cr, s.nearColor);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        double cx = x + rng.Range(-40, 40), cy = ground - h + rng.Range(-30, 30);
        Ellipse(cr, cx, cy, rng.Range(26, 44), rng.Range(18, 30));
        SetColor(cr, Mix(s.nearColor, s.nearAccent, rng.Range(0.0, 0.35)));
        cairo_fill(cr);
    }
}

void Crystal(cairo_t* cr, double x, double h, const StageLook& s, Rng& rng) {
    double w = rng.Range(14, 26);
    cairo_move_to(cr, x - w, kH);
    cairo_line_to(cr, x - w * 0.8, kH - h * 0.8);
    cairo_line_to(cr, x, kH - h);
    cairo_line_to(cr, x + w * 0.8, kH - h * 0.75);
    cairo_line_to(cr, x + w, kH);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w, 0, x + w, 0);
    AddStop(p, 0, s.nearColor);
    AddStop(p, 0.45, Mix(s.nearColor, s.nearAccent, 0.35));
    AddStop(p, 1, s.nearColor);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, x, kH - h);
    cairo_line_to(cr, x - w * 0.1, kH);
    SetColor(cr, s.nearAccent, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Column(cairo_t* cr, double x, double h, const StageLook& s, Rng& rng) {
    const double w = 22;
    cairo_move_to(cr, x - w / 2, kH);
    cairo_line_to(cr, x - w / 2, kH - h);
    // Broken top.
    for (int k = 0; k <= 4; ++k) cairo_line_to(cr, x - w / 2 + k * w / 4, kH - h - rng.Range(0, 16));
    cairo_line_to(cr, x + w / 2, kH);
    cairo_close_path(cr);
    SetColor(cr, s.nearColor);
    cairo_fill(cr);
    SetColor(cr, s.nearAccent, 0.25);
    cairo_rectangle(cr, x - w / 2 + 3, kH - h + 6, 3, h - 6);
    cairo_fill(cr);
    cairo_rectangle(cr, x - w / 2 - 4, kH - 16, w + 8, 16);
    SetColor(cr, s.nearColor);
    cairo_fill(cr);
}

void CloudBank(cairo_t* cr, double x, double h, const StageLook& s, Rng& rng) {
    for (int i = 0; i < 6; ++i) {
        double cx = x + rng.Range(-60, 60), cy = kH - h * rng.Range(0.2, 0.7);
        double r = rng.Range(30, 55);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
        AddStop(p, 0, kWhite, 0.95);
        AddStop(p, 0.8, s.nearColor, 0.9);
        AddStop(p, 1, s.nearAccent, 0);
        cairo_set_source(cr, p);
        Circle(cr, cx, cy, r);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void Crag(cairo_t* cr, double x, double h, const StageLook& s, Rng& rng) {
    cairo_move_to(cr, x - 50, kH);
    double px = x - 50;
    for (int k = 0; k < 6; ++k) {
        px += rng.Range(10, 22);
        cairo_line_to(cr, px, kH - h * rng.Range(0.5, 1.0));
    }
    cairo_line_to(cr, x + 60, kH);
    cairo_close_path(cr);
    SetColor(cr, s.nearColor);
    cairo_fill(cr);
    cairo_move_to(cr, x - 10, kH);
    cairo_line_to(cr, x, kH - h * 0.4);
    cairo_line_to(cr, x + 12, kH - h * 0.55);
    SetColor(cr, s.nearAccent, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void NearLayer(Canvas& c, const StageLook& s) {
    cairo_t* cr = c.cr();
    Rng rng(s.seed * 7 + 1);
    const int count = s.near == Near::Clouds ? 6 : 9;
    for (int i = 0; i < count; ++i) {
        const double x = (i + rng.Range(0.1, 0.9)) * kW / count;
        const double h = rng.Range(90, 190);
        const uint64_t shapeSeed = rng.Next();
        Wrapped(x, [&](double wx) {
            Rng shape(shapeSeed);
            switch (s.near) {
                case Near::Trees:
                    Tree(cr, wx, h, s, shape);
                    break;
                case Near::Crystals:
                    Crystal(cr, wx, h, s, shape);
                    break;
                case Near::Columns:
                    Column(cr, wx, h, s, shape);
                    break;
                case Near::Clouds:
                    CloudBank(cr, wx, h, s, shape);
                    break;
                case Near::Crags:
                    Crag(cr, wx, h, s, shape);
                    break;
            }
        });
    }
    // Ground strip under everything (hidden below the status strip in play).
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 420, 0, kH);
    AddStop(g, 0, s.nearColor, 0);
    AddStop(g, 0.5, s.nearColor, s.near == Near::Clouds ? 0.4 : 0.9);
    AddStop(g, 1, s.nearColor, s.near == Near::Clouds ? 0.6 : 1);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 420, kW, 60);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

void GenerateStageImages(Writer& out) {
    for (const StageLook& s : kStages) {
        const std::string dir = std::string("img/") + s.folder + "/";
        SaveSingle(out, dir + "b2.img", 40, 40, [&s](cairo_t* cr) { SolidBlock(cr, s); });
        SaveSingle(out, dir + "tb.img", 40, 240, [&s](cairo_t* cr) { Pillar(cr, s); });
        SaveSingle(out, dir + "kb.img", 40, 40, [&s](cairo_t* cr) { BreakableBlock(cr, s); });
        Canvas far(kW, kH);
        FarLayer(far, s);
        out.SaveImage(far, dir + "sb1.img");
        Canvas near(kW, kH);
        NearLayer(near, s);
        out.SaveImage(near, dir + "sb2.img");
    }
    // The turret base of the first stage (the fourth block image of every stage).
    SaveSingle(out, "img/stage01/eb.img", 40, 40, [](cairo_t* cr) {
        Bevel(cr, 0, 0, 40, 40, kStages[0]);
        FillGlow(cr, 20, 20, 12, Hex(0xFF60C0), 0.8, 0.3);
    });
}

}  // namespace assetgen
