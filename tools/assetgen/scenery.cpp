#include "scenery.h"

#include <cmath>

namespace assetgen {

namespace {

const Rgb kWhite = {1, 1, 1};
constexpr double kW = 640, kH = 480;

double RidgeY(double x, double base, double amp, int period, uint32_t seed) {
    return base - amp * Fbm(x * period / kW, 0.3, period, seed, 4);
}

void Sky(cairo_t* cr, const Scene& s) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    AddStop(p, 0, s.skyTop);
    AddStop(p, 0.55, s.skyMid);
    AddStop(p, 1, s.skyLow);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(s.seed);
    const int stars = static_cast<int>(s.stars * 220);
    for (int i = 0; i < stars; ++i) {
        double x = rng.Range(0, kW), y = rng.Range(0, kH * 0.65), r = rng.Range(0.6, 1.8);
        FillGlow(cr, x, y, r * (rng.Uniform() < 0.08 ? 3 : 1.4), kWhite, rng.Range(0.35, 1.0), 0.3);
    }
    FillGlow(cr, s.orbX, s.orbY, s.orbR * 4, s.orb, 0.35);
    if (s.moon) {
        FillGlow(cr, s.orbX, s.orbY, s.orbR * 1.6, s.orb, 0.6);
        cairo_pattern_t* m = cairo_pattern_create_radial(s.orbX - s.orbR * 0.3, s.orbY - s.orbR * 0.3, 0,
                                                         s.orbX, s.orbY, s.orbR);
        AddStop(m, 0, kWhite);
        AddStop(m, 1, Mix(s.orb, kWhite, 0.4));
        cairo_set_source(cr, m);
        Circle(cr, s.orbX, s.orbY, s.orbR);
        cairo_fill(cr);
        cairo_pattern_destroy(m);
        SetColor(cr, Scale(s.orb, 0.75), 0.35);  // faint maria
        Circle(cr, s.orbX + s.orbR * 0.2, s.orbY - s.orbR * 0.1, s.orbR * 0.25);
        Circle(cr, s.orbX - s.orbR * 0.3, s.orbY + s.orbR * 0.3, s.orbR * 0.18);
        cairo_fill(cr);
    } else {
        FillGlow(cr, s.orbX, s.orbY, s.orbR * 1.5, Mix(s.orb, kWhite, 0.5), 0.9, 0.25);
    }
}

void Clouds(Canvas& canvas, const Scene& s, double time) {
    if (s.clouds <= 0) return;
    const double sx = kW / canvas.width(), sy = kH / canvas.height();
    const double lum = (s.cloud.r + s.cloud.g + s.cloud.b) / 3;
    ShadePixels(canvas, [&](int px, int py, Rgb& col, double& a) {
        double x = px * sx, y = py * sy;
        if (y > kH * 0.75) return;
        double n = Fbm((x + time * 160) * 6.0 / kW, y * 6.0 / kW * 2.4, 6, s.seed + 5, 4);
        double band = 1 - std::fabs(y - kH * 0.28) / (kH * 0.45);
        double v = (n - (1 - s.clouds * 0.65)) * 3.2 * band;
        if (v <= 0) return;
        col = Mix(s.cloud, kWhite, std::min(1.0, (n - 0.45) * 1.6) * lum);
        a = std::min(0.85, v);
    });
}

void Ridges(cairo_t* cr, const Scene& s) {
    const Rgb colours[2] = {s.ridgeFar, s.ridgeNear};
    for (int layer = 0; layer < 2; ++layer) {
        double base = kH * (0.66 + 0.08 * layer), amp = kH * (0.2 - 0.06 * layer);
        cairo_move_to(cr, 0, kH);
        for (int x = 0; x <= kW; x += 4)
            cairo_line_to(cr, x, RidgeY(x, base, amp, 3 + layer * 2, s.seed + layer));
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        SetColor(cr, colours[layer]);
        cairo_fill(cr);
    }
}

void Forest(cairo_t* cr, const Scene& s, Rng& rng) {
    for (int row = 0; row < 3; ++row) {
        const Rgb c = Mix(s.ridgeNear, s.silhouette, 0.4 + 0.3 * row);
        double baseY = kH * (0.78 + 0.08 * row);
        for (double x = -20; x < kW + 20; x += rng.Range(14, 26)) {
            double h = rng.Range(40, 90) * (1 + 0.3 * row);
            cairo_move_to(cr, x, baseY - h);
            cairo_line_to(cr, x + h * 0.22, baseY);
            cairo_line_to(cr, x - h * 0.22, baseY);
            cairo_close_path(cr);
        }
        cairo_rectangle(cr, 0, baseY - 1, kW, kH - baseY + 1);
        SetColor(cr, c);
        cairo_fill(cr);
    }
}

void Lake(cairo_t* cr, const Scene& s, Rng& rng, double time) {
    const double shore = kH * 0.7;
    cairo_pattern_t* water = cairo_pattern_create_linear(0, shore, 0, kH);
    AddStop(water, 0, Mix(s.skyLow, s.skyMid, 0.3));
    AddStop(water, 1, Scale(s.skyTop, 0.8));
    cairo_set_source(cr, water);
    cairo_rectangle(cr, 0, shore, kW, kH - shore);
    cairo_fill(cr);
    cairo_pattern_destroy(water);
    // The orb's reflection as a column of glints.
    for (int i = 0; i < 26; ++i) {
        double y = shore + 4 + i * (kH - shore) / 26.0;
        double w = s.orbR * (0.6 + i * 0.05) * (0.6 + 0.4 * std::sin(i * 1.7 + time * 2 * kPi));
        SetColor(cr, Mix(s.orb, kWhite, 0.5), 0.5 - i * 0.015);
        cairo_rectangle(cr, s.orbX - w, y, 2 * w, 1.5);
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double x = rng.Range(0, kW), y = rng.Range(shore + 6, kH);
        double len = rng.Range(8, 30), shift = std::sin(time * 2 * kPi + i) * 6;
        SetColor(cr, s.light, 0.18);
        cairo_rectangle(cr, x + shift, y, len, 1);
        cairo_fill(cr);
    }
    // Near shore with reeds.
    cairo_move_to(cr, 0, kH);
    cairo_line_to(cr, 0, kH * 0.9);
    cairo_curve_to(cr, kW * 0.2, kH * 0.86, kW * 0.3, kH * 0.95, kW * 0.45, kH);
    cairo_close_path(cr);
    SetColor(cr, s.silhouette);
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        double x = rng.Range(0, kW * 0.35);
        cairo_move_to(cr, x, kH * 0.93);
        cairo_line_to(cr, x + rng.Range(-4, 4), kH * 0.93 - rng.Range(15, 40));
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Ruins(cairo_t* cr, const Scene& s, Rng& rng) {
    const double ground = kH * 0.86;
    SetColor(cr, s.silhouette);
    for (int i = 0; i < 7; ++i) {
        double x = 30 + i * 95 + rng.Range(-20, 20), w = rng.Range(24, 44), h = rng.Range(80, 200);
        cairo_move_to(cr, x, ground);
        cairo_line_to(cr, x, ground - h);
        for (int k = 1; k <= 4; ++k) cairo_line_to(cr, x + w * k / 4, ground - h + rng.Range(-18, 18));
        cairo_line_to(cr, x + w, ground);
        cairo_close_path(cr);
        if (i % 3 == 1) {  // an arch to the next tower
            cairo_move_to(cr, x + w, ground - h * 0.55);
            cairo_arc_negative(cr, x + w + 26, ground - h * 0.55, 26, kPi, 0);
            cairo_line_to(cr, x + w + 52, ground - h * 0.55 - 10);
            cairo_line_to(cr, x + w, ground - h * 0.55 - 10);
            cairo_close_path(cr);
        }
    }
    cairo_rectangle(cr, 0, ground - 1, kW, kH - ground + 1);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {  // lit windows
        FillGlow(cr, rng.Range(40, 600), ground - rng.Range(30, 150), 3, s.light, 0.4);
    }
}

void Islands(cairo_t* cr, const Scene& s, Rng& rng, double time) {
    for (int i = 0; i < 4; ++i) {
        double x = 80 + i * 160 + rng.Range(-30, 30),
               y = kH * rng.Range(0.45, 0.7) + std::sin(time * 2 * kPi + i) * 3;
        double w = rng.Range(60, 110);
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w / 4, y + w * 0.5, x - 6, y + w * 0.8, x, y + w * 0.9);
        cairo_curve_to(cr, x + 8, y + w * 0.7, x + w / 3, y + w * 0.4, x + w / 2, y);
        cairo_close_path(cr);
        SetColor(cr, Mix(s.silhouette, s.ridgeNear, 0.3));
        cairo_fill(cr);
        Ellipse(cr, x, y, w / 2, 6);
        SetColor(cr, Mix(s.light, s.silhouette, 0.4));
        cairo_fill(cr);
        cairo_move_to(cr, x + w * 0.3, y + 2);  // a waterfall off the rim
        cairo_line_to(cr, x + w * 0.3, y + w * 0.9);
        SetColor(cr, kWhite, 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // A sea of cloud below.
    for (int i = 0; i < 16; ++i) {
        double x = i * 44 + rng.Range(-10, 10), y = kH * 0.93 + rng.Range(-8, 8);
        FillGlow(cr, x, y, rng.Range(40, 60), Mix(s.cloud, kWhite, 0.5), 0.9, 0.6);
    }
}

void Volcano(cairo_t* cr, const Scene& s, Rng& rng, double time) {
    const double peakX = kW * 0.58, peakY = kH * 0.38;
    FillGlow(cr, peakX, peakY, 130, s.light, 0.45 + 0.1 * std::sin(time * 2 * kPi));
    cairo_move_to(cr, peakX - 300, kH);
    cairo_line_to(cr, peakX - 40, peakY);
    cairo_line_to(cr, peakX + 40, peakY + 4);
    cairo_line_to(cr, peakX + 320, kH);
    cairo_close_path(cr);
    SetColor(cr, s.silhouette);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (int k = 0; k < 4; ++k) {  // lava streams
        double x0 = peakX - 30 + k * 20;
        cairo_move_to(cr, x0, peakY + 2);
        for (int j = 1; j <= 6; ++j) {
            cairo_line_to(cr, x0 + (k - 1.5) * 24 * j / 6.0 + rng.Range(-6, 6), peakY + j * 36);
        }
        SetColor(cr, s.light, 0.85);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {  // smoke
        double y = peakY - 20 - i * 24, x = peakX + i * 14 + std::sin(time * 2 * kPi + i) * 6;
        FillGlow(cr, x, y, 30 + i * 8, Mix(s.silhouette, s.cloud, 0.5), 0.5);
    }
}

void Castle(cairo_t* cr, const Scene& s, Rng& rng, double time) {
    const double ground = kH * 0.8, cx = kW * 0.62;
    cairo_move_to(cr, cx - 170, kH);
    cairo_curve_to(cr, cx - 120, ground - 30, cx + 120, ground - 40, cx + 200, kH);
    cairo_close_path(cr);
    SetColor(cr, s.silhouette);
    cairo_fill(cr);
    const struct {
        double dx, w, h;
    } towers[] = {{-90, 26, 120}, {-45, 34, 170}, {0, 44, 230}, {48, 32, 160}, {92, 24, 110}};
    for (const auto& t : towers) {
        double x = cx + t.dx - t.w / 2, top = ground - t.h;
        cairo_rectangle(cr, x, top, t.w, t.h + 40);
        cairo_move_to(cr, x - 4, top);
        cairo_line_to(cr, x + t.w / 2, top - t.w * 1.2);
        cairo_line_to(cr, x + t.w + 4, top);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, cx - 100, ground - 70, 200, 110);
    SetColor(cr, s.silhouette);
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) {
        double x = cx + rng.Range(-95, 95), y = ground - rng.Range(20, 200);
        double flicker = 0.6 + 0.4 * std::sin(time * 2 * kPi * 2 + i * 1.3);
        cairo_rectangle(cr, x, y, 3, 5);
        SetColor(cr, s.light, flicker);
        cairo_fill(cr);
    }
    Forest(cr, s, rng);
}

void DrawParticles(cairo_t* cr, const Scene& s, double time) {
    if (s.particles == Particles::None) return;
    Rng rng(s.seed + 99);
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        double x0 = rng.Range(0, kW), y0 = rng.Range(0, kH), phase = rng.Uniform();
        double t = std::fmod(time + phase, 1.0);
        double x = x0, y = y0, r = 1.5;
        Rgb c = s.light;
        double a = 0.8;
        switch (s.particles) {
            case Particles::Fireflies:
                x += std::sin(t * 2 * kPi + i) * 10;
                y = y0 * 0.4 + kH * 0.55 + std::cos(t * 2 * kPi + i) * 8;
                r = 2.5;
                a = 0.4 + 0.6 * std::fabs(std::sin(t * 2 * kPi * 2 + i));
                break;
            case Particles::Snow:
                y = std::fmod(y0 + t * 60, kH);
                x = x0 + std::sin(t * 2 * kPi + i) * 6;
                c = kWhite;
                r = 1.8;
                break;
            case Particles::Dust:
                x = std::fmod(x0 + t * 80, kW);
                c = Mix(s.light, kWhite, 0.3);
                a = 0.4;
                break;
            case Particles::Petals:
                x = std::fmod(x0 + t * 90, kW);
                y = std::fmod(y0 + t * 50, kH);
                c = Hex(0xFFC0D8);
                r = 2.2;
                break;
            case Particles::Embers:
                y = kH - std::fmod(kH - y0 + t * 90, kH);
                x = x0 + std::sin(t * 2 * kPi + i) * 8;
                r = 1.8;
                break;
            case Particles::Stars:
                a = 0.3 + 0.7 * std::fabs(std::sin(t * 2 * kPi + i));
                c = kWhite;
                r = 1.4;
                break;
            case Particles::None:
                break;
        }
        FillGlow(cr, x, y, r * 2.5, c, a, 0.3);
    }
}

}  // namespace

void Vignette(cairo_t* cr, int w, int h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.35, w / 2.0, h / 2.0, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintScene(Canvas& canvas, const Scene& s, double time) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_scale(cr, canvas.width() / kW, canvas.height() / kH);
    Sky(cr, s);
    cairo_restore(cr);
    Clouds(canvas, s, time);
    cairo_save(cr);
    cairo_scale(cr, canvas.width() / kW, canvas.height() / kH);
    Ridges(cr, s);
    Rng rng(s.seed + 3);
    switch (s.landmark) {
        case Landmark::Forest:
            Forest(cr, s, rng);
            break;
        case Landmark::Lake:
            Lake(cr, s, rng, time);
            break;
        case Landmark::Ruins:
            Ruins(cr, s, rng);
            break;
        case Landmark::Islands:
            Islands(cr, s, rng, time);
            break;
        case Landmark::Volcano:
            Volcano(cr, s, rng, time);
            break;
        case Landmark::Castle:
            Castle(cr, s, rng, time);
            break;
        case Landmark::None:
            break;
    }
    if (s.mist > 0) {
        cairo_pattern_t* m = cairo_pattern_create_linear(0, kH * 0.55, 0, kH);
        AddStop(m, 0, s.skyLow, 0);
        AddStop(m, 0.6, s.skyLow, s.mist * 0.6);
        AddStop(m, 1, s.skyLow, s.mist * 0.3);
        cairo_set_source(cr, m);
        cairo_rectangle(cr, 0, 0, kW, kH);
        cairo_fill(cr);
        cairo_pattern_destroy(m);
    }
    DrawParticles(cr, s, time);
    cairo_restore(cr);
}

}  // namespace assetgen
