// The game's emblem for the desktop: a dark round badge with a silver dart
// flying right through an arc of glowing shots. Drawn once with cairo and
// written as PNG at the menu sizes and as SVG for any other size.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "generators.h"

namespace assetgen {
namespace {

constexpr double kUnit = 256.0;  // the emblem is drawn in a 256 x 256 box
constexpr double kPi = 3.14159265358979323846;

void DrawEmblem(cairo_t* cr, double size) {
    cairo_scale(cr, size / kUnit, size / kUnit);

    // Badge: a deep night-blue disc with a bright rim.
    cairo_pattern_t* sky = cairo_pattern_create_radial(110, 100, 10, 128, 128, 124);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.16, 0.22, 0.44);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.03, 0.04, 0.12);
    cairo_arc(cr, 128, 128, 120, 0, 2 * kPi);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 0.55, 0.78, 0.95);
    cairo_stroke(cr);

    // An arc of shots, growing towards the dart's path.
    for (int i = 0; i < 7; ++i) {
        const double a = kPi * (0.80 + 0.11 * i);
        const double x = 128 + 84 * std::cos(a);
        const double y = 150 + 84 * std::sin(a);
        const double r = 6 + i * 1.3;
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.8);
        cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.92, 0.98, 1.0);
        cairo_pattern_add_color_stop_rgba(glow, 0.45, 0.96, 0.36, 0.72, 0.95);
        cairo_pattern_add_color_stop_rgba(glow, 1.0, 0.96, 0.36, 0.72, 0.0);
        cairo_arc(cr, x, y, r * 1.8, 0, 2 * kPi);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    // Engine flame behind the dart.
    cairo_pattern_t* flame = cairo_pattern_create_linear(40, 0, 104, 0);
    cairo_pattern_add_color_stop_rgba(flame, 0.0, 0.3, 0.9, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(flame, 1.0, 0.7, 1.0, 1.0, 1.0);
    cairo_move_to(cr, 104, 118);
    cairo_curve_to(cr, 80, 116, 56, 122, 36, 132);
    cairo_curve_to(cr, 56, 142, 80, 148, 104, 146);
    cairo_close_path(cr);
    cairo_set_source(cr, flame);
    cairo_fill(cr);
    cairo_pattern_destroy(flame);

    // The dart: a swept hull with a canopy, lit from above.
    cairo_pattern_t* hull = cairo_pattern_create_linear(0, 96, 0, 170);
    cairo_pattern_add_color_stop_rgb(hull, 0.0, 0.95, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(hull, 1.0, 0.45, 0.52, 0.66);
    cairo_move_to(cr, 214, 132);
    cairo_line_to(cr, 150, 112);
    cairo_line_to(cr, 112, 78);
    cairo_line_to(cr, 96, 82);
    cairo_line_to(cr, 112, 118);
    cairo_line_to(cr, 96, 132);
    cairo_line_to(cr, 112, 146);
    cairo_line_to(cr, 96, 182);
    cairo_line_to(cr, 112, 186);
    cairo_line_to(cr, 150, 152);
    cairo_close_path(cr);
    cairo_set_source(cr, hull);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hull);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.3);
    cairo_stroke(cr);

    cairo_move_to(cr, 176, 132);
    cairo_curve_to(cr, 166, 122, 148, 122, 140, 132);
    cairo_curve_to(cr, 148, 140, 166, 140, 176, 132);
    cairo_set_source_rgb(cr, 0.25, 0.75, 0.95);
    cairo_fill(cr);
}

bool WritePng(const std::string& path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    DrawEmblem(cr, size);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool WriteSvg(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kUnit, kUnit);
    cairo_t* cr = cairo_create(surface);
    DrawEmblem(cr, kUnit);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int GenerateIcons(const std::string& dir) {
    int failures = 0;
    for (int size : {48, 128, 256}) {
        const std::string path = dir + "/valtmire-" + std::to_string(size) + ".png";
        if (!WritePng(path, size)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    const std::string svg = dir + "/valtmire.svg";
    if (!WriteSvg(svg)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", svg.c_str());
        ++failures;
    }
    return failures;
}

}  // namespace assetgen
