/*
 * Draws the vignette that darkens the edges of full-screen pictures.
 */
#include "scenery.h"

namespace assetgen {

void Vignette(cairo_t* cr, int w, int h, double strength) {
    // Clear within 0.35 h of the centre, ramping to black at `strength` alpha by 0.75 w and held
    // there beyond.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.35, w / 2.0, h / 2.0, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
